/*
 * Runs the event page: set-up wires buttons, badges and signals, and each show prepares the season
 * and fills the page from the manager and its roulette service. InitializeAsync has to come before
 * ShowAsync, because without a schedule the page becomes visible but is not filled. Finished
 * spins, a granted target and claims lead back to the refresh methods, which read the manager's
 * state again instead of keeping totals here. The countdown and the notice loop stop when the page
 * is hidden or disabled, while the signal connections last until it is destroyed.
 */
#include "events/burger_pyramid/burger_pyramid_event_panel.h"

#include <climits>
#include <string>
#include <utility>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/burger_pyramid/burger_pyramid_roulette_panel.h"
#include "events/burger_pyramid/burger_pyramid_target_display.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "shop/selection/selection_box_data.h"
#include "shop/shop_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(BurgerPyramidEventPanel, "_topCurrencyBox", "_shopRedDot", "_questRedDot", "_passRedDot",
                   "_guaranteedSkinNameText", "_fingerIndicator", "_guaranteedClaimVFX",
                   "_lastProgressRewardItem");
REGISTER_COMPONENT(BurgerPyramidProgressRewardItemUI, "_rarityBackground", "_progressSlider");

namespace {

constexpr const char* kRemainingKey = "Burger_guaranteed_remaining";
// Fallback text key for a skin choice whose table row gives no skinBoxName.
constexpr const char* kSkinChoiceName = "skin_select_box_unit_transcend_name";

}  // namespace

void BurgerPyramidEventPanel::OnEnable() {
    if (!_manager) _manager = Managers::Find<BurgerPyramidManager>();
}

void BurgerPyramidEventPanel::OnDisable() { StopLoops(); }

// Everything that could still call this page is undone here: the two signals by owner, the bus
// subscription if it was made, and the track, whose click callback captures this.
void BurgerPyramidEventPanel::OnDestroy() {
    if (_roulettePanel) _roulettePanel->OnSpinCompleted.DisconnectOwner(this);
    if (_manager) _manager->OnRewardInfoListUpdated.DisconnectOwner(this);
    if (_subscribedToBus)
        EventManager::Unsubscribe<BurgerPyramidTargetGrantedEventData>(
            GameEventType::BurgerPyramidTargetGranted, this, &BurgerPyramidEventPanel::OnTargetGranted);
    ClearTrack();
    StopLoops();
}

// Reached from OnDisable, Hide and OnDestroy, so it may run several times in a row and must do no
// harm when nothing is running.
void BurgerPyramidEventPanel::StopLoops() {
    StopCountdown();
    StopNoticeTextLoop();
}

// ---- set-up and showing

// The hub may set the page up again; each signal is heard once all the same.
engine::Task<> BurgerPyramidEventPanel::InitializeAsync(EventScheduleRef schedule) {
    using P = BurgerPyramidEventPanel;
    SetSchedule(std::move(schedule));
    // Set again by each set-up, so the forced layout rebuild in ShowAsync runs once after every
    // InitializeAsync, not once in the page's life.
    _isFirstShow = true;
    if (!_manager) _manager = Managers::Find<BurgerPyramidManager>();
    BindButtons();
    SetupRedDots();
    if (_manager) event_page::Reconnect(_manager->OnRewardInfoListUpdated, this, &P::OnRewardInfoListUpdated);
    if (_roulettePanel) {
        _roulettePanel->Initialize(_manager.Get());
        event_page::Reconnect(_roulettePanel->OnSpinCompleted, this, &P::OnRouletteSpinCompleted);
    }
    if (_guaranteedTargetDisplay) _guaranteedTargetDisplay->Initialize(_manager.Get());
    // The flag does for the bus what Reconnect does for the signals above: a repeated set-up does
    // not subscribe twice, and OnDestroy knows whether there is a subscription to remove.
    if (!_subscribedToBus) {
        EventManager::Subscribe<BurgerPyramidTargetGrantedEventData>(
            GameEventType::BurgerPyramidTargetGranted, this, &P::OnTargetGranted);
        _subscribedToBus = true;
    }
    return engine::Task<>::Completed();
}

void BurgerPyramidEventPanel::BindButtons() {
    using P = BurgerPyramidEventPanel;
    event_page::BindClicks<P>(this, {{&_shopButton, &P::OnShopButtonClicked},
                                     {&_questButton, &P::OnQuestButtonClicked},
                                     {&_passButton, &P::OnPassButtonClicked},
                                     {&_exchangeButton, &P::OnExchangeButtonClicked},
                                     {&_tutorialButton, &P::OnTutorialButtonClicked},
                                     {&_rewardInfoButton, &P::OnRewardInfoButtonClicked},
                                     {&_claimAllProgressButton, &P::OnClaimAllProgressClicked}});
}

void BurgerPyramidEventPanel::SetupRedDots() {
    // The suffixes are the endings of the mission, shop and pass paths that BurgerPyramidBadges
    // switches, so a renamed path has to change in both places.
    event_page::SetupBadges(RedDotPrefix, {{&_questRedDot, &_questButton, ".Missions"},
                                           {&_shopRedDot, &_shopButton, ".Shop"},
                                           {&_passRedDot, &_passButton, ".Pass"}});
}

engine::Task<> BurgerPyramidEventPanel::ShowAsync() {
    // The page can be destroyed while the season is being prepared. This reference is tested after
    // the await, before any member is touched again.
    engine::Ref<BurgerPyramidEventPanel> self(this);
    const bool ready = _manager && Schedule();
    if (ready) {
        co_await _manager->PrepareForSeasonAsync(Schedule()->seasonNumber, EEventType::BurgerPyramid);
        if (!self) co_return;
        BurgerPyramidRouletteService* roulette = _manager->RouletteService();
        // Kept in a member because SetupTargetSkinPreview uses it later in this show. Without a
        // roulette service it is None.
        _guaranteedTargetRewardType = roulette ? roulette->GetTargetRewardType() : ECurrencyType::None;
        if (_roulettePanel) _roulettePanel->RefreshUI();
    }
    // The page appears even when the manager or schedule is missing; only the filling below is
    // skipped. When both are there, it appears after the season is prepared, so the old season's
    // state is not shown first.
    GetNode()->SetActive(true);
    if (_isFirstShow) {
        _isFirstShow = false;
        if (_roulettePanel) _roulettePanel->ForceRebuildPyramidLayout();
    }
    if (!ready) co_return;
    SetupSkipToggle();
    SetupProgressRewardItems();
    RefreshProgress();
    RefreshProgressItems();
    // Not awaited: it waits for the end of the frame by itself while the rest of the page is
    // filled.
    ScrollToTargetRewardDelayed().Forget();
    SetupCurrencyStrip();
    RefreshGuaranteedRewardUI();
    SetupTargetSkinPreview();
    StartCountdown(_remainingTimeText);
    // Nothing waits for the list here. The notice lines are started by OnRewardInfoListUpdated
    // when the manager signals it.
    _manager->GetRewardInfoListAsync().Forget();
    OfferSeasonPopups();
}

// The rules open on the first show of each season, marked seen as they open; on a show after
// that the manager's showcase of the top floor's prize opens once a season.
void BurgerPyramidEventPanel::OfferSeasonPopups() {
    if (!_manager) return;
    if (!_manager->HasSeenTutorialForCurrentSeason()) {
        if (UIManager::Find()) ScreenRegistry::ShowByName("EventBurgerPyramidTutorialPopup");
        _manager->MarkTutorialSeen();
        // Leaving here keeps the showcase from opening on top of the rules; it gets its chance on
        // a later show.
        return;
    }
    if (_manager->CanUseShowcase()) _manager->ShowShowcaseAsync().Forget();
}

void BurgerPyramidEventPanel::Hide() {
    GetNode()->SetActive(false);
    StopLoops();
}

// ---- the buttons and the settings

void BurgerPyramidEventPanel::OnExchangeButtonClicked() {
    event_page::OpenScreen("EventShopPopup", UIParams{EEventType::BurgerPyramid});
}

// The page's toggle keeps its state in the event's record, not in the device's setting.
void BurgerPyramidEventPanel::SetupSkipToggle() {
    // Without a manager or save data the setting reads as off.
    const bool skip = _manager && _manager->HasSaveData() && _manager->GetSaveData()->bpSkipAnimationEnabled;
    if (_skipAnimationToggle) {
        _skipAnimationToggle->SetIsOn(skip, false);
        // This runs on each show, so the old handler is cleared before connecting. Otherwise every
        // show would add one more, and a single tap would save several times. Clear drops all
        // listeners of the toggle, including ones connected elsewhere.
        _skipAnimationToggle->onValueChanged.Clear();
        _skipAnimationToggle->onValueChanged.Connect(this, &BurgerPyramidEventPanel::OnSkipToggleChanged);
    }
    if (_roulettePanel) _roulettePanel->SetSkipAnimation(skip);
}

// Switched on during a spin, the toggle skips that spin only and the stored setting stays.
void BurgerPyramidEventPanel::OnSkipToggleChanged(bool isOn) {
    if (event_page::SkipOnlyTheRunningSpin(_roulettePanel.Get(), _skipAnimationToggle.Get(), isOn)) return;
    // Without save data the choice still reaches the roulette panel below, but it is not stored,
    // and the next show reads it as off.
    if (_manager && _manager->HasSaveData()) {
        _manager->GetSaveData()->bpSkipAnimationEnabled = isOn;
        _manager->RequestSave();
    }
    if (_roulettePanel) _roulettePanel->SetSkipAnimation(isOn);
}

void BurgerPyramidEventPanel::SetupCurrencyStrip() {
    if (!_topCurrencyBox) return;
    _topCurrencyBox->Initialize(
        {ECurrencyType::Gem, ECurrencyType::BurgerPyramidCurrency, ECurrencyType::BurgerPyramidReward},
        Managers::Find<CurrencyManager>().Get(), false);
}

// The result itself is not used. The refreshes read the manager, so the spin must already be
// recorded there when this signal fires.
void BurgerPyramidEventPanel::OnRouletteSpinCompleted(const BurgerPyramidSpinResult&) {
    RefreshProgress();
    RefreshProgressItems();
    RefreshGuaranteedRewardUI();
}

void BurgerPyramidEventPanel::OnTargetGranted(const BurgerPyramidTargetGrantedEventData&) {
    RefreshGuaranteedRewardUI();
    if (_roulettePanel) _roulettePanel->RefreshUI();
}

// Line 1 rests at 0 and line 2 waits below; the first entry comes in on line 2.
void BurgerPyramidEventPanel::OnRewardInfoListUpdated() {
    // The running loop is stopped first, so that the old and new lists never take turns on the
    // same two lines. Without a manager the lines simply stay stopped.
    StopNoticeTextLoop();
    if (!_manager) return;
    StartNoticeTextLoop(_rewardNoticeText1, _rewardNoticeText2,
                        {_manager->RewardInfoList.begin(), _manager->RewardInfoList.end()},
                        {0, -kNoticeOffset, kNoticeOffset, true});
}

// ---- the target

// While the target waits, the counter gives way to the finger and the glow.
void BurgerPyramidEventPanel::RefreshGuaranteedRewardUI() {
    if (!_manager) return;
    // Claimed and pending differ in one way on the page: both hide the counter and play the
    // display's claimed effect, but only pending shows the finger and the glow that invite a tap.
    const bool claimed = _manager->HasSaveData() && _manager->GetSaveData()->bpTargetItemClaimed;
    const bool pending = _manager->IsTargetPendingClaim();
    event_page::ShowRemainingCount(_guaranteedSpinsRemainingText.Get(), claimed || pending, kRemainingKey,
                                   _manager->GetRemainingSpinsForGlobal());
    for (auto& hint : {_fingerIndicator, _guaranteedClaimVFX})
        if (hint) hint->SetActive(pending);
    if (!_guaranteedTargetDisplay) return;
    if (claimed || pending)
        _guaranteedTargetDisplay->PlayClaimedEffect();
    else
        _guaranteedTargetDisplay->StopClaimedEffect();
}

// A skin choice turns through its skins under the box's name; any other target shows itself.
void BurgerPyramidEventPanel::SetupTargetSkinPreview() {
    if (!_guaranteedTargetDisplay || !_manager) return;
    BurgerPyramidRouletteService* roulette = _manager->RouletteService();
    // Empty when there is no service or no target row; the fixed display below then shows an
    // amount of 1.
    const std::optional<BurgerPyramidTableSO> target = roulette ? roulette->GetTargetItem() : std::nullopt;
    auto shop = Managers::Find<ShopManager>();
    SelectionBoxDataSO box;
    // The order of the tests matters: the row and the shop are checked before they are used, and
    // box is read only after TryGetSkinSelectionBox has succeeded. A row with a reward type of its
    // own is not treated as a choice, even if it is marked as a skin box.
    if (target && target->isSkinBox && target->rewardBoxId > 0 && target->rewardType == ECurrencyType::None &&
        shop && shop->TryGetSkinSelectionBox(target->rewardBoxId, box)) {
        _skinChoices.clear();
        for (const SelectionBoxGroupDataSO& entry : shop->GetSkinSelectionEntries(box.groupId))
            _skinChoices.push_back(entry.currencyType);
        if (!_skinChoices.empty()) {
            // The display gets the address of the member list, which stays valid after this method
            // returns, as a local list would not. An empty list skips this and falls through to
            // the fixed display.
            _guaranteedTargetDisplay->StartCycle(&_skinChoices);
            if (_guaranteedSkinNameText)
                _guaranteedSkinNameText->SetText(LocalizationManager::GetLocalizedText(
                    target->skinBoxName.empty() ? kSkinChoiceName : target->skinBoxName));
            return;
        }
    }
    _guaranteedTargetDisplay->SetFixed(_guaranteedTargetRewardType, target ? target->rewardAmount : 1);
    if (!_guaranteedSkinNameText) return;
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* data = wallet ? wallet->GetCurrencyData(_guaranteedTargetRewardType) : nullptr;
    // A missing wallet, missing currency data or an empty name all fall back to the enum's name,
    // which is then looked up as a text key like the others.
    _guaranteedSkinNameText->SetText(LocalizationManager::GetLocalizedText(
        data && !data->currencyName.empty() ? data->currencyName
                                            : std::string(engine::EnumName(_guaranteedTargetRewardType))));
}

// ---- the strip of rewards by spins

float BurgerPyramidEventPanel::ProgressBarValue(const std::vector<BurgerPyramidProgressDataSO>& rows,
                                                int32_t spins) {
    // Gives the share of the way from the last reached step to the next one. With steps at 10, 30
    // and 60 and 40 spins, previous is 30 and next is 60, so the bar shows 10/30, about 0.33. At
    // exactly 30 spins the step counts as reached and the bar starts again at 0. Rows must be in
    // rising order of requiredTickets, because the search stops at the first one above spins.
    int64_t previous = 0, next = INT_MAX;
    for (const BurgerPyramidProgressDataSO& row : rows) {
        if (row.requiredTickets > spins) {
            next = row.requiredTickets;
            break;
        }
        previous = row.requiredTickets;
    }
    // Keeps the division below from a zero or negative gap; the bar then reads full.
    if (next - previous < 1) return 1;
    return static_cast<float>(spins - previous) / static_cast<float>(next - previous);
}

void BurgerPyramidEventPanel::SetupProgressRewardItems() {
    BurgerPyramidRouletteService* roulette = _manager ? _manager->RouletteService() : nullptr;
    if (!roulette) {
        // Without the service the old items are removed rather than left showing steps that can no
        // longer be checked.
        ClearTrack();
        return;
    }
    std::vector<RouletteProgressRow> rows;
    for (const BurgerPyramidProgressDataSO& row : roulette->GetAllProgressRewardData())
        rows.push_back({row.index, row.requiredTickets, row.rewardType, row.rewardAmount, row.loop});
    Track().Setup(rows, [this](TicketProgressRewardItemUI* item) { OnProgressRewardClicked(item); });
}

void BurgerPyramidEventPanel::RefreshProgress() {
    if (!_manager) return;
    const int32_t spins = _manager->GetSeasonTotalSpins();
    BurgerPyramidRouletteService* roulette = _manager->RouletteService();
    const std::vector<BurgerPyramidProgressDataSO> rows =
        roulette ? roulette->GetAllProgressRewardData() : std::vector<BurgerPyramidProgressDataSO>{};
    // Becomes true at the first step that is both reached and unclaimed, the same test by which
    // ClaimAllProgress picks its rows.
    bool anyClaimable = false;
    for (const BurgerPyramidProgressDataSO& row : rows)
        anyClaimable =
            anyClaimable || (spins >= row.requiredTickets && !_manager->IsProgressRewardClaimed(row.index));
    // With no rows the bar gets no value at all, which the track can tell apart from a bar at 0.
    Track().ShowBar(rows.empty() ? std::nullopt : std::optional<float>(ProgressBarValue(rows, spins)), spins,
                    anyClaimable);
}

void BurgerPyramidEventPanel::OnProgressRewardClicked(TicketProgressRewardItemUI* item) {
    AudioUtils::PlayButtonClick(1.0f);
    ClaimProgressReward(item);
}

namespace {

// Closes the waiting popup however the claim leaves.
struct LoadingShown {
    // Showing and hiding are tied to the object's lifetime, so a claim method needs no Hide call
    // before each return. A claim creates it only after its early exits, so a refused claim does
    // not flash the popup.
    LoadingShown() { ServerLoadingPopupUI::Show(UIText::Get("loading")); }
    ~LoadingShown() { ServerLoadingPopupUI::Hide(); }
    // Copying is barred because the copy's destructor would hide the popup a second time.
    LoadingShown(const LoadingShown&) = delete;
    LoadingShown& operator=(const LoadingShown&) = delete;
};

// Only displays rewards that the wallet has already been asked to grant. With no UI manager or
// popup it does nothing, and the claim stands all the same.
void ShowClaimed(const RewardClaimPopupUI::Rewards& rewards, const RewardClaimPopupUI::Chips& chips,
                 const RewardClaimPopupUI::EquipmentList& equipment) {
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(rewards, chips, equipment,
                                         LocalizationManager::GetLocalizedText("congratulations"),
                                         LocalizationManager::GetLocalizedText("reward_received"), nullptr);
}

constexpr const char* kClaimSound = "VictoryResult";

}  // namespace

// The page grants the step's reward itself, then the manager records the claim.
void BurgerPyramidEventPanel::ClaimProgressReward(TicketProgressRewardItemUI* item) {
    // The claimed test has to come before the grant: the wallet is changed first and the claim
    // recorded after it, so a second tap on a claimed step must stop here.
    if (!item || !_manager || _manager->IsProgressRewardClaimed(item->RewardIndex())) return;
    LoadingShown loading;
    RewardClaimPopupUI::Rewards obtained;
    RewardClaimPopupUI::Chips chips;
    RewardClaimPopupUI::EquipmentList equipment;
    // The last argument is true here and false in ClaimAllProgress, which saves the wallet once
    // itself after its loop.
    if (auto wallet = Managers::Find<CurrencyManager>())
        wallet->ModifyCurrency(item->RewardType(), item->RewardAmount(), obtained, chips, equipment, false,
                               true);
    _manager->ClaimProgressReward(item->RewardIndex());
    AudioUtils::RequestPlaySFXUnscaled(kClaimSound);
    // When the wallet reports no entry in this list, the step's own type and amount stand in, so
    // that the popup has something to show.
    if (obtained.empty()) obtained[item->RewardType()] = item->RewardAmount();
    ShowClaimed(obtained, chips, equipment);
    RefreshProgress();
    RefreshProgressItems();
}

void BurgerPyramidEventPanel::OnClaimAllProgressClicked() {
    AudioUtils::PlayButtonClick(1.0f);
    ClaimAllProgress();
}

// Every reached step in one batch, with one wallet save and one popup.
void BurgerPyramidEventPanel::ClaimAllProgress() {
    BurgerPyramidRouletteService* roulette = _manager ? _manager->RouletteService() : nullptr;
    if (!roulette) return;
    const std::vector<BurgerPyramidProgressDataSO> rows = roulette->GetAllProgressRewardData();
    if (rows.empty()) return;
    const int32_t spins = _manager->GetSeasonTotalSpins();
    // The due steps are collected before anything is granted, so with none due the player gets a
    // toast and neither the wallet nor the loading popup is touched.
    std::vector<BurgerPyramidProgressDataSO> claimable;
    for (const BurgerPyramidProgressDataSO& row : rows)
        if (spins >= row.requiredTickets && !_manager->IsProgressRewardClaimed(row.index))
            claimable.push_back(row);
    if (claimable.empty()) {
        ToastManager::ShowToast(UIText::Get("no_rewards_to_claim"), TicketProgressTrack::kToastSeconds,
                                ToastType::Default);
        return;
    }
    LoadingShown loading;
    auto wallet = Managers::Find<CurrencyManager>();
    RewardClaimPopupUI::Rewards total;
    RewardClaimPopupUI::Chips chips;
    RewardClaimPopupUI::EquipmentList equipment;
    // The wallet empties the lists it reports into, so each step reports into its own.
    for (const BurgerPyramidProgressDataSO& row : claimable) {
        RewardClaimPopupUI::Rewards obtained;
        RewardClaimPopupUI::Chips stepChips;
        RewardClaimPopupUI::EquipmentList stepEquipment;
        if (wallet)
            wallet->ModifyCurrency(row.rewardType, row.rewardAmount, obtained, stepChips, stepEquipment,
                                   false, false);
        _manager->ClaimProgressReward(row.index);
        // Amounts of the same type are added up: two steps of 5 gems show as one entry of 10.
        // Chips and equipment are appended one after another instead.
        for (const auto& [type, amount] : obtained) total[type] += amount;
        chips.insert(chips.end(), stepChips.begin(), stepChips.end());
        equipment.insert(equipment.end(), stepEquipment.begin(), stepEquipment.end());
    }
    // The one save for all steps, started after the last grant so that it covers them all. It is
    // not awaited, so the loading popup closes when this method returns, not when the save ends.
    if (wallet) wallet->SaveCurrencyDataAsync().Forget();
    AudioUtils::RequestPlaySFXUnscaled(kClaimSound);
    // Unlike the single claim, nothing stands in for an empty report: if no step reported a
    // reward, no popup opens, but the strip is still refreshed below.
    if (!total.empty() || !chips.empty() || !equipment.empty()) ShowClaimed(total, chips, equipment);
    RefreshProgress();
    RefreshProgressItems();
}

// A lone last step may be the target too.
engine::Task<> BurgerPyramidEventPanel::ScrollToTargetRewardDelayed() {
    // ShowAsync starts this without waiting, so the page may be gone by the end of the frame; the
    // reference is tested before the track is used.
    engine::Ref<BurgerPyramidEventPanel> self(this);
    co_await engine::EndOfFrame();
    if (self) Track().ScrollToTarget(true);
}

}  // namespace cb
