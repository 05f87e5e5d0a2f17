/*
 * Runs the horde lobby: browsing themes, claiming a stage's rewards, buying and spending
 * challenges and launching the battle. Start launches one set-up task that waits for the managers,
 * wires the buttons, picks a theme and stage, and then enters the season with the server. The
 * viewed theme index and the stage id decide what is drawn, claimed and played, so code that
 * changes them redraws through UpdateUI. A season reward popup comes first and its callback leads
 * on to the day's buffs; without a reward the buffs follow directly. An aggregating reply sets
 * rankingProcessed, which turns taps on start, ranking and buffs into a notice.
 */
#include "modes/dungeons/screens/horde_dungeon_ui.h"

#include <typeindex>

#include "battle/flow/stage/stage_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/data/remote_config_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/text_utility.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "meta/passes/battle_pass_tab.h"
#include "modes/dungeons/dungeon_badges.h"
#include "modes/dungeons/screens/horde_buff_popup_ui.h"
#include "modes/dungeons/screens/horde_rank_reward_popup_ui.h"
#include "modes/dungeons/screens/horde_reward_item_component.h"
#include "modes/dungeons/ui/horde_tier_widgets.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(HordeDungeonUI, "_rewardContainer");

namespace {

constexpr int32_t kMaintenanceCode = 6000;
constexpr int32_t kAggregatingCode = 6001;
constexpr float kToastSeconds = 2.0f;
constexpr int kSecondsPerHour = 3600, kSecondsPerMinute = 60;

void Toast(const std::string& text) { ToastManager::ShowToast(text, kToastSeconds, ToastType::Default); }
void ToastKey(std::string_view key) { Toast(UIText::Get(key)); }

// A stage id is the theme's base plus the difficulty, so the remainder is the number players see.
// If a theme held 100 stages, id 307 would be difficulty 7.
int32_t Difficulty(int32_t stageId) { return stageId % HordeDungeonManager::kStagesPerTheme; }

}  // namespace

std::optional<EBottomTabType> HordeDungeonUI::OwningBottomTab() const { return EBottomTabType::Dungeon; }
std::optional<std::type_index> HordeDungeonUI::ParentUIType() const {
    return std::type_index(typeid(DungeonSelectUI));
}

void HordeDungeonUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isDestroyOnHide = true;
}

// The first visit of a server day counts as the day's grant of challenges.
void HordeDungeonUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // An opener that has already entered the season passes the reply along, which spares
    // CheckAndProcessEnterStageAsync its own request. The reset keeps a reply from an earlier
    // opening from being used again.
    if (const auto* reply = params.Get<HordeEnterResponse>(0))
        _enterResponse = *reply;
    else
        _enterResponse.reset();
    auto horde = Managers::Find<HordeDungeonManager>();
    if (horde && horde->TryMarkLobbyVisitedToday()) {
        Toast(
            engine::Compose("{0} + {1}", UIText::Get("dungeon_ticket_granted"), horde->CurrentChallenges()));
        if (auto dots = FeatureBadges::Find<DungeonBadges>()) dots->CheckHordeDungeonAvailability();
    }
}

void HordeDungeonUI::Start() {
    // Subscribed before the manager is known: an event that arrives during set-up reaches
    // UpdateGemCost, which returns while the manager is null.
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &HordeDungeonUI::HandleCurrencyChanged);
    _listening = true;
    InitializeUIAsync().Forget();
}

void HordeDungeonUI::OnDestroy() {
    StopListening();
    // Ends the countdown loop, which would otherwise wait for its next tick to find the screen
    // gone.
    if (_weeklyCountdownCts) _weeklyCountdownCts->Cancel();
    _weeklyCountdownCts.reset();
}

void HordeDungeonUI::StopListening() {
    // Both closing the screen and destroying it come through here, so the flag makes the second
    // call do nothing.
    if (!_listening) return;
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &HordeDungeonUI::HandleCurrencyChanged);
    _listening = false;
}

// ---------------------------------------------------------------- set-up

engine::Task<> HordeDungeonUI::InitializeUIAsync() {
    // The reference turns null when the screen is destroyed. It is tested after each pause in the
    // two loops below, before a member is touched.
    engine::Ref<HordeDungeonUI> self(this);
    while (!Managers::Instance()) {
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    // The first lookup is immediate and a pause follows each miss. When the attempts run out,
    // set-up ends here and no button has been wired.
    for (int attempt = 0; attempt < kManagerLookups && !_hordeDungeonManager; ++attempt) {
        _hordeDungeonManager = Managers::Find<HordeDungeonManager>();
        if (_hordeDungeonManager) break;
        co_await engine::DelayMs(kManagerLookupPauseMs);
        if (!self) co_return;
    }
    if (!_hordeDungeonManager) co_return;
    // Wired before the server is asked for anything, so the close button works while the season
    // reply is pending.
    WireControls();
    HidePurchasePanel();
    if (_titleText) _titleText->SetText(UIText::Get("horde_dungeon_title"));
    rankingProcessed = false;
    if (_myTierGO) _myTierGO->SetActive(false);
    for (auto* text : {&_currentStageText, &_todaysScoreText, &_challengeCountText, &_openTimeText,
                       &_weeklyResetCountdownText})
        if (*text) (*text)->SetText("");
    StartWeeklyCountdown();
    // The order matters: SetupThemes picks the stage id, SetupRewards reads that id to fill the
    // cells, and UpdateUI draws nothing until the flag is set.
    SetupThemes();
    SetupRewards();
    _isInitialized = true;
    UpdateUI();
    // The manager may hold a lowered stage for the viewed theme. The toast gives both
    // difficulties, since the raw ids include the theme's base.
    if (const HordeThemeInfo* theme = ViewedTheme()) {
        int32_t from = 0, to = 0;
        if (_hordeDungeonManager->TryGetPendingStageDowngrade(theme->themeNumber, from, to))
            Toast(UIText::Format("horde_stage_downgraded",
                                 {std::to_string(Difficulty(from)), std::to_string(Difficulty(to))}));
    }
    // True means a season reward popup is up, and its callback will run the buff check. Running it
    // here as well would lay the buffs over the reward.
    const bool rewardShown = co_await CheckAndProcessEnterStageAsync();
    if (!rewardShown) co_await CheckAndShowBuffPopupAsync();
}

void HordeDungeonUI::WireControls() {
    // Each row pairs a button with a handler that takes no arguments, and unbound buttons are
    // skipped. A new button needs a row here to react to taps.
    const std::pair<engine::Ref<engine::Button>*, void (HordeDungeonUI::*)()> controls[] = {
        {&_closeButton, &HordeDungeonUI::OnClose},
        {&_gameStartButton, &HordeDungeonUI::OnStart},
        {&_rankingButton, &HordeDungeonUI::OnRanking},
        {&_stageInfoButton, &HordeDungeonUI::OnStageInfo},
        {&_leftThemeButton, &HordeDungeonUI::OnLeftTheme},
        {&_rightThemeButton, &HordeDungeonUI::OnRightTheme},
        {&_goToTodayThemeButton, &HordeDungeonUI::OnTodayTheme},
        {&_hordeBattlePassButton, &HordeDungeonUI::OnHordePass},
        {&_rulePanelButton, &HordeDungeonUI::OnRules},
        {&_purchaseChallengeButton, &HordeDungeonUI::ShowPurchaseChallengePopup},
        {&_buffPopupButton, &HordeDungeonUI::OnBuffPopup},
        {&_purchaseConfirmButton, &HordeDungeonUI::OnPurchaseChallengeConfirmed},
        {&_purchaseCancelButton, &HordeDungeonUI::HidePurchasePanel},
        {&_purchasePanelCloseButton, &HordeDungeonUI::HidePurchasePanel},
        {&_gemPopupButton, &HordeDungeonUI::OnGemPopup},
    };
    for (const auto& [button, handler] : controls)
        if (*button) (*button)->OnClick(this, handler);
}

// Today's theme first, on its lowest cleared stage whose clear reward waits, else its highest.
void HordeDungeonUI::SetupThemes() {
    // This is the screen's own copy of the list and has to be fetched again when progress changes,
    // as OnRewardClaimCompleted does.
    _allThemeInfos = _hordeDungeonManager->GetAllThemeInfos();
    const int32_t today = _hordeDungeonManager->TodaysThemeNumber();
    for (size_t i = 0; i < _allThemeInfos.size(); ++i)
        if (_allThemeInfos[i].themeNumber == today) {
            _currentViewingThemeIndex = static_cast<int>(i);
            // An id below 1 means nothing waits. With difficulties 9 and 10 cleared but unclaimed
            // and 11 the highest, the screen opens on 9. If today's theme is not in the list, the
            // index and stage keep their earlier values.
            const int32_t waiting = _hordeDungeonManager->GetLowestUnclaimedClearedStageID(today);
            _currentStageID = waiting >= 1 ? waiting : _allThemeInfos[i].highestStageID;
            return;
        }
}

// The pointer leads into _allThemeInfos and dies when that list is reassigned, so callers ask
// again instead of keeping it. Null means an index out of range, which includes an empty list.
const HordeThemeInfo* HordeDungeonUI::ViewedTheme() const {
    if (_currentViewingThemeIndex < 0 || _currentViewingThemeIndex >= static_cast<int>(_allThemeInfos.size()))
        return nullptr;
    return &_allThemeInfos[static_cast<size_t>(_currentViewingThemeIndex)];
}

void HordeDungeonUI::ViewTheme(int index) {
    if (_allThemeInfos.empty()) return;
    _currentViewingThemeIndex = index;
    const HordeThemeInfo* theme = ViewedTheme();
    if (!theme) return;
    // The same choice as in SetupThemes, made for whichever theme is viewed: a stage with a
    // waiting clear reward comes before the highest one. Without a manager it falls back to the
    // highest.
    const int32_t waiting =
        _hordeDungeonManager ? _hordeDungeonManager->GetLowestUnclaimedClearedStageID(theme->themeNumber) : 0;
    _currentStageID = waiting >= 1 ? waiting : theme->highestStageID;
    SetupRewards();
    UpdateUI();
}

void HordeDungeonUI::SetupRewards() {
    _currentRewardData =
        _hordeDungeonManager ? _hordeDungeonManager->GetRewardData(_currentStageID) : nullptr;
    // When the manager has no data for the stage, the cells keep what they last showed.
    if (!_currentRewardData || _rewardItems.empty()) return;
    // Bounded both by the number of rewards and by the cells bound in the scene, so a layout with
    // fewer cells just shows the first ones.
    for (size_t index = 0; index < HordeDungeonManager::kRewardCount && index < _rewardItems.size();
         ++index) {
        HordeRewardItemComponent* cell = _rewardItems[index].Get();
        if (!cell) continue;
        const int32_t i = static_cast<int32_t>(index);
        const auto [currency, amount] = HordeDungeonManager::GetRewardByIndex(_currentRewardData, i);
        cell->SetupRewardItem(_currentStageID, i, currency, amount,
                              HordeDungeonManager::GetRequiredLevelForReward(i));
        // A tap on any cell claims everything the stage has waiting, not just that cell's reward.
        // The captured reference makes a click that outlives the screen do nothing.
        cell->OnRewardClicked = [self = engine::Ref<HordeDungeonUI>(this)](HordeRewardItemComponent*) {
            if (self) self->ClaimAll();
        };
    }
}

// ---------------------------------------------------------------- drawing

void HordeDungeonUI::UpdateUI() {
    // Nothing is drawn until set-up has chosen a theme and a stage.
    if (!_isInitialized) return;
    const HordeThemeInfo* theme = ViewedTheme();
    if (theme && _hordeDungeonManager) UpdateThemeTexts(*theme);
    // False also when no theme is viewed, so that case shows the not-today panel and the button
    // leading to today's theme.
    const bool today = theme && theme->isPlayableToday;
    for (auto* button : {&_leftThemeButton, &_rightThemeButton})
        if (*button) (*button)->SetInteractable(true);
    if (_goToTodayThemeButton) _goToTodayThemeButton->GetNode()->SetActive(!today);
    if (_todayThemePanel) _todayThemePanel->SetActive(today);
    if (_notTodayThemePanel) _notTodayThemePanel->SetActive(!today);
    if (theme && _hordeDungeonManager) UpdateStartLabel(*theme);
    for (auto& cell : _rewardItems)
        if (cell) cell->UpdateRewardState();
    engine::Ref<engine::Node>* decorations[] = {&_theme1Object, &_theme2Object, &_theme3Object,
                                                &_theme4Object, &_theme5Object};
    // Slot i stands for theme number kFirstTheme + i, so at most one decoration is on, and none
    // without a viewed theme. The array has five entries; raising kThemeCount beyond that without
    // adding one would read past its end.
    for (int32_t i = 0; i < HordeDungeonManager::kThemeCount; ++i)
        if (*decorations[i])
            (*decorations[i])->SetActive(theme && theme->themeNumber == HordeDungeonManager::kFirstTheme + i);
    // The dot needs both a challenge left and today's theme in view, so it does not light up on a
    // theme that cannot be played.
    if (_gameStartRedDot && _hordeDungeonManager)
        _gameStartRedDot->SetRedDotActive(_hordeDungeonManager->CurrentChallenges() > 0 && today);
}

void HordeDungeonUI::UpdateThemeTexts(const HordeThemeInfo& theme) {
    HordeDungeonManager& horde = *_hordeDungeonManager;
    const int32_t difficulty = Difficulty(_currentStageID);
    // A waiting clear reward turns the label into a step up: difficulty 7 reads "7 >> 8" until it
    // is claimed, then goes back to a single difficulty.
    if (_currentStageText)
        _currentStageText->SetText(
            horde.CanClaimReward(_currentStageID, HordeDungeonManager::kClearRewardIndex)
                ? engine::Compose("{0} >> {1}", difficulty, difficulty + 1)
                : UIText::Format("difficulty", {std::to_string(difficulty)}));
    // Score and challenge count appear only for the playable theme and the opening time only for
    // the others; the unused texts are emptied so that nothing lingers from the theme viewed
    // before.
    if (_todaysScoreText)
        _todaysScoreText->SetText(
            theme.isPlayableToday
                ? UIText::Format("horde_todays_score_format",
                                 {engine::FormatValue(horde.GetThemeBestScore(theme.themeNumber), "N0")})
                : "");
    if (_challengeCountText)
        _challengeCountText->SetText(
            theme.isPlayableToday
                ? engine::Compose("{0}/{1}", horde.CurrentChallenges(), horde.MaxChallenges())
                : "");
    if (_openTimeText) {
        // The cast drops the part hour, and the rest splits into days and hours: 53.7 hours become
        // 53, shown as 2 and 5.
        const int64_t hours = static_cast<int64_t>(theme.timeUntilAvailable.TotalHours());
        _openTimeText->SetText(theme.isPlayableToday
                                   ? ""
                                   : UIText::Format("open_time_format", {std::to_string(hours / 24),
                                                                         std::to_string(hours % 24)}));
    }
}

void HordeDungeonUI::UpdateStartLabel(const HordeThemeInfo& theme) {
    if (!_gameStartButtonText) return;
    // The label follows the order of checks in StartHordeDungeonAsync: a waiting reward comes
    // first, even on a theme closed today. With no challenges left the tap opens the purchase
    // panel, and under the default label it does nothing.
    std::string_view key = "todays_theme";
    if (!_hordeDungeonManager->GetClaimableRewardIndices(_currentStageID).empty())
        key = "reward_claim";
    else if (theme.isPlayableToday)
        key = _hordeDungeonManager->CurrentChallenges() < 1 ? "attempts_insufficient" : "challenge_start";
    _gameStartButtonText->SetText(UIText::Get(key));
}

// ---------------------------------------------------------------- controls

void HordeDungeonUI::OnClose() {
    StopListening();
    if (auto ui = UIManager::Find()) ui->Hide<HordeDungeonUI>();
}

void HordeDungeonUI::CloseAll() {
    // Used when the player leaves the dungeon menus altogether, for a battle or because the server
    // is down, so the parent selection screen goes too.
    StopListening();
    if (auto ui = UIManager::Find()) {
        ui->Hide<HordeDungeonUI>();
        ui->Hide<DungeonSelectUI>();
    }
}

void HordeDungeonUI::OnStart() {
    if (rankingProcessed) {
        ToastKey(ON_MAINTANCE);
        return;
    }
    StartHordeDungeonAsync().Forget();
}

engine::Task<> HordeDungeonUI::StartHordeDungeonAsync() {
    if (!_hordeDungeonManager) _hordeDungeonManager = Managers::Find<HordeDungeonManager>();
    if (!_hordeDungeonManager) co_return;
    // The start button doubles as the claim button: while the stage has rewards waiting, a tap
    // collects them and no battle starts.
    if (!_hordeDungeonManager->GetClaimableRewardIndices(_currentStageID).empty()) {
        ClaimAll();
        co_return;
    }
    if (const HordeThemeInfo* theme = ViewedTheme(); theme && !theme->isPlayableToday) co_return;
    auto stages = Managers::Find<StageManager>();
    if (!stages) co_return;
    // A stage the battle table lacks gives way to the nearest lower one of its theme.
    if (!stages->HasStageData(_currentStageID)) {
        // Integer division strips the difficulty. If a theme held 100 stages, id 307 would give
        // base 300 and the search would try 306 down to 301, never leaving the theme.
        const int32_t base =
            _currentStageID / HordeDungeonManager::kStagesPerTheme * HordeDungeonManager::kStagesPerTheme;
        int32_t found = 0;
        for (int32_t s = _currentStageID - 1; s > base; --s)
            if (stages->HasStageData(s)) {
                found = s;
                break;
            }
        // Zero can stand for "none", because the loop only accepts ids above a base that is itself
        // at least zero. No challenge has been spent at this point.
        if (!found) {
            ToastKey("clear_list_not_available");
            co_return;
        }
        Toast(UIText::Format("horde_stage_downgraded", {std::to_string(Difficulty(_currentStageID)),
                                                        std::to_string(Difficulty(found))}));
        _currentStageID = found;
        UpdateUI();
    }
    if (_hordeDungeonManager->CurrentChallenges() < 1) {
        ShowPurchaseChallengePopup();
        co_return;
    }
    // The count was checked above, but the manager has the last word: if it refuses, the lobby
    // stays open and no stage is selected.
    if (!_hordeDungeonManager->ConsumeChallenge()) co_return;
    // Copied because CloseAll hides this screen, which is set to be destroyed on hiding; the scene
    // load below must not read members any more.
    const int32_t stageId = _currentStageID;
    _hordeDungeonManager->SelectStage(stageId);
    CloseAll();
    if (auto scenes = Managers::Find<SceneManager>())
        co_await scenes->LoadGameSceneAsync(GameModeType::Horde, stageId);
}

void HordeDungeonUI::OnRanking() {
    if (!_hordeDungeonManager) return;
    auto config = Managers::Find<RemoteConfigManager>();
    // Two sources can report that the ranking is being aggregated: the remote config, read at each
    // tap, and the server's entry reply, remembered in rankingProcessed.
    if ((config && config->IsHordeRankingAggregating()) || rankingProcessed) {
        ToastKey(ON_MAINTANCE);
        return;
    }
    if (_hordeDungeonManager->HasPlayedThisWeek()) {
        AudioUtils::PlayButtonClick(1);
        ScreenRegistry::ShowByName("HordeRankingInfoPopup");
        return;
    }
    ToastKey("horde_ranking_notice");
}

void HordeDungeonUI::OnStageInfo() {
    ScreenRegistry::ShowByName("StageInfoPopupUI", UIParams{_currentStageID});
}

void HordeDungeonUI::OnLeftTheme() {
    const int count = static_cast<int>(_allThemeInfos.size());
    // Adding the count first keeps the remainder from going negative: from index 0 of 5 themes
    // this gives (5 + 0 - 1) % 5 = 4, the last one. The right button wraps from 4 back to 0.
    if (count) ViewTheme((count + _currentViewingThemeIndex - 1) % count);
}

void HordeDungeonUI::OnRightTheme() {
    const int count = static_cast<int>(_allThemeInfos.size());
    if (count) ViewTheme((_currentViewingThemeIndex + 1) % count);
}

void HordeDungeonUI::OnTodayTheme() {
    if (!_hordeDungeonManager) return;
    // The list is searched by theme number, since a theme's place in it need not match its number.
    for (size_t i = 0; i < _allThemeInfos.size(); ++i)
        if (_allThemeInfos[i].themeNumber == _hordeDungeonManager->TodaysThemeNumber())
            ViewTheme(static_cast<int>(i));
}

void HordeDungeonUI::OnHordePass() {
    ScreenRegistry::ShowByName("AllBattlePassUI", UIParams{EBattlePassTab::Horde});
}

void HordeDungeonUI::OnRules() {
    ScreenRegistry::ShowByName("RulePanelPopup",
                               UIParams{UIText::Get("dungeon_standard_rule"), UIText::Get("horde_base_rule"),
                                        UIText::Get("dungeon_rank_rule"), UIText::Get("horde_rank_rule")});
}

void HordeDungeonUI::OnBuffPopup() {
    if (rankingProcessed) {
        ToastKey(ON_MAINTANCE);
        return;
    }
    ShowBuffPopup();
}

void HordeDungeonUI::OnGemPopup() {
    // A screen type is open once: a second tap keeps the open shop.
    ScreenRegistry::ShowByName("GemShopPopup");
}

// ---------------------------------------------------------------- rewards and challenges

void HordeDungeonUI::ClaimAll() {
    if (!_hordeDungeonManager) return;
    try {
        // The manager claims first and the popup only displays the result, so a failure to show it
        // is logged and the claim stands. An empty map means there was nothing to claim.
        const HordeDungeonManager::RewardMap rewards = _hordeDungeonManager->ClaimRewards(_currentStageID);
        if (rewards.empty()) return;
        RewardClaimPopupUI::Rewards shown;
        for (const auto& [currency, amount] : rewards) shown.InsertOrAssign(currency, amount);
        if (auto ui = UIManager::Find())
            if (auto* popup = ui->Show<RewardClaimPopupUI>())
                popup->ShowAlreadyClaimedRewards(shown, UIText::Get("horde_reward_title"), "",
                                                 [self = engine::Ref<HordeDungeonUI>(this)] {
                                                     if (self) self->OnRewardClaimCompleted();
                                                 });
    } catch (const std::exception& error) {
        engine::Log::Warn("the horde rewards were not shown: {}", error.what());
    }
}

void HordeDungeonUI::OnRewardClaimCompleted() {
    if (!_hordeDungeonManager) return;
    // Claiming can change a theme's progress, so the list is fetched anew. Viewing the same index
    // again then moves on to the next stage with a waiting reward, or to the highest when none is
    // left.
    _allThemeInfos = _hordeDungeonManager->GetAllThemeInfos();
    ViewTheme(_currentViewingThemeIndex);
}

void HordeDungeonUI::ShowPurchaseChallengePopup() {
    if (!_hordeDungeonManager || !_purchaseChallengePanel) return;
    // Price and gem balance are filled in before the panel appears, so it does not open on old
    // numbers.
    UpdateGemCost();
    _purchaseChallengePanel->SetActive(true);
}

void HordeDungeonUI::HidePurchasePanel() {
    if (_purchaseChallengePanel) _purchaseChallengePanel->SetActive(false);
}

void HordeDungeonUI::UpdateGemCost() {
    // Runs before the panel opens and again on each currency change, which keeps the balance
    // current while the player decides.
    auto wallet = Managers::Find<CurrencyManager>();
    if (!_hordeDungeonManager || !wallet) return;
    const int32_t price = _hordeDungeonManager->GetPurchasePrice();
    if (_purchaseTitleText) _purchaseTitleText->SetText(UIText::Get("dungeon_horde_price_title"));
    if (_purchaseDescriptionText)
        _purchaseDescriptionText->SetText(
            UIText::Format("lucky_confirm_button_text", {std::to_string(price)}));
    if (_currentGemText)
        _currentGemText->SetText(engine::Compose("{0:N0}", wallet->GetCurrency(ECurrencyType::Gem)));
}

void HordeDungeonUI::HandleCurrencyChanged(const CurrencyChangedEventData&) { UpdateGemCost(); }

void HordeDungeonUI::OnPurchaseChallengeConfirmed() {
    if (!_hordeDungeonManager) return;
    if (_hordeDungeonManager->PurchaseAdditionalChallenge()) {
        HidePurchasePanel();
        ToastKey("purchase_completed");
        UpdateUI();
    } else if (_hordeDungeonManager->CanPurchaseAdditionalChallenge()) {
        ToastKey("iap_purchase_failed");
    } else {
        OnGemPopup();
    }
}

// ---------------------------------------------------------------- the tier

void HordeDungeonUI::UpdateMyTier(ETierType tier) {
    // Set-up hides the tier, and it appears only once a season reply has named one. Tapping it
    // goes through OnRanking and so meets the same checks as the ranking button.
    if (_myTierGO) _myTierGO->SetActive(true);
    if (_myTier)
        _myTier->Initialize(tier, [self = engine::Ref<HordeDungeonUI>(this)](ETierType) {
            if (self) self->OnRanking();
        });
    if (_myTierTxt) _myTierTxt->SetText(TextUtility::GetTierLocalizedTierName(tier));
}

// ---------------------------------------------------------------- entering the season

engine::Task<bool> HordeDungeonUI::CheckAndProcessEnterStageAsync() {
    engine::Ref<HordeDungeonUI> self(this);
    // Taken out of the member, so a reply handed over at opening is used once. The result tells
    // the caller whether a reward popup was shown.
    std::optional<HordeEnterResponse> reply = std::move(_enterResponse);
    _enterResponse.reset();
    if (!reply) {
        auto server = Managers::Find<ServerManager>();
        if (!server) co_return false;
        ServerLoadingPopupUI::Show(UIText::Get("server_loading_horde_enter"));
        ServerReply<HordeEnterResponse> envelope;
        try {
            envelope = co_await server->HordeEnterAsync(false);
        } catch (const std::exception& error) {
            engine::Log::Warn("entering the horde season failed: {}", error.what());
        }
        // Reached after success and failure alike, because the exception is caught above and
        // leaves the envelope empty. It comes before the test of self so that the loading popup
        // goes away even if this screen was destroyed meanwhile.
        ServerLoadingPopupUI::Hide();
        if (!self || !envelope) co_return false;
        if (envelope->hasError) {
            // Aggregation keeps the lobby open but marks the ranking as busy, while maintenance
            // closes it along with its parent. Other error codes end the entry without a message.
            if (envelope->code == kAggregatingCode) {
                ToastKey(ON_MAINTANCE);
                rankingProcessed = true;
            } else if (envelope->code == kMaintenanceCode) {
                ToastKey(SHUT_DOWN);
                CloseAll();
            }
            co_return false;
        }
        if (!envelope->data) co_return false;
        reply = std::move(envelope->data);
    }
    // Done before the popups, so that the buff popup opened after them lists the buffs from this
    // reply.
    UpdateDailyBuffsFromResponse(*reply);
    bool shown = false;
    try {
        // Both displays fill the one popup; the settlement, filled last, is what shows.
        if (reply->HasPreviousSeasonReward()) shown = ShowHordeRankRewardPopup(*reply, true) || shown;
        // The call stands to the left of the || on purpose: with the operands swapped, a reward
        // already shown would short-circuit and the settlement would never be filled in.
        if (reply->prevSeasonSettlement) shown = ShowHordeRankRewardPopup(*reply, false) || shown;
        if (reply->tierInfo) {
            const auto tier = static_cast<ETierType>(reply->tierInfo->tier);
            _hordeDungeonManager->RankingService().SetCurrentTier(tier);
            UpdateMyTier(tier);
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("the horde season's entry failed: {}", error.what());
        CloseAll();
    }
    co_return shown;
}

void HordeDungeonUI::UpdateDailyBuffsFromResponse(const HordeEnterResponse& reply) {
    if (!_hordeDungeonManager) return;
    const std::vector<HordeDailyBuff>& current = _hordeDungeonManager->CurrentDailyBuffs();
    // Ids are compared place by place, so the same buffs in another order count as a change. The
    // size test comes first and keeps the loop within both lists; equal lists skip the update and
    // the redraw.
    bool same = current.size() == reply.dailyHordeBuff.size();
    for (size_t i = 0; same && i < current.size(); ++i) same = current[i].buffId == reply.dailyHordeBuff[i];
    if (same) return;
    _hordeDungeonManager->UpdateDailyBuffsFromServer(reply.dailyHordeBuff);
    UpdateUI();
}

bool HordeDungeonUI::ShowHordeRankRewardPopup(const HordeEnterResponse& reply, bool legacy) {
    try {
        // The flag selects which of the popup's two displays is filled. False, also returned after
        // an exception, lets the set-up task go on to the buffs itself, as the callback may never
        // come.
        auto ui = UIManager::Find();
        auto* popup = ui ? ui->Show<HordeRankRewardPopupUI>() : nullptr;
        if (!popup) return false;
        popup->ShowRankRewardPopup(
            reply,
            [self = engine::Ref<HordeDungeonUI>(this)] {
                if (!self) return;
                self->UpdateUI();
                self->CheckAndShowBuffPopupAsync().Forget();
            },
            legacy);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("the horde season's reward was not shown: {}", error.what());
        return false;
    }
}

engine::Task<> HordeDungeonUI::CheckAndShowBuffPopupAsync() {
    // Local references carry the wait, so the loop below reads no member of a screen that may be
    // gone by then.
    engine::Ref<HordeDungeonManager> horde = _hordeDungeonManager;
    engine::Ref<HordeDungeonUI> self(this);
    if (!horde) co_return;
    while (horde && !horde->IsBuffSystemInitialized()) co_await engine::NextFrame();
    co_await engine::DelayMs(kBuffPopupPauseMs);
    // The once-a-day question is put after the waits, so it sees the latest state. The buff button
    // skips it and can open the popup as often as the player likes.
    if (self && horde && horde->CanShowBuffPopupToday()) self->ShowBuffPopup();
}

void HordeDungeonUI::ShowBuffPopup() {
    const HordeThemeInfo* theme = ViewedTheme();
    if (!UIManager::Find() || !theme || !_hordeDungeonManager ||
        _hordeDungeonManager->CurrentDailyBuffs().empty())
        return;
    try {
        if (auto* popup = UIManager::Find()->Show<HordeBuffPopupUI>())
            popup->ShowBuffPopup(HordeDungeonManager::GetThemeName(theme->themeNumber),
                                 _hordeDungeonManager->CurrentDailyBuffs());
        // Opening from the button marks the day as well. An exception from the popup skips the
        // mark, and so does an empty buff list, leaving the automatic showing for a later visit
        // that day.
        _hordeDungeonManager->MarkBuffPopupShownToday();
    } catch (const std::exception& error) {
        engine::Log::Warn("the horde buffs were not shown: {}", error.what());
    }
}

// ---------------------------------------------------------------- the weekly countdown

void HordeDungeonUI::StartWeeklyCountdown() {
    // Drawn at once because the loop waits a whole tick before its first update. Cancelling an
    // earlier source keeps two loops from running side by side.
    ShowWeeklyCountdown();
    if (_weeklyCountdownCts) _weeklyCountdownCts->Cancel();
    _weeklyCountdownCts.emplace();
    WeeklyCountdownAsync(_weeklyCountdownCts->Token()).Forget();
}

engine::Task<> HordeDungeonUI::WeeklyCountdownAsync(engine::CancelToken token) {
    engine::Ref<HordeDungeonUI> self(this);
    while (!token.IsCancelled()) {
        co_await engine::DelayMs(kCountdownTickMs, token);
        // Checked again after the delay, since both the cancel and the destruction of the screen
        // can happen during it.
        if (!self || token.IsCancelled()) co_return;
        ShowWeeklyCountdown();
    }
}

// Hours run past a day: a reset four days away reads near 96 hours.
void HordeDungeonUI::ShowWeeklyCountdown() {
    if (!_weeklyResetCountdownText || !_hordeDungeonManager) return;
    // Asked of the manager at each tick instead of counted down here, so late ticks cannot add up
    // to an error. As an example, 90061 seconds give 25 hours, 1 minute and 1 second.
    const int32_t seconds = _hordeDungeonManager->GetSecondsUntilNextFriday();
    _weeklyResetCountdownText->SetText(UIText::Format(
        "horde_countdown_format", {std::to_string(seconds / kSecondsPerHour),
                                   std::to_string(seconds % kSecondsPerHour / kSecondsPerMinute),
                                   std::to_string(seconds % kSecondsPerMinute)}));
}

}  // namespace cb
