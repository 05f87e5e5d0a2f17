/*
 * Lists the unlocked stages of one stage type, each row with its treasure boxes, clear status and
 * overlays, and lets the player pick a stage and move the lobby to it. Opening the screen or
 * switching the type tab rebuilds the list, then the recommendation, then the selection, in that
 * order. Rows are filled on demand through DeferredCells, whose cell indexes match the list of
 * stage IDs. A tap on a row goes up to the screen, which owns the selection and marks the row in
 * return. Box events reach both: rows refresh their overlays, the screen its recommendation.
 */
#include "meta/treasure/screens/treasure_box_list_ui.h"

#include <algorithm>
#include <cmath>

#include "battle/flow/stage/stage_unlock_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/tutorial_step.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweener.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/treasure/screens/treasure_box_widgets.h"
#include "meta/treasure/stage_type_tap_component.h"
#include "meta/treasure/treasure_box_manager.h"
#include "player/profile/player_data_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/deferred_cells.h"

namespace cb {

REGISTER_SCREEN(TreasureBoxListUI);
REGISTER_COMPONENT(TreasureBoxStageItem, "_stageInfoButton", "_selectionIndicator", "_backgroundImage",
                   "_clearOverlay", "_perfectClearOverlay", "_allClaimedOverlay");

namespace {

constexpr int32_t kStagesPerType = 1000;

std::string TableText(std::string_view key) {
    return LocalizationManager::GetLocalizedText(TreasureBoxListUI::kTable, key);
}

// Widgets are optional throughout: this helper and Show skip a reference that isn't set, so a
// layout may lack some of them.
void SetText(engine::Ref<engine::UiText>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void Show(engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// ================================================================ a row

void TreasureBoxStageItem::Awake() {
    if (_selectButton) _selectButton->OnClick(this, &TreasureBoxStageItem::OnSelectClicked);
    if (_stageInfoButton) _stageInfoButton->OnClick(this, &TreasureBoxStageItem::OnStageInfoClicked);
}

void TreasureBoxStageItem::OnDestroy() {
    // The flag pairs each subscribe with one unsubscribe; a row destroyed before Initialize ran
    // has nothing to take back.
    if (_subscribed) {
        EventManager::Unsubscribe<TreasureBoxClickEventData>(GameEventType::TreasureBoxClicked, this,
                                                             &TreasureBoxStageItem::OnBoxClicked);
        EventManager::Unsubscribe<TreasureBoxStateChangedEventData>(
            GameEventType::TreasureBoxStateChanged, this, &TreasureBoxStageItem::OnBoxStateChanged);
        _subscribed = false;
    }
    if (_selectButton) _selectButton->onClick.DisconnectOwner(this);
    if (_stageInfoButton) _stageInfoButton->onClick.DisconnectOwner(this);
}

// The ID and type are stored first because the background, texts and overlays below read them. The
// box system gets its manager before the stage's info. The method may run again on the same row,
// since the flag keeps the event subscriptions single.
void TreasureBoxStageItem::Initialize(int32_t stageID, EStageType stageType, TreasureBoxListUI* listScreen) {
    StageID = stageID;
    StageType = stageType;
    _listScreen = engine::Ref<TreasureBoxListUI>(listScreen);
    SetStageTypeBackground();
    RefreshTexts();
    RefreshOverlays();
    auto boxes = Managers::Find<TreasureBoxManager>();
    if (_treasureBoxSystem) _treasureBoxSystem->SetTreasureBoxManager(boxes);
    if (!_subscribed) {
        EventManager::Subscribe<TreasureBoxClickEventData>(GameEventType::TreasureBoxClicked, this,
                                                           &TreasureBoxStageItem::OnBoxClicked);
        EventManager::Subscribe<TreasureBoxStateChangedEventData>(
            GameEventType::TreasureBoxStateChanged, this, &TreasureBoxStageItem::OnBoxStateChanged);
        _subscribed = true;
    }
    if (boxes && _treasureBoxSystem)
        if (auto info = boxes->GetStageTreasureBoxInfo(stageID)) _treasureBoxSystem->UpdateStageInfo(info);
}

// A row built late, on scrolling, is moved on by the time the list has already been up, so that it
// joins the rows built earlier instead of starting from zero.
void TreasureBoxStageItem::CatchUp(float seconds) {
    if (_treasureBoxSystem) _treasureBoxSystem->AdvanceProgress(seconds);
}

void TreasureBoxStageItem::RefreshTexts() {
    auto lobby = Managers::Find<LobbyUIManager>();
    const StageDataSO* stage =
        lobby && lobby->GetStageModule() ? lobby->GetStageModule()->GetStageData(StageID) : nullptr;
    // If the lobby, its stage module or the stage's data is absent, the name falls back to a text
    // built from the ID.
    SetText(_stageNameText, stage ? LocalizationManager::GetLocalizedText(stage->stageName)
                                  : UIText::Format("stage_name_format", {std::to_string(StageID)}));
    auto player = Managers::Find<PlayerDataManager>();
    const StageClearRecord* record = player ? player->GetStageClearRecord(StageID) : nullptr;
    // The order of these cases matters: a perfect clear comes before the health figure, which it
    // would otherwise also match. Health is rounded down, so 87.9 shows as 87. A record without
    // health left gets the plain cleared text, and no record leaves the line blank.
    if (!record)
        SetText(_clearStatusText, "");
    else if (record->isPerfectClear)
        SetText(_clearStatusText, LocalizationManager::GetLocalizedText("perfect_clear"));
    else if (record->baseHealthPercentage > 0)
        SetText(_clearStatusText,
                UIText::Format("stage_clear_with_health",
                               {std::to_string(static_cast<int>(std::floor(record->baseHealthPercentage)))}));
    else
        SetText(_clearStatusText, LocalizationManager::GetLocalizedText("stage_clear_completed"));
}

void TreasureBoxStageItem::RefreshOverlays() {
    // Overlays are hidden first because this runs again after each change, and what showed before
    // may no longer apply. A perfect clear shows its own overlay in place of the plain one.
    Show(_clearOverlay, false);
    Show(_perfectClearOverlay, false);
    Show(_allClaimedOverlay, false);
    auto player = Managers::Find<PlayerDataManager>();
    const StageClearRecord* record = player ? player->GetStageClearRecord(StageID) : nullptr;
    if (!record) return;
    if (!record->isPerfectClear) {
        Show(_clearOverlay, true);
        return;
    }
    Show(_perfectClearOverlay, true);
    auto boxes = Managers::Find<TreasureBoxManager>();
    // Starting from whether the manager exists lets the `&&` below stop before a null manager is
    // used. One box of the three in another state is enough to keep the overlay hidden.
    bool allClaimed = static_cast<bool>(boxes);
    for (ETreasureBoxType type :
         {ETreasureBoxType::FirstClear, ETreasureBoxType::HealthOver, ETreasureBoxType::Perfect})
        allClaimed = allClaimed && boxes->GetTreasureBoxState(StageID, type) == ETreasureBoxState::Claimed;
    Show(_allClaimedOverlay, allClaimed);
}

void TreasureBoxStageItem::SetStageTypeBackground() {
    if (!_backgroundImage) return;
    // A sprite set for the stage type wins and looks the same selected or not. Only without one
    // does the pair in _backgroundSprites apply, with entry 0 for a plain row and entry 1 for the
    // selected one; that is why SetSelected calls this again.
    const std::string& typed = StageType == EStageType::Elite ? _eliteStageSprite : _normalStageSprite;
    if (!typed.empty())
        _backgroundImage->sprite = typed;
    else if (_backgroundSprites.size() >= 2)
        _backgroundImage->sprite = _backgroundSprites[_selected ? 1 : 0];
}

void TreasureBoxStageItem::SetSelected(bool selected) {
    _selected = selected;
    Show(_selectionIndicator, selected);
    SetStageTypeBackground();
    PlaySelectionScale();
}

void TreasureBoxStageItem::PlaySelectionScale() {
    // The running scale tween is stopped first, or two tweens would write the node's scale at the
    // same time.
    engine::Tweens::Kill(GetNode());
    const float scale = _selected ? kSelectedScale : 1.0f;
    engine::Tweens::ScaleTo(GetNode(), {scale, scale}, kSelectSeconds)
        ->SetEase(_selected ? engine::Ease::OutBack : engine::Ease::OutQuad);
}

void TreasureBoxStageItem::OnSelectClicked() {
    // The screen is told first, because it calls SetSelected on this row. That sets _selected,
    // which the settle size below depends on, and starts a scale tween, which the Kill then
    // removes in favour of the press effect.
    if (_listScreen) _listScreen->OnStageSelected(StageID, this);
    engine::Node* node = GetNode();
    engine::Tweens::Kill(node);
    const float settle = _selected ? kSelectedScale : 1.0f;
    engine::Sequence* press = engine::Tweens::MakeSequence(node);
    press->Append(engine::Tweens::ScaleTo(node, {kPressScale, kPressScale}, kPressSeconds));
    press->Append(engine::Tweens::ScaleTo(node, {settle, settle}, kPressSeconds));
}

void TreasureBoxStageItem::OnStageInfoClicked() {
    if (auto lobby = Managers::Find<LobbyUIManager>()) lobby->ShowStageInfoPopup(StageID);
}

// The payload carries the state at the tap: the lobby may have claimed the box since.
void TreasureBoxStageItem::OnBoxClicked(const TreasureBoxClickEventData& data) {
    // The event goes to every subscribed row, so each one drops the taps that belong to other
    // stages.
    if (data.StageID != StageID) return;
    auto tutorial = Managers::Find<TutorialManager>();
    // The tutorial step is reported complete only for its own block, its own stage and the
    // first-clear box; a tap on another box doesn't advance it.
    if (tutorial && tutorial->IsTutorialActive() && tutorial->GetCurrentBlock() == kTutorialBlock &&
        StageID == kTutorialStage && data.BoxType == ETreasureBoxType::FirstClear) {
        TutorialNavigationCompleteEvent done(
            ETutorialTarget::FirstClearTreasureBox,
            engine::RefBase(data.ClickedTransform ? data.ClickedTransform->GetNode() : nullptr),
            std::string(TutorialReports::kUserClick), true, std::string(TutorialReports::kSuccess));
        done.UpdateTimestamp();
        EventManager::Dispatch(GameEventType::TutorialNavigationCompleted, done);
    }
    // A box that was available at the tap gets no preview. For the others the payload's rewards
    // come first, and the box's own table rewards serve when it has none. Absent chips or
    // equipment become empty lists.
    if (data.State != ETreasureBoxState::Available && _listScreen) {
        auto boxes = Managers::Find<TreasureBoxManager>();
        auto info = boxes ? boxes->GetStageTreasureBoxInfo(StageID) : nullptr;
        if (auto box = info ? info->Find(data.BoxType) : nullptr) {
            const TreasureRewards& rewards = data.ActualRewards ? *data.ActualRewards : box->Rewards;
            _listScreen->ShowTreasureBoxPreview(
                data.BoxType, rewards, data.GeneratedChips.value_or(std::vector<std::shared_ptr<Chip>>{}),
                data.GeneratedEquipments.value_or(std::vector<std::shared_ptr<Equipment>>{}),
                data.ClickedTransform);
        }
    }
    RefreshOverlays();
}

void TreasureBoxStageItem::OnBoxStateChanged(const TreasureBoxStateChangedEventData& data) {
    if (data.StageID == StageID) RefreshOverlays();
}

engine::RectTransform* TreasureBoxStageItem::GetFirstTreasureButtonTransform() const {
    return _treasureBoxSystem ? _treasureBoxSystem->GetFirstTreasureButtonTransform() : nullptr;
}

// ================================================================ the screen

void TreasureBoxListUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
    if (_closeButton) _closeButton->OnClick(this, &TreasureBoxListUI::CloseScreen);
    if (_moveToStageButton) _moveToStageButton->OnClick(this, &TreasureBoxListUI::OnMoveToStageClicked);
    if (_recommendButton) _recommendButton->OnClick(this, &TreasureBoxListUI::OnRecommendClicked);
}

void TreasureBoxListUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_previewPopup) _previewPopup->GetNode()->SetActive(false);
    if (!_subscribed) {
        _subscribed = true;
        // The tab notice is shared by all listeners, so it is connected once under the flag and
        // taken back in Unsubscribe.
        StageTypeTapComponent::OnStageTypeChanged().Connect(this, &TreasureBoxListUI::OnStageTypeChanged);
        EventManager::Subscribe<TreasureBoxStateChangedEventData>(
            GameEventType::TreasureBoxStateChanged, this, &TreasureBoxListUI::OnBoxStateChanged);
    }
    const auto* type = params.Get<EStageType>(0);
    const auto* stage = params.Get<int32_t>(1);
    // Two forms are accepted: a type with a stage, or a type alone. A type followed by something
    // that isn't an int32_t matches neither, and _stageType then keeps its value.
    const bool withStage = type && stage && params.Count() >= 2;
    const bool typeOnly = type && params.Count() == 1;
    if (withStage || typeOnly) _stageType = *type;
    // The tabs are told once, of the type asked for: their notice is shared with the lobby, which
    // would switch its own ladder to a type shown here only for a moment and lose its stage. The
    // notice comes back here too; the type is stored first, so it reads as no change.
    if (_stageTypeTap) _stageTypeTap->SelectTab(_stageType);
    RefreshMoveButton();
    if (!withStage && !typeOnly) return;
    if (withStage) {
        // The stage is set before RefreshAll, whose RestoreSelection prefers a stage already
        // chosen over one it would look up.
        _selectedStageID = *stage;
        StoreShownType();
    }
    RefreshAll();
}

void TreasureBoxListUI::Closed(const UIParams& params) {
    _selectedStageID = -1;
    _selectedRow = {};
    _recommendedForRewards = false;
    // The preview is closed before the base class finishes closing the screen. OnDestroy repeats
    // the check for a screen that is destroyed with its preview still up.
    if (_previewPopup && _previewPopup->IsShowing()) _previewPopup->ClosePopup();
    UIBase::Closed(params);
}

void TreasureBoxListUI::OnDestroy() {
    Unsubscribe();
    if (_previewPopup && _previewPopup->IsShowing()) _previewPopup->ClosePopup();
}

void TreasureBoxListUI::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    StageTypeTapComponent::OnStageTypeChanged().DisconnectOwner(this);
    EventManager::Unsubscribe<TreasureBoxStateChangedEventData>(GameEventType::TreasureBoxStateChanged, this,
                                                                &TreasureBoxListUI::OnBoxStateChanged);
}

void TreasureBoxListUI::CloseScreen() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void TreasureBoxListUI::StoreShownType() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    // The type is written as its number, so changing the enum's values would change what an
    // already stored setting means.
    settings->SetInt(kLastTypeKey, static_cast<int>(_stageType));
    settings->Flush();
}

std::string TreasureBoxListUI::StageNumberText(int32_t stageID) {
    // The remainder gives the number within the type: 2015 % 1000 shows as 15.
    return UIText::Format("current_stage_format", {std::to_string(stageID % kStagesPerType)});
}

// ---------------------------------------------------------------- content

void TreasureBoxListUI::RefreshAll() {
    SetText(_titleText, LocalizationManager::GetLocalizedText("treasure_box_list_title"));
    // BuildRows has to come before RestoreSelection, which looks the row up in the new list. It
    // also drops the old selected row, while _selectedStageID survives, so the same stage can be
    // selected again in its new row.
    BuildRows();
    UpdateRecommendation();
    RestoreSelection();
}

std::vector<int32_t> TreasureBoxListUI::UnlockedStages() const {
    auto lobby = Managers::Find<LobbyUIManager>();
    auto unlocks = Managers::Find<StageUnlockManager>();
    // Without the lobby or the unlock manager the list counts as empty, so no rows, fallback stage
    // or recommendation refresh follow from it.
    if (!lobby || !unlocks) return {};
    return unlocks->GetUnlockedStages(_stageType);
}

DeferredCells* TreasureBoxListUI::RowCells() {
    if (!_rowCells && _content) {
        // The cell component lives on the content node and is found or added once, then reused for
        // each rebuild.
        auto* cells = _content->GetOrAddComponent<DeferredCells>();
        _rowCells = engine::Ref<DeferredCells>(cells);
    }
    return _rowCells.Get();
}

// The old rows leave the layout at once, not at the frame's end: the new type's rows are placed in
// this frame, and the scroll to the selected one reads their places alone.
void TreasureBoxListUI::ClearRows() {
    if (_rowCells)
        for (std::size_t i = 0; i < _rowCells->Count(); ++i)
            if (engine::Node* cell = _rowCells->CellNode(i)) {
                cell->SetActive(false);
                cell->Destroy();
            }
    // _rowStages and the cells are read by the same index, so both are emptied together.
    _rowStages.clear();
    _selectedRow = {};
}

// A row is built as it comes into view, or when something asks for it (the selection, the first
// box that the tutorial points at, a look-up by its path); until then a stand-in under its name
// keeps its place.
void TreasureBoxListUI::BuildRows() {
    ClearRows();
    DeferredCells* cells = RowCells();
    if (!cells) return;
    // The stage IDs and the clock must be ready before the cells are added, because FillRow reads
    // both and may run as soon as a cell is wanted. The clock in turn needs _rowCells, which
    // RowCells has set above.
    _rowStages = UnlockedStages();
    StartRowsClock();
    cells->ResetInPlace(_rowPrefab, [this](std::size_t index, engine::Node& node) { FillRow(index, node); });
    for (int32_t stageID : _rowStages) cells->Add("Stage_" + std::to_string(stageID));
}

void TreasureBoxListUI::FillRow(std::size_t index, engine::Node& node) {
    auto* row = node.GetComponent<TreasureBoxStageItem>();
    // A widget without the row component, or with an index beyond the list, is destroyed. RowOf
    // and GetFirstTreasureButtonTransform check for a pending destroy, so they don't hand out such
    // a row.
    if (!row || index >= _rowStages.size()) {
        node.Destroy();
        return;
    }
    row->Initialize(_rowStages[index], _stageType, this);
    // If the clock is gone, its full length is passed on, which treats the rows' time as run out.
    row->CatchUp(_rowsClock ? _rowsClock->Elapsed() : kRowsClockSeconds);
}

// The clock is the rows' own, not one of the screen's sequences: nothing waits for it to end.
void TreasureBoxListUI::StartRowsClock() {
    // A rebuild starts the time again from zero. The tween's getter and setter do nothing; it
    // exists for its elapsed time, which FillRow reads.
    if (_rowsClock) _rowsClock->Kill();
    _rowsClock = engine::Ref<engine::Tween>(
        engine::Tweens::To<float>(
            _rowCells.Get(), [] { return 0.0f; }, [](const float&) {}, 1.0f, kRowsClockSeconds)
            ->SetEase(engine::Ease::Linear));
}

// The position in _rowStages is the cell's index. Asking for the widget may build the row there
// and then, so a stage far down the list can be selected before it has been scrolled to. A stage
// outside the list gives null.
TreasureBoxStageItem* TreasureBoxListUI::RowOf(int32_t stageID) {
    auto at = std::find(_rowStages.begin(), _rowStages.end(), stageID);
    if (at == _rowStages.end() || !_rowCells) return nullptr;
    engine::Node* node = _rowCells->Widget(static_cast<std::size_t>(at - _rowStages.begin()));
    return node && !node->IsDestroyPending() ? node->GetComponent<TreasureBoxStageItem>() : nullptr;
}

int32_t TreasureBoxListUI::FindRecommendedStage(bool& forRewards) const {
    // The flag is cleared first, so it is true on return only when the stage came from the rewards
    // look-up. -1 from that look-up means no such stage.
    forRewards = false;
    auto boxes = Managers::Find<TreasureBoxManager>();
    if (boxes)
        if (int32_t stage = boxes->GetStageWithAvailableRewards(_stageType); stage != -1) {
            forRewards = true;
            return stage;
        }
    return FallbackStage();
}

// The lowest unlocked stage cleared but not perfectly, else the highest unlocked one.
int32_t TreasureBoxListUI::FallbackStage() const {
    auto player = Managers::Find<PlayerDataManager>();
    const std::vector<int32_t> unlocked = UnlockedStages();
    if (!player || unlocked.empty()) return -1;
    // The search takes the first match, so "lowest" rests on GetUnlockedStages returning ascending
    // IDs. With 1001 perfect, 1002 merely cleared and 1003 not cleared, the result is 1002; were
    // 1002 perfect too, it would be 1003.
    for (int32_t stage : unlocked)
        if (const StageClearRecord* record = player->GetStageClearRecord(stage);
            record && !record->isPerfectClear)
            return stage;
    return unlocked.back();
}

void TreasureBoxListUI::UpdateRecommendation() {
    // The call also sets _recommendedForRewards, which picks between the two texts below. With no
    // stage to name, the panel is hidden and the text left alone.
    _recommendedStageID = FindRecommendedStage(_recommendedForRewards);
    const bool shown = _recommendedStageID > 0;
    if (_recommendPanel) _recommendPanel->SetActive(shown);
    if (!shown) return;
    const std::string format = TableText(_recommendedForRewards ? "treasure_box_stage_with_rewards"
                                                                : "treasure_box_non_perfect_clear_stage");
    SetText(_recommendText, UIText::FormatText(format, {StageNumberText(_recommendedStageID)}));
}

void TreasureBoxListUI::RestoreSelection() {
    int32_t stage = _selectedStageID;
    // A stage already chosen is kept; otherwise one with rewards is tried and then the fallback.
    // If the stage has no row in this list, nothing is selected.
    if (stage <= 0) {
        auto boxes = Managers::Find<TreasureBoxManager>();
        stage = boxes ? boxes->GetStageWithAvailableRewards(_stageType, true) : -1;
        if (stage == -1) stage = FallbackStage();
    }
    if (TreasureBoxStageItem* row = RowOf(stage)) OnStageSelected(stage, row);
}

void TreasureBoxListUI::OnStageSelected(int32_t stageID, TreasureBoxStageItem* row) {
    // The old row is reset only when it differs from the new one, so tapping the selected row
    // again doesn't shrink it first. The button and the scroll follow once the new selection is
    // stored.
    if (_selectedRow && _selectedRow.Get() != row) _selectedRow->SetSelected(false);
    _selectedStageID = stageID;
    _selectedRow = engine::Ref<TreasureBoxStageItem>(row);
    if (row) row->SetSelected(true);
    RefreshMoveButton();
    ScrollTo(row);
}

void TreasureBoxListUI::RefreshMoveButton() {
    // A stage ID above zero means that something is selected; the button is off until then and its
    // label asks for a choice.
    if (_moveToStageButton) _moveToStageButton->interactable = _selectedStageID > 0;
    if (_selectedStageID > 0)
        SetText(_moveToStageText,
                UIText::Format("move_to_stage_format", {StageNumberText(_selectedStageID)}));
    else
        SetText(_moveToStageText, TableText("stage_select_instruction"));
}

// Centres the row in the viewport where the list allows.
void TreasureBoxListUI::ScrollTo(TreasureBoxStageItem* row) {
    if (!_scrollView || !_scrollView->content || !row) return;
    // From the screen down: on the frame the list opens the viewport has no size yet either.
    engine::UiLayout::RebuildNow(GetNode());
    engine::Rect view, content;
    if (!_scrollView->Bounds(view, content)) return;
    const float spare = content.h - view.h;
    // Content that fits the view has nothing to scroll, and leaving here also keeps the division
    // by `spare` below away from zero.
    if (spare <= 0) {
        _scrollView->SetNormalizedPosition(1, 1);
        return;
    }
    auto* rect = row->GetNode()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect rowRect = rect->WorldRect();
    const engine::Rect contentRect = _scrollView->content->WorldRect();
    // The y axis points up, so the content's top edge is y plus height, and the distance is
    // measured down from there to the row's centre.
    const float fromTop = contentRect.y + contentRect.h - rowRect.Center().y;
    // Half a view less puts the row in the middle, and the clamp stops at both ends. With content
    // 2000 and view 600, `spare` is 1400: a centre 900 down gives d = 600 and a position of about
    // 0.57, while one 200 down gives -100, clamped to 0, which is the top at 1.
    const float d = std::clamp(fromTop - view.h / 2, 0.0f, spare);
    // The callbacks run on later frames, so they hold their own reference and test it each time.
    engine::Ref<engine::ScrollView> scroll = _scrollView;
    engine::Tweens::To<float>(
        _scrollView.Get(), [scroll] { return scroll ? scroll->NormalizedPosition().y : 1.0f; },
        [scroll](const float& value) {
            if (scroll) scroll->SetNormalizedPosition(1, value);
        },
        1 - d / spare, kScrollSeconds)
        ->SetEase(engine::Ease::OutQuad);
}

void TreasureBoxListUI::OnRecommendClicked() {
    if (_recommendedStageID <= 0) return;
    // RowOf may build the row first, so the recommended stage needn't be in view for this to
    // select and scroll to it.
    if (TreasureBoxStageItem* row = RowOf(_recommendedStageID)) OnStageSelected(_recommendedStageID, row);
}

void TreasureBoxListUI::OnMoveToStageClicked() {
    if (_selectedStageID <= 0 || !Managers::Find<LobbyUIManager>()) return;
    MoveToStageAsync(_selectedStageID).Forget();
}

engine::Task<> TreasureBoxListUI::MoveToStageAsync(int32_t stageID) {
    auto ui = UIManager::Find();
    auto lobby = Managers::Find<LobbyUIManager>();
    // The lobby decides first: if it refuses the stage, the list stays open and nothing else
    // changes. The ID is a parameter because closing the screen resets _selectedStageID.
    if (!ui || !lobby || !lobby->SetSelectedStage(stageID)) co_return;
    if (LobbyMainUI* main = ui->IsOpened<LobbyMainUI>()) {
        // An open main screen takes the stage and is given one frame before the scene manager gets
        // it and the list is hidden.
        main->SetSelectedStage(stageID);
        co_await engine::NextFrame();
    }
    if (auto scenes = Managers::Find<SceneManager>()) scenes->SelectedStageID = stageID;
    if (auto screens = UIManager::Find()) screens->Hide(this);
}

void TreasureBoxListUI::OnStageTypeChanged(EStageType stageType) {
    // The notice that Opened itself causes ends here, as the type is already stored; going on
    // would wipe the stage it was asked to select.
    if (stageType == _stageType) return;
    _stageType = stageType;
    StoreShownType();
    // The old stage belongs to the other type, so the selection is cleared before the rebuild and
    // RestoreSelection picks one from the new list.
    _selectedStageID = -1;
    _selectedRow = {};
    _recommendedForRewards = false;
    RefreshAll();
}

void TreasureBoxListUI::OnBoxStateChanged(const TreasureBoxStateChangedEventData& data) {
    const std::vector<int32_t> unlocked = UnlockedStages();
    // A box of a stage outside the shown list can't change this type's recommendation. The rows
    // update their own overlays from the same event, so they aren't rebuilt.
    if (std::find(unlocked.begin(), unlocked.end(), data.StageID) != unlocked.end()) UpdateRecommendation();
}

// ---------------------------------------------------------------- preview and anchors

void TreasureBoxListUI::ShowTreasureBoxPreview(ETreasureBoxType boxType, const TreasureRewards& rewards,
                                               const std::vector<std::shared_ptr<Chip>>& chips,
                                               const std::vector<std::shared_ptr<Equipment>>& equipment,
                                               engine::Ref<engine::RectTransform> anchor) {
    if (!_previewPopup) return;
    // The close callback may run after this screen has gone, so it captures its own reference to
    // the popup, not `this`.
    engine::Ref<TreasureBoxPreviewPopup> popup = _previewPopup;
    _previewPopup->ShowPreview(boxType, rewards, chips, equipment, anchor, [popup] {
        if (popup) popup->GetNode()->SetActive(false);
    });
}

// For boxes without generated items: the chip and equipment lists are passed on empty.
void TreasureBoxListUI::ShowTreasureBoxPreview(ETreasureBoxType boxType, const TreasureRewards& rewards,
                                               engine::Ref<engine::RectTransform> anchor) {
    ShowTreasureBoxPreview(boxType, rewards, {}, {}, anchor);
}

// The first row is built with the list.
engine::RectTransform* TreasureBoxListUI::GetFirstTreasureButtonTransform() const {
    // This takes the first row only if it has been built already; unlike RowOf it doesn't ask for
    // one to be made. An empty list, an unbuilt row or one about to be destroyed gives null, so
    // callers must check.
    engine::Node* first = _rowCells && !_rowStages.empty() ? _rowCells->BuiltWidget(0) : nullptr;
    auto* row = first && !first->IsDestroyPending() ? first->GetComponent<TreasureBoxStageItem>() : nullptr;
    return row ? row->GetFirstTreasureButtonTransform() : nullptr;
}

engine::RectTransform* TreasureBoxListUI::GetCloseButtonTransform() const {
    return _closeButton ? _closeButton->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace cb
