/*
 * Fills and clears the two loadout cells and answers their taps. Each cell switches between a
 * filled and an empty state, and its setters must undo what the other state left behind, since one
 * cell can be filled and emptied repeatedly. The minion cell passes its id to a callback, while
 * the skill cell keeps its texts and shows them itself in a toast. Parts missing from a layout are
 * skipped.
 */
#include "meta/presets/screens/loadout_cells.h"

#include <array>

#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/presets/screens/loadout_texts.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(MinionSlotButton, "_iconImage", "_backgroundImage", "_rarityBorder", "_nameText",
                   "_levelText", "_emptyIndicator");
REGISTER_COMPONENT(SkillNotiSlot, "_iconImage", "_backgroundImage", "_rarityBorder", "_emptyIndicator");

namespace {

const engine::Color kWhite{1, 1, 1, 1};
// An empty slot without a picture of its own.
const engine::Color kEmptyTint{0.5f, 0.5f, 0.5f, 0.3f};
// Uncommon, rare, epic, legendary, mythic.
constexpr std::array<engine::Color, 5> kRarityColors{
    {{0.3f, 0.8f, 0.3f, 1}, {0.3f, 0.5f, 1, 1}, {0.6f, 0.3f, 0.9f, 1}, {1, 0.6f, 0, 1}, {1, 0.2f, 0.2f, 1}}};

// Sets the color in both cases, so a gray tint from an earlier empty state does not linger on a
// real placeholder picture.
void ShowEmptyPicture(engine::UiImage* icon, const std::string& emptySprite) {
    if (!icon) return;
    icon->SetSprite(emptySprite);
    icon->color = emptySprite.empty() ? kEmptyTint : kWhite;
}

// Switches the part's whole node, not just the component, and accepts null for a part the layout
// lacks.
void SetShown(engine::Component* part, bool shown) {
    if (part) part->GetNode()->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- minion

engine::Color MinionSlotButton::GetRarityColor(int32_t rarity) {
    // Rarity 0 gives the first color and 4 the last; -1 and 5 give white. The sign is tested
    // before the cast to an unsigned type.
    return rarity >= 0 && static_cast<size_t>(rarity) < kRarityColors.size() ? kRarityColors[rarity] : kWhite;
}

void MinionSlotButton::SetMinionData(int32_t minionId, std::string iconSprite, std::string name,
                                     int32_t level, int32_t rarity) {
    _minionId = minionId;
    _isEmpty = false;
    if (_iconImage) {
        _iconImage->SetSprite(std::move(iconSprite));
        // Removes the gray tint that SetEmpty may have left, which would otherwise dim the
        // minion's picture.
        _iconImage->color = kWhite;
        _iconImage->SetEnabled(true);
    }
    if (_nameText) _nameText->SetText(std::move(name));
    // Level 12 reads "Lv.12".
    if (_levelText) _levelText->SetText(engine::Compose("Lv.{0}", level));
    if (_rarityBorder) _rarityBorder->color = GetRarityColor(rarity);
    // SetEmpty hides these three nodes, so a reused cell has to show them again.
    SetShown(_nameText.Get(), true);
    SetShown(_levelText.Get(), true);
    SetShown(_rarityBorder.Get(), true);
    if (_emptyIndicator) _emptyIndicator->SetActive(false);
}

// The click callback is kept, so the cell works again after the next SetMinionData without being
// wired anew.
void MinionSlotButton::SetEmpty(std::string emptySprite) {
    _minionId = 0;
    _isEmpty = true;
    ShowEmptyPicture(_iconImage.Get(), emptySprite);
    SetShown(_nameText.Get(), false);
    SetShown(_levelText.Get(), false);
    SetShown(_rarityBorder.Get(), false);
    if (_emptyIndicator) _emptyIndicator->SetActive(true);
}

void MinionSlotButton::OnPointerClick(engine::PointerEvent&) {
    // An empty cell stays silent: no sound and no callback, so the callback does not receive the
    // placeholder id 0.
    if (_isEmpty) return;
    AudioUtils::PlayButtonClick();
    if (_onClickCallback) _onClickCallback(_minionId);
}

// ---------------------------------------------------------------- skill

void SkillNotiSlot::SetSkillData(int32_t skillId, std::string iconSprite, std::string name,
                                 std::string description) {
    // The name and description have no text part in this cell; they are stored for the toast that
    // a tap shows. The rarity border is left as it was, so callers set it separately through
    // SetRarityColor or HideRarityBorder.
    _skillId = skillId;
    _skillName = std::move(name);
    _skillDescription = std::move(description);
    _isEmpty = false;
    if (_iconImage) {
        _iconImage->SetSprite(std::move(iconSprite));
        _iconImage->color = kWhite;
    }
    if (_emptyIndicator) _emptyIndicator->SetActive(false);
}

void SkillNotiSlot::SetEmpty(std::string emptySprite) {
    // Dropping the id and both texts keeps the former skill from being reported or shown; the
    // border keeps its state here too.
    _skillId = 0;
    _skillName.clear();
    _skillDescription.clear();
    _isEmpty = true;
    ShowEmptyPicture(_iconImage.Get(), emptySprite);
    if (_emptyIndicator) _emptyIndicator->SetActive(true);
}

// Also shows the border, so it undoes an earlier HideRarityBorder.
void SkillNotiSlot::SetRarityColor(engine::Color color) {
    if (!_rarityBorder) return;
    _rarityBorder->color = color;
    SetShown(_rarityBorder.Get(), true);
}

void SkillNotiSlot::HideRarityBorder() { SetShown(_rarityBorder.Get(), false); }

void SkillNotiSlot::OnPointerDown(engine::PointerEvent&) {
    _isPointerDown = true;
    _pointerDownTime = engine::Time::RealTime();
}

void SkillNotiSlot::OnPointerUp(engine::PointerEvent&) { _isPointerDown = false; }

// A long press is not a tap: it shows nothing.
void SkillNotiSlot::OnPointerClick(engine::PointerEvent&) {
    if (_isEmpty) return;
    if (_isPointerDown && engine::Time::RealTime() - _pointerDownTime >= _longPressThreshold) return;
    // With neither text there is nothing to explain, so no blank toast appears.
    if (_skillName.empty() && _skillDescription.empty()) return;
    // A skill with only a description is shown without the bold heading and its line break.
    if (_skillName.empty()) {
        loadout::Toast(_skillDescription);
        return;
    }
    // The name goes in bold on the first line, the description below it.
    loadout::Toast("<b>" + _skillName + "</b>\n" + _skillDescription);
}

}  // namespace cb
