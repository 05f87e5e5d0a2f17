#include "events/lucky_roll/lucky_roll_event_panel.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(LuckyRollEventPanel);
REGISTER_COMPONENT(LuckyRoll2EventPanel);

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kSlotArc = kTwoPi / LuckyRollEventPanel::kSlotCount;
constexpr int32_t kTicketsPerSpin = 1;
constexpr float kMaxStepSeconds = 0.1f;  // a long frame moves the wheel no further than this
constexpr float kToastSeconds = 1.5f;
constexpr double kResultPauseSeconds = 0.5;  // the won slot is shown before the popup
constexpr const char* kStartSound = "3_RouletteStart";
constexpr const char* kResultSound = "VictoryResult";

// Slows to a stop: fast at first, gentle at the end.
float EaseOutCubic(float t) { return 1 - std::pow(1 - t, 3.0f); }

}  // namespace

engine::Task<> LuckyRollEventPanel::InitializeAsync(EventScheduleRef schedule) {
    SetSchedule(std::move(schedule));
    _manager = Managers::Find<LuckyRollManager>();
    if (_spinButton) {
        _spinButton->onClick.Clear();
        _spinButton->OnClick(this, &LuckyRollEventPanel::OnClickSpin);
    }
    if (_skipToggle) {
        _skipToggle->onValueChanged.Clear();
        _skipToggle->SetIsOn(_manager && _manager->IsSkipAnimationEnabled(), false);
        _skipToggle->onValueChanged.Connect(this, &LuckyRollEventPanel::OnSkipToggled);
    }
    if (_titleText)
        _titleText->SetText(
            UIText::Get(EventType() == EEventType::LuckyRoll2 ? "LuckyRoll2_title" : "LuckyRoll_title"));
    // The tickets held change outside the page too: a package, a quest, a gift.
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &LuckyRollEventPanel::OnCurrencyChanged);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &LuckyRollEventPanel::OnCurrencyChanged);
    BuildSlots();
    Refresh();
    return engine::Task<>::Completed();
}

void LuckyRollEventPanel::Hide() {
    _spinCancel.Cancel();
    _spinCancel = engine::CancelSource();
    _spinning = false;
    EventPanelBase::Hide();
}

void LuckyRollEventPanel::OnDestroy() {
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &LuckyRollEventPanel::OnCurrencyChanged);
    _spinCancel.Cancel();
    if (_spinButton) _spinButton->onClick.Clear();
    if (_skipToggle) _skipToggle->onValueChanged.Clear();
}

// The setting is the edition's own and lasts on the device; a running spin keeps the value it took.
void LuckyRollEventPanel::OnSkipToggled(bool skip) {
    AudioUtils::PlayButtonClick();
    if (_manager) _manager->SetSkipAnimationEnabled(skip);
}

// One cell a slot, placed around the wheel by its slot index; built anew at every opening, since
// the edition, and so the table, may have changed.
void LuckyRollEventPanel::BuildSlots() {
    for (auto& slot : _slots)
        if (slot) slot->GetNode()->DestroyImmediate();
    _slots.clear();
    auto* roulette = _manager ? _manager->RouletteService() : nullptr;
    if (!roulette || !_slotRoot || _slotTemplate.Empty()) return;
    for (const RouletteSlotRow& row : roulette->GetAllSlotData()) {
        engine::Node* node = _slotTemplate.Instantiate(_slotRoot.Get());
        if (!node) continue;
        node->SetName("Slot" + std::to_string(row.slotIndex));
        const float angle = row.slotIndex * kSlotArc;
        if (auto* rect = node->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({kSlotRadius * std::sin(angle), kSlotRadius * std::cos(angle)});
        node->SetLocalRotation(-angle);
        if (auto* cell = node->GetComponent<ItemDisplayComponent>()) {
            cell->SetupItem(row.rewardType, row.rewardAmount);
            _slots.emplace_back(cell);
        }
    }
}

void LuckyRollEventPanel::Refresh() {
    if (!_manager) return;
    const ECurrencyType ticket = _manager->ActiveEdition().ticketCurrency;
    auto wallet = Managers::Find<CurrencyManager>();
    if (_ticketText) _ticketText->SetText(std::to_string(wallet ? wallet->GetCurrency(ticket) : 0));
    if (_progressText)
        _progressText->SetText(std::to_string(_manager->GetGuaranteedProgress()) + "/" +
                               std::to_string(LuckyRollManager::GuaranteedRewardThreshold));
}

void LuckyRollEventPanel::OnCurrencyChanged(const CurrencyChangedEventData& changed) {
    if (_manager && changed.CurrencyType == _manager->ActiveEdition().ticketCurrency) Refresh();
}

void LuckyRollEventPanel::OnClickSpin() {
    if (_spinning) return;
    AudioUtils::RequestPlaySFXUnscaled(kStartSound);
    SpinAsync().Forget();
}

engine::Task<> LuckyRollEventPanel::SpinAsync() {
    auto* roulette = _manager ? _manager->RouletteService() : nullptr;
    if (!roulette) co_return;
    engine::Ref<LuckyRollEventPanel> self(this);
    _spinning = true;
    const engine::CancelToken token = _spinCancel.Token();
    const bool skipAnimation = _manager->IsSkipAnimationEnabled();
    RouletteSpinResult result = co_await roulette->SpinAsync(kTicketsPerSpin, std::nullopt);
    if (!self) co_return;
    if (!result.Success) {
        _spinning = false;
        ToastManager::ShowToast(result.ErrorMessage, kToastSeconds, ToastType::Warning);
        co_return;
    }
    Refresh();
    if (!skipAnimation) {
        co_await TurnWheelToAsync(result.SlotIndex, token);
        if (!self) co_return;
        AudioUtils::RequestPlaySFXUnscaled(kResultSound);
        co_await engine::RealDelay(kResultPauseSeconds, token);
        if (!self) co_return;
    }
    _spinning = false;
    ShowReward(result);
}

engine::Task<> LuckyRollEventPanel::TurnWheelToAsync(int32_t slotIndex, engine::CancelToken token) {
    if (!_wheel) co_return;
    engine::Ref<LuckyRollEventPanel> self(this);
    const float start = _wheelAngle;
    // The slot stands at slotIndex arcs clockwise from the top; turning the wheel back by that
    // much brings it under the needle.
    const float target = slotIndex * kSlotArc;
    float end = std::floor(start / kTwoPi) * kTwoPi + kSpinTurns * kTwoPi + target;
    if (end - start < kSpinTurns * kTwoPi) end += kTwoPi;
    float elapsed = 0;
    while (elapsed < kSpinSeconds) {
        co_await engine::NextFrame(token);
        if (!self || !_wheel) co_return;
        elapsed += std::min(kMaxStepSeconds, static_cast<float>(engine::Time::UnscaledDelta()));
        _wheelAngle = start + (end - start) * EaseOutCubic(std::min(1.0f, elapsed / kSpinSeconds));
        _wheel->SetLocalRotation(_wheelAngle);
    }
    _wheelAngle = std::fmod(end, kTwoPi);
    _wheel->SetLocalRotation(_wheelAngle);
}

void LuckyRollEventPanel::ShowReward(const RouletteSpinResult& result) {
    RewardClaimPopupUI::Rewards rewards = result.ObtainedRewards;
    if (rewards.empty() && result.RewardType != ECurrencyType::None)
        rewards.InsertOrAssign(result.RewardType, result.RewardAmount);
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("congratulations"), "", nullptr);
}

}  // namespace cb
