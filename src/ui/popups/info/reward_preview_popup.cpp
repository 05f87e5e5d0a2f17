/*
 * Shows rewards in a bubble, next to a target when one is given. ShowPreview stores the close
 * action, turns the node on, sets the title, rebuilds the cells, places the bubble and starts the
 * opening animation; ClosePopup plays the reverse and turns the node off at its end. Currency
 * cells and the chip and equipment tiles are kept in two lists, both rebuilt on each showing. One
 * field holds whichever animation is running, so that a new one can stop the last.
 */
#include "ui/popups/info/reward_preview_popup.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_tiles.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(RewardPreviewPopup, "_backgroundImage", "_titleText");

void RewardPreviewPopup::Awake() {
    if (_popupContainer) {
        // Starts at zero scale and switched off, which is the state the opening animation grows
        // from.
        _popupContainer->GetNode()->SetLocalScale({0, 0});
        _popupContainer->GetNode()->SetActive(false);
    }
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (_backgroundButton) _backgroundButton->OnClick(this, &RewardPreviewPopup::ClosePopup);
}

void RewardPreviewPopup::OnDestroy() {
    // The sequence drives this popup's nodes, so it is stopped before the cells are destroyed.
    if (_showSequence) _showSequence->Kill();
    DestroyCells();
}

// The short form for plain rewards: no chips, no equipment and no title key, so the title is the
// override or the default.
void RewardPreviewPopup::ShowPreview(const Rewards& rewards, engine::Node* targetTransform,
                                     std::function<void()> onClose, const std::string& overrideTitle) {
    ShowPreview(rewards, {}, {}, targetTransform, std::move(onClose), "", overrideTitle);
}

void RewardPreviewPopup::ShowPreview(const Rewards& rewards, const std::vector<std::shared_ptr<Chip>>& chips,
                                     const std::vector<std::shared_ptr<Equipment>>& equipment,
                                     engine::Node* targetTransform, std::function<void()> onClose,
                                     const std::string& titleLocalizationKey,
                                     const std::string& overrideTitle) {
    _onCloseCallback = std::move(onClose);
    // ClosePopup ends by turning this node off, so each showing has to turn it on again.
    GetNode()->SetActive(true);
    SetDimCatchesTouches(true);
    SetTitle(titleLocalizationKey, overrideTitle);
    // The cells must exist before PlayShow, which gathers them to set their scale and give each
    // its own tween.
    RebuildContent(rewards, chips, equipment);
    if (targetTransform) PlaceNextTo(targetTransform);
    PlayShow();
}

// The first that is not empty wins: the override as it is, then the key's text, then the default
// key's text, then the text of "rewards".
void RewardPreviewPopup::SetTitle(const std::string& key, const std::string& overrideTitle) {
    if (!_titleText) return;
    if (!overrideTitle.empty()) {
        _titleText->SetText(overrideTitle);
        return;
    }
    const std::string& chosen = !key.empty() ? key : _defaultTitleLocalizationKey;
    _titleText->SetText(UIText::Get(chosen.empty() ? std::string("rewards") : chosen));
}

// Either list may hold references to nodes that are already gone, hence the checks; clearing both
// afterwards lets this run again without harm.
void RewardPreviewPopup::DestroyCells() {
    for (auto& cell : _itemDisplayComponents)
        if (cell) cell->GetNode()->Destroy();
    for (auto& tile : _otherComponents)
        if (tile) tile->Destroy();
    _itemDisplayComponents.clear();
    _otherComponents.clear();
}

namespace {
// Makes a node from a template and returns the wanted component. A node that lacks it is destroyed
// at once, so that it takes no place among the cells.
template <typename T>
T* Make(const std::string& prefab, engine::Node* parent) {
    if (prefab.empty() || !parent) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(prefab, parent);
    T* component = node ? node->GetComponent<T>() : nullptr;
    if (node && !component) node->DestroyImmediate();
    return component;
}
}  // namespace

void RewardPreviewPopup::RebuildContent(const Rewards& rewards,
                                        const std::vector<std::shared_ptr<Chip>>& chips,
                                        const std::vector<std::shared_ptr<Equipment>>& equipment) {
    DestroyCells();
    for (const auto& [type, amount] : rewards) {
        // Amounts of zero or less get no cell.
        if (amount < 1) continue;
        auto* cell = Make<ItemDisplayComponent>(_itemDisplayPrefab, _rewardItemContainer.Get());
        // Every cell comes from the same template and container, so when one cannot be made the
        // rest are not tried.
        if (!cell) break;
        cell->SetupItem(type, amount);
        _itemDisplayComponents.emplace_back(cell);
    }
    // Tiles go in after the currency cells, chips before equipment, and the opening animation
    // keeps that order.
    for (const auto& chip : chips) AddTile(_chipInventoryItemPrefab, reward_tiles::FillChip, chip);
    for (const auto& item : equipment)
        AddTile(_equipmentInventoryItemPrefab, reward_tiles::FillEquipment, item, {.showRedDot = true});
}

// A cell whose template holds no tile of the kind is dropped at once.
template <class Item, class Fill>
void RewardPreviewPopup::AddTile(const std::string& prefab, Fill fill, const Item& item,
                                 RewardTileLook look) {
    if (prefab.empty() || !_rewardItemContainer) return;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(prefab, _rewardItemContainer.Get());
    if (!node) return;
    if (!fill(*node, item, look)) return node->DestroyImmediate();
    _otherComponents.emplace_back(node);
}

// Works in canvas units with the canvas's centre as the origin, and returns the bubble's centre.
// Sideways it is pushed in just far enough: on a canvas 1000 wide, a bubble 400 wide at x 400
// would reach 600, past the edge at 500, so it moves to 300.
engine::Vec2 RewardPreviewPopup::PlaceBubble(engine::Vec2 target, engine::Vec2 bubble, engine::Vec2 canvas) {
    const float halfW = canvas.x / 2, halfH = canvas.y / 2;
    float x = target.x;
    if (x - bubble.x / 2 < -halfW) {
        x = bubble.x / 2 - halfW;
    } else if (x + bubble.x / 2 > halfW) {
        x = halfW - bubble.x / 2;
    }
    // Above the target is preferred, by kAboveTarget times the bubble's own height.
    float y = target.y + kAboveTarget * bubble.y;
    if (y + bubble.y / 2 > halfH) {
        // No room above, so the same distance below is tried; if that does not fit either, the
        // bubble goes to the middle of the canvas's height.
        y = target.y - kAboveTarget * bubble.y;
        if (y - bubble.y / 2 < -halfH) y = 0;
    } else if (y - bubble.y / 2 < -halfH) {
        // A target far down can leave even the raised bubble below the edge, so its bottom is set
        // on the canvas's bottom.
        y = bubble.y / 2 - halfH;
    }
    return {x, y};
}

// Canvases here draw in canvas units, so the target's world point needs no camera to land on it.
void RewardPreviewPopup::PlaceNextTo(engine::Node* target) {
    if (!_popupContainer || !target) return;
    auto* canvas = GetNode()->GetComponentInParent<engine::Canvas>(true);
    auto* canvasRect = canvas ? canvas->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
    if (!canvasRect) return;
    // Taking off the rect's centre makes the point relative to the canvas's middle wherever its
    // pivot lies, as PlaceBubble expects.
    engine::Vec2 local =
        canvas->GetNode()->InverseTransformPoint(target->Position()) - canvasRect->LocalRect().Center();
    engine::Vec2 placed =
        PlaceBubble(local, _popupContainer->LocalRect().Size(), canvasRect->LocalRect().Size());
    // The bubble is pinned to the canvas's centre, so its anchored position is the centred point.
    _popupContainer->spec.anchorMin = _popupContainer->spec.anchorMax = {0.5f, 0.5f};
    _popupContainer->SetAnchoredPosition(placed);
}

void RewardPreviewPopup::PlayShow() {
    // A closing animation may still be running; left alone, it would pull the same scale and alpha
    // the other way.
    if (_showSequence) _showSequence->Kill();
    if (_popupContainer) _popupContainer->GetNode()->SetActive(true);
    engine::Sequence* show = engine::Tweens::MakeSequence(this);
    if (_backgroundCanvasGroup)
        show->Append(UiTweens::GroupAlpha(_backgroundCanvasGroup.Get(), 1, _animationDuration));
    if (_popupContainer)
        show->Join(engine::Tweens::ScaleTo(_popupContainer->GetNode(), {1, 1}, _animationDuration)
                       ->SetEase(engine::Ease::OutBack));
    // Both lists are joined into one, so the delay between cells runs on from the currency cells
    // into the tiles.
    std::vector<engine::Node*> cells;
    for (auto& cell : _itemDisplayComponents)
        if (cell) cells.push_back(cell->GetNode());
    for (auto& tile : _otherComponents)
        if (tile) cells.push_back(tile.Get());
    for (size_t i = 0; i < cells.size(); ++i) {
        // Set to zero now because each cell's tween starts later; until then it would show at full
        // size.
        cells[i]->SetLocalScale({0, 0});
        // The first cell starts when the bubble's own growth ends and each one after it kCellDelay
        // later, so the third waits two delays more than the first.
        show->Insert(
            static_cast<float>(i) * kCellDelay + _animationDuration,
            engine::Tweens::ScaleTo(cells[i], {1, 1}, kCellGrowDuration)->SetEase(engine::Ease::OutBounce));
    }
    _showSequence = engine::Ref<engine::Sequence>(show);
}

// The image and the group are switched together, so that the dim takes touches while the preview
// is open and lets them through once it is closing.
void RewardPreviewPopup::SetDimCatchesTouches(bool catches) {
    if (_backgroundImage) _backgroundImage->raycastTarget = catches;
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->blocksRaycasts = catches;
}

// The close action runs at once; the bubble shrinks away behind it.
void RewardPreviewPopup::ClosePopup() {
    // Done before the animation, so the dim stops catching taps while the bubble is still
    // shrinking.
    SetDimCatchesTouches(false);
    if (_showSequence) _showSequence->Kill();
    engine::Sequence* hide = engine::Tweens::MakeSequence(this);
    if (_popupContainer)
        hide->Append(engine::Tweens::ScaleTo(_popupContainer->GetNode(), {0, 0}, _animationDuration)
                         ->SetEase(engine::Ease::InBack));
    if (_backgroundCanvasGroup)
        hide->Join(UiTweens::GroupAlpha(_backgroundCanvasGroup.Get(), 0, _animationDuration));
    // The nodes are turned off only at the end, since the shrinking has to be seen.
    hide->OnComplete(this, [this] {
        if (_popupContainer) _popupContainer->GetNode()->SetActive(false);
        GetNode()->SetActive(false);
    });
    // Kept in the same field as the opening animation, so a ShowPreview during the shrinking stops
    // it.
    _showSequence = engine::Ref<engine::Sequence>(hide);
    // Called through a copy, because the action may call ShowPreview again, which replaces the
    // stored callback while it is still running.
    if (auto onClose = _onCloseCallback) onClose();
}

}  // namespace cb
