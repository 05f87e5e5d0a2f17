/*
 * Shows the Ark's patrol: rewards that build up with time and are claimed by hand, and a fast
 * patrol that needs a charge and, without advert removal, a watched advert. The ArkManager holds
 * the times, charges and rewards, and this screen asks it again for each display. Opened binds the
 * buttons, subscribes to membership changes and calls RefreshUI, which rebuilds everything. Update
 * rewrites only the clock, the charges and the open tooltip, while reward cells and button states
 * wait for the next RefreshUI after a claim, a fast patrol or a membership change.
 */
#include "modes/ark/ui/lobby/ark_patrol_ui.h"

#include <memory>

#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/dropped_answer.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "modes/ark/ark_badges.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"

namespace cb {

REGISTER_SCREEN(ArkPatrolUI);

namespace {

constexpr const char* kAdPlacement = "ark_patrol_fast";
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Pairs with SetInteractable in UpdateButtonStates, so the label greys together with its button.
void Tint(const engine::Ref<engine::UiText>& text, bool active) {
    if (text) text->color = active ? engine::Color::White() : kGrey;
}

}  // namespace

void ArkPatrolUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _arkManager = Managers::Find<ArkManager>();
}

// The membership is followed while the screen is open, so a reopened screen never keeps a stale
// banner.
void ArkPatrolUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // A second try, in case the manager was not yet there when the screen was created.
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    SetupButtons();
    ArkUi::Write(_maxPatrolTimeDesc,
                 UIText::Format("patrol_time_with_max", {std::to_string(kMaxPatrolHours)}));
    UpdateMembershipStatus();
    SubscribeToEvents();
    // Comes last, when buttons, banner and subscriptions are ready; it stops early while no stage
    // is cleared.
    RefreshUI();
}

void ArkPatrolUI::Closed(const UIParams& params) {
    // The cells are dropped on closing, and RefreshUI builds them anew from current amounts at the
    // next opening.
    CleanupNormalRewardItems();
    UnsubscribeFromEvents();
    if (_chargeTooltip) _chargeTooltip->HideImmediate();
    UIBase::Closed(params);
}

// Covers a screen destroyed without Closed having run. After a normal close the flag makes this do
// nothing.
void ArkPatrolUI::OnDestroy() { UnsubscribeFromEvents(); }

void ArkPatrolUI::SubscribeToEvents() {
    // The flag keeps one subscription per event however often the screen is opened; a second one
    // would run the handler twice.
    if (_subscribed) return;
    _subscribed = true;
    EventManager::Subscribe(GameEventType::MembershipActivated, this,
                            &ArkPatrolUI::OnMembershipStatusChanged);
    EventManager::Subscribe(GameEventType::MembershipExpired, this, &ArkPatrolUI::OnMembershipStatusChanged);
}

void ArkPatrolUI::UnsubscribeFromEvents() {
    if (!_subscribed) return;
    _subscribed = false;
    // The same object and method as in SubscribeToEvents must be named here, or a handler would
    // remain for a screen that is gone.
    EventManager::Unsubscribe(GameEventType::MembershipActivated, this,
                              &ArkPatrolUI::OnMembershipStatusChanged);
    EventManager::Unsubscribe(GameEventType::MembershipExpired, this,
                              &ArkPatrolUI::OnMembershipStatusChanged);
}

void ArkPatrolUI::SetupButtons() {
    ArkUi::Bind(_backgroundButton, this, [this] { OnClickClose(); });
    ArkUi::Bind(_closeButton, this, [this] { OnClickClose(); });
    ArkUi::Bind(_claimButton, this, [this] { OnClickClaimNormalPatrol(); });
    ArkUi::Bind(_fastPatrolButton, this, [this] { OnClickExecuteFastPatrol().Forget(); });
    ArkUi::Bind(_nextChargeTooltipButton, this, [this] { ShowChargeTooltip(); });
    ArkUi::Bind(_vipBannerButton, this, [this] { OpenMembershipUI(); });
}

// Runs every frame, so it keeps to texts; creating reward cells here would destroy and rebuild
// them each frame.
void ArkPatrolUI::Update() {
    if (!_arkManager) return;
    UpdateTimerDisplay();
    UpdateFastPatrolCharges();
    RefreshChargeTooltipIfNeeded();
}

// A missing manager or save gives 0, which the rest of the screen treats as a locked patrol.
int32_t ArkPatrolUI::ClearedStage() const {
    const ArkSaveDataType* save = _arkManager ? _arkManager->SaveData() : nullptr;
    return save ? save->maxClearedStage : 0;
}

// Either source of removal is enough. Without a membership manager the answer is false, so the
// banner shows and a fast patrol asks for an advert.
bool ArkPatrolUI::HasAdRemoval() const {
    auto membership = Managers::Find<MembershipManager>();
    return membership && (membership->HasAdRemoval() || membership->IsArkAdRemovalActive());
}

void ArkPatrolUI::RefreshUI() {
    if (!_arkManager) return;
    const int32_t cleared = ClearedStage();
    // The patrol opens with the first cleared stage. Until then the lock panel and its hint stand
    // in for the rewards.
    ArkUi::Show(_lockPanel, cleared < 1);
    if (cleared < 1) {
        ArkUi::Write(_clearStageText, UIText::Get("ARK_PATROL_NEED_CLEAR"));
        // Still needed on the locked path, because this is where both action buttons are disabled.
        UpdateButtonStates();
        return;
    }
    ArkUi::Write(_clearStageText, UIText::Format("stage_name_format", {std::to_string(cleared)}));
    UpdateTimerDisplay();
    UpdateNormalRewards();
    UpdateFastPatrolCharges();
    UpdateButtonStates();
}

std::string ArkPatrolUI::FormatTimeSpan(engine::TimeSpan span) {
    // Total hours are used so that a span over a day does not wrap: one day, 2 hours, 3 minutes
    // and 4 seconds gives "26:03:04". The cast drops the fraction, which the minutes and seconds
    // carry.
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", static_cast<int64_t>(span.TotalHours()), span.Minutes(),
                           span.Seconds());
}

void ArkPatrolUI::UpdateTimerDisplay() {
    if (_arkManager)
        ArkUi::Write(_accumulatedTimeText, FormatTimeSpan(_arkManager->GetPatrolAccumulatedTime()));
}

void ArkPatrolUI::UpdateFastPatrolCharges() {
    if (!_arkManager) return;
    const int32_t charges = _arkManager->GetRemainingFastPatrolCharges();
    // The count and the limit are joined into one argument, since the localized text is given a
    // single value to place.
    ArkUi::Write(_fastPatrolChargesText,
                 UIText::Format("stamina_remaining_count",
                                {std::to_string(charges) + "/" + std::to_string(kMaxFastPatrolCharges)}));
}

void ArkPatrolUI::UpdateMembershipStatus() { ArkUi::Show(_vipBanner, !HasAdRemoval()); }

void ArkPatrolUI::OnMembershipStatusChanged() {
    // The refresh matters as well as the banner: the fast patrol button's label changes between
    // running at once and watching an advert.
    UpdateMembershipStatus();
    RefreshUI();
}

void ArkPatrolUI::UpdateButtonStates() {
    if (!_arkManager) return;
    const int32_t cleared = ClearedStage();
    // A full hour must have built up: 59 minutes leave the button disabled, exactly 60 enable it.
    const bool canClaim =
        cleared >= 1 && _arkManager->GetPatrolAccumulatedTime() >= engine::TimeSpan::FromHours(1);
    if (_claimButton) _claimButton->SetInteractable(canClaim);
    Tint(_claimButtonText, canClaim);
    const bool canRun = cleared >= 1 && _arkManager->GetRemainingFastPatrolCharges() > 0;
    if (_fastPatrolButton) _fastPatrolButton->SetInteractable(canRun);
    // The label depends on advert removal alone, matching the test in OnClickExecuteFastPatrol,
    // and is written even while the button is disabled.
    ArkUi::Write(_fastPatrolButtonText,
                 UIText::Get(HasAdRemoval() ? "ARK_PATROL_EXECUTE" : "ARK_PATROL_WATCH_AD"));
    Tint(_fastPatrolButtonText, canRun);
}

void ArkPatrolUI::UpdateNormalRewards() {
    if (!_arkManager) return;
    // The old cells go first, otherwise each refresh would add another set beside them.
    CleanupNormalRewardItems();
    const ArkManager::PatrolRewards rewards = _arkManager->CalculatePatrolRewards();
    bool any = false;
    // The list may hold currencies with an amount of zero, so having entries is not enough; one
    // positive amount is needed to hide the empty notice.
    for (const auto& [type, amount] : rewards) any = any || amount > 0;
    ArkUi::Show(_noRewardPanel, !any);
    ArkUi::Show(_noRewardOverlay, !any);
    // Written before the early return, so the hourly rates show even when nothing has built up
    // yet.
    UpdateHourlyRewardRates();
    if (!any) return;
    for (const auto& [type, amount] : rewards)
        if (amount > 0) CreateRewardItem(_normalRewardsParent.Get(), type, amount);
}

void ArkPatrolUI::UpdateHourlyRewardRates() {
    if (!_arkManager) return;
    const ArkManager::PatrolRewards rates = _arkManager->CalculateHourlyPatrolRewards();
    // The texts are filled by position, the first rate into the first text. With a single rate the
    // second text is hidden.
    const engine::Ref<engine::UiText>* texts[] = {&_hourlyRewardType1Text, &_hourlyRewardType2Text};
    for (size_t i = 0; i < 2; ++i) {
        const engine::Ref<engine::UiText>& text = *texts[i];
        if (!text) continue;
        text->GetNode()->SetActive(i < rates.size());
        // The hour in the player's language, as the lobby's patrol writes it ("160/시간").
        if (i < rates.size())
            text->SetText(engine::Compose("{0}/{1}", rates.At(i).second,
                                          LocalizationManager::GetLocalizedText("time_unit_hour")));
    }
}

void ArkPatrolUI::CreateRewardItem(engine::Node* parent, ECurrencyType currency, int32_t amount) {
    // Without a parent or a template name there is nothing to build, and the amount simply gets no
    // cell.
    if (!parent || _rewardItemTemplate.empty()) return;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_rewardItemTemplate, parent);
    auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
    if (!cell) return;
    node->SetName("Reward_" + engine::EnumName(currency));
    cell->SetupItem(currency, amount);
    // Remembered so that CleanupNormalRewardItems removes exactly the cells made here and nothing
    // else under the parent.
    _normalRewardItems.emplace_back(cell);
}

void ArkPatrolUI::CleanupNormalRewardItems() {
    // A cell may already have gone with its parent, so each Ref is tested before use.
    for (const auto& cell : _normalRewardItems)
        if (cell) {
            // Hidden before it is destroyed, so the old cell is out of sight at once even if its
            // removal is completed later.
            cell->GetNode()->SetActive(false);
            cell->GetNode()->Destroy();
        }
    _normalRewardItems.clear();
}

std::string ArkPatrolUI::BuildChargeTooltipMessage() const {
    if (_arkManager && _arkManager->SaveData() && _arkManager->SaveData()->fastPatrolCharges > 3)
        return UIText::Get("ARK_PATROL_CHARGE_FULL");
    // Without a manager the time left is an empty span, which reads "00:00:00".
    const engine::TimeSpan left = _arkManager ? _arkManager->GetTimeUntilNextCharge() : engine::TimeSpan();
    return UIText::Get("ARK_PATROL_NEXT_CHARGE") + ":\n" +
           engine::Compose("{0:D2}:{1:D2}:{2:D2}", left.Hours(), left.Minutes(), left.Seconds());
}

void ArkPatrolUI::ShowChargeTooltip() {
    if (!_chargeTooltip) return;
    // The button works as a switch: a second press hides the tooltip it opened.
    if (_chargeTooltip->IsVisible()) {
        _chargeTooltip->Hide();
        return;
    }
    _chargeTooltip->Show(BuildChargeTooltipMessage(),
                         _nextChargeTooltipButton ? _nextChargeTooltipButton->GetNode() : nullptr);
}

void ArkPatrolUI::RefreshChargeTooltipIfNeeded() {
    // Update calls this each frame, so the countdown in an open tooltip keeps running; a hidden
    // one costs only the test.
    if (_chargeTooltip && _chargeTooltip->IsVisible())
        _chargeTooltip->UpdateMessage(BuildChargeTooltipMessage(), _nextChargeTooltipButton
                                                                       ? _nextChargeTooltipButton->GetNode()
                                                                       : nullptr);
}

void ArkPatrolUI::OnClickClaimNormalPatrol() {
    if (!_arkManager) return;
    // The claim is made here, before any popup. The popup only reports it, so a popup that fails
    // to open does not undo the rewards.
    const ArkManager::PatrolRewards rewards = _arkManager->ClaimPatrolRewards();
    // An empty claim ends quietly, with no popup and no refresh.
    if (rewards.empty()) return;
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("ARK_PATROL_NORMAL_TITLE"),
                                             UIText::Get("ARK_PATROL_NORMAL_DESC"), nullptr);
    RefreshUI();
    // The badge is checked again after the claim, so it does not go on announcing rewards just
    // taken.
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkPatrolRewardAvailability();
}

engine::Task<> ArkPatrolUI::OnClickExecuteFastPatrol() {
    engine::Ref<ArkPatrolUI> self(this);
    // The conditions are tested again although the button may be disabled, because its state dates
    // from the last refresh. The flag turns away a second press while an advert or a request is
    // under way.
    if (_isExecutingFastPatrol || !_arkManager || !_arkManager->SaveData() || ClearedStage() < 1 ||
        _arkManager->GetRemainingFastPatrolCharges() < 1)
        co_return;
    // Set before the first wait, since that is when another press can arrive.
    _isExecutingFastPatrol = true;
    // Read once and used for both the advert and the request, so a membership that changes during
    // the advert cannot make the two disagree.
    const bool needsAd = !HasAdRemoval();
    bool go = true;
    if (needsAd) go = co_await ShowRewardedAdAsync();
    // Starts as a failure, so an advert not completed skips the request and falls through to the
    // end, where the flag is cleared.
    std::pair<bool, ArkManager::PatrolRewards> result{false, {}};
    if (go && self && self->_arkManager) result = co_await self->_arkManager->ExecuteFastPatrol(needsAd);
    // The screen can be closed during the advert or the request; from here on its members are used
    // directly, so it must still exist.
    if (!self) co_return;
    // Both success and a non-empty reward are needed for the popup and the refresh.
    if (result.first && !result.second.empty()) {
        if (auto ui = UIManager::Find())
            if (auto* popup = ui->Show<RewardClaimPopupUI>())
                popup->ShowAlreadyClaimedRewards(result.second, UIText::Get("ARK_PATROL_FAST_TITLE"),
                                                 UIText::Get("ARK_PATROL_FAST_DESC"), nullptr);
        RefreshUI();
    }
    _isExecutingFastPatrol = false;
}

engine::Task<bool> ArkPatrolUI::ShowRewardedAdAsync() {
    auto adverts = Managers::Find<RewardedAdManager>();
    // No advert service counts as an advert not watched, so the fast patrol does not run.
    if (!adverts) co_return false;
    // Turns the two callbacks into one awaited bool. The answer is copied into each, because they
    // may run after the enclosing lambda has returned.
    co_return co_await engine::AwaitAnswer<bool>([&](engine::Answer<bool> answer) {
        adverts->ShowRewardedAd(kAdPlacement, [answer] { answer(true); }, [answer] { answer(false); });
    });
}

void ArkPatrolUI::OpenMembershipUI() {
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
    ScreenRegistry::ShowByName("MembershipUI");
}

void ArkPatrolUI::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
