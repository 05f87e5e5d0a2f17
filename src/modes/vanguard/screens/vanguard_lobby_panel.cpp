/*
 * Draws the page from the manager's state and routes presses to other screens or into the match
 * start. Initialize comes first: it finds the manager, binds the widgets once and subscribes to
 * events. Refresh then redraws everything and restarts the season clock, while the events between
 * refreshes redraw just the counters, the duel buttons or the tutorial pointers. Cleanup stops the
 * timers, hides the tooltips and unsubscribes. Waits that may outlast a widget are followed by
 * fresh null tests.
 */
#include "modes/vanguard/screens/vanguard_lobby_panel.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/info/enemy_display_component.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/vanguard/screens/vanguard_info_popup.h"
#include "modes/vanguard/screens/vanguard_lobby_ui.h"
#include "modes/vanguard/screens/vanguard_medal_panel.h"
#include "modes/vanguard/screens/vanguard_stage_resist_tooltip.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_season_service.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(VanguardLobbyPanel, "_infoButton", "_milestoneButton", "_tierBadgeButton",
                   "_leaderboardButton", "_shopButton", "_fortressButton", "_unitSetupButton",
                   "_lineupButton", "_duelContinueButton", "_extraRewardButton", "_autoPatrolButton",
                   "_medalPanel", "_duelTokenText", "_unitSetupPointer", "_matchPointer", "_nextEnemyIcons",
                   "_autoModeToggle", "_topCurrencyBox", "_tooltipTemplate");

namespace {

constexpr float kToastSeconds = 2;
constexpr int kTimerStepMs = 1000;
constexpr int32_t kDuelTokenCost = 1;

void Toast(std::string_view key) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), kToastSeconds, ToastType::Default);
}

// An unset widget is passed over here and in SetShown, so the refresh code can name scene widgets
// without testing each one.
void SetText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// A template so that any Ref whose target has GetNode fits; an unset button gives null, which
// SetShown accepts.
template <typename Button>
engine::Node* NodeOf(const engine::Ref<Button>& button) {
    return button ? button->GetNode() : nullptr;
}

// "{hours}:{mm}:{ss}" with the whole hours unwrapped, so a long season reads 100:00:00.
std::string HoursClock(engine::TimeSpan span) {
    // A negative span is held at zero, so the clock stops at 00:00:00. For 93784 seconds the parts
    // are 26 hours, 1563 % 60 = 3 minutes and 4 seconds: 26:03:04.
    const int64_t seconds = std::max<int64_t>(span.Ticks() / engine::TimeSpan::kTicksPerSecond, 0);
    return engine::Compose("{0:00}:{1:00}:{2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

// Without a manager or its rank service the tier reads None, and callers need no test of their
// own.
EVanguardTier VanguardLobbyPanel::CurrentTier() const {
    const VanguardRankService* rank = _manager ? _manager->RankService() : nullptr;
    return rank ? rank->Tier() : EVanguardTier::None;
}

// Click handlers outlive Cleanup, so _bound keeps them from being connected a second time when the
// panel is initialized again. The subscriptions stand outside that guard because Cleanup drops
// them, which makes Initialize and Cleanup a pair. The manager is looked up on each call and may
// be null, hence the tests of _manager further down.
void VanguardLobbyPanel::Initialize(VanguardLobbyUI* screen) {
    _screen = screen;
    _manager = Managers::Find<VanguardManager>();
    if (!_bound) {
        _bound = true;
        BindButtons();
        BindBadges();
        if (_topCurrencyBox)
            _topCurrencyBox->InitializeFromInspector(Managers::Find<CurrencyManager>().Get());
    }
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &VanguardLobbyPanel::OnCurrencyChanged);
    EventManager::Subscribe(GameEventType::VanguardStatUpgraded, this, &VanguardLobbyPanel::OnStatUpgraded);
    EventManager::Subscribe(GameEventType::VanguardDuelStateChanged, this,
                            &VanguardLobbyPanel::OnDuelStateChanged);
    EventManager::Subscribe(GameEventType::VanguardTutorialStepChanged, this,
                            &VanguardLobbyPanel::OnTutorialStepChanged);
}

void VanguardLobbyPanel::BindButtons() {
    // The inner handler keeps only the name's pointer, which outlives this method because each
    // caller passes a string literal. Pass no temporary string here.
    auto open = [this](const engine::Ref<engine::Button>& button, const char* screen) {
        if (button) button->onClick.Connect(this, [screen] { ScreenRegistry::ShowByName(screen); });
    };
    if (_backButton) _backButton->OnClick(this, &VanguardLobbyPanel::OnBack);
    if (_infoButton) _infoButton->onClick.Connect(this, [] { VanguardInfoPopup::Open(); });
    open(_milestoneButton, "VanguardTierMilestoneUI");
    open(_tierBadgeButton, "VanguardTierMilestoneUI");
    open(_shopButton, "VanguardShopPopup");
    if (_fortressButton) {
        // Earlier handlers are dropped, so a press runs the panel's own handler alone; the reward
        // button and the enemy icons below get the same treatment.
        _fortressButton->onClick.Clear();
        _fortressButton->OnClick(this, &VanguardLobbyPanel::OnClickFortressAttack);
    }
    open(_lineupButton, "VanguardLineupDeployPopup");
    open(_duelContinueButton, "VanguardDuelSelectPopup");
    if (_leaderboardButton) _leaderboardButton->OnClick(this, &VanguardLobbyPanel::OnLeaderboard);
    if (_unitSetupButton) _unitSetupButton->OnClick(this, &VanguardLobbyPanel::OnUnitSetup);
    if (_duelButton) _duelButton->OnClick(this, &VanguardLobbyPanel::OnDuel);
    if (_autoPatrolButton) _autoPatrolButton->OnClick(this, &VanguardLobbyPanel::OnAutoPatrol);
    if (_matchButton) _matchButton->OnClick(this, &VanguardLobbyPanel::OnMatch);
    if (_extraRewardButton) {
        _extraRewardButton->onClick.Clear();
        _extraRewardButton->OnClick(this, &VanguardLobbyPanel::OnClickExtraReward);
    }
    for (size_t i = 0; i < _nextEnemyIcons.size(); ++i) {
        engine::UiImage* icon = _nextEnemyIcons[i].Get();
        if (!icon) continue;
        // The image must take raycasts, or the button added to its node would get no presses.
        icon->raycastTarget = true;
        auto* button = icon->GetNode()->GetOrAddComponent<engine::Button>();
        button->onClick.Clear();
        // The position in the list is the round number, counted from 0. Round and anchor are
        // copied into the handler, since it runs long after this loop has moved on.
        const auto round = static_cast<int32_t>(i);
        engine::Ref<engine::Node> anchor(icon->GetNode());
        button->onClick.Connect(
            this, [this, round, anchor] { ShowEnemyResistTooltipAsync(round, anchor).Forget(); });
    }
    if (_autoModeToggle) {
        // The saved choice is put in before the handler is connected, so showing it does not save
        // it again.
        _autoModeToggle->SetIsOn(_manager && _manager->GetSavedAutoMode(), false);
        _autoModeToggle->onValueChanged.Connect(this, &VanguardLobbyPanel::OnAutoModeToggleChanged);
    }
}

// The badge of each screen behind a button; a node id set in the scene stands.
void VanguardLobbyPanel::BindBadges() {
    const std::pair<engine::Node*, const char*> hosts[] = {
        {NodeOf(_shopButton), "Lobby.Vanguard.Shop"},
        {NodeOf(_fortressButton), "Lobby.Vanguard.Fortress"},
        {NodeOf(_duelButton), "Lobby.Vanguard.Duel"},
        {NodeOf(_duelContinueButton), "Lobby.Vanguard.Duel.Continue"},
        {NodeOf(_leaderboardButton), "Lobby.Vanguard.Leaderboard"},
        {NodeOf(_autoPatrolButton), "Lobby.Vanguard.AutoPatrol"},
        {NodeOf(_unitSetupButton), "Lobby.Vanguard.Chip"}};
    for (const auto& [host, nodeId] : hosts) {
        RedDotComponent* badge = RedDotComponent::GetOrAdd(host);
        if (!badge) continue;
        if (badge->NodeID().empty()) badge->SetNodeID(nodeId);
        badge->RegisterToManager();
    }
}

void VanguardLobbyPanel::OnAutoModeToggleChanged(bool on) {
    if (_manager) _manager->SetSavedAutoMode(on);
}

void VanguardLobbyPanel::Refresh() { RefreshAll(); }

void VanguardLobbyPanel::RefreshAll() {
    RefreshTier();
    RefreshNextEnemies();
    // The locked screens stay pressable: their press says which tier opens them.
    for (const auto* button : {&_leaderboardButton, &_duelButton, &_autoPatrolButton})
        if (*button) (*button)->SetInteractable(true);
    RefreshCounters();
    // The running clock loop is cancelled before another starts; otherwise each refresh would
    // leave one more loop writing the same text. A new source is needed because a cancelled one
    // stays cancelled and would end the new loop at once.
    _timerCts.Get().Cancel();
    _timerCts.Get() = engine::CancelSource();
    SeasonTimerLoopAsync(_timerCts.Get().Token()).Forget();
    RefreshDuelButtons();
    RefreshTutorialPointers();
}

// Draws the rank name, the progress within the current division, the badge and the medals. Without
// a rank service the name is a dash and the points count as 0.
void VanguardLobbyPanel::RefreshTier() {
    const VanguardRankService* rank = _manager ? _manager->RankService() : nullptr;
    const EVanguardTier tier = CurrentTier();
    SetText(_tierNameText, rank ? rank->TierDisplayName() : "-");
    const int32_t points = rank ? rank->CurrentPoints() : 0;
    const int32_t p = std::max(points, 0);
    const int32_t cap = VanguardTierMath::GetBandCapPoints(tier);
    // Below the tier's cap, or where it has none (cap under 1), the bar shows the remainder within
    // the division. At or above the cap it shows a full division, as the remainder would fall back
    // to 0. With divisions of 100 and a cap of 500, 250 points show 50, 499 show 99, and 500 show
    // 100 instead of 0.
    const int32_t shown =
        p < cap || cap < 1 ? p % VanguardTierMath::PointsPerDivision : VanguardTierMath::PointsPerDivision;
    if (_progressSlider)
        _progressSlider->SetValue(static_cast<float>(shown) / VanguardTierMath::PointsPerDivision, false);
    SetText(_progressText, engine::Compose("{0}/100", shown));
    if (_tierBadgeImage) _tierBadgeImage->SetSprite(VanguardTierUtil::GetTierSprite(tier));
    // The medals get the points as they came, not the clamped or per-division figure.
    if (_medalPanel) _medalPanel->Refresh(tier, points);
}

// Rewrites all the counters together, whichever event asked for it. With no manager the texts keep
// what they last showed, and so does the attack text with no stat service.
void VanguardLobbyPanel::RefreshCounters() {
    VanguardManager* manager = _manager.Get();
    if (!manager) return;
    SetText(_extraRewardText,
            engine::Compose("{0}/{1}", manager->GetExtraRewardCount(), VanguardManager::ExtraRewardMax));
    if (const VanguardStatService* stats = manager->StatService())
        SetText(_attackText, engine::Compose("{0:F0}", stats->AttackPower()));
    SetText(_duelTokenText, std::to_string(manager->GetSeasonCurrency(ECurrencyType::VanguardDuelToken)));
}

// A waiting duel swaps the duel and match buttons for the continue button, in step with
// StartMatchAsync, which refuses to search while one waits. With no manager nothing counts as
// waiting.
void VanguardLobbyPanel::RefreshDuelButtons() {
    const bool waiting = _manager && _manager->HasWaitingDuel();
    SetShown(NodeOf(_duelContinueButton), waiting);
    SetShown(NodeOf(_duelButton), !waiting);
    SetShown(NodeOf(_matchButton), !waiting);
}

void VanguardLobbyPanel::RefreshTutorialPointers() {
    int32_t step = -1;
    if (_manager) {
        // Run before the step is read, so a tutorial begun by this call shows its pointer in the
        // same pass. Without a manager the step stays -1, the value for no step.
        _manager->BeginFirstEnterTutorialIfNeeded();
        step = _manager->FirstEnterTutorialStep();
    }
    SetShown(_unitSetupPointer.Get(), step == VanguardManager::VanguardTutorialStepUnit);
    SetShown(_matchPointer.Get(), step == VanguardManager::VanguardTutorialStepMatch);
}

// Each icon shows the head of its round's first snake.
void VanguardLobbyPanel::RefreshNextEnemies() {
    // Matches icons to stages by position: icon i stands for the stage at index i, and an icon
    // past the end of the stage list is hidden.
    if (_nextEnemyIcons.empty() || !_manager) return;
    // The icon a tooltip is anchored to may change or vanish below, so an open one is closed
    // first.
    if (_enemyResistTooltip) _enemyResistTooltip->HideImmediate();
    const std::vector<int32_t> stages = _manager->GetMatchStageIds();
    for (size_t i = 0; i < _nextEnemyIcons.size(); ++i) {
        engine::UiImage* icon = _nextEnemyIcons[i].Get();
        if (!icon) continue;
        // Stays empty when the round has no stage, the stage has no enemies, the first id is not
        // positive, or its row is absent or lacks a snake type. An empty value hides the icon
        // further down, so a head from an earlier match is not left showing.
        std::optional<Sprite> sprite;
        if (i < stages.size()) {
            const std::vector<int32_t> enemies = VanguardStagePlayService::GetStageEnemyIds(stages[i]);
            if (const int32_t first = enemies.empty() ? 0 : enemies.front(); first > 0)
                if (EnemyRow row = EnemyDisplayComponent::LoadEnemyRow(first);
                    row && !row->snakeType.empty()) {
                    std::string type = row->snakeType;
                    // The file names are lower case, so a type "Cobra" would load
                    // "Sprites/Snake/Normal/cobra_head_Lv1". The cast to unsigned char is required
                    // because std::tolower is undefined for negative values, which a plain char
                    // can hold.
                    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    sprite = ResourceUtility::LoadSprite("Sprites/Snake/Normal/" + type + "_head_Lv1");
                }
        }
        if (sprite) icon->SetSprite(sprite->path);
        icon->GetNode()->SetActive(sprite.has_value());
    }
}

// Writes the clock before the first wait, so a refresh need not sit a second with an old time. The
// time is asked of the manager on each pass, not counted down here, so late ticks add up to no
// drift. A cancelled wait ends the loop before the panel is read again.
engine::Task<> VanguardLobbyPanel::SeasonTimerLoopAsync(engine::CancelToken token) {
    while (!token.IsCancelled()) {
        SetText(_seasonTimeText,
                HoursClock(_manager ? _manager->GetSeasonTimeRemaining() : engine::TimeSpan()));
        if (!co_await engine::Quietly(engine::DelayMs(kTimerStepMs, token))) co_return;
    }
}

// Undoes the subscriptions of Initialize and stops both timer loops. The button handlers and
// _bound stay as they are, ready for the next Initialize.
void VanguardLobbyPanel::Cleanup() {
    _timerCts.Get().Cancel();
    _extraRewardTooltipCts.Get().Cancel();
    for (auto* tooltip : {&_enemyResistTooltip, &_extraRewardTooltip})
        if (*tooltip) (*tooltip)->HideImmediate();
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &VanguardLobbyPanel::OnCurrencyChanged);
    EventManager::Unsubscribe(GameEventType::VanguardStatUpgraded, this, &VanguardLobbyPanel::OnStatUpgraded);
    EventManager::Unsubscribe(GameEventType::VanguardDuelStateChanged, this,
                              &VanguardLobbyPanel::OnDuelStateChanged);
    EventManager::Unsubscribe(GameEventType::VanguardTutorialStepChanged, this,
                              &VanguardLobbyPanel::OnTutorialStepChanged);
}

// ---- events ----

void VanguardLobbyPanel::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    // The duel token is the one currency the counters print, so changes to others redraw nothing.
    if (data.CurrencyType == ECurrencyType::VanguardDuelToken) RefreshCounters();
}
void VanguardLobbyPanel::OnStatUpgraded() { RefreshCounters(); }
void VanguardLobbyPanel::OnDuelStateChanged() { RefreshDuelButtons(); }
void VanguardLobbyPanel::OnTutorialStepChanged() { RefreshTutorialPointers(); }

// ---- tooltips ----

InputDismissTooltip* VanguardLobbyPanel::MakeTooltip(engine::Ref<InputDismissTooltip>& tooltip,
                                                     const char* name) {
    // Built from the template on first use, then kept in the caller's field and reused. The result
    // is null when the template is empty or the new node has no tooltip component, and callers
    // then show nothing.
    if (!tooltip && !_tooltipTemplate.Empty())
        if (engine::Node* made = _tooltipTemplate.Instantiate(GetNode())) {
            made->SetName(name);
            tooltip = engine::Ref<InputDismissTooltip>(made->GetComponent<InputDismissTooltip>());
        }
    return tooltip.Get();
}

engine::Task<> VanguardLobbyPanel::ShowEnemyResistTooltipAsync(int32_t round,
                                                               engine::Ref<engine::Node> anchor) {
    // The panel or its tooltip may be destroyed while the message is being built, so both are
    // tested again after the wait. An empty message shows no tooltip.
    engine::Ref<VanguardLobbyPanel> self(this);
    if (!MakeTooltip(_enemyResistTooltip, "EnemyTooltip")) co_return;
    const std::string message = co_await VanguardStageResistTooltip::BuildRoundMessageAsync(round);
    if (!self || !_enemyResistTooltip || message.empty()) co_return;
    _enemyResistTooltip->Show(message, anchor.Get());
}

// The minutes are taken whole before they become single precision, so 63 minutes read 63: the
// ticks alone in single precision would round past it.
int32_t VanguardLobbyPanel::ChargeMinutes(engine::TimeSpan untilCharge) {
    // A started minute counts as a whole one: 61 seconds give 2, and zero gives 0. The cast to
    // float comes before the ceil on purpose, as a stray excess of a billionth of a minute over 63
    // is lost in it and does not push the result to 64.
    return static_cast<int32_t>(std::ceil(static_cast<float>(untilCharge.TotalMinutes())));
}

// The time to the next charge and the minutes it means, or MAX with every charge held.
std::string VanguardLobbyPanel::BuildExtraRewardTooltipMessage() {
    // With 63 minutes 20 seconds left the first line reads 01:03:20 and the description gets 64.
    // With all charges held, or with no manager, it reads MAX and the description gets 0.
    const int32_t count = _manager ? _manager->GetExtraRewardCount() : 0;
    std::string first = "MAX";
    int32_t minutes = 0;
    if (_manager && count < VanguardManager::ExtraRewardMax) {
        const engine::TimeSpan left = _manager->GetExtraRewardRechargeRemaining();
        first = HoursClock(left);
        minutes = ChargeMinutes(left);
    }
    return first + "\n\n" + LocalizationManager::GetLocalizedTextFormat("extra_reward_desc", minutes);
}

void VanguardLobbyPanel::OnClickExtraReward() {
    if (!_manager || !_extraRewardButton || !MakeTooltip(_extraRewardTooltip, "RewardTooltip")) return;
    // Shown before the loop starts, because the loop ends as soon as it finds the tooltip hidden.
    _extraRewardTooltip->Show(BuildExtraRewardTooltipMessage(), _extraRewardButton->GetNode());
    // A repeated press replaces the loop of the previous one, so a single loop updates the text.
    _extraRewardTooltipCts.Get().Cancel();
    _extraRewardTooltipCts.Get() = engine::CancelSource();
    ExtraRewardTooltipLoopAsync(_extraRewardTooltipCts.Get().Token()).Forget();
}

// Waits first, since the press has just shown the current text, then rebuilds the message each
// second; a charge gained meanwhile shows up on the next pass. It ends when cancelled, when the
// panel is gone or once the player has dismissed the tooltip, so no timer runs behind a hidden
// one.
engine::Task<> VanguardLobbyPanel::ExtraRewardTooltipLoopAsync(engine::CancelToken token) {
    engine::Ref<VanguardLobbyPanel> self(this);
    while (!token.IsCancelled()) {
        if (!co_await engine::Quietly(engine::DelayMs(kTimerStepMs, token)) || !self) co_return;
        if (!_extraRewardTooltip || !_extraRewardTooltip->IsVisible() || !_extraRewardButton) co_return;
        _extraRewardTooltip->UpdateMessage(BuildExtraRewardTooltipMessage(), _extraRewardButton->GetNode());
    }
}

// ---- buttons ----

void VanguardLobbyPanel::OnBack() {
    if (auto ui = UIManager::Find()) ui->Hide<VanguardLobbyUI>();
}

void VanguardLobbyPanel::OnClickFortressAttack() {
    ScreenRegistry::ShowByName("VanguardFortressUpgradePopup");
}

void VanguardLobbyPanel::OnLeaderboard() {
    // The gate compares the tier's numeric value: 300 and below get the toast, 301 and above go
    // on. The unlock is marked as seen only past the gate, so a press while locked leaves it
    // unmarked.
    if (static_cast<int32_t>(CurrentTier()) <= 300) return Toast("gold_3_unlock");
    if (_manager) _manager->MarkLeaderboardUnlockSeen();
    ScreenRegistry::ShowByName("VanguardRankingInfoPopup");
}

void VanguardLobbyPanel::OnUnitSetup() {
    // The step moves on before the pointers are redrawn, so the redraw reads the new step.
    if (_manager) _manager->AdvanceFirstEnterTutorial(VanguardManager::VanguardTutorialStepUnit);
    RefreshTutorialPointers();
    ScreenRegistry::ShowByName("VanguardUnitSetupPopup");
}

void VanguardLobbyPanel::OnDuel() {
    const VanguardRankService* rank = _manager ? _manager->RankService() : nullptr;
    // The order decides which toast is shown: top rank, then the lock, then the missing token. A
    // missing rank service falls through to the lock's toast. Getting past that test also proves
    // _manager is set, which the token test relies on.
    if (rank && rank->IsMaxRankReached()) return Toast("vanguard_max_rank_reached");
    if (!rank || !rank->IsDuelUnlocked()) return Toast("silver_2_unlock");
    if (!_manager->HasDuelToken(kDuelTokenCost)) return Toast("duel_coin_insufficient");
    ScreenRegistry::ShowByName("VanguardDuelSelectPopup");
}

void VanguardLobbyPanel::OnAutoPatrol() {
    // Gated like the leaderboard but at 201, so a tier value of 202 is the lowest that passes.
    if (static_cast<int32_t>(CurrentTier()) <= 201) return Toast("silver_1_unlock");
    if (_manager) _manager->MarkAutoPatrolUnlockSeen();
    ScreenRegistry::ShowByName("VanguardAutoPatrolPopup");
}

void VanguardLobbyPanel::OnMatch() {
    // Two searches at once would have the server settle the first battle as an abandoned loss.
    if (_startingMatch) return;
    StartMatchAsync().Forget();
}

// Refuses with a toast while a battle can be resumed, at top rank or while a duel waits, and in
// the last case also opens the duel screen. Otherwise it searches for an opponent and loads the
// battle scene.
engine::Task<> VanguardLobbyPanel::StartMatchAsync() {
    engine::Ref<VanguardManager> manager = _manager;
    if (!manager) co_return;
    if (manager->HasResumableBattle()) {
        Toast("vanguard_resume_battle_msg");
        co_return;
    }
    if (manager->RankService() && manager->RankService()->IsMaxRankReached()) {
        Toast("vanguard_max_rank_reached");
        co_return;
    }
    if (manager->HasWaitingDuel()) {
        Toast("server_error_7209");
        ScreenRegistry::ShowByName("VanguardDuelSelectPopup");
        co_return;
    }
    // Raised only after the refusals, which therefore have nothing to reset. Nothing is awaited
    // between the test in OnMatch and this line, so a second press cannot slip in between.
    _startingMatch = true;
    std::optional<VanguardActiveMatch> match;
    try {
        match = co_await manager->FindMatchAsync();
    } catch (...) {
        // Without this reset a failed search would leave the match button ignoring presses. The
        // error itself is passed on.
        _startingMatch = false;
        throw;
    }
    // No opponent came back: the player stays on the page, may press again, and the tutorial keeps
    // its step.
    if (!match) {
        _startingMatch = false;
        co_return;
    }
    manager->AdvanceFirstEnterTutorial(VanguardManager::VanguardTutorialStepMatch);
    if (engine::Ref<SceneManager> scenes = Managers::Find<SceneManager>())
        co_await scenes->LoadGameSceneAsync(GameModeType::Vanguard, VanguardManager::kFirstStageId);
    // Lowered only after the scene load has been awaited, so presses made during loading are
    // ignored too.
    _startingMatch = false;
}

}  // namespace cb
