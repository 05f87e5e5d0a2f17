/*
 * Draws one selectable entry and reports taps on it. InitializeAsync stores the entry's state and
 * callback, and the later setters change that state and redraw the marks through
 * RefreshVisualState. Selection is kept by the owning list, which has to mark the chosen entry
 * again after a refresh, because a refresh hides the selection mark.
 */
#include "player/profile/screens/profile_icon_frame_item_ui.h"

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"

namespace cb {

// The parts named here may be missing from a layout; the code tests each before using it.
REGISTER_COMPONENT(ProfileIconFrameItemUI, "lockOverlay", "equippedOverlay", "selectedIndicator",
                   "iconNameText", "_redDot");

namespace {
constexpr float kPressScale = 0.95f;
constexpr float kPressHalfSeconds = 0.1f;

void Show(const engine::Ref<engine::Node>& node, bool visible) {
    if (node) node->SetActive(visible);
}
}  // namespace

void ProfileIconFrameItemUI::Awake() {
    if (_button) _button->OnClick(this, &ProfileIconFrameItemUI::OnTapped);
}

// Nothing here suspends: by the time the task completes, the entry is fully set up. The fields are
// stored before RefreshVisualState because that reads the name key and both flags. The index is
// the table's own number for the icon or frame, not a position in the list.
engine::Task<> ProfileIconFrameItemUI::InitializeAsync(int32_t index, std::optional<Sprite> sprite,
                                                       std::string resourcePath, bool isUnlocked,
                                                       bool isEquipped, std::string unlockDescKey,
                                                       std::string nameKey, ClickCallback onClickCallback) {
    _itemIndex = index;
    _unlockDescriptionKey = std::move(unlockDescKey);
    _isUnlocked = isUnlocked;
    _isEquipped = isEquipped;
    _nameKey = std::move(nameKey);
    _onItemClicked = std::move(onClickCallback);
    SetPicture(sprite, resourcePath);
    RefreshVisualState();
    co_return;
}

void ProfileIconFrameItemUI::SetPicture(const std::optional<Sprite>& sprite, const std::string& path) {
    if (!iconImage) return;
    // A sprite given directly wins, and the path is loaded only without one. With neither, the
    // template's picture stays.
    if (sprite) return iconImage->SetSprite(sprite->path);
    if (path.empty()) return;
    // A picture that does not load leaves the template's.
    if (auto loaded = ResourceUtility::LoadSprite(path)) iconImage->SetSprite(loaded->path);
}

void ProfileIconFrameItemUI::RefreshVisualState() {
    if (iconNameText) iconNameText->SetText(LocalizationManager::GetLocalizedText(_nameKey));
    Show(lockOverlay, !_isUnlocked);
    Show(equippedOverlay, _isEquipped);
    // Hidden on each refresh, so a caller that wants the entry marked calls SetSelected after
    // RefreshItem, SetEquipped or SetUnlocked, not before.
    Show(selectedIndicator, false);
}

void ProfileIconFrameItemUI::SetSelected(bool selected) {
    _isSelected = selected;
    Show(selectedIndicator, selected);
}

void ProfileIconFrameItemUI::SetEquipped(bool equipped) {
    _isEquipped = equipped;
    RefreshVisualState();
}

void ProfileIconFrameItemUI::SetUnlocked(bool unlocked) {
    _isUnlocked = unlocked;
    RefreshVisualState();
}

// Sets both flags with one redraw, where SetUnlocked followed by SetEquipped would redraw twice.
void ProfileIconFrameItemUI::RefreshItem(bool isUnlocked, bool isEquipped) {
    _isUnlocked = isUnlocked;
    _isEquipped = isEquipped;
    RefreshVisualState();
}

void ProfileIconFrameItemUI::SetRedDotNode(const std::string& nodeId) {
    if (nodeId.empty()) return;
    // A badge from the layout or an earlier call is reused and only gets the new id; one is added
    // only when there is none. An empty id leaves the entry as it is.
    if (!_redDot) _redDot = engine::Ref<RedDotComponent>(GetNode()->AddComponent<RedDotComponent>());
    _redDot->SetNodeID(nodeId);
}

void ProfileIconFrameItemUI::OnTapped() {
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
    // Shrinks to 0.95 in 0.1 seconds and returns to full size in another 0.1. The callback below
    // does not wait for this: the list reacts at once while the feedback plays.
    engine::Sequence* press = engine::Tweens::MakeSequence(this);
    press->Append(engine::Tweens::ScaleTo(GetNode(), {kPressScale, kPressScale}, kPressHalfSeconds));
    press->Append(engine::Tweens::ScaleTo(GetNode(), {1, 1}, kPressHalfSeconds));
    press->SetUnscaled();
    if (_onItemClicked) _onItemClicked(this);
}

}  // namespace cb
