/*
 * Drives the relic upgrade screen: it keeps the shown relic's record, data row and place in the
 * order list, and draws them through the module of the current tab. Opening, the arrows, the tabs
 * and a finished upgrade all end in SetTab, which stops the intro scroll, picks the module,
 * redraws and may start the scroll again. A currency change only reloads the record and redraws.
 * The drawing methods share the record, the data row and the active module, and rely on Refresh
 * having checked them. Closing undoes the bindings and clears that state, while the modules stay
 * for the next opening.
 */
#include "meta/relics/ui/relic_upgrade_ui.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/minions/screens/minion_widgets.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/ui/relic_icon.h"
#include "meta/relics/ui/relic_level_box.h"
#include "meta/relics/ui/relic_result_popup.h"
#include "meta/relics/ui/relic_upgrade_modules.h"
#include "meta/relics/ui/relic_utility.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/star_rating_component.h"

namespace cb {

REGISTER_SCREEN(RelicUpgradeUI, "_relicGradeFrame", "_orText");

namespace {

// The numbering of ChangeTab's argument, not of UpgradeTab: rank-up is 1 here but 2 in the enum,
// so the argument can't simply be cast.
constexpr int32_t kRankUpTab = 1;
// Normalized scroll positions run from 1 at the top to 0 at the bottom.
constexpr float kTop = 1, kBottom = 0;
constexpr int kVertical = 1;

}  // namespace

RelicUpgradeUI::RelicUpgradeUI() = default;
RelicUpgradeUI::~RelicUpgradeUI() = default;

// Attaches the red dots once, when the screen is created. A button that isn't set gives an empty
// reference, which later code skips.
void RelicUpgradeUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
    auto badge = [](engine::Button* button) {
        return button ? engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(button->GetNode()))
                      : engine::Ref<RedDotComponent>();
    };
    _upgradeButtonRedDot = badge(_upgradeButton.Get());
    _levelUpTabRedDot = badge(_levelUpTab.Get());
    _rankUpTabRedDot = badge(_rankUpTab.Get());
}

void RelicUpgradeUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (!_relicManager) _relicManager = Managers::Find<RelicManager>();
    // The three modules are created together, so testing one is enough. They hold the manager as a
    // raw pointer and are reused when the screen opens again.
    if (!_unlockModule && _relicManager) {
        _unlockModule = std::make_shared<RelicUnlockModule>(_relicManager.Get());
        _levelUpModule = std::make_shared<RelicLevelUpModule>(_relicManager.Get());
        _rankUpModule = std::make_shared<RelicRankUpModule>(_relicManager.Get());
    }
    std::shared_ptr<RelicSaveData> record;
    // Parameter 0 is the record and parameter 1 the order of relic ids. Both are optional, and a
    // null record counts as none.
    if (const auto* given = params.Get<std::shared_ptr<RelicSaveData>>(0); given && *given) record = *given;
    if (const auto* order = params.Get<std::vector<int32_t>>(1)) _relicIdList = *order;
    _currentIndex = 0;
    // Finds where the arrows start: with the order 7, 3, 9 and relic 9 the index is 2. A relic
    // outside the list leaves it at 0.
    if (record)
        if (auto at = std::find(_relicIdList.begin(), _relicIdList.end(), record->relicId);
            at != _relicIdList.end())
            _currentIndex = static_cast<int32_t>(at - _relicIdList.begin());
    Bind(true);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &RelicUpgradeUI::OnCurrencyChanged);
    // Comes last because drawing reads the id list to decide whether the arrows show. Without a
    // record there is no data row, and Refresh draws nothing.
    ShowRelic(std::move(record));
}

void RelicUpgradeUI::Closed(const UIParams& params) {
    // Stops the tween and drops the scroll listener before the stat boxes are destroyed.
    CancelIntroScroll();
    Bind(false);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &RelicUpgradeUI::OnCurrencyChanged);
    DestroyAll(_activeStatBoxes);
    for (auto* dot : {_upgradeButtonRedDot.Get(), _levelUpTabRedDot.Get(), _rankUpTabRedDot.Get()})
        if (dot) dot->SetRedDotActive(false);
    // With these cleared, Refresh and RunUpgradeAsync return at once. The active module is a plain
    // pointer into the modules kept by the screen, so it is only reset here.
    _activeModule = nullptr;
    _saveData.reset();
    _relicData = nullptr;
    _relicIdList.clear();
    UIBase::Closed(params);
}

void RelicUpgradeUI::Bind(bool bind) {
    // Old handlers are removed even when binding, so a second Bind(true) can't make one tap run
    // two upgrades.
    for (engine::Button* button : {_upgradeButton.Get(), _closeButton.Get(), _levelUpTab.Get(),
                                   _rankUpTab.Get(), _prevButton.Get(), _nextButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    if (!bind) return;
    if (_upgradeButton) _upgradeButton->OnClick(this, &RelicUpgradeUI::OnUpgradeButtonClicked);
    if (_closeButton) _closeButton->OnClick(this, &RelicUpgradeUI::OnCloseButtonClicked);
    if (_levelUpTab) _levelUpTab->OnClick(this, &RelicUpgradeUI::OnLevelUpTabClicked);
    if (_rankUpTab) _rankUpTab->OnClick(this, &RelicUpgradeUI::OnRankUpTabClicked);
    if (_prevButton) _prevButton->OnClick(this, &RelicUpgradeUI::OnPrevButtonClicked);
    if (_nextButton) _nextButton->OnClick(this, &RelicUpgradeUI::OnNextButtonClicked);
}

// ---------------------------------------------------------------- modes

void RelicUpgradeUI::ShowRelic(std::shared_ptr<RelicSaveData> record) {
    // The record and its data row must be in place before ChooseTab, which reads both.
    _saveData = std::move(record);
    _relicData = _saveData && _relicManager ? _relicManager->GetRelicData(_saveData->relicId) : nullptr;
    SetTab(ChooseTab());
}

// Rare relics have no level-up: they open on their rank.
RelicUpgradeUI::UpgradeTab RelicUpgradeUI::ChooseTab() const {
    if (!_saveData || !_saveData->isOwned) return UpgradeTab::Unlock;
    if (_relicData && _relicData->grade == ERelicGrade::Rare) return UpgradeTab::RankUp;
    // An owned relic opens on rank-up only if it can rank up now; otherwise it opens on level-up.
    return _relicManager && _relicManager->CanRankUp(_saveData->relicId) ? UpgradeTab::RankUp
                                                                         : UpgradeTab::LevelUp;
}

void RelicUpgradeUI::ChangeTab(int32_t tab) {
    // An unowned relic has only the unlock mode, so a request for another tab is ignored.
    if (!_saveData || !_saveData->isOwned) return;
    SetTab(tab == kRankUpTab ? UpgradeTab::RankUp : UpgradeTab::LevelUp);
}

void RelicUpgradeUI::SetTab(UpgradeTab tab) {
    // Must precede the redraw: a glide or delay left from the previous tab would otherwise go on
    // over the new boxes.
    CancelIntroScroll();
    _currentTab = tab;
    _activeModule = tab == UpgradeTab::Unlock   ? _unlockModule.get()
                    : tab == UpgradeTab::RankUp ? _rankUpModule.get()
                                                : _levelUpModule.get();
    Refresh();
    // Started after Refresh, so that it runs over the new boxes. Level-up is left out; its module
    // gives at most one.
    if (tab != UpgradeTab::LevelUp) StartIntroScroll();
}

void RelicUpgradeUI::OnLevelUpTabClicked() {
    // A tap on the tab already shown does nothing, which spares a needless rebuild of the boxes.
    if (_currentTab != UpgradeTab::LevelUp) SetTab(UpgradeTab::LevelUp);
}

void RelicUpgradeUI::OnRankUpTabClicked() {
    if (_currentTab != UpgradeTab::RankUp) SetTab(UpgradeTab::RankUp);
}

// ---------------------------------------------------------------- drawing

void RelicUpgradeUI::Refresh() {
    // The methods called below use these three without checking them. The data row comes from the
    // relic manager, so having it also means the manager was found.
    if (!_activeModule || !_relicData || !_saveData) return;
    _activeModule->ApplyToLevelBox(_levelBox.Get(), *_relicData, *_saveData);
    _activeModule->ApplyToCostBox(_costBox.Get(), *_relicData, *_saveData);
    RefreshStatBoxes();
    RefreshHeader();
    RefreshTabs();
    RefreshButton();
    RefreshRedDots();
}

void RelicUpgradeUI::RefreshStatBoxes() {
    // Boxes are rebuilt on each refresh, and the old ones go first, even when there is no
    // container for new ones.
    DestroyAll(_activeStatBoxes);
    if (!_statBoxContainer) return;
    for (const RelicStatGroup& group : _activeModule->GetStatGroups(*_relicData, *_saveData)) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_statBoxPrefab, _statBoxContainer.Get());
        auto* box = node ? node->GetComponent<MinionStatBox>() : nullptr;
        if (!box) continue;
        _activeStatBoxes.emplace_back(box);
        // The order of these tests matters: description lines win over the unlock flag, and a
        // group with neither gets the plain current and next layout.
        if (group.UnlockPreviewDescs)
            box->InitializeUnlockPreviews(group.Header, *group.UnlockPreviewDescs);
        else if (group.IsUnlockState)
            box->InitializeUnlockState(group.Header, group.Stats);
        else
            box->Initialize(group.Header, group.Stats, group.ColorizeNext, false);
    }
    // Lays the container out now, so the new boxes don't wait for a later layout pass.
    engine::UiLayout::RebuildNow(_statBoxContainer.Get());
}

void RelicUpgradeUI::RefreshHeader() {
    if (_relicIconImage)
        if (auto sprite = RelicUtility::GetRelicIcon(_relicData)) _relicIconImage->sprite(sprite->path);
    if (_relicGradeFrame)
        if (auto frame = RelicUtility::GetRelicGradeBackground(_relicData->grade))
            _relicGradeFrame->SetSprite(frame->path);
    if (_relicNameText) {
        _relicNameText->SetText(LocalizationManager::GetLocalizedText(_relicData->nameKey));
        _relicNameText->color = RelicUtility::GetColorByRelicGrade(_relicData->grade);
    }
    // An unowned relic shows rank 1, the rank that unlocking gives.
    if (_relicStarOverlay) _relicStarOverlay->SetRank(_saveData->isOwned ? _saveData->currentRank : 1);
    // Arrows need at least two relics in the list; Step refuses to move under the same condition.
    const bool walk = _relicIdList.size() > 1;
    if (_prevButton) _prevButton->GetNode()->SetActive(walk);
    if (_nextButton) _nextButton->GetNode()->SetActive(walk);
}

void RelicUpgradeUI::RefreshTabs() {
    const bool rare = _relicData->grade == ERelicGrade::Rare;
    const bool unlock = _currentTab == UpgradeTab::Unlock;
    if (_levelUpTab) _levelUpTab->GetNode()->SetActive(!rare && !unlock);
    if (_rankUpTab) _rankUpTab->GetNode()->SetActive(!unlock);
    if (_tabsRow) _tabsRow->SetActive(!unlock);
    // The word between the two costs belongs to rank-up, where they are alternatives. It is hidden
    // at the maximum rank, where no price is left, and for Rare relics.
    if (_orText)
        _orText->GetNode()->SetActive(!rare && _currentTab == UpgradeTab::RankUp &&
                                      !_relicManager->IsMaxRank(_saveData->relicId));
    // The whole row is hidden in unlock mode, so the tab colours can stay as they are.
    if (unlock) return;
    const bool levelUp = _currentTab == UpgradeTab::LevelUp;
    if (_levelUpTabBg) _levelUpTabBg->color = levelUp ? _activeBgColor : _inactiveBgColor;
    if (_rankUpTabBg) _rankUpTabBg->color = levelUp ? _inactiveBgColor : _activeBgColor;
}

void RelicUpgradeUI::RefreshButton() {
    const std::string& key = _currentTab == UpgradeTab::Unlock    ? _unlockButtonKey
                             : _currentTab == UpgradeTab::LevelUp ? _levelUpButtonKey
                                                                  : _rankUpButtonKey;
    // Execute tests the same condition again, so the enabled state drawn here guides the player
    // but does not decide whether the upgrade runs.
    const bool enabled = _activeModule->CanExecute(*_saveData);
    if (_upgradeButtonText) {
        _upgradeButtonText->SetText(LocalizationManager::GetLocalizedText(key));
        _upgradeButtonText->color = enabled ? _activeBgColor : _inactiveBgColor;
    }
    if (_upgradeButton) _upgradeButton->interactable = enabled;
}

void RelicUpgradeUI::RefreshRedDots() {
    const int32_t id = _saveData->relicId;
    const bool owned = _saveData->isOwned;
    const bool unlockable = !owned && _relicManager->CanAffordUnlock(id);
    const bool rankable = owned && _relicManager->CanRankUp(id);
    const bool enhanceable = owned && _relicManager->CanEnhance(id);
    // The tab dots don't depend on the open tab, so each can point to an upgrade waiting on the
    // other one. Both are off for an unowned relic.
    if (_levelUpTabRedDot) _levelUpTabRedDot->SetRedDotActive(enhanceable);
    if (_rankUpTabRedDot) _rankUpTabRedDot->SetRedDotActive(rankable);
    // The button's dot follows the current tab: an affordable rank-up does not light it while
    // level-up is open.
    const bool button = _currentTab == UpgradeTab::Unlock    ? unlockable
                        : _currentTab == UpgradeTab::LevelUp ? enhanceable
                                                             : rankable;
    if (_upgradeButtonRedDot) _upgradeButtonRedDot->SetRedDotActive(button);
}

void RelicUpgradeUI::ReloadRecord() {
    if (!_relicData || !_relicManager) return;
    // The manager may have no record for this relic. A new one carrying just the id stands in, so
    // the screen still has something to draw from.
    std::shared_ptr<RelicSaveData> record = _relicManager->GetSaveData(_relicData->id);
    if (!record) {
        record = std::make_shared<RelicSaveData>();
        record->relicId = _relicData->id;
    }
    _saveData = std::move(record);
}

// The wallet reports a payment before the relic's record changes: the refresh then shows the old
// record, and the upgrade's own refresh follows.
void RelicUpgradeUI::OnCurrencyChanged(const CurrencyChangedEventData&) {
    // Redraws without SetTab, so a payment neither switches the tab nor restarts the intro scroll.
    if (!_relicData || _relicData->id < 0) return;
    ReloadRecord();
    Refresh();
}

// ---------------------------------------------------------------- upgrade and walk

void RelicUpgradeUI::OnUpgradeButtonClicked() {
    AudioUtils::PlaySFXUnscaled("upgrade", 1, 1).Forget();
    RunUpgradeAsync().Forget();
}

engine::Task<> RelicUpgradeUI::RunUpgradeAsync() {
    if (!_activeModule || !_saveData || !_relicData) co_return;
    // The mode is noted before the upgrade, and the steps after it go by this copy.
    const UpgradeTab tab = _currentTab;
    const bool levelUp = tab == UpgradeTab::LevelUp;
    RelicResultPayload payload;
    payload.IsLevelUp = levelUp;
    payload.RelicId = _relicData->id;
    // Must be read before Execute changes the record. For a level-up from 4 to 5 the popup needs
    // the values of 4 and 5; read afterwards, they would be those of 5 and 6. Unlock shows no
    // popup and needs no groups.
    if (tab != UpgradeTab::Unlock) payload.StatGroups = _activeModule->GetStatGroups(*_relicData, *_saveData);
    // Holds its own share of the record: a currency event raised during Execute runs ReloadRecord,
    // which replaces _saveData while the module may still be using the old one.
    const std::shared_ptr<RelicSaveData> record = _saveData;
    // A refused upgrade ends here, with no popup and no change of tab.
    if (!_activeModule->Execute(*record)) co_return;
    ReloadRecord();
    if (tab == UpgradeTab::Unlock) {
        // The newly owned relic moves on to its next mode by the same rule as ChooseTab: rank-up
        // for Rare relics or when it can rank up already, otherwise level-up.
        const bool rankFirst =
            _relicData->grade == ERelicGrade::Rare || _relicManager->CanRankUp(_relicData->id);
        SetTab(rankFirst ? UpgradeTab::RankUp : UpgradeTab::LevelUp);
        co_return;
    }
    if (auto ui = UIManager::Find()) ui->Show<RelicResultPopup>({payload});
    // Stays on the same tab and redraws it with the reloaded record; for rank-up this also replays
    // the intro scroll.
    SetTab(tab);
}

void RelicUpgradeUI::Step(int32_t direction) {
    const auto count = static_cast<int32_t>(_relicIdList.size());
    if (count <= 1 || !_relicManager) return;
    // Wraps at both ends. In C++ the remainder of a negative number is negative, hence the added
    // count: with 5 relics, stepping back from index 0 gives -1, then 4, and stepping on from 4
    // gives 0.
    _currentIndex = ((_currentIndex + direction) % count + count) % count;
    const int32_t id = _relicIdList[static_cast<size_t>(_currentIndex)];
    std::shared_ptr<RelicSaveData> record = _relicManager->GetSaveData(id);
    if (!record) {
        record = std::make_shared<RelicSaveData>();
        record->relicId = id;
    }
    // Goes through the full choice of tab, so the next relic may open in another mode than the one
    // just left.
    ShowRelic(std::move(record));
}

void RelicUpgradeUI::OnCloseButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// ---------------------------------------------------------------- intro scroll

// The stat list starts at its top and then glides to its bottom, unless the player scrolls first.
void RelicUpgradeUI::StartIntroScroll() {
    if (!_scrollRect) return;
    // Each run has its own cancel source, so cancelling an earlier run can't stop this one.
    _scrollCts = std::make_shared<engine::CancelSource>();
    IntroScrollAsync(_scrollCts->Token()).Forget();
}

engine::Task<> RelicUpgradeUI::IntroScrollAsync(engine::CancelToken token) {
    try {
        // Moves to the top before the listener is connected, so this jump isn't taken for the
        // player's own scrolling.
        _scrollRect->SetNormalizedPosition(kVertical, kTop);
        co_await engine::NextFrame(token);
        // From here a change of position during the delay reaches OnScrollChanged, which cancels
        // the token and ends the intro. The flag keeps the listener from being connected twice.
        if (!_listeningToScroll) {
            _scrollRect->onValueChanged.Connect(this, [this](engine::Vec2) { OnScrollChanged(); });
            _listeningToScroll = true;
        }
        co_await engine::Delay(_scrollAnimDelay, token);
    } catch (const engine::TaskCanceled&) {
        co_return;
    }
    // Must be set before the glide starts, since its steps change the position too and
    // OnScrollChanged would cancel the glide on the first one.
    _isAutoScrolling = true;
    engine::ScrollView* scroll = _scrollRect.Get();
    // The tween is tied to the scroll view, which is how CancelIntroScroll finds and kills it.
    engine::Tween* glide = engine::Tweens::To<float>(
        scroll, [scroll] { return scroll->NormalizedPosition().y; },
        [scroll](const float& y) { scroll->SetNormalizedPosition(kVertical, y); }, kBottom,
        _scrollAnimDuration);
    glide->SetEase(engine::Ease::OutQuad);
    co_await glide->AsTask();
    _isAutoScrolling = false;
    // Once the intro is over, the player's scrolling needs no watching.
    if (_listeningToScroll) {
        _scrollRect->onValueChanged.DisconnectOwner(this);
        _listeningToScroll = false;
    }
}

void RelicUpgradeUI::OnScrollChanged() {
    // Only changes made outside the glide cancel the intro, in practice those during the delay
    // before it.
    if (!_isAutoScrolling) CancelIntroScroll();
}

// Ends the intro at whichever stage it has reached: the kill stops a running glide, and the token
// ends a pending wait. It can be called when nothing is running, and it leaves the list at its
// present position.
void RelicUpgradeUI::CancelIntroScroll() {
    if (_scrollRect) engine::Tweens::Kill(_scrollRect.Get());
    if (_scrollCts) _scrollCts->Cancel();
    _scrollCts.reset();
    _isAutoScrolling = false;
    if (_listeningToScroll && _scrollRect) _scrollRect->onValueChanged.DisconnectOwner(this);
    _listeningToScroll = false;
}

}  // namespace cb
