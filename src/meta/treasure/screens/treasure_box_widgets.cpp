/*
 * Draws a stage's treasure boxes and progress bar, passes taps to the treasure box manager, and
 * runs the popup that previews a box's contents. Data comes down through UpdateStageInfo, which
 * gives the box widgets records they share with the stage's info; a tap goes up through the
 * widget's signal to OnBoxClicked and on to the manager. State changes arrive as events, are
 * written into the shared records and are followed by a fresh fetch from the manager. The popup
 * keeps its own state: ShowPreview builds cells, places the card and animates it, in that order,
 * and ClosePopup reverses the animation.
 */
#include "meta/treasure/screens/treasure_box_widgets.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweener.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/equipment/equipment_inventory_item.h"
#include "meta/treasure/treasure_box_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(TreasureBoxDisplayComponent, "_boxIcon", "_lockOverlay", "_claimedOverlay",
                   "_availableGlow", "_availableGlow2", "_readyBadge");
REGISTER_COMPONENT(StageTreasureBoxSystemComponent, "_progressBar");
REGISTER_COMPONENT(TreasureBoxPreviewPopup, "_boxTypeText", "_backgroundGroup", "_backgroundButton");

namespace {

// Names of the screens opened when a chip or equipment cell in the preview is tapped.
constexpr std::string_view kChipDetailPopup = "ChipDescriptionPopup";
constexpr std::string_view kEquipmentDetailPopup = "EquipmentResultDetailPopup";

// Accepts an unset reference, so a box may be set up without some of its overlays.
void Show(engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- one box

void TreasureBoxDisplayComponent::Awake() {
    if (_boxButton) _boxButton->OnClick(this, &TreasureBoxDisplayComponent::OnClicked);
}

// Drops the connection made in Awake so that the button can't call into a destroyed component.
void TreasureBoxDisplayComponent::OnDestroy() {
    if (_boxButton) _boxButton->onClick.DisconnectOwner(this);
}

// Keeps a share of the record rather than a copy, so later state writes are seen by the owner of
// the stage info too. With null data the look stays as it was and taps are ignored.
void TreasureBoxDisplayComponent::SetupTreasureBox(int32_t stageID, std::shared_ptr<TreasureBoxData> data) {
    _stageID = stageID;
    _data = std::move(data);
    RefreshLook();
}

// Writes through to the shared record before redrawing, because RefreshLook reads the state from
// there.
void TreasureBoxDisplayComponent::UpdateState(ETreasureBoxState newState) {
    if (_data) _data->State = newState;
    RefreshLook();
}

// The lock stays on an available box until it is claimed, and the outer glow stays on a claimed one;
// the ready badge covers the lock of an available box.
void TreasureBoxDisplayComponent::RefreshLook() {
    // Locked shows the lock alone; Available shows the lock, both glows and the badge; Claimed
    // shows the claimed overlay and _availableGlow2.
    if (!_data) return;
    const ETreasureBoxState state = _data->State;
    Show(_lockOverlay, state != ETreasureBoxState::Claimed);
    Show(_claimedOverlay, state == ETreasureBoxState::Claimed);
    Show(_availableGlow, state == ETreasureBoxState::Available);
    Show(_availableGlow2, state != ETreasureBoxState::Locked);
    Show(_readyBadge, state == ETreasureBoxState::Available);
}

void TreasureBoxDisplayComponent::OnClicked() {
    if (!_data) return;
    // Emitted in every state, locked and claimed included; what a tap means is decided by the
    // listeners. The signal goes out before the icon check, so a box without an icon still reports
    // its tap and just skips the press animation.
    OnTreasureBoxClicked.Emit(_stageID, _data->BoxType);
    if (!_boxIcon) return;
    engine::Node* icon = _boxIcon->GetNode();
    engine::Sequence* press = engine::Tweens::MakeSequence(icon);
    press->Append(engine::Tweens::ScaleTo(icon, {kPressScale, kPressScale}, kPressSeconds));
    press->Append(engine::Tweens::ScaleTo(icon, {1, 1}, kPressSeconds));
}

engine::RectTransform* TreasureBoxDisplayComponent::GetTreasureBoxButtonTransform() const {
    return _boxButton ? _boxButton->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

std::string TreasureBoxDisplayComponent::GetIconPath(ETreasureBoxType boxType) {
    switch (boxType) {
        case ETreasureBoxType::FirstClear:
            return "Sprites/UI/TreasureBox_FirstClear";
        case ETreasureBoxType::HealthOver:
            return "Sprites/UI/TreasureBox_HealthOver";
        case ETreasureBoxType::Perfect:
            return "Sprites/UI/TreasureBox_Perfect";
    }
    // Reached only by a value outside the three cases, since each of them returns.
    return "Sprites/UI/TreasureBox_Default";
}

// Picks one of the component's configured colours by state; a value outside the enum's cases gives
// white, which leaves a tinted sprite unchanged.
engine::Color TreasureBoxDisplayComponent::GetIconColor(ETreasureBoxState state) const {
    switch (state) {
        case ETreasureBoxState::Locked:
            return _lockedColor;
        case ETreasureBoxState::Available:
            return _availableColor;
        case ETreasureBoxState::Claimed:
            return _claimedColor;
    }
    return engine::Color::White();
}

// ---------------------------------------------------------------- a stage's boxes

void StageTreasureBoxSystemComponent::Awake() {
    // Box widgets may be unset, here and in the loops below, and an empty slot keeps its index so
    // that widgets and records still pair up by position.
    for (auto& box : _treasureBoxes)
        if (box) box->OnTreasureBoxClicked.Connect(this, &StageTreasureBoxSystemComponent::OnBoxClicked);
    EventManager::Subscribe<TreasureBoxStateChangedEventData>(
        GameEventType::TreasureBoxStateChanged, this, &StageTreasureBoxSystemComponent::OnStateChanged);
    // Starts the bar at zero, so the first UpdateStageInfo fills it from empty.
    if (_progressBar) _progressBar->SetValue(0, false);
}

// Undoes the subscription with the same event, owner and handler as in Awake, and stops the tween
// so that it doesn't outlive this component.
void StageTreasureBoxSystemComponent::OnDestroy() {
    EventManager::Unsubscribe<TreasureBoxStateChangedEventData>(
        GameEventType::TreasureBoxStateChanged, this, &StageTreasureBoxSystemComponent::OnStateChanged);
    if (_progressTween) _progressTween->Kill();
}

// Pairs widgets with records by index and hides widgets that have no record: with three widgets
// and two records, the third is hidden. Records beyond the last widget are not drawn. Null info
// hides every widget and lets the bar run back to zero.
void StageTreasureBoxSystemComponent::UpdateStageInfo(std::shared_ptr<StageTreasureBoxInfo> info) {
    _info = std::move(info);
    const size_t boxes = _info ? _info->TreasureBoxes.size() : 0;
    for (size_t i = 0; i < _treasureBoxes.size(); ++i) {
        if (!_treasureBoxes[i]) continue;
        const bool shown = i < boxes;
        _treasureBoxes[i]->GetNode()->SetActive(shown);
        if (shown) _treasureBoxes[i]->SetupTreasureBox(_info->StageID, _info->TreasureBoxes[i]);
    }
    AnimateProgress();
}

// The target value comes from the manager's health-based calculation, not from counting claimed
// boxes. Without info, boxes or a manager it is 0.
float StageTreasureBoxSystemComponent::ShownProgress() const {
    if (!_info || _info->TreasureBoxes.empty() || !_treasureBoxManager) return 0;
    return _treasureBoxManager->CalculateProgressByHealth(_info->StageID);
}

// Kills the running tween first, so two tweens never drive the bar at once. The new one starts
// from the value the bar has now, so a change in mid-animation carries on without a jump.
void StageTreasureBoxSystemComponent::AnimateProgress() {
    if (!_progressBar) return;
    if (_progressTween) _progressTween->Kill();
    engine::Slider* bar = _progressBar.Get();
    // The callbacks capture a reference they can test instead of the raw pointer, since the bar
    // may be gone when the tween next runs.
    engine::Ref<engine::Slider> held = _progressBar;
    _progressTween = engine::Tweens::To<float>(
                         bar, [held] { return held ? held->value : 0.0f; },
                         [held](const float& value) {
                             if (held) held->SetValue(value, false);
                         },
                         ShownProgress(), _progressAnimationTime)
                         ->SetEase(engine::Ease::OutQuad);
}

// Moves the progress tween on by hand by the given time; zero or negative times are ignored.
void StageTreasureBoxSystemComponent::AdvanceProgress(float seconds) {
    if (_progressTween && seconds > 0) _progressTween->Step(seconds);
}

// Finds the button of the tapped box so that the manager has something to anchor to. The search
// compares box types and stops at the shorter of the two lists.
void StageTreasureBoxSystemComponent::OnBoxClicked(int32_t stageID, ETreasureBoxType boxType) {
    if (!_treasureBoxManager) return;
    engine::Ref<engine::RectTransform> anchor;
    if (_info)
        for (size_t i = 0; i < _info->TreasureBoxes.size() && i < _treasureBoxes.size(); ++i)
            if (_info->TreasureBoxes[i] && _info->TreasureBoxes[i]->BoxType == boxType && _treasureBoxes[i])
                anchor =
                    engine::Ref<engine::RectTransform>(_treasureBoxes[i]->GetTreasureBoxButtonTransform());
    // Called even when no button was found; the anchor is then null.
    _treasureBoxManager->OnTreasureBoxClicked(stageID, boxType, anchor);
}

// Callers must have checked that _info is set, because it is dereferenced here without a test.
void StageTreasureBoxSystemComponent::ApplyState(ETreasureBoxType boxType, ETreasureBoxState newState) {
    for (size_t i = 0; i < _info->TreasureBoxes.size(); ++i) {
        auto& box = _info->TreasureBoxes[i];
        if (!box || box->BoxType != boxType) continue;
        // Written here as well as in UpdateState, so that a record without a widget also gets the
        // new state.
        box->State = newState;
        if (i < _treasureBoxes.size() && _treasureBoxes[i]) _treasureBoxes[i]->UpdateState(newState);
    }
    AnimateProgress();
}

// Changes for another stage are ignored, so a caller may pass them without checking which stage is
// shown.
void StageTreasureBoxSystemComponent::UpdateTreasureBoxState(int32_t stageID, ETreasureBoxType boxType,
                                                             ETreasureBoxState newState) {
    if (!_info || _info->StageID != stageID) return;
    ApplyState(boxType, newState);
}

// The event's state is applied first, so the boxes are right even if there is no manager or it
// returns no info. When it does return info, UpdateStageInfo replaces the records and restarts the
// bar towards the new value.
void StageTreasureBoxSystemComponent::OnStateChanged(const TreasureBoxStateChangedEventData& data) {
    if (!_info || _info->StageID != data.StageID) return;
    ApplyState(data.BoxType, data.NewState);
    if (!_treasureBoxManager) return;
    if (auto fresh = _treasureBoxManager->GetStageTreasureBoxInfo(_info->StageID)) UpdateStageInfo(fresh);
}

// Unlike UpdateStageInfo with null, this sets the bar to zero at once. The tween is killed before
// that, or its next step would overwrite the zero.
void StageTreasureBoxSystemComponent::ResetSystem() {
    _info.reset();
    for (auto& box : _treasureBoxes)
        if (box) box->GetNode()->SetActive(false);
    if (_progressTween) _progressTween->Kill();
    if (_progressBar) _progressBar->SetValue(0, false);
}

// Goes by widget order, not by state: the first box counts even if it is locked or claimed.
// Returns null if that widget or its button is unset.
engine::RectTransform* StageTreasureBoxSystemComponent::GetFirstTreasureButtonTransform() const {
    if (_treasureBoxes.empty() || !_treasureBoxes.front()) return nullptr;
    return _treasureBoxes.front()->GetTreasureBoxButtonTransform();
}

// ---------------------------------------------------------------- the preview

void TreasureBoxPreviewPopup::Awake() {
    // A tap on the background closes the popup. The rest of Awake sets the hidden state that
    // PlayShow animates from: card at scale zero and inactive, background transparent and letting
    // taps through.
    if (_backgroundButton) _backgroundButton->OnClick(this, &TreasureBoxPreviewPopup::ClosePopup);
    if (_popupContainer) {
        _popupContainer->GetNode()->SetLocalScale(0);
        _popupContainer->GetNode()->SetActive(false);
    }
    if (_backgroundGroup) {
        _backgroundGroup->alpha = 0;
        _backgroundGroup->blocksRaycasts = false;
    }
}

// The tweens are stopped before the cells are destroyed, because some of them scale those cells.
void TreasureBoxPreviewPopup::OnDestroy() {
    StopAnimation();
    ClearCells();
}

// Tests a numeric range with both ends included, so it depends on the enum's order: the kits must
// stay together between ArchonKit and MarineKit, and a new kit must be added inside that range.
bool TreasureBoxPreviewPopup::IsKitType(ECurrencyType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(ECurrencyType::ArchonKit) &&
           value <= static_cast<int32_t>(ECurrencyType::MarineKit);
}

void TreasureBoxPreviewPopup::ShowPreview(ETreasureBoxType boxType, const TreasureRewards& rewards,
                                          engine::Ref<engine::RectTransform> target,
                                          std::function<void()> onClose) {
    ShowPreview(boxType, rewards, {}, {}, target, std::move(onClose));
}

void TreasureBoxPreviewPopup::ShowPreview(ETreasureBoxType boxType, const TreasureRewards& rewards,
                                          const ChipList& chips, const EquipmentList& equipment,
                                          engine::Ref<engine::RectTransform> target,
                                          std::function<void()> onClose) {
    // Replaces the callback of an earlier ShowPreview; if that preview was still open, its
    // callback is not called.
    _onClose = std::move(onClose);
    GetNode()->SetActive(true);
    // Set before any animation starts, so that FinishHide from an earlier close can't hide the
    // popup again.
    _showing = true;
    // Blocks taps on what lies behind from the first frame, while the background is still fading
    // in.
    if (_backgroundGroup) _backgroundGroup->blocksRaycasts = true;
    if (_boxTypeText) {
        // The text keys don't follow the enum's names: HealthOver, for instance, uses
        // "second_clear".
        switch (boxType) {
            case ETreasureBoxType::FirstClear:
                _boxTypeText->SetText(LocalizationManager::GetLocalizedText("first_clear"));
                break;
            case ETreasureBoxType::HealthOver:
                _boxTypeText->SetText(LocalizationManager::GetLocalizedText("second_clear"));
                break;
            case ETreasureBoxType::Perfect:
                _boxTypeText->SetText(LocalizationManager::GetLocalizedText("perfect_clear_t"));
                break;
            default:
                _boxTypeText->SetText("Box");
        }
    }
    // Cells come first because Place rebuilds the layout and measures the card, and PlayShow
    // animates the cells it finds in the lists. Without a target the card keeps its last position.
    BuildCells(rewards, chips, equipment);
    if (target) Place(target.Get());
    PlayShow();
}

// The lists are emptied along with the nodes, so PlayShow never meets cells from an earlier
// preview.
void TreasureBoxPreviewPopup::ClearCells() {
    for (auto* list : {&_itemCells, &_otherCells}) {
        for (auto& cell : *list)
            if (cell) cell->Destroy();
        list->clear();
    }
}

void TreasureBoxPreviewPopup::BuildCells(const TreasureRewards& rewards, const ChipList& chips,
                                         const EquipmentList& equipment) {
    // Runs before the container check, so old cells go away even when no new ones can be built.
    ClearCells();
    if (!_rewardContainer) return;
    AddRewardCells(rewards);
    AddChipCells(chips);
    AddEquipmentCells(equipment);
}

// A cell of the template with its component T, or none (a node without T is dropped again).
template <class T>
T* TreasureBoxPreviewPopup::MakeCell(const std::string& prefab, engine::Node*& node) {
    // Hands back the node through the second parameter. When the result is null that node may
    // already have been destroyed, so callers must test the cell before touching the node. An
    // empty template name simply yields no cell.
    node = prefab.empty() ? nullptr
                          : engine::TemplateLibrary::Main().Instantiate(prefab, _rewardContainer.Get());
    if (!node) return nullptr;
    auto* cell = node->GetComponent<T>();
    if (!cell) node->Destroy();
    return cell;
}

void TreasureBoxPreviewPopup::AddRewardCells(const TreasureRewards& rewards) {
    for (const auto& [currency, amount] : rewards) {
        // Entries with a zero or negative amount get no cell.
        if (amount <= 0) continue;
        engine::Node* node = nullptr;
        auto* cell = MakeCell<ItemDisplayComponent>(_itemCellPrefab, node);
        if (!cell) continue;
        node->SetName("Reward_" + std::string(engine::EnumName(currency)));
        cell->SetupItem(currency, amount);
        // Currency cells have a list of their own, which PlayShow goes through before the chips
        // and equipment in _otherCells.
        _itemCells.emplace_back(node);
    }
}

void TreasureBoxPreviewPopup::AddChipCells(const ChipList& chips) {
    for (const auto& chip : chips) {
        engine::Node* node = nullptr;
        auto* cell = MakeCell<ChipInventoryItem>(_chipCellPrefab, node);
        if (!cell) continue;
        cell->Initialize(chip, true, false);
        // Connected with the popup as owner. The handler captures nothing and takes the chip from
        // the tapped cell, so it doesn't depend on the chip list passed in.
        cell->OnChipClicked.Connect(this, [](ChipInventoryItem* clicked) {
            if (clicked) ScreenRegistry::ShowByName(kChipDetailPopup, UIParams{clicked->GetChip()});
        });
        _otherCells.emplace_back(node);
    }
}

void TreasureBoxPreviewPopup::AddEquipmentCells(const EquipmentList& equipment) {
    for (const auto& item : equipment) {
        engine::Node* node = nullptr;
        auto* cell = MakeCell<EquipmentInventoryItem>(_equipmentCellPrefab, node);
        if (!cell) continue;
        cell->Initialize(item, true);
        // Here the signal delivers the item itself, so no cell has to be asked for it.
        cell->OnItemClicked.Connect(this, [](std::shared_ptr<Equipment> clicked) {
            ScreenRegistry::ShowByName(kEquipmentDetailPopup, UIParams{clicked});
        });
        _otherCells.emplace_back(node);
    }
}

// Above the box when it fits, else below it, else centred; never past the canvas's sides.
engine::Vec2 TreasureBoxPreviewPopup::PlaceBeside(engine::Vec2 target, engine::Vec2 popup,
                                                  engine::Vec2 canvas) {
    // Coordinates are measured from the canvas's centre. With a canvas 1000 wide, a popup 300 wide
    // and a target at x = 400, the right edge would reach 550, past 500, so x becomes 500 - 150 =
    // 350.
    float x = target.x;
    if (x - popup.x / 2 < -canvas.x / 2)
        x = popup.x / 2 - canvas.x / 2;
    else if (x + popup.x / 2 > canvas.x / 2)
        x = canvas.x / 2 - popup.x / 2;
    float y = target.y + kAboveFactor * popup.y;
    if (y + popup.y / 2 > canvas.y / 2) {
        y = target.y - kAboveFactor * popup.y;
        // Neither side has room, so only the height is centred; x keeps the value found above.
        if (y - popup.y / 2 < -canvas.y / 2) y = 0;
    } else if (y - popup.y / 2 < -canvas.y / 2) {
        // A target near or beyond the lower edge can leave even the upper position too low. For a
        // popup 200 high on a canvas 800 high, y becomes 100 - 400 = -300, which rests the card on
        // the lower edge.
        y = popup.y / 2 - canvas.y / 2;
    }
    return {x, y};
}

// Measures the target against the card's parent, which serves as the canvas for PlaceBeside. If
// the card, the target or the parent's rectangle is missing, the position is left alone.
void TreasureBoxPreviewPopup::Place(engine::RectTransform* target) {
    if (!_popupContainer || !target) return;
    engine::Node* parent = _popupContainer->GetNode()->Parent();
    auto* area = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (!area) return;
    // A card that was hidden until now has not been laid out since: measure it as it shows.
    _popupContainer->GetNode()->SetActive(true);
    // Must come before the rectangles are read, or the size would not yet reflect the cells just
    // added.
    engine::UiLayout::RebuildNow(parent);
    const engine::Rect targetRect = target->WorldRect();
    const engine::Rect areaRect = area->WorldRect();
    const engine::Vec2 centre = targetRect.Center() - areaRect.Center();
    const engine::Vec2 size = _popupContainer->LocalRect().Size();
    _popupContainer->SetAnchoredPosition(PlaceBeside(centre, size, areaRect.Size()));
}

// Both PlayShow and ClosePopup call this first, so showing and hiding never pull on the same scale
// or alpha together.
void TreasureBoxPreviewPopup::StopAnimation() {
    for (auto& tween : _tweens)
        if (tween) tween->Kill();
    _tweens.clear();
}

void TreasureBoxPreviewPopup::PlayShow() {
    StopAnimation();
    if (_popupContainer) {
        engine::Node* container = _popupContainer->GetNode();
        container->SetActive(true);
        // Restarts the card from zero on each show, even if it is already open.
        container->SetLocalScale(0);
        _tweens.emplace_back(
            engine::Tweens::ScaleTo(container, {1, 1}, _animationTime)->SetEase(engine::Ease::OutBack));
    }
    // The fade begins from the current alpha, so reopening during a close doesn't flash.
    if (_backgroundGroup)
        _tweens.emplace_back(UiTweens::GroupAlpha(_backgroundGroup.Get(), 1, _animationTime));
    // Counts across both lists, so the cells grow one after another in a single run. The first
    // waits for _animationTime, when the card has finished growing, and the third for
    // _animationTime + 2 * kCellStagger.
    int n = 0;
    for (auto* list : {&_itemCells, &_otherCells})
        for (auto& cell : *list) {
            if (!cell) continue;
            cell->SetLocalScale(0);
            _tweens.emplace_back(engine::Tweens::ScaleTo(cell.Get(), {1, 1}, kCellGrowSeconds)
                                     ->SetEase(engine::Ease::OutBounce)
                                     ->SetDelay(_animationTime + kCellStagger * n++));
        }
}

// The caller hears of the close at once, not when the animation ends.
void TreasureBoxPreviewPopup::ClosePopup() {
    // Input is released at the start of the close, so the screen behind can be used during the
    // animation.
    if (_backgroundGroup) _backgroundGroup->blocksRaycasts = false;
    StopAnimation();
    _showing = false;
    if (_popupContainer)
        _tweens.emplace_back(engine::Tweens::ScaleTo(_popupContainer->GetNode(), {0, 0}, _animationTime)
                                 ->SetEase(engine::Ease::InBack)
                                 ->OnComplete(this, &TreasureBoxPreviewPopup::FinishHide));
    if (_backgroundGroup)
        _tweens.emplace_back(UiTweens::GroupAlpha(_backgroundGroup.Get(), 0, _animationTime));
    // With no card there is no tween to call FinishHide, so the popup is hidden directly.
    if (!_popupContainer) FinishHide();
    // The callback is moved to a local before the call, so it may open a new preview that stores
    // its own _onClose without replacing the function being run. It comes last for the same
    // reason: the new show then stops the closing tweens.
    if (auto onClose = std::move(_onClose)) onClose();
}

void TreasureBoxPreviewPopup::FinishHide() {
    // A preview opened since the close has set _showing again, and hiding now would take it off
    // the screen.
    if (_showing) return;
    if (_popupContainer) _popupContainer->GetNode()->SetActive(false);
    GetNode()->SetActive(false);
}

}  // namespace cb
