/*
 * Drives one tile of the board, from its cover to the reward beneath. UpdateSlot either arms the
 * cover or shows the reward; a tap on the cover is reported to the screen, and a tap on the select
 * button goes to the manager or, when the price can't be paid, opens the gem shop. Flips squeeze
 * the cover's x scale to zero and back to _defaultScaleX, which the enable, disable and init steps
 * use or refresh so that the cover regains its width.
 */
#include "events/dozedove/dozedove_game_slot.h"

#include <cmath>
#include <limits>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/dozedove/dozedove_popups.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "events/dozedove/event_dozedove_ui.h"
#include "services/audio/audio_utils.h"
#include "shop/gem/screens/gem_shop_popup.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(DozedoveGameSlot, "_coverImage", "_costText", "_selectionEffectTemplate",
                   "_finalSelectionEffectTemplate", "_coverDefaultScaleX");

namespace {

// A scale this close to zero is a cover left edge-on.
bool IsZero(float value) { return std::fabs(value) < 8 * std::numeric_limits<float>::min(); }

// The high-resolution picture of an icon when there is one.
constexpr const char* kDetailedSuffix = "-SD";

}  // namespace

void DozedoveGameSlot::FindManagers() {
    // Only missing managers are looked up. The tap handlers call this again, so a manager that was
    // not there when the tile was enabled is still picked up later.
    if (!_eventDozedoveManager) _eventDozedoveManager = Managers::Find<EventDozedoveManager>();
    if (!_uiManager) _uiManager = UIManager::Find();
}

void DozedoveGameSlot::OnEnable() {
    FindManagers();
    RestoreCoverScaleIfNeeded();
}

// A flip cut off by closing the screen never leaves a cover turned edge-on.
void DozedoveGameSlot::OnDisable() {
    // The sequence is stopped before the width is restored; a flip still running could overwrite
    // the restored scale.
    if (_flipSequence) _flipSequence->Kill(false);
    _flipSequence = nullptr;
    SetCoverScaleX(_defaultScaleX);
}

void DozedoveGameSlot::InitSlot(EventDozedoveUI* screen) {
    _eventDozedoveUI = engine::Ref<EventDozedoveUI>(screen);
    FindManagers();
    if (_costText && _eventDozedoveManager)
        _costText->SetText(std::to_string(_eventDozedoveManager->SelectOnePrice()));
    // The width read here may be zero if a flip left the cover edge-on. The restore below then
    // replaces it: with a scale of 0 and _coverDefaultScaleX at 1, _defaultScaleX is first 0 and
    // ends as 1.
    if (engine::Node* cover = Cover()) _defaultScaleX = cover->LocalScale().x;
    RestoreCoverScaleIfNeeded();
}

engine::Node* DozedoveGameSlot::Cover() const {
    // The image's node is preferred and the button's is the fallback; callers must handle null
    // when neither exists.
    if (_coverImage) return _coverImage->GetNode();
    return _coverButton ? _coverButton->GetNode() : nullptr;
}

void DozedoveGameSlot::SetCoverScaleX(float scaleX) {
    if (engine::Node* cover = Cover()) cover->SetLocalScale({scaleX, cover->LocalScale().y});
}

void DozedoveGameSlot::RestoreCoverScaleIfNeeded() {
    engine::Node* cover = Cover();
    if (!cover) return;
    // A usable width becomes the new default, sign included, so a mirrored cover at -1 stays
    // mirrored.
    if (!IsZero(cover->LocalScale().x)) {
        _defaultScaleX = cover->LocalScale().x;
        return;
    }
    // A configured width of zero would put the cover back edge-on, so 1 takes its place.
    if (IsZero(_coverDefaultScaleX)) _coverDefaultScaleX = 1;
    SetCoverScaleX(_coverDefaultScaleX);
    _defaultScaleX = _coverDefaultScaleX;
}

// ---------------------------------------------------------------- drawing

void DozedoveGameSlot::UpdateSlot(int32_t index, int32_t rewardIndex) {
    _index = index;
    _rewardIndex = rewardIndex;
    // kCovered marks a tile not yet opened; other values are passed to the manager as reward
    // indexes.
    if (rewardIndex == kCovered) {
        SetButtonActive();
        return;
    }
    SetItemIcon(rewardIndex);
    SetItemCount(rewardIndex);
}

void DozedoveGameSlot::SetButtonActive() {
    if (_coverButton) {
        // UpdateSlot can arm the same tile repeatedly. Without clearing first, handlers would pile
        // up and one tap would act several times. Clearing also removes listeners that others
        // added to this button.
        _coverButton->onClick.Clear();
        _coverButton->OnClick(this, &DozedoveGameSlot::OnClickNormalButton);
        _coverButton->GetNode()->SetActive(true);
    }
    if (_selectButton) {
        _selectButton->onClick.Clear();
        _selectButton->OnClick(this, &DozedoveGameSlot::OnDozedoveSelected);
        // The select button starts hidden, so a tap reaches the cover first.
        _selectButton->GetNode()->SetActive(false);
    }
    if (_itemIcon) _itemIcon->GetNode()->SetActive(false);
}

void DozedoveGameSlot::SetItemInfo(int32_t rewardIndex) {
    SetItemIcon(rewardIndex);
    SetItemCount(rewardIndex);
}

void DozedoveGameSlot::SetItemIcon(int32_t rewardIndex) {
    FindManagers();
    // Both buttons are hidden before the check below, so the tile is uncovered even when there is
    // no icon or manager to draw the reward with.
    if (_selectButton) _selectButton->GetNode()->SetActive(false);
    if (_coverButton) _coverButton->GetNode()->SetActive(false);
    if (!_itemIcon || !_eventDozedoveManager) return;
    const std::string path = _eventDozedoveManager->GetDozedoveEventNormalRweardIcon(rewardIndex);
    // The suffixed picture is tried first, then the plain path. If neither loads, the icon keeps
    // its previous sprite but is still shown.
    auto sprite = ResourceUtility::LoadSprite(path + kDetailedSuffix);
    if (!sprite) sprite = ResourceUtility::LoadSprite(path);
    if (sprite) _itemIcon->SetSprite(sprite->path);
    _itemIcon->GetNode()->SetActive(true);
}

void DozedoveGameSlot::SetItemCount(int32_t rewardIndex) {
    if (_itemCountText && _eventDozedoveManager)
        _itemCountText->SetText(
            std::to_string(_eventDozedoveManager->GetDozedoveEventNormalRweardCount(rewardIndex)));
}

void DozedoveGameSlot::SetCoverSelect(bool selected) {
    // A rewarded tile ignores selection, so its select button can't come back over the reward.
    if (IsRewarded() || !_selectButton) return;
    _selectButton->GetNode()->SetActive(selected);
}

// Selection has no flag of its own: the select button's active state is the record, so whatever
// hides that button also deselects the tile.
bool DozedoveGameSlot::IsSelected() const { return _selectButton && _selectButton->GetNode()->ActiveSelf(); }

void DozedoveGameSlot::SetCoverOut() {
    if (_coverButton) _coverButton->GetNode()->SetActive(false);
    if (_selectButton) _selectButton->GetNode()->SetActive(false);
}

// ---------------------------------------------------------------- taps

void DozedoveGameSlot::OnClickNormalButton() {
    FindManagers();
    // This check comes before the sound, so a tap that can't select anything stays silent.
    if (!_eventDozedoveManager || !_eventDozedoveManager->IsSelectable()) return;
    AudioUtils::PlaySFX(kFlipSound, 1).Forget();
    if (_eventDozedoveUI) _eventDozedoveUI->OnCoverSelect(_index);
}

// The manager takes no pick while a reveal runs; the gem shop opens all the same.
void DozedoveGameSlot::OnDozedoveSelected() {
    FindManagers();
    AudioUtils::PlayButtonClick(1);
    if (!_eventDozedoveManager) return;
    if (_eventDozedoveManager->CanAffordSelectOne())
        _eventDozedoveManager->SelectDozedove(_index);
    else if (_uiManager)
        _uiManager->Show<GemShopPopup>();
}

// ---------------------------------------------------------------- effects

void DozedoveGameSlot::FlipCoverImage(int32_t turns, float flipTime) {
    // Hiding the select button and playing the sound happen even when there is no cover to turn or
    // turns is below 1.
    if (_selectButton) _selectButton->GetNode()->SetActive(false);
    AudioUtils::PlaySFX(kFlipSound, 1).Forget();
    engine::Node* cover = Cover();
    if (!cover || turns < 1) return;
    // Each turn is one closing and one opening half. Three turns in 0.6 seconds give halves of
    // 0.1, and six of them fill the whole time. The check above keeps turns from being zero here.
    const float half = flipTime / (2.0f * static_cast<float>(turns));
    engine::Ref<engine::Node> target(cover);
    // The callbacks hold a ref and test it on each call, so a tween step after the node is gone
    // writes nothing.
    auto get = [target] { return target ? target->LocalScale().x : 0.0f; };
    auto set = [target](const float& x) {
        if (target) target->SetLocalScale({x, target->LocalScale().y});
    };
    engine::Sequence* flip = engine::Tweens::MakeSequence(cover);
    for (int32_t turn = 0; turn < turns; ++turn) {
        flip->Append(engine::Tweens::To<float>(cover, get, set, 0.0f, half));
        flip->Append(engine::Tweens::To<float>(cover, get, set, _defaultScaleX, half));
    }
    // The sequence is kept so that OnDisable can stop it partway.
    _flipSequence = engine::Ref<engine::Sequence>(flip);
}

void DozedoveGameSlot::SetSelectionEffectActive(bool isActive) {
    ToggleHighlight(_selectionEffectInstance, _selectionEffectTemplate, kFlipSound, isActive);
}

void DozedoveGameSlot::SetFinalSelectionEffectActive(bool isActive) {
    ToggleHighlight(_finalSelectionEffectInstance, _finalSelectionEffectTemplate, kFinalSound, isActive);
}

// A highlight lights the tile while it shows what it hid, so it lies behind the reward's icon.
void DozedoveGameSlot::ToggleHighlight(engine::Ref<engine::Node>& effect,
                                       const engine::TemplateRef& effectTemplate, const char* sound,
                                       bool isActive) {
    // Whether the effect exists must be noted before the toggle, which may create it; only a newly
    // made effect is reordered.
    const bool made = !effect;
    dozedove::ToggleEffect(GetNode(), effect, effectTemplate, sound, isActive);
    // Sibling indexes count within one parent, so the move applies only when icon and effect share
    // it. With the icon at 2 and the effect after it, the effect takes 2 and the icon shifts to 3.
    if (made && effect && _itemIcon && _itemIcon->GetNode()->Parent() == effect->Parent())
        effect->SetSiblingIndex(_itemIcon->GetNode()->SiblingIndex());
}

}  // namespace cb
