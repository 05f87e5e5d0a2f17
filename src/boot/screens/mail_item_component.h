// One mail in the settings screen's mail list: its title, the days until it expires (red when
// few are left), its first rewards, and a mark once it was received (or, without rewards, read).
// Pressing it hands the mail and a refresh of this item to the list.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

struct MailData;
class ItemDisplayComponent;

class MailItemComponent : public engine::Component {
public:
    using ClickCallback = std::function<void(std::shared_ptr<MailData>, std::function<void()> refresh)>;

    engine::Ref<engine::Button> _mailButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _expiredText;
    engine::Ref<engine::Node> _normalIcon;
    engine::Ref<engine::Node> _rewardIcon;
    engine::Ref<engine::Node> _receivedIndicator;
    std::vector<engine::Ref<ItemDisplayComponent>> _itemSlotList;
    engine::Color _normalTextColor{0.604f, 0.647f, 0.839f, 1};
    engine::Color _redTextColor{1, 0.329f, 0.408f, 1};
    FIELDS(_mailButton, _titleText, _expiredText, _normalIcon, _rewardIcon, _receivedIndicator, _itemSlotList,
           _normalTextColor, _redTextColor)

    void SetupMailItem(std::shared_ptr<MailData> mail, ClickCallback callback);
    void UpdateUI();

private:
    void Awake() override;
    void OnDestroy() override;
    void UpdateTexts();
    void UpdateRewardDisplay();
    void UpdateReceivedIndicator();
    void OnMailClicked();

    std::shared_ptr<MailData> _mailData;
    ClickCallback _onClickCallback;
    bool _hasReward = false;
};

}  // namespace cb
