/*
 * Runs the event page from wiring to claim. InitializeAsync takes the schedule and connects
 * buttons, badges, toggle and board; it has to come before ShowAsync, which returns at once
 * without a schedule. ShowAsync waits for the manager to enter the season, then fills the page and
 * reveals it. From then on the board and the roulette report spins through signals, and the
 * handlers redraw from the manager's current values instead of from the spin result. OnDestroy
 * cuts these connections again.
 */
#include "events/lucky_minion/lucky_minion_event_panel.h"

#include <string>
#include <tuple>
#include <utility>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "events/event_shop/event_reward_probability_popup.h"
#include "events/lucky_minion/lucky_minion_board_panel.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(LuckyMinionEventPanel, "_questRedDot", "_shopRedDot", "_passRedDot",
                   "_guaranteedMinionNameText", "_guaranteedMinionIcon", "_guaranteedClaimVFX",
                   "_lastProgressRewardItem");
REGISTER_SCREEN(EventLuckyMinionTutorialPopup);

namespace {

constexpr float kToastSeconds = 0.1f;
constexpr const char* kRemainingKey = "luckyminion_guaranteed_remaining";

void Toast(const char* key) { ToastManager::ShowToast(UIText::Get(key), kToastSeconds, ToastType::Default); }

}  // namespace

// The group is added when the node has none, because ShowAsync hides and reveals the page through
// it while the node itself stays active.
void LuckyMinionEventPanel::Awake() {
    _canvasGroup = engine::Ref<engine::UiGroup>(GetNode()->GetOrAddComponent<engine::UiGroup>());
}

void LuckyMinionEventPanel::OnEnable() {
    if (!_manager) _manager = Managers::Find<LuckyMinionManager>();
}

// The loops stop with the node, but the signal connections stay until OnDestroy, so a page that is
// shown again need not be wired again.
void LuckyMinionEventPanel::OnDisable() {
    StopCountdown();
    StopNoticeTextLoop();
}

void LuckyMinionEventPanel::OnDestroy() {
    Unsubscribe();
    StopNoticeTextLoop();
    StopCountdown();
    ClearTrack();
}

// ---- set-up and showing

engine::Task<> LuckyMinionEventPanel::InitializeAsync(EventScheduleRef schedule) {
    using P = LuckyMinionEventPanel;
    if (!_manager) _manager = Managers::Find<LuckyMinionManager>();
    // Null until the manager has prepared a season, since its services are made there. ShowAsync
    // takes the pointer again after that preparation.
    _rouletteService = _manager ? _manager->RouletteService() : nullptr;
    SetSchedule(std::move(schedule));
    if (_manager) event_page::Reconnect(_manager->OnRewardInfoListUpdated, this, &P::OnRewardInfoListUpdated);
    BindButtons();
    SetupRedDots();
    SetupSkipToggle();
    SetupProgressRewardItems();
    if (_boardPanel) {
        // ShowAsync initializes the board a second time, because the roulette may come into being
        // between the two calls.
        _boardPanel->Initialize(_manager.Get());
        event_page::Reconnect(_boardPanel->OnSpinCompleted, this, &P::OnBoardSpinCompleted);
        event_page::Reconnect(_boardPanel->OnRequestShowPackagePopup, this, &P::OnRequestShowPackagePopup);
    }
    if (_rouletteService)
        event_page::Reconnect(_rouletteService->OnSpinCompleted, this, &P::OnServiceSpinCompleted);
    // Nothing above waits, so the whole wiring is done by the time the caller gets this task.
    return engine::Task<>::Completed();
}

void LuckyMinionEventPanel::Unsubscribe() {
    if (_boardPanel) {
        _boardPanel->OnSpinCompleted.DisconnectOwner(this);
        _boardPanel->OnRequestShowPackagePopup.DisconnectOwner(this);
    }
    event_page::DisconnectFromEvent(_manager.Get(), _rouletteService, this);
}

void LuckyMinionEventPanel::BindButtons() {
    using P = LuckyMinionEventPanel;
    event_page::BindClicks<P>(this, {{&_shopButton, &P::OnShopButtonClicked},
                                     {&_questButton, &P::OnQuestButtonClicked},
                                     {&_passButton, &P::OnPassButtonClicked},
                                     {&_exchangeButton, &P::OnExchangeShopButtonClicked},
                                     {&_tutorialButton, &P::OnTutorialButtonClicked},
                                     {&_rewardInfoButton, &P::OnRewardInfoButtonClicked},
                                     {&_claimAllProgressButton, &P::OnClaimAllProgressButtonClicked},
                                     {&_guaranteedCenterButton, &P::OnGuaranteedCenterButtonClicked}});
}

void LuckyMinionEventPanel::SetupRedDots() {
    // The quest badge goes under ".Missions", unlike its button's name; the suffixes must agree
    // with the keys that the badge checks set.
    event_page::SetupBadges(RedDotPrefix, {{&_questRedDot, &_questButton, ".Missions"},
                                           {&_shopRedDot, &_shopButton, ".Shop"},
                                           {&_passRedDot, &_passButton, ".Pass"}});
}

void LuckyMinionEventPanel::SetupSkipToggle() {
    if (!_skipAnimationToggle) return;
    _skipAnimationToggle->SetIsOn(_manager && _manager->IsSkipAnimationEnabled(), false);
    // Clearing first keeps a repeated InitializeAsync from connecting the handler twice. It also
    // drops listeners that other code put on this toggle.
    _skipAnimationToggle->onValueChanged.Clear();
    _skipAnimationToggle->onValueChanged.Connect(this, &LuckyMinionEventPanel::OnSkipToggleChanged);
}

engine::Task<> LuckyMinionEventPanel::ShowAsync() {
    if (!_manager || !Schedule()) co_return;
    engine::Ref<LuckyMinionEventPanel> self(this);
    // The page is made invisible before its node becomes active, so the values of the last show
    // are not seen while the season is being prepared.
    event_page::SetPageShown(_canvasGroup.Get(), false);
    GetNode()->SetActive(true);
    co_await _manager->PrepareForSeasonAsync(Schedule()->seasonNumber);
    // The panel can be destroyed during the wait; self is then empty and no member may be touched.
    if (!self) co_return;
    // Comes right after the preparation, which may just have created the roulette, and before the
    // refreshes that depend on it.
    RebindServiceReferences();
    if (_boardPanel) _boardPanel->Initialize(_manager.Get());
    // InitializeAsync has already tried to build the track, possibly before there was a roulette.
    // An empty track is built now, a filled one is kept and just refreshed.
    if (Track().Empty()) SetupProgressRewardItems();
    RefreshProgress();
    RefreshProgressRewardItems();
    RefreshGuaranteedRewardUI();
    event_page::SetPageShown(_canvasGroup.Get(), true);
    ScrollToTargetRewardDelayed().Forget();
    StartCountdown(_remainingTimeText);
    // Not awaited, so a slow server does not hold back the page. The ticker starts when the list
    // arrives in OnRewardInfoListUpdated.
    _manager->GetRewardInfoListAsync().Forget();
    TryShowTutorialPopup();
}

void LuckyMinionEventPanel::RebindServiceReferences() {
    // The manager owns the roulette and the page holds a plain pointer to it, so pointer and spin
    // handler have to change over together.
    event_page::TakeService(_manager ? _manager->RouletteService() : nullptr, _rouletteService, this,
                            &LuckyMinionEventPanel::OnServiceSpinCompleted);
}

void LuckyMinionEventPanel::Hide() {
    GetNode()->SetActive(false);
    StopCountdown();
    AudioUtils::RestoreSavedBGM(true);
}

// ---- the buttons

void LuckyMinionEventPanel::OnExchangeShopButtonClicked() {
    event_page::OpenScreen("EventShopPopup", UIParams{EEventType::LuckyMinion});
}

// Without a click: the board asks for it when a spin lacks tickets.
void LuckyMinionEventPanel::OnRequestShowPackagePopup() {
    if (UIManager::Find()) ScreenRegistry::ShowByName("LuckyMinionPackagePopup");
}

// Switched on during a spin, the toggle skips that spin only and the stored setting stays.
void LuckyMinionEventPanel::OnSkipToggleChanged(bool isOn) {
    if (event_page::SkipOnlyTheRunningSpin(_boardPanel.Get(), _skipAnimationToggle.Get(), isOn)) return;
    if (_manager) _manager->SetSkipAnimationEnabled(isOn);
}

// The board's signal refreshes the bar, the track and the whole guarantee block, whereas the
// roulette's own signal updates just the remaining count.
void LuckyMinionEventPanel::OnBoardSpinCompleted(const LuckyMinionSpinResult&) {
    RefreshProgress();
    RefreshProgressRewardItems();
    RefreshGuaranteedRewardUI();
}

// ---- the ticker and the guide

// Line 1 rests at 0 and line 2 waits below; each entry comes in from below as the other leaves.
void LuckyMinionEventPanel::OnRewardInfoListUpdated() {
    // The old loop moves the same two text lines, so it has to end before a new one starts on
    // them.
    StopNoticeTextLoop();
    if (!_manager) return;
    StartNoticeTextLoop(_rewardNoticeText1, _rewardNoticeText2,
                        {_manager->RewardInfoList.begin(), _manager->RewardInfoList.end()},
                        {0, -kNoticeOffset, kNoticeOffset, true});
}

// The first show of each season opens the guide, read or not.
void LuckyMinionEventPanel::TryShowTutorialPopup() {
    if (!_manager || _manager->HasSeenTutorialForCurrentSeason()) return;
    if (UIManager::Find()) ScreenRegistry::ShowByName("EventLuckyMinionTutorialPopup");
    // Marked on opening and not on closing, so a second show in the same season does not bring the
    // guide up again.
    _manager->MarkTutorialSeen();
}

// ---- the track

// ---- the guaranteed pieces

void LuckyMinionEventPanel::RefreshGuaranteedRewardUI() {
    if (!_manager) return;
    const bool claimable = _manager->CanClaimGuaranteedReward();
    RefreshGuaranteedSpinsRemainingText();
    RefreshGuaranteedMinionPieceDisplay();
    event_page::ShowGuaranteeState(
        _guaranteedRewardRoot.Get(), claimable,
        {_touchToClaimObject.Get(), _fingerIndicator.Get(), _guaranteedClaimVFX.Get()});
}

// Also runs straight from the roulette's spin signal, without RefreshGuaranteedRewardUI around it,
// hence its own check of the manager.
void LuckyMinionEventPanel::RefreshGuaranteedSpinsRemainingText() {
    if (!_manager) return;
    event_page::ShowRemainingCount(_guaranteedSpinsRemainingText.Get(), _manager->CanClaimGuaranteedReward(),
                                   kRemainingKey, _manager->GetRemainingSpinsForGuaranteed());
}

// With a board on the page, the board names the minion.
void LuckyMinionEventPanel::RefreshGuaranteedMinionPieceDisplay() {
    if (!_manager) return;
    const ECurrencyType type = _manager->GetGuaranteedMinionPieceType();
    if (_guaranteedMinionIcon) {
        const auto icon = type == ECurrencyType::None ? std::nullopt : ResourceUtility::GetCurrencyIcon(type);
        if (icon) _guaranteedMinionIcon->SetSprite(icon->path);
        // Without a piece type or an icon for it the image is hidden, so the sprite of an earlier
        // minion does not stay on view.
        _guaranteedMinionIcon->GetNode()->SetActive(icon.has_value());
    }
    if (!_guaranteedMinionNameText || _boardPanel) return;
    if (type == ECurrencyType::None) {
        _guaranteedMinionNameText->SetText("");
        return;
    }
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* data = wallet ? wallet->GetCurrencyData(type) : nullptr;
    // The currency's name serves as a localization key. When the data or the name is missing, the
    // enumerator's name is looked up instead.
    _guaranteedMinionNameText->SetText(LocalizationManager::GetLocalizedText(
        data && !data->currencyName.empty() ? data->currencyName : std::string(engine::EnumName(type))));
}

// One button with two uses: it claims while a guaranteed reward is pending, and otherwise opens
// the details of the pieces. With no piece type known, a tap just makes the click sound.
void LuckyMinionEventPanel::OnGuaranteedCenterButtonClicked() {
    AudioUtils::PlayButtonClick(1.0f);
    if (!_manager) return;
    if (_manager->CanClaimGuaranteedReward()) {
        ClaimGuaranteedRewardAsync().Forget();
        return;
    }
    const ECurrencyType type = _manager->GetGuaranteedMinionPieceType();
    if (type != ECurrencyType::None && UIManager::Find())
        ScreenRegistry::ShowByName("ItemDetailPopupUI",
                                   UIParams{type, _manager->GetGuaranteedRewardAmount()});
}

engine::Task<> LuckyMinionEventPanel::ClaimGuaranteedRewardAsync() {
    // The flag turns away a second tap while the first claim is still waiting for the server.
    if (!_manager || !_manager->CanClaimGuaranteedReward() || _isClaimingGuaranteedReward) co_return;
    engine::Ref<LuckyMinionEventPanel> self(this);
    engine::Ref<LuckyMinionManager> manager = _manager;
    const ECurrencyType type = manager->GetGuaranteedMinionPieceType();
    if (type == ECurrencyType::None) {
        Toast("luckyminion_no_guaranteed_reward");
        co_return;
    }
    _isClaimingGuaranteedReward = true;
    // The destructor runs on every way out below: a refused claim, a destroyed panel, a cancelled
    // wait or the normal end. Each one therefore hides the loading popup and frees the flag, if
    // the panel still exists.
    struct Done {
        engine::Ref<LuckyMinionEventPanel> panel;
        ~Done() {
            ServerLoadingPopupUI::Hide();
            if (panel) panel->_isClaimingGuaranteedReward = false;
        }
    } done{self};
    ServerLoadingPopupUI::Show(UIText::Get("loading"));
    // The amount is read before the claim moves the progress on.
    const int32_t amount = manager->GetGuaranteedRewardAmount();
    // This credits the pieces and moves the record on, before the server hears of the win.
    if (!manager->ClaimGuaranteedReward()) {
        Toast("claim_failed");
        co_return;
    }
    AudioUtils::RequestPlaySFXUnscaled(LuckyMinionBoardPanel::kResultSound);
    // A failed send is logged inside the manager and does not throw, so the popup still follows. A
    // cancellation does pass through and skips the popup.
    co_await manager->SendGuaranteedRewardRecordAsync(type, amount);
    if (!self) co_return;
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>()) {
            RewardClaimPopupUI::Rewards rewards;
            // For display: the pieces were already credited by ClaimGuaranteedReward.
            rewards[type] = amount;
            popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("congratulations"),
                                             RewardClaimPopupUI::DefaultDescription(), nullptr);
        }
    RefreshGuaranteedRewardUI();
    RefreshProgress();
}

}  // namespace cb
