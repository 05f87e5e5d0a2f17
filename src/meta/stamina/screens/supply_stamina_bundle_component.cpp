/*
 * Draws one supply bundle cell, either still in progress with a countdown to completion or
 * finished with a claim button and an expiry countdown. The setup methods choose the state and
 * record it in _isInProgress and _bundleIndex, and the later countdown updates and the claim click
 * check that state before acting. A claim only emits the bundle index to the registered callback;
 * the cell itself grants nothing.
 */
#include "meta/stamina/screens/supply_stamina_bundle_component.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/time_span.h"

namespace cb {

REGISTER_COMPONENT(SupplyStaminaBundleComponent);

namespace {

constexpr std::string_view kTable = "LocalizationTables";
// Three pairs of number and unit. Both time texts share it and differ in which units they fill in.
constexpr std::string_view kTimeFormat = "{0}{1} {2}{3} {4}{5}";
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
const engine::Color kWhite{1, 1, 1, 1};

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(kTable, key); }

}  // namespace

// Hours, minutes and seconds: 3725 seconds gives 1 hour, 2 minutes, 5 seconds. The count is
// widened to 64 bits before it is multiplied into ticks.
std::string SupplyStaminaBundleComponent::ShortTimeText(int32_t seconds) {
    const engine::TimeSpan span(int64_t{seconds} * engine::TimeSpan::kTicksPerSecond);
    return engine::Compose(kTimeFormat, span.Hours(), Text("time_unit_hour"), span.Minutes(),
                           Text("time_unit_minute"), span.Seconds(), Text("time_unit_second"));
}

// Days, hours and minutes, with the seconds left out: 93784 seconds gives 1 day, 2 hours, 3
// minutes, and the last 4 seconds are not shown.
std::string SupplyStaminaBundleComponent::LongTimeText(int32_t seconds) {
    const engine::TimeSpan span(int64_t{seconds} * engine::TimeSpan::kTicksPerSecond);
    return engine::Compose(kTimeFormat, span.Days(), Text("time_unit_day"), span.Hours(),
                           Text("time_unit_hour"), span.Minutes(), Text("time_unit_minute"));
}

void SupplyStaminaBundleComponent::WriteCountdown(std::string_view labelKey, std::string time) {
    if (_countdownText) _countdownText->SetText("<color=#BCF8FF>" + Text(labelKey) + "</color>\n" + time);
}

void SupplyStaminaBundleComponent::SetInProgressState(int32_t staminaAmount, int32_t remainingSeconds) {
    _isInProgress = true;
    // No claimable bundle; OnClaimButtonClicked refuses negative indexes.
    _bundleIndex = -1;
    if (_inProgressStatePanel) _inProgressStatePanel->SetActive(true);
    if (_completedStatePanel) _completedStatePanel->SetActive(false);
    if (_titleText) {
        _titleText->SetText(Text("supply_stamina_in_progress"));
        _titleText->color = kGrey;
    }
    if (_amountText) {
        _amountText->SetText("x" + std::to_string(staminaAmount));
        _amountText->color = kGrey;
    }
    if (_iconImage) _iconImage->color = kGrey;
    WriteCountdown("supply_stamina_completion_label", ShortTimeText(remainingSeconds));
    // Nothing to claim yet: the button stays out of the way.
    if (_claimButton) {
        _claimButton->SetInteractable(false);
        _claimButton->GetNode()->SetActive(false);
    }
}

void SupplyStaminaBundleComponent::ShowCompleted(int32_t bundleIndex, int32_t staminaAmount,
                                                 int32_t expirationSeconds) {
    // Must be cleared before the countdown call below, because UpdateExpirationCountdown does
    // nothing while the cell counts as in progress.
    _isInProgress = false;
    _bundleIndex = bundleIndex;
    if (_completedStatePanel) _completedStatePanel->SetActive(true);
    if (_inProgressStatePanel) _inProgressStatePanel->SetActive(false);
    if (_titleText) {
        _titleText->SetText(Text("supply_stamina_claim"));
        _titleText->color = kWhite;
    }
    if (_amountText) {
        _amountText->SetText("x" + std::to_string(staminaAmount));
        _amountText->color = kWhite;
    }
    if (_iconImage) _iconImage->color = kWhite;
    // With zero or less remaining, the countdown text is left as it is.
    if (expirationSeconds > 0) UpdateExpirationCountdown(expirationSeconds);
    if (_claimButton) {
        _claimButton->GetNode()->SetActive(true);
        _claimButton->SetInteractable(true);
        // Drops this cell's earlier handler first, so completing the same cell twice does not make
        // one click claim twice.
        _claimButton->onClick.DisconnectOwner(this);
        _claimButton->OnClick(this, &SupplyStaminaBundleComponent::OnClaimButtonClicked);
    }
}

void SupplyStaminaBundleComponent::UpdateInProgressCountdown(int32_t remainingSeconds) {
    // The popup picks cells by position, so this test keeps a finished cell from getting the
    // completion label.
    if (!_isInProgress) return;
    WriteCountdown("supply_stamina_completion_label", ShortTimeText(remainingSeconds));
}

void SupplyStaminaBundleComponent::UpdateExpirationCountdown(int32_t expirationSeconds) {
    if (_isInProgress) return;
    // From one full day the long form is used: 90000 seconds reads 1 day, 1 hour, 0 minutes, while
    // 86399 still reads 23 hours, 59 minutes, 59 seconds.
    WriteCountdown("supply_stamina_expiration_label", expirationSeconds >= kSecondsPerDay
                                                          ? LongTimeText(expirationSeconds)
                                                          : ShortTimeText(expirationSeconds));
}

void SupplyStaminaBundleComponent::OnClaimButtonClicked() {
    if (_isInProgress || _bundleIndex < 0) return;
    _onClaimCallback.Emit(_bundleIndex);
}

void SupplyStaminaBundleComponent::OnDestroy() {
    // Removes the handlers from the button so that it cannot call into a destroyed cell.
    if (_claimButton) _claimButton->onClick.Clear();
}

}  // namespace cb
