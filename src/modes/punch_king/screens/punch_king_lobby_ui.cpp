/*
 * Drives the lobby from opening to the start of a run. Opened keeps an enter reply if the opener
 * passed one, and Start then launches InitializeAsync, which waits for the manager, wires the
 * buttons, starts the countdown and asks the server for whatever is still lacking. Figures are
 * read from the manager anew by UpdateUI, which is called after each change instead of patching
 * single texts. The coroutines hold a Ref to the lobby and test it after an await, because the
 * screen can be destroyed while they are suspended. Starting, sweeping and purchasing share
 * _isBusy, which is set before the await and cleared after it.
 */
#include "modes/punch_king/screens/punch_king_lobby_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "battle/enemies/enemy_data_so.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "engine/values/number_format.h"
#include "events/schedule/event_type.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "modes/dungeons/dungeon_badges.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "modes/punch_king/screens/boss_preview_renderer.h"
#include "modes/punch_king/screens/punch_king_boss_view.h"
#include "modes/punch_king/screens/punch_king_rank_reward_popup_ui.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(PunchKingLobbyUI);

namespace {

constexpr float kToastSeconds = 2.0f;
// Ten tries with 100 ms after each give the manager about one second to appear before the lobby
// gives up.
constexpr int kManagerTries = 10;
constexpr int kManagerRetryMs = 100;

void Toast(const std::string& text) { ToastManager::ShowToast(text, kToastSeconds, ToastType::Default); }

std::string Grouped(int64_t value) { return engine::FormatNumber(value, "N0"); }

}  // namespace

std::optional<std::type_index> PunchKingLobbyUI::ParentUIType() const { return typeid(DungeonSelectUI); }
std::optional<EBottomTabType> PunchKingLobbyUI::OwningBottomTab() const { return EBottomTabType::Dungeon; }

void PunchKingLobbyUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
}

// Parameter 0 may hold a full server reply or a bare response, and both end up in _enterResponse.
// With neither, that member stays empty and InitializeAsync sends the enter request itself.
void PunchKingLobbyUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (const auto* reply = params.Get<ServerReply<PunchKingEnterResponse>>(0))
        _enterResponse = *reply;
    else if (const auto* response = params.Get<ServerResponse<PunchKingEnterResponse>>(0))
        _enterResponse = *response;
    auto punchKing = Managers::Find<PunchKingDungeonManager>();
    // The toast and the badge check hang on the mark succeeding, so opening the lobby again after
    // the day is marked shows neither.
    if (punchKing && punchKing->TryMarkLobbyVisitedToday()) {
        Toast(fmt::format("{} + {}", UIText::Get("dungeon_ticket_granted"), punchKing->CurrentChallenges()));
        if (auto badges = FeatureBadges::Find<DungeonBadges>()) badges->CheckPunchKingDungeonAvailability();
    }
}

// Events are subscribed before the setup finishes. One that arrives early does no harm, as
// UpdateUI returns until _isInitialized is set.
void PunchKingLobbyUI::Start() {
    Subscribe(true);
    InitializeAsync().Forget();
}

void PunchKingLobbyUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Subscribe(false);
}

// Cuts what could still call into this object: events, the countdown's delay and the button
// handlers. Subscribe(false) does nothing here if Closed already ran it.
void PunchKingLobbyUI::OnDestroy() {
    Subscribe(false);
    _weeklyCountdownCts.Cancel();
    if (_bossPreviewRenderer) _bossPreviewRenderer->ClearAllPreviews();
    // Keep this list in step with the table in InitializeAsync: a button wired there and left out
    // here would keep a handler owned by a destroyed lobby.
    for (engine::Button* button :
         {_closeButton.Get(), _gameStartButton.Get(), _sweepButton.Get(), _rankingButton.Get(),
          _shopButton.Get(), _ruleButton.Get(), _stageInfoButton.Get(), _purchaseChallengeButton.Get(),
          _purchaseConfirmButton.Get(), _purchaseCancelButton.Get(), _purchasePanelCloseButton.Get(),
          _gemPopupButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
}

// The flag makes repeated calls harmless. Closing by the button, for instance, unsubscribes in the
// click handler, and Closed and OnDestroy may then ask for the same again.
void PunchKingLobbyUI::Subscribe(bool on) {
    if (on == _subscribed) return;
    _subscribed = on;
    if (on) {
        EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                          &PunchKingLobbyUI::OnCurrencyChanged);
        EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this,
                                               &PunchKingLobbyUI::OnDailyReset);
    } else {
        EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                            &PunchKingLobbyUI::OnCurrencyChanged);
        EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                                 &PunchKingLobbyUI::OnDailyReset);
    }
}

engine::Task<> PunchKingLobbyUI::InitializeAsync() {
    // Taken before the first await, so the coroutine can tell whether the lobby still exists
    // before it touches a member.
    engine::Ref<PunchKingLobbyUI> self(this);
    for (int attempt = 0; attempt < kManagerTries && !_punchKingManager; ++attempt) {
        _punchKingManager = Managers::Find<PunchKingDungeonManager>();
        if (_punchKingManager) break;
        co_await engine::DelayMs(kManagerRetryMs);
        // Must come straight after the delay, because the loop condition itself reads a member.
        if (!self) co_return;
    }
    // Without a manager the buttons stay unwired and the figures unfilled. Nothing later retries
    // this setup.
    if (!_punchKingManager) co_return;
    // Pairs each button with its handler. A layout may leave buttons out, since null entries are
    // skipped in the loop below. Cancel and close on the purchase panel share one handler.
    const std::pair<engine::Button*, void (PunchKingLobbyUI::*)()> buttons[] = {
        {_closeButton.Get(), &PunchKingLobbyUI::OnCloseButtonClicked},
        {_gameStartButton.Get(), &PunchKingLobbyUI::OnGameStartButtonClicked},
        {_sweepButton.Get(), &PunchKingLobbyUI::OnSweepButtonClicked},
        {_rankingButton.Get(), &PunchKingLobbyUI::OnRankingButtonClicked},
        {_shopButton.Get(), &PunchKingLobbyUI::OnShopButtonClicked},
        {_ruleButton.Get(), &PunchKingLobbyUI::OnRuleButtonClicked},
        {_stageInfoButton.Get(), &PunchKingLobbyUI::OnStageInfoButtonClicked},
        {_purchaseChallengeButton.Get(), &PunchKingLobbyUI::OnPurchaseChallengeButtonClicked},
        {_purchaseConfirmButton.Get(), &PunchKingLobbyUI::OnPurchaseChallengeConfirmed},
        {_purchaseCancelButton.Get(), &PunchKingLobbyUI::HidePurchaseChallengePanel},
        {_purchasePanelCloseButton.Get(), &PunchKingLobbyUI::HidePurchaseChallengePanel},
        {_gemPopupButton.Get(), &PunchKingLobbyUI::ShowGemShopPopup},
    };
    for (auto [button, handler] : buttons)
        if (button) button->OnClick(this, handler);
    // Puts the layout into its starting state, with the panel off and the lobby content on,
    // whatever the template was saved with.
    HidePurchaseChallengePanel();
    if (_titleText) _titleText->SetText(UIText::Get("punchking_title"));
    // The old source is cancelled before it is replaced; otherwise a countdown already running on
    // its token would carry on beside the new one.
    _weeklyCountdownCts.Cancel();
    _weeklyCountdownCts = engine::CancelSource();
    WeeklyCountdownAsync(_weeklyCountdownCts.Token()).Forget();
    // Must precede UpdateUI, which returns at once while this is false.
    _isInitialized = true;
    UpdateUI();
    // Not awaited, so the ranking request and the enter reply below can finish in either order.
    // Each calls UpdateUI for its own part.
    RefreshWeeklyBestAsync().Forget();
    // A reply handed over by the opener saves a second enter request.
    if (_enterResponse) {
        ProcessEnterReply(_enterResponse);
        co_return;
    }
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    ServerReply<PunchKingEnterResponse> reply = co_await server->EnterPunchKingAsync(false);
    if (self) ProcessEnterReply(reply);
}

// Takes the rank from a good reply and opens the reward popup if last season left one. A failed
// reply changes nothing, so the rank keeps its earlier value, which starts at -1.
void PunchKingLobbyUI::ProcessEnterReply(const ServerReply<PunchKingEnterResponse>& reply) {
    if (!reply || reply->hasError || !reply->data) return;
    _currentRank = reply->data->myRank;
    // Runs before the reward check, so the rank is shown whether or not a popup follows.
    UpdateUI();
    if (!reply->data->HasPreviousSeasonReward()) return;
    // The popup keeps the callback and may call it after the lobby is gone, so it captures a Ref
    // and tests it instead of capturing a bare this.
    engine::Ref<PunchKingLobbyUI> self(this);
    std::function<void()> claimed = [self] {
        if (self) self->OnPreviousSeasonRewardClaimed();
    };
    auto screens = UIManager::Find();
    if (auto* popup = screens ? screens->Show<PunchKingRankRewardPopupUI>() : nullptr)
        popup->ShowRankRewardPopup(*reply->data, std::move(claimed));
}

// Fetches the player's weekly damage and stores it in the manager, where both the weekly figure
// and the sweep check read it.
engine::Task<> PunchKingLobbyUI::RefreshWeeklyBestAsync() {
    engine::Ref<PunchKingLobbyUI> self(this);
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    ServerReply<PunchKingGetRankResponse> reply = co_await server->GetPunchKingRankingAsync();
    if (!self || !reply || reply->hasError || !reply->data || !_punchKingManager) co_return;
    // A reply without rank info for the player counts as 0 damage, which also makes the sweep
    // button refuse.
    _punchKingManager->SetServerWeeklyBestDamage(reply->data->myRankInfo ? reply->data->myRankInfo->damage
                                                                         : 0);
    UpdateUI();
}

// Zero counts as elapsed: at exactly 0 ticks, or below, the resetting text appears instead of a
// clock reading.
std::string PunchKingLobbyUI::CountdownText(engine::TimeSpan left) {
    if (left.Ticks() <= 0) return UIText::Get("resetting");
    return TextUtility::FormatClockCountdown(left);
}

// Rewrites the countdown about once a second until the token is cancelled, the lobby is gone or no
// clock is found. The remaining time is worked out from the server clock on each pass, not counted
// down, so late wake-ups do not add up.
engine::Task<> PunchKingLobbyUI::WeeklyCountdownAsync(engine::CancelToken token) {
    engine::Ref<PunchKingLobbyUI> self(this);
    while (self && !token.IsCancelled()) {
        auto clock = Managers::Find<ServerTimeManager>();
        if (!clock) co_return;
        const engine::DateTime now = clock->NowUnscaled();
        if (_weeklyResetCountdownText)
            _weeklyResetCountdownText->SetText(CountdownText(DateTimeUtils::GetNextFridayUtc(now) - now));
        try {
            // The token cuts the wait short with TaskCanceled, which is caught as the normal end
            // of the loop. After an ordinary wake-up the loop condition tests self before any
            // member is used.
            co_await engine::DelayMs(1000, token);
        } catch (const engine::TaskCanceled&) {
            co_return;
        }
    }
}

// Redraws the figures from the manager's present state. It is public and may be called at any
// time, as it returns early before the setup is done.
void PunchKingLobbyUI::UpdateUI() {
    if (!_isInitialized || !_punchKingManager) return;
    const PunchKingDungeonManager& punchKing = *_punchKingManager;
    UpdateBossInfo();
    // The total is one challenge plus those purchased today: with 2 purchased and 1 left the text
    // reads 1/3.
    if (_challengeCountText)
        _challengeCountText->SetText(
            fmt::format("{}/{}", punchKing.CurrentChallenges(), punchKing.PurchasedChallenges() + 1));
    if (_todayBestDamageText) _todayBestDamageText->SetText(Grouped(punchKing.TodayBestDamage()));
    if (_weeklyBestDamageText) _weeklyBestDamageText->SetText(Grouped(punchKing.WeeklyBestDamage()));
    // Ranks start at 1, so the initial -1 and a 0 from the server both show the not-found text.
    if (_currentRankingText)
        _currentRankingText->SetText(_currentRank < 1 ? UIText::Get("punchking_my_ranking_not_found")
                                                      : Grouped(_currentRank));
    // The badge is added on first use and then switched on or off with the challenge count, so it
    // goes out once the last challenge is used.
    if (_gameStartButton)
        if (RedDotComponent* badge = RedDotComponent::GetOrAdd(_gameStartButton->GetNode()))
            badge->SetRedDotActive(punchKing.CurrentChallenges() > 0);
}

// Asks for today's boss id on each call, so the redraw after a daily reset picks up a new boss. If
// its data row cannot be loaded, the previous name, race, picture and icons all stay.
void PunchKingLobbyUI::UpdateBossInfo() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources || !_punchKingManager) return;
    const int32_t bossId = _punchKingManager->GetTodayBossID();
    std::shared_ptr<EnemyDataSO> row =
        resources->LoadResource<EnemyDataSO>(fmt::format("ScriptableObjects/EnemyData/{}", bossId));
    if (!row) return;
    if (_bossNameText) _bossNameText->SetText(UIText::Get(row->enemyName));
    if (_bossTypeText) _bossTypeText->SetText(UIText::Get(punch_king_view::RaceKey(row->typeName)));
    // The live preview takes precedence; the portrait is loaded just for layouts that have an
    // image and no renderer. Neither is awaited, so the texts and icons do not wait for the
    // picture.
    if (_bossPreviewRenderer)
        _bossPreviewRenderer->ShowPreviewAsync(bossId).Forget();
    else if (_bossImage)
        punch_king_view::ShowPortraitAsync(engine::Ref<engine::Node>(GetNode()), _bossImage, bossId).Forget();
    // _createdImmunityIcons carries the icons from one call to the next, which is how repeated
    // redraws replace them and do not pile them up.
    punch_king_view::FillImmunityIcons(_immunityIconContainer.Get(), *row, _createdImmunityIcons);
}

// Fills the purchase panel's gem figures. It runs when the panel opens and again on each currency
// change, even while the panel is hidden.
void PunchKingLobbyUI::UpdateGemCost() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet || !_punchKingManager) return;
    const int32_t gems = wallet->GetCurrency(ECurrencyType::Gem);
    const int32_t price = _punchKingManager->ChallengePurchaseCost();
    if (_currentGemText) _currentGemText->SetText(Grouped(gems));
    // Clamped at zero: 30 gems against a price of 50 show 0, not -20, and the confirm button is
    // disabled below.
    if (_afterPurchaseGemText) _afterPurchaseGemText->SetText(Grouped(std::max(0, gems - price)));
    // Two conditions must hold: enough gems and a purchase still allowed by the manager.
    if (_purchaseConfirmButton)
        _purchaseConfirmButton->SetInteractable(gems >= price && _punchKingManager->CanPurchaseChallenge());
}

void PunchKingLobbyUI::OnCurrencyChanged(const CurrencyChangedEventData&) { UpdateGemCost(); }
void PunchKingLobbyUI::OnDailyReset(const TimeEventData&) { UpdateUI(); }

// ---- Actions

void PunchKingLobbyUI::OnCloseButtonClicked() {
    // Unsubscribing first keeps currency and reset events from redrawing a lobby that is being
    // hidden.
    Subscribe(false);
    if (auto screens = UIManager::Find()) screens->Hide(this);
}

void PunchKingLobbyUI::OnGameStartButtonClicked() {
    if (!_isBusy) StartRunAsync().Forget();
}

// Spends a challenge, then leaves for the battle scene. With no challenge left it offers the
// purchase panel, or a toast if buying is no longer possible.
engine::Task<> PunchKingLobbyUI::StartRunAsync() {
    if (!_punchKingManager) _punchKingManager = Managers::Find<PunchKingDungeonManager>();
    // A local Ref, because the manager is needed for the stage id at the end, when the lobby and
    // its member may already be gone.
    engine::Ref<PunchKingDungeonManager> punchKing = _punchKingManager;
    if (!punchKing) co_return;
    if (punchKing->CurrentChallenges() < 1) {
        if (punchKing->CanPurchaseChallenge())
            ShowPurchaseChallengePanel();
        else
            Toast(UIText::Get("punchking_max_purchase_reached"));
        co_return;
    }
    engine::Ref<PunchKingLobbyUI> self(this);
    _isBusy = true;
    const bool used = co_await punchKing->TryUseChallengeAsync();
    // Cleared on failure as well, or the start, sweep and purchase buttons would stay dead.
    if (self) _isBusy = false;
    if (!used) co_return;
    // A lobby that vanished during the await skips just the hiding. The challenge has been used by
    // then, so the scene is loaded all the same.
    if (self) {
        Subscribe(false);
        if (auto screens = UIManager::Find()) {
            screens->Hide(this);
            screens->Hide<DungeonSelectUI>();
        }
    }
    auto scenes = Managers::Find<SceneManager>();
    if (!scenes) co_return;
    co_await scenes->LoadGameSceneAsync(GameModeType::PunchKing, punchKing->GetTodayStageID());
}

// Checks what can be refused locally, in order: a challenge left, then a weekly best of at least 1
// to sweep. The sweep itself starts from the popup's confirm callback.
void PunchKingLobbyUI::OnSweepButtonClicked() {
    if (!_punchKingManager || _isBusy) return;
    if (_punchKingManager->CurrentChallenges() < 1) {
        Toast(UIText::Get("no_challenge_remaining"));
        return;
    }
    if (_punchKingManager->WeeklyBestDamage() < 1) {
        Toast(UIText::Get("punchking_weekly_count"));
        return;
    }
    engine::Ref<PunchKingLobbyUI> self(this);
    ConfirmPopupUI::ShowConfirmPopup(
        UIText::Format("punchking_fastclear_desc", {Grouped(_punchKingManager->WeeklyBestDamage())}),
        UIText::Get("confirm"), UIText::Get("cancel"),
        [self] {
            if (self) self->SweepAsync().Forget();
        },
        {});
}

engine::Task<> PunchKingLobbyUI::SweepAsync() {
    engine::Ref<PunchKingDungeonManager> punchKing = _punchKingManager;
    // Tested again here because time passes while the confirm popup is open, and another action
    // may have begun since the press.
    if (!punchKing || _isBusy) co_return;
    engine::Ref<PunchKingLobbyUI> self(this);
    _isBusy = true;
    std::optional<PunchKingRewardMap> rewards = co_await punchKing->ExecuteSweepAsync();
    if (!self) co_return;
    _isBusy = false;
    // An empty reward map is treated like a failed sweep, so the claim popup never opens with
    // nothing in it.
    if (!rewards || rewards->empty()) {
        Toast(UIText::Get("sweep_failed"));
        co_return;
    }
    if (auto screens = UIManager::Find())
        if (auto* popup = screens->Show<RewardClaimPopupUI>()) {
            RewardClaimPopupUI::Rewards granted;
            for (const auto& [type, amount] : *rewards) granted[type] = amount;
            popup->ShowAlreadyClaimedRewards(granted, UIText::Get("punchking_fastclear_reward_title"),
                                             RewardClaimPopupUI::DefaultDescription(), {});
        }
    // Brings the challenge count and the badge in line with the manager after the sweep.
    UpdateUI();
}

void PunchKingLobbyUI::OnRankingButtonClicked() { ScreenRegistry::ShowByName("PunchKingRankingPopup"); }
void PunchKingLobbyUI::OnShopButtonClicked() {
    ScreenRegistry::ShowByName("EventShopPopup", UIParams{EEventType::PunchKing});
}
void PunchKingLobbyUI::OnRuleButtonClicked() { ScreenRegistry::ShowByName("RulePanelPopup2"); }
void PunchKingLobbyUI::OnStageInfoButtonClicked() { ScreenRegistry::ShowByName("PunchKingStageInfoPopupUI"); }
void PunchKingLobbyUI::ShowGemShopPopup() { ScreenRegistry::ShowByName("GemShopPopup"); }

void PunchKingLobbyUI::OnPurchaseChallengeButtonClicked() {
    if (!_punchKingManager) return;
    if (_punchKingManager->CanPurchaseChallenge())
        ShowPurchaseChallengePanel();
    else
        Toast(UIText::Get("punchking_max_purchase_reached"));
}

// Reached from the purchase button and from a start press without challenges. The figures are
// filled before the panel is activated, so it does not appear with old numbers.
void PunchKingLobbyUI::ShowPurchaseChallengePanel() {
    if (!_punchKingManager) return;
    UpdateGemCost();
    if (_purchaseTitleText) _purchaseTitleText->SetText(UIText::Get("punchking_purchase_challenge_title"));
    if (_purchaseDescriptionText)
        _purchaseDescriptionText->SetText(
            UIText::Format("punchking_purchase_challenge_desc",
                           {std::to_string(_punchKingManager->ChallengePurchaseCost())}));
    // Shows the daily limit minus the purchases made: were the limit 3, one purchase would leave
    // 2.
    if (_remainingPurchaseText)
        _remainingPurchaseText->SetText(
            UIText::Format("punchking_purchase_remaining",
                           {std::to_string(PunchKingDungeonManager::MAX_PURCHASE_CHALLENGES_PER_DAY -
                                           _punchKingManager->PurchasedChallenges())}));
    if (_purchaseChallengePanel) _purchaseChallengePanel->SetActive(true);
    // The counterpart is in HidePurchaseChallengePanel. The two must switch both nodes, or the
    // lobby stays blank after the panel closes.
    if (_lobbyContent) _lobbyContent->SetActive(false);
}

void PunchKingLobbyUI::OnPurchaseChallengeConfirmed() {
    if (!_isBusy) PurchaseChallengeAsync().Forget();
}

engine::Task<> PunchKingLobbyUI::PurchaseChallengeAsync() {
    engine::Ref<PunchKingDungeonManager> punchKing = _punchKingManager;
    if (!punchKing) co_return;
    // Asked again on confirm, since the panel may have stood open while the allowance changed. A
    // refusal closes it.
    if (!punchKing->CanPurchaseChallenge()) {
        Toast(UIText::Get("punchking_max_purchase_reached"));
        HidePurchaseChallengePanel();
        co_return;
    }
    engine::Ref<PunchKingLobbyUI> self(this);
    _isBusy = true;
    const bool bought = co_await punchKing->TryPurchaseChallengeAsync();
    if (!self) co_return;
    _isBusy = false;
    // On failure the panel stays open, so the player can try again or cancel.
    if (!bought) {
        Toast(UIText::Get("iap_purchase_failed"));
        co_return;
    }
    Toast(UIText::Get("punchking_purchase_success"));
    HidePurchaseChallengePanel();
    // The total in the challenge count grows with the purchase, so the figures are redrawn.
    UpdateUI();
}

void PunchKingLobbyUI::HidePurchaseChallengePanel() {
    if (_purchaseChallengePanel) _purchaseChallengePanel->SetActive(false);
    if (_lobbyContent) _lobbyContent->SetActive(true);
}

}  // namespace cb
