// One mail opened from the mail list: its body and rewards, a button that receives the rewards (or
// just closes a mail without any). Opening marks the mail read on the server; a receipt adds what
// the server granted to the holdings, shows it, and hands the server's new mail list back to the
// list that opened this popup.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Sequence;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

struct MailData;

class MailDetailPopupUI : public UIBase {
public:
    using MailListUpdate = std::function<void(std::vector<MailData>)>;
    static constexpr int32_t kCloseAfterReceiptMs = 1500;
    static constexpr std::string_view kNoContent = "내용 없음";
    static constexpr std::string_view kRewardCellTemplate = "MailRewardCell";

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _contentText;
    engine::Ref<engine::Node> _rewardSection;
    engine::Ref<engine::Node> _rewardItemsContent;
    engine::Ref<engine::ScrollView> _rewardScroll;
    engine::Ref<engine::Button> _receiveButton;
    engine::Ref<engine::UiText> _receiveButtonText;
    float _animationDuration = 0.3f;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _backgroundButton, _closeButton, _titleText, _contentText,
           _rewardSection, _rewardItemsContent, _rewardScroll, _receiveButton, _receiveButtonText,
           _animationDuration)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void SetupMailDetail(std::shared_ptr<MailData> mail);
    void UpdateMailInfo();
    void UpdateRewardSection();
    void CreateRewardDisplayComponent(const struct RewardItem& reward);
    void CleanupRewardDisplayComponents();
    void FitPanelToRewards();
    void UpdateReceiveButton(bool canReceive);
    engine::Task<> MarkAsReadAsync(std::shared_ptr<MailData> mail);
    void OnReceiveClicked();
    engine::Task<> ReceiveMailRewardAsync();
    void OnBackgroundClicked();
    void ClosePopup();

    std::shared_ptr<MailData> _mailData;
    MailListUpdate _mailListUpdateCallback;
    bool isReceived = false;
    std::vector<engine::Ref<engine::Node>> _rewardDisplayComponents;
    engine::Ref<engine::Sequence> _showSequence;
    // The template's heights, which a mail of few rewards gives up in part.
    float _tallestPanel = 0;
    float _tallestSection = 0;
    float _tallestView = 0;
};

}  // namespace cb
