/*
 * Shows level-up and unit-unlock pages in one popup and turns them as the player confirms. An
 * entry operation fills the page state, directly or through a queue, and an update method draws it
 * into one of two containers, hiding the other. OnConfirmButtonClicked then picks the next unit,
 * the next queued page or the closing animation. The end of that animation hides the popup, and
 * Closed runs the caller's callback and, where the page asks for it, the delayed patrol guide
 * check. One sequence reference is shared by showing and hiding, so each kills the other before it
 * starts.
 */
#include "lobby/screens/level_up_and_unlock_popup_ui.h"

#include "core/assets/game_assets.h"
#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/assets/asset_types.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "tutorial/tutorial_manager.h"
#include "ui/animation/panel_touch.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(LevelUpAndUnlockPopupUI);

namespace {

// The one field of a unit's data row that the popup reads.
struct UnitNameRow {
    std::string unitName;
    FIELDS(unitName)
};

struct UnitFallback {
    EUnitType unit;
    std::string_view key;
};

// What GetDefaultUnitName answers for the units listed. ShownUnitName passes the answer through
// UIText::Get, so these strings serve as text keys there. A unit missing from the table falls back
// to its enum name.
constexpr UnitFallback kFallbackNames[] = {
    {EUnitType::Marine, "우주해병"}, {EUnitType::Turret, "터렛"},     {EUnitType::Archon, "정화자"},
    {EUnitType::DrFrost, "눈사람"},  {EUnitType::Marauder, "핵주먹"}, {EUnitType::Templer, "사도"},
    {EUnitType::Dragoon, "거북이"},  {EUnitType::Vessel, "지우개"},   {EUnitType::Carrier, "우주모함"},
};

// Null when there is no UI manager or the bar is not open; callers test for it.
BottomTabHUD* OpenTabBar() {
    auto ui = UIManager::Find();
    return ui ? ui->IsOpened<BottomTabHUD>() : nullptr;
}

}  // namespace

// Arguments come by value and are moved into the page, so the queue owns its data and the caller's
// lists may go away while the page waits.
LevelUpAndUnlockPopupUI::PopupData LevelUpAndUnlockPopupUI::PopupData::CreateLevelUp(LevelUpRecord record,
                                                                                     Rewards rewards,
                                                                                     Action onClose,
                                                                                     bool isLast) {
    PopupData page;
    page.mode = PopupMode::LevelUp;
    page.levelUpRecord = std::move(record);
    page.rewards = std::move(rewards);
    page.onClose = std::move(onClose);
    page.isLast = isLast;
    return page;
}

LevelUpAndUnlockPopupUI::PopupData LevelUpAndUnlockPopupUI::PopupData::CreateUnitUnlock(
    std::vector<EUnitType> units, Action onClose, bool isLast) {
    PopupData page;
    page.mode = PopupMode::UnitUnlock;
    page.unlockedUnits = std::move(units);
    page.onClose = std::move(onClose);
    page.isLast = isLast;
    return page;
}

// ---- Life

void LevelUpAndUnlockPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The background and the confirm button share one handler, so a press beside the panel also
    // turns the page.
    for (engine::Ref<engine::Button>* button : {&_backgroundButton, &_confirmButton}) {
        if (!*button) continue;
        (*button)->onClick.Clear();
        (*button)->OnClick(this, &LevelUpAndUnlockPopupUI::OnConfirmButtonClicked);
    }
    // The popup starts transparent and untouchable; the entrance raises the alpha, and touch comes
    // back when it completes.
    if (_popupCanvasGroup) _popupCanvasGroup->alpha = 0;
    SetBodyInput(false);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (_levelUpContainer) _levelUpContainer->SetActive(false);
    if (_unitUnlockContainer) _unitUnlockContainer->SetActive(false);
    // The template only serves to be cloned. It stays hidden, and each clone is switched on in
    // UpdateLevelUpUI.
    if (_rewardItemTemplate) _rewardItemTemplate->SetActive(false);
}

void LevelUpAndUnlockPopupUI::OnDestroy() {
    KillAnimation();
    ClearRewardCells();
}

void LevelUpAndUnlockPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    PlayShowAnimation();
    if (BottomTabHUD* tabs = OpenTabBar()) tabs->OnLevelUpPopupOpened();
}

void LevelUpAndUnlockPopupUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    // The flag is read before the callback below runs, because the callback may show new pages
    // that set it again.
    if (_shouldCheckTutorialOnClose) DelayedTutorialCheckAsync().Forget();
    ClearRewardCells();
    // Taken before it runs: the callback may hand this popup its next pages.
    if (Action onClose = std::exchange(_onCloseCallback, nullptr)) onClose();
    if (BottomTabHUD* tabs = OpenTabBar()) tabs->OnLevelUpPopupClosed();
}

void LevelUpAndUnlockPopupUI::SetBodyInput(bool on) { SetPanelTouchable(_popupCanvasGroup.Get(), on); }

void LevelUpAndUnlockPopupUI::KillAnimation() {
    if (_animationSequence) _animationSequence->Kill();
    // The reference is emptied as well, so a repeated call does nothing.
    _animationSequence = {};
}

// ---- Entry operations

void LevelUpAndUnlockPopupUI::ShowLevelUp(LevelUpRecord levelUpRecord, Rewards rewards, Action onClose,
                                          bool hasFollowUpUnlockPopup) {
    // Outside the queue, a confirmation on the last page closes the popup directly instead of
    // asking ProcessNextPopup for another.
    _isProcessingQueue = false;
    _currentMode = PopupMode::LevelUp;
    _levelUpRecord = std::move(levelUpRecord);
    _levelUpRewards = std::move(rewards);
    _onCloseCallback = std::move(onClose);
    // With an unlock popup still to follow, the guide check is left to that one: ShowUnitUnlock
    // sets the flag.
    _shouldCheckTutorialOnClose = !hasFollowUpUnlockPopup;
    UpdateLevelUpUI();
}

void LevelUpAndUnlockPopupUI::ShowUnitUnlock(std::vector<EUnitType> unlockedUnits, Action onClose) {
    _isProcessingQueue = false;
    _currentMode = PopupMode::UnitUnlock;
    _unlockedUnits = std::move(unlockedUnits);
    _currentUnlockIndex = 0;
    _onCloseCallback = std::move(onClose);
    _shouldCheckTutorialOnClose = true;
    UpdateUnitUnlockUI();
}

// Queues at most two pages, since all units share one. A record with two units takes three
// presses: the first turns to unit 0, the second moves to unit 1 within the same page, and the
// third finds the queue empty and closes the popup.
void LevelUpAndUnlockPopupUI::ShowContinuousPopups(std::optional<LevelUpRecord> levelUpRecord,
                                                   Rewards rewards, std::vector<EUnitType> unlockedUnits,
                                                   Action onAllClose) {
    _popupQueue.clear();
    _isProcessingQueue = true;
    // Read before the list is moved into its page; afterwards its size could no longer be relied
    // on.
    const bool hasUnits = !unlockedUnits.empty();
    // With no units the level-up page is the last one and carries the caller's completion, so it
    // runs once, after that page.
    if (levelUpRecord)
        _popupQueue.push_back(PopupData::CreateLevelUp(*levelUpRecord, std::move(rewards),
                                                       hasUnits ? Action() : onAllClose, !hasUnits));
    if (hasUnits)
        _popupQueue.push_back(PopupData::CreateUnitUnlock(std::move(unlockedUnits), onAllClose, true));
    ProcessNextPopup();
}

// ---- Pages

void LevelUpAndUnlockPopupUI::ProcessNextPopup() {
    // An empty queue ends the run. The return skips the touch switch at the bottom, so the popup
    // stays untouchable while it fades.
    if (_popupQueue.empty()) {
        _isProcessingQueue = false;
        ClosePopup();
        return;
    }
    PopupData page = std::move(_popupQueue.front());
    _popupQueue.pop_front();
    _shouldCheckTutorialOnClose = page.isLast;
    // Each page replaces the callback. A level-up page with units behind it carries an empty one,
    // so the caller's completion is only held once the unit page is up.
    _onCloseCallback = std::move(page.onClose);
    if (page.mode == PopupMode::UnitUnlock) {
        _currentMode = PopupMode::UnitUnlock;
        _unlockedUnits = std::move(page.unlockedUnits);
        // The index is left over from the units shown before; the new list starts at its first
        // unit.
        _currentUnlockIndex = 0;
        UpdateUnitUnlockUI();
    } else {
        _currentMode = PopupMode::LevelUp;
        _levelUpRecord = std::move(page.levelUpRecord);
        _levelUpRewards = std::move(page.rewards);
        UpdateLevelUpUI();
    }
    // Undoes the switch-off in OnConfirmButtonClicked, so the page just drawn can be confirmed.
    SetBodyInput(true);
}

void LevelUpAndUnlockPopupUI::OnConfirmButtonClicked() {
    // Touch goes off first, so a second quick press cannot act on a page that is turning or a
    // popup that is closing. Only the branches that show another page switch it on again.
    SetBodyInput(false);
    // One is added to the index rather than taken from the size, because the size is unsigned and
    // an empty list would wrap. With three units, indexes 0 and 1 move on and index 2 leaves the
    // page.
    if (_currentMode == PopupMode::UnitUnlock && _currentUnlockIndex + 1 < _unlockedUnits.size()) {
        ShowNextUnitUnlock();
        SetBodyInput(true);
    } else if (_isProcessingQueue) {
        ProcessNextPopup();
    } else {
        ClosePopup();
    }
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
}

void LevelUpAndUnlockPopupUI::ShowNextUnitUnlock() {
    if (_currentMode != PopupMode::UnitUnlock || _unlockedUnits.empty()) return;
    ++_currentUnlockIndex;
    // The confirm handler has already checked for a next unit; this guards other callers of this
    // public method, who may step past the end.
    if (_currentUnlockIndex >= _unlockedUnits.size()) {
        ClosePopup();
        return;
    }
    UpdateUnitUnlockUI();
}

void LevelUpAndUnlockPopupUI::UpdateUnitUnlockUI() {
    // Nothing is drawn for an empty list or an index past its end, and the containers keep their
    // state.
    if (_unlockedUnits.empty() || _currentUnlockIndex >= _unlockedUnits.size()) return;
    const EUnitType unit = _unlockedUnits[_currentUnlockIndex];
    if (_unitUnlockContainer) _unitUnlockContainer->SetActive(true);
    if (_levelUpContainer) _levelUpContainer->SetActive(false);
    if (_titleText) _titleText->SetText(UIText::Get("ui_unlocked"));
    if (_unitIcon)
        if (auto sprite = ResourceUtility::LoadSprite("Sprites/Units/" + engine::EnumName(unit))) {
            _unitIcon->SetSprite(sprite->path);
            _unitIcon->color = engine::Color::White();
        }
    if (_unitNameText) _unitNameText->SetText(ShownUnitName(unit));
}

void LevelUpAndUnlockPopupUI::UpdateLevelUpUI() {
    if (_levelUpContainer) _levelUpContainer->SetActive(true);
    if (_unitUnlockContainer) _unitUnlockContainer->SetActive(false);
    if (_titleText) _titleText->SetText(UIText::Get("level_up_title"));
    if (_levelUpRecord) {
        if (_previousLevelText) _previousLevelText->SetText(std::to_string(_levelUpRecord->fromLevel));
        if (_currentLevelText) _currentLevelText->SetText(std::to_string(_levelUpRecord->toLevel));
    }
    AudioUtils::RequestPlaySFX("RewardPopup");
    // Cells of an earlier page go first, or the new rewards would be added beside them. This comes
    // before the container check, so old cells go even when no new ones can be made.
    ClearRewardCells();
    if (!_rewardsContainer || !_rewardItemTemplate) return;
    for (const auto& [currency, amount] : _levelUpRewards) {
        engine::Node* cell = _rewardItemTemplate->Clone(_rewardsContainer.Get());
        cell->SetActive(true);
        auto* display = cell->GetComponent<ItemDisplayComponent>();
        if (!display) continue;
        display->SetupItem(currency, amount);
        // Reward cells only show type and amount: they take no press and open no detail popup.
        display->SetInteractable(false);
        display->SetShowDetailPopup(false);
        // Remembered so that ClearRewardCells can find the cell again on the next page, on closing
        // and on destruction.
        _itemDisplayComponents.emplace_back(display);
    }
}

void LevelUpAndUnlockPopupUI::ClearRewardCells() { DestroyAll(_itemDisplayComponents); }

// ---- Animations

// Both play on real time: the popup also opens in front of a screen that stops the game (the
// membership screen, opened as the player came back to the lobby before its popups), where game
// time would hold it invisible and never let it close.
void LevelUpAndUnlockPopupUI::PlayShowAnimation() {
    // A closing animation still running would pull the same alpha and scale the other way.
    KillAnimation();
    engine::Sequence* show =
        UiTweens::PanelEntrance(this, _backgroundCanvasGroup.Get(), 0.3f * _showDuration,
                                _popupContainer.Get(), _popupCanvasGroup.Get(), _showDuration);
    show->SetUnscaled();
    show->OnComplete(this, [this] { SetBodyInput(true); });
    _animationSequence = engine::Ref<engine::Sequence>(show);
}

void LevelUpAndUnlockPopupUI::ClosePopup() {
    SetBodyInput(false);
    // The popup may be closed while its entrance still runs; that sequence must not go on raising
    // the alpha.
    KillAnimation();
    engine::Sequence* hide = engine::Tweens::MakeSequence(this);
    hide->SetUnscaled();
    if (_popupContainer && _popupCanvasGroup) {
        // Shrinking and both fades are inserted at time 0, so they run side by side and take
        // _hideDuration together, not one after the other.
        hide->Insert(0, engine::Tweens::ScaleTo(_popupContainer.Get(), {0, 0}, _hideDuration)
                            ->SetEase(engine::Ease::InBack));
        hide->Insert(0, UiTweens::GroupAlpha(_popupCanvasGroup.Get(), 0, _hideDuration));
    }
    if (_backgroundCanvasGroup)
        hide->Insert(0, UiTweens::GroupAlpha(_backgroundCanvasGroup.Get(), 0, _hideDuration));
    // The popup is hidden only when the animation is over, so the caller's callback in Closed does
    // not run while the panel is still visible.
    hide->OnComplete(this, [] {
        if (auto ui = UIManager::Find()) ui->Hide<LevelUpAndUnlockPopupUI>();
    });
    _animationSequence = engine::Ref<engine::Sequence>(hide);
}

// ---- The patrol guide after the popup

void LevelUpAndUnlockPopupUI::CheckAndStartTutorialOnClose() { DelayedTutorialCheckAsync().Forget(); }

// Past the wait the task uses only locals and static constants, never a field of this popup. That
// must stay so: it is started from Closed, and the popup may be gone half a second later.
engine::Task<> LevelUpAndUnlockPopupUI::DelayedTutorialCheckAsync() {
    co_await engine::RealDelayMs(kTutorialCheckDelayMs);
    // Looked up after the wait, since the managers found before it could have changed.
    auto tutorial = Managers::Find<TutorialManager>();
    auto player = Managers::Find<PlayerDataManager>();
    if (!tutorial || !player || !tutorial->IsTutorialActive() || player->CurrentLevel < kPatrolGuideLevel)
        co_return;
    // The guide starts only between two blocks: block 3 must be done and kPatrolGuideBlock must be
    // the current one. At any other point the task ends without a trace.
    if (!tutorial->IsBlockCompleted(3) || tutorial->GetCurrentBlock() != kPatrolGuideBlock) co_return;
    if (!ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Patrol)) co_return;
    co_await tutorial->StartPatrolTutorialAsync();
}

// ---- Unit names

std::string LevelUpAndUnlockPopupUI::GetUnitNameFromData(EUnitType unit) {
    // The bunker skips the data folder. It is not in the fallback table either, so its enum name
    // is the answer.
    if (unit == EUnitType::Bunker) return GetDefaultUnitName(unit);
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return GetDefaultUnitName(unit);
    // For Marine the folder is ScriptableObjects/MarineData.
    const std::string folder = "ScriptableObjects/" + engine::EnumName(unit) + "Data";
    try {
        for (const auto& file : resources->LoadAllResourcesInFolder<engine::TextAsset>(folder)) {
            // An empty entry does not count as the first row; the search goes on to the next file.
            if (!file) continue;
            // Reading may throw on malformed text. The catch below turns that into the fallback
            // name, so a bad row never stops the popup.
            UnitNameRow row = engine::ReadJsonText<UnitNameRow>(file->text);
            if (!row.unitName.empty()) return row.unitName;
            break;  // the first row decides
        }
    } catch (const std::exception& error) {
        engine::Log::Debug("the unit name of {} comes from the fallback: {}", engine::EnumName(unit),
                           error.what());
    }
    return GetDefaultUnitName(unit);
}

// A unit row holds the unit's English name; the unit's name text says it in the player's language.
std::string LevelUpAndUnlockPopupUI::ShownUnitName(EUnitType unit) {
    // A unit with a name key never reaches the data files. Otherwise the row's name, or the
    // fallback, is itself used as a text key.
    if (TextUtility::UnitNameKey(unit)) return TextUtility::GetUnitName(unit);
    return UIText::Get(GetUnitNameFromData(unit));
}

std::string LevelUpAndUnlockPopupUI::GetDefaultUnitName(EUnitType unit) {
    for (const UnitFallback& fallback : kFallbackNames)
        if (fallback.unit == unit) return std::string(fallback.key);
    // The last resort, so the function has an answer for units the table does not list.
    return engine::EnumName(unit);
}

}  // namespace cb
