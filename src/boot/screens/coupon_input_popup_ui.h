// The coupon popup of the settings screen: the code is cleaned while it is typed, sent to the game
// server, and what the server granted is added to the player's holdings and shown. The server
// decides whether a code is valid; the popup reports the outcome and stays open after a failure,
// with the code still typed, so the player can correct it.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class TextInput;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

struct GrantedRewards;

class CouponInputPopupUI : public UIBase {
public:
    static constexpr size_t CouponCodeMaxLength = 20;
    static constexpr int32_t kCloseAfterRewardMs = 1500;
    static constexpr float kToastSeconds = 0.1f;
    static constexpr std::string_view kPlaceholderKey = "coupon_placeholder";
    static constexpr std::string_view kPlaceholder = "쿠폰 번호를 입력하세요";
    static constexpr std::string_view kProcessingFallback = "쿠폰 처리 중입니다...";

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::TextInput> _couponInputField;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::UiText> _confirmButtonText;
    engine::Ref<engine::Button> _cancelButton;
    engine::Ref<engine::UiText> _titleText;
    float _animationDuration = 0.3f;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _backgroundButton, _couponInputField, _confirmButton,
           _confirmButtonText, _cancelButton, _titleText, _animationDuration)

    static std::string SanitizeCouponCode(std::string_view text);
    static bool IsAllowedCouponChar(char c);

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    bool IsProcessing() const { return _isProcessing; }

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void OnCouponInputChanged(const std::string& text);
    void UpdateConfirmButton();
    void OnConfirmClicked();
    void OnCancelClicked();
    void OnBackgroundClicked();
    void ClosePopup();
    engine::Task<> UseCouponAsync();
    void ShowCouponRewards(const GrantedRewards& rewards);
    std::string InputText() const;

    engine::Ref<engine::Sequence> _showSequence;
    bool _isProcessing = false;
    bool _isSanitizingCouponInput = false;
};

}  // namespace cb
