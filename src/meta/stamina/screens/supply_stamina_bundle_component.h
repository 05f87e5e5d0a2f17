// One cell of the stamina popup's bundle list: either the bundle still being made, with the time
// until it is ready, or a ready bundle with the time until it expires and a claim button.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class SupplyStaminaBundleComponent : public engine::Component {
public:
    static constexpr int32_t kSecondsPerDay = 86400;

    engine::Ref<engine::UiText> _titleText, _amountText, _countdownText;
    engine::Ref<engine::UiImage> _iconImage;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Node> _completedStatePanel, _inProgressStatePanel;
    FIELDS(_titleText, _amountText, _countdownText, _iconImage, _claimButton, _completedStatePanel,
           _inProgressStatePanel)

    void SetInProgressState(int32_t staminaAmount, int32_t remainingSeconds);
    template <typename Owner, typename Method>
    void SetCompletedState(int32_t bundleIndex, int32_t staminaAmount, int32_t expirationSeconds,
                           Owner* owner, Method onClaim) {
        _onClaimCallback.Clear();
        _onClaimCallback.Connect(owner, onClaim);
        ShowCompleted(bundleIndex, staminaAmount, expirationSeconds);
    }
    void UpdateInProgressCountdown(int32_t remainingSeconds);
    void UpdateExpirationCountdown(int32_t expirationSeconds);
    void OnClaimButtonClicked();

    // "{hours}h {minutes}m {seconds}s" of the day part, or from a day on "{days}d {hours}h {minutes}m".
    static std::string ShortTimeText(int32_t seconds);
    static std::string LongTimeText(int32_t seconds);

private:
    void OnDestroy() override;
    void ShowCompleted(int32_t bundleIndex, int32_t staminaAmount, int32_t expirationSeconds);
    void WriteCountdown(std::string_view labelKey, std::string time);

    bool _isInProgress = false;
    int32_t _bundleIndex = -1;
    engine::Signal<int32_t> _onClaimCallback;
};

}  // namespace cb
