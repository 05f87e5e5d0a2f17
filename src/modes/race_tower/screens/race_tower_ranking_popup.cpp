/*
 * Runs two popups of the race tower. The first keeps a current race and a current tab, shows one
 * of three panels at a time and asks just that panel to load the race. A change of tab goes
 * through ShowTab, which ends in LoadCurrentTabAsync; a change of race loads directly, or goes
 * through ShowTab when a prize waits. Closing cleans up all three panels. The second popup turns
 * its opening parameters into a queue of buffs and shows one per tap, closing when the queue is
 * empty.
 */
#include "modes/race_tower/screens/race_tower_ranking_popup.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "modes/race_tower/screens/race_tower_buff_popup.h"
#include "modes/race_tower/screens/race_tower_ranking_panels.h"
#include "modes/race_tower/screens/race_tower_screen_kit.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

// The strings spell member names of the two classes. The compiler does not tie them together, so
// renaming a member means changing its string too.
REGISTER_SCREEN(RaceTowerRankingPopup, "_backgroundClose");
REGISTER_SCREEN(RaceTowerRankRewardPopup, "_VFX");

namespace kit = race_tower_screens;

namespace {

// Ends in a dot because it is handed over as a prefix that the badges of all the race tabs share.
constexpr const char* kTabBadgePrefix = "Lobby.Dungeon.RaceTower.Rank.";

}  // namespace

// ---- the ranking popup

void RaceTowerRankingPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _manager = Managers::Find<RaceTowerManager>();
    engine::Ref<ServerManager> server = Managers::Find<ServerManager>();
    if (_rankingPanel) _rankingPanel->Initialize(server);
    if (_rankRewardPanel) _rankRewardPanel->Initialize(_manager);
    if (_serverPrizePanel) _serverPrizePanel->Initialize(server, _manager, Managers::Find<CurrencyManager>());
    if (_closeButton) _closeButton->OnClick(this, [this] { kit::Close(this); });
    if (_backgroundClose) _backgroundClose->OnClick(this, [this] { kit::Close(this); });
    // The tab handlers pass no race, so ShowTab falls back on the race that is current at the time
    // of the click, not at the time of hooking.
    if (_rankingTabButton) _rankingTabButton->OnClick(this, [this] { ShowTab(ERaceTowerRankTab::Ranking); });
    if (_rankRewardTabButton)
        _rankRewardTabButton->OnClick(this, [this] { ShowTab(ERaceTowerRankTab::RankReward); });
    if (_serverPrizeTabButton)
        _serverPrizeTabButton->OnClick(this, [this] { ShowTab(ERaceTowerRankTab::ServerPrize); });
    SetupRaceTabs();
}

// Buttons and races are paired by position, and the shorter list sets the limit: a fifth button
// with four races gets no handler. Each handler captures its race by value, so it does not depend
// on the loop index afterwards.
void RaceTowerRankingPopup::SetupRaceTabs() {
    const auto& races = RaceTowerUtility::AllRaceTypes;
    for (size_t i = 0; i < _raceTabButtons.size() && i < races.size(); ++i)
        if (_raceTabButtons[i])
            _raceTabButtons[i]->OnClick(this, [this, race = races[i]] { OnRaceTabClicked(race); });
}

void RaceTowerRankingPopup::OnDestroy() {
    // Must list each single button hooked in OnCreate, with the same owner; a button added there
    // has to be added here as well. The race tabs follow in a call of their own.
    kit::Unhook({_closeButton.Get(), _backgroundClose.Get(), _rankingTabButton.Get(),
                 _rankRewardTabButton.Get(), _serverPrizeTabButton.Get()},
                this);
    kit::Unhook(_raceTabButtons, this);
}

void RaceTowerRankingPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* race = params.Get<EUnitRaceType>(0);
    // A missing race and None both end as Human, so the panels have a real race to load.
    _currentRaceType = race && *race != EUnitRaceType::None ? *race : EUnitRaceType::Human;
    // The flag may stand at any position, so a caller can pass it with or without a race before
    // it. If there are several, the last one wins: true followed by false gives false.
    bool openAtPrizes = false;
    for (size_t i = 0; i < params.Count(); ++i)
        if (const auto* flag = params.Get<bool>(i)) openAtPrizes = *flag;
    RefreshRaceTabVisuals();
    RegisterRaceTabRedDots();
    // Asks about the chosen race alone. A waiting prize opens the prize tab even when the flag is
    // false.
    const bool prizeWaiting = _manager && _manager->HasClaimableServerPrize(_currentRaceType);
    ShowTab(openAtPrizes || prizeWaiting ? ERaceTowerRankTab::ServerPrize : ERaceTowerRankTab::Ranking);
}

// The next opening fetches the ranking and the prizes again.
void RaceTowerRankingPopup::Closed(const UIParams& params) {
    if (_rankingPanel) _rankingPanel->Cleanup();
    if (_rankRewardPanel) _rankRewardPanel->Cleanup();
    if (_serverPrizePanel) _serverPrizePanel->Cleanup();
    UIBase::Closed(params);
}

void RaceTowerRankingPopup::RefreshRaceTabVisuals() {
    kit::PaintRaceTabs(_raceTabImages, _currentRaceType, _selectedRaceSprite, _unselectedRaceSprite);
}

void RaceTowerRankingPopup::RegisterRaceTabRedDots() {
    kit::BindRaceTabBadges(_raceTabButtons, kTabBadgePrefix);
    if (_manager) _manager->RefreshRankingTabRedDots();
}

void RaceTowerRankingPopup::ShowTab(ERaceTowerRankTab tab, EUnitRaceType race) {
    // Set before the load at the end, which picks its panel by _currentTab. The race argument is
    // used for that load only and does not change _currentRaceType.
    _currentTab = tab;
    if (_rankingPanel) _rankingPanel->GetNode()->SetActive(tab == ERaceTowerRankTab::Ranking);
    if (_rankRewardPanel) _rankRewardPanel->GetNode()->SetActive(tab == ERaceTowerRankTab::RankReward);
    if (_serverPrizePanel) _serverPrizePanel->GetNode()->SetActive(tab == ERaceTowerRankTab::ServerPrize);
    // The dims run opposite to the panels: with RankReward chosen, its panel is active and its dim
    // hidden, while the other two tabs are dimmed.
    kit::Show(_rankingTabDim, tab != ERaceTowerRankTab::Ranking);
    kit::Show(_rankRewardTabDim, tab != ERaceTowerRankTab::RankReward);
    kit::Show(serverPrizeTabDim, tab != ERaceTowerRankTab::ServerPrize);
    LoadCurrentTabAsync(race == EUnitRaceType::None ? _currentRaceType : race);
}

// Loads the visible panel alone. After a change of race the other two still hold what they had,
// and catch up when ShowTab brings them forward.
void RaceTowerRankingPopup::LoadCurrentTabAsync(EUnitRaceType race) {
    switch (_currentTab) {
        case ERaceTowerRankTab::Ranking:
            if (_rankingPanel) _rankingPanel->LoadAsync(race).Forget();
            break;
        case ERaceTowerRankTab::RankReward:
            if (_rankRewardPanel) _rankRewardPanel->Build(race);
            break;
        case ERaceTowerRankTab::ServerPrize:
            if (_serverPrizePanel) _serverPrizePanel->LoadAsync(race).Forget();
            break;
    }
}

void RaceTowerRankingPopup::OnRaceTabClicked(EUnitRaceType race) {
    AudioUtils::PlayButtonClick();
    // Stored first, because a later click on a panel tab carries no race and reads this one.
    _currentRaceType = race;
    RefreshRaceTabVisuals();
    // ShowTab does its own loading, so each branch loads once. Without a waiting prize the player
    // stays on the tab already open.
    if (_manager && _manager->HasClaimableServerPrize(race))
        ShowTab(ERaceTowerRankTab::ServerPrize, race);
    else
        LoadCurrentTabAsync(race);
}

void RaceTowerRankingPopup::OnClickClose() { kit::Close(this); }

// ---- the announcement of new rank buffs

void RaceTowerRankRewardPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backGroundCloseButton)
        _backGroundCloseButton->OnClick(this, &RaceTowerRankRewardPopup::OnBackgroundClicked);
}

void RaceTowerRankRewardPopup::OnDestroy() { kit::Unhook({_backGroundCloseButton.Get()}, this); }

void RaceTowerRankRewardPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Drops buffs left over from an earlier opening that was closed before its last tap.
    _buffQueue.clear();
    const auto* buffIds = params.Get<std::vector<int32_t>>(0);
    const auto* ranks = params.Get<std::vector<int32_t>>(1);
    auto manager = Managers::Find<RaceTowerManager>();
    // The two lists run in parallel. An id without buff data is skipped, and a missing rank
    // becomes 0: ids 11, 12, 13 with ranks 2, 5 and no data for 12 queue (11, 2) and (13, 0). If a
    // list or the manager is missing, the queue stays empty and ShowNextBuff closes the popup at
    // once.
    if (buffIds && ranks && manager)
        for (size_t i = 0; i < buffIds->size(); ++i)
            if (const RaceTowerBuffDataSO* buff = manager->BuffService().GetBuffData((*buffIds)[i]))
                _buffQueue.emplace_back(buff, i < ranks->size() ? (*ranks)[i] : 0);
    ShowNextBuff();
}

// With two buffs queued, opening shows the first, one tap shows the second and the next tap
// closes.
void RaceTowerRankRewardPopup::ShowNextBuff() {
    if (_buffQueue.empty()) {
        kit::Close(this);
        return;
    }
    if (_VFX) {
        // Switched off and on again so that the effect starts afresh for each buff, as it is still
        // active from the one before.
        _VFX->SetActive(false);
        _VFX->SetActive(true);
    }
    // Copied, not bound by reference: pop_front destroys the front pair, and both values are read
    // after it.
    const auto [buff, rank] = _buffQueue.front();
    _buffQueue.pop_front();
    if (_raceTowerBuffInfoComponent) _raceTowerBuffInfoComponent->SetBuffInfo(*buff);
    if (_title) _title->SetText(UIText::Format("racetower_onRankReward", {std::to_string(rank)}));
}

void RaceTowerRankRewardPopup::OnBackgroundClicked() { ShowNextBuff(); }

}  // namespace cb
