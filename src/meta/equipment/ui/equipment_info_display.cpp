/*
 * Fills an item card from one Equipment. SetEquipment stores the item, sends null and placeholder
 * items to the empty look, and takes the others through texts and pictures, stats, lock and action
 * wiring, and last a layout rebuild. The stored item is the card's own state: the action payloads
 * are built from it, and the lock handler may replace it with another inventory entry. The static
 * helpers for bonus rows, effect and layouts touch no member, so another view can call them on its
 * own widgets.
 */
#include "meta/equipment/ui/equipment_info_display.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/equipment_payload.h"
#include "meta/equipment/star_rating_equipment.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/star_rating_component.h"

namespace cb {

REGISTER_COMPONENT(StatRowView);
REGISTER_COMPONENT(EquipmentInfoDisplay, "_lockToggle", "_starRating", "_bonusStatsPanelRoot",
                   "_effectBoxRoot", "_effectText", "_equipmentTypeText");

namespace {

// A card may have fewer lines than there are texts; the surplus text is dropped. The node is
// activated as well because SetEmpty hides the base lines.
void SetLine(const std::vector<engine::Ref<engine::UiText>>& lines, size_t index, const std::string& text) {
    if (index >= lines.size() || !lines[index]) return;
    lines[index]->SetText(text);
    lines[index]->GetNode()->SetActive(true);
}

}  // namespace

void EquipmentInfoDisplay::OnDestroy() {
    // Drops the toggle's whole listener list, so a later change event cannot reach a destroyed
    // card.
    if (_lockToggle) _lockToggle->onValueChanged.Clear();
}

void EquipmentInfoDisplay::SetEquipment(std::shared_ptr<Equipment> equipment,
                                        const EquipmentScreens::Labelled& actions) {
    _currentEquipment = std::move(equipment);
    if (!_currentEquipment) {
        SetEmpty();
        return;
    }
    if (_currentEquipment->IsPlaceholder()) {
        ShowEmptySlot(*_currentEquipment);
        return;
    }
    const Equipment& item = *_currentEquipment;
    ShowNamePictureAndLock(item);
    ShowStats(item);
    WireLockAndActions(actions);
    // Comes last, since the new texts and the rows shown or hidden above decide the sizes.
    RebuildLayouts(_layoutRebuildOrder, GetNode(), _effectText.Get());
}

void EquipmentInfoDisplay::ShowNamePictureAndLock(const Equipment& item) {
    if (_equipmentNameText) _equipmentNameText->SetText(item.equipmentName());
    if (_equipmentTypeText) _equipmentTypeText->SetText(EquipmentScreens::TypeName(item.equipmentType));
    if (_equipmentIcon) {
        EquipmentScreens::ShowSpriteIfAny(_equipmentIcon.Get(), item.iconPath);
        // SetEmpty greys the icon, so a card that was empty before needs its colour put back.
        _equipmentIcon->color = engine::Color::White();
    }
    EquipmentScreens::ShowSpriteIfAny(_equipmentBackground.Get(), item.rarityFramePath);
    if (_equipmentTierText)
        _equipmentTierText->SetText(EquipmentScreens::TierText("equipment_tier_suffix", item));
    if (_lockToggle) {
        _lockToggle->GetNode()->SetActive(true);
        // A listener from an earlier item can still be connected here, as WireLockAndActions runs
        // later. A change event at this point would run OnLockToggled, which splits or merges
        // stacks and saves.
        _lockToggle->SetIsOn(item.IsLocked(), false);
    }
}

// Attack and the slot's enhancement level, the bonus lines from Epic up, the stars and the effect.
void EquipmentInfoDisplay::ShowStats(const Equipment& item) {
    SetLine(_baseStatTexts, 0, EquipmentScreens::AttackLine(item));
    SetLine(_baseStatTexts, 1,
            UIText::Format("equipment_level_suffix",
                           {std::to_string(EquipmentScreens::EnhancementLevel(item.equipmentType))}));

    const bool anyLine = FillBonusRows(item, _bonusStatRows);
    if (_bonusStatsPanelRoot) _bonusStatsPanelRoot->SetActive(anyLine);
    StarRatingComponentEquipmentExtensions::SetFromEquipment(_starRating.Get(), &item);

    ShowEffect(item, _effectBoxRoot.Get(), _effectText.Get());
}

// The lock toggle answers the player from here on; each action button hands its action the item.
void EquipmentInfoDisplay::WireLockAndActions(const EquipmentScreens::Labelled& actions) {
    if (_lockToggle) {
        // Cards are refilled, so the old connection goes first; otherwise connections would pile
        // up and one tap would run OnLockToggled several times.
        _lockToggle->onValueChanged.Clear();
        _lockToggle->onValueChanged.Connect(this, &EquipmentInfoDisplay::OnLockToggled);
    }

    std::vector<ButtonAction> buttonActions;
    for (const auto& [label, callback] : actions)
        buttonActions.emplace_back(label, callback, std::make_shared<EquipmentPayload>(_currentEquipment));
    EquipmentScreens::Fill(_actionButtons, buttonActions);
}

bool EquipmentInfoDisplay::FillBonusRows(const Equipment& equipment,
                                         const std::vector<engine::Ref<StatRowView>>& rows) {
    // Counts the rows used so far and so names the next one. An option of type None is skipped
    // without using a row: for attack, None, critical and three rows, rows 0 and 1 are filled and
    // row 2 is hidden below.
    size_t filled = 0;
    if (equipment.rarity > EquipmentRarity::Rare) {
        auto manager = Managers::Find<EquipmentManager>();
        for (const EquipmentBonusOption& option : equipment.bonusOptions) {
            if (filled >= rows.size()) break;
            if (option.statType == EquipmentBonusType::None) continue;
            StatRowView* row = rows[filled++].Get();
            if (!row) continue;
            const std::string name = manager ? manager->GetEquipmentBonusTypeName(option.statType)
                                             : std::string(engine::EnumName(option.statType));
            if (row->nameText) row->nameText->SetText(name);
            if (row->valueText) row->valueText->SetText(engine::Compose("+{0:F0}", option.value));
            row->GetNode()->SetActive(true);
        }
    }
    // Hides the rows left over from an item with more lines. At Rare or below nothing was filled,
    // so this starts at 0 and hides them all.
    for (size_t i = filled; i < rows.size(); ++i)
        if (rows[i]) rows[i]->GetNode()->SetActive(false);
    return filled > 0;
}

void EquipmentInfoDisplay::ShowEffect(const Equipment& equipment, engine::Node* box, engine::UiText* text) {
    auto manager = Managers::Find<EquipmentManager>();
    // Without a manager the effect counts as empty, which hides the box. The old text then stays
    // in the label, out of sight with its box.
    const std::string effect =
        manager ? manager->GetEquipmentEffectDescriptionText(&equipment) : std::string();
    if (box) box->SetActive(!effect.empty());
    if (text && !effect.empty()) text->SetText(effect);
}

void EquipmentInfoDisplay::RebuildLayouts(const std::vector<engine::Ref<engine::Node>>& roots,
                                          engine::Node* self, engine::UiText* effectText) {
    if (effectText && effectText->GetNode()->ActiveInHierarchy()) effectText->SetText(effectText->text);
    // Tracks whether the list names a root at all, not whether one was rebuilt. The card itself is
    // the fallback for an empty or all-null list; when the listed roots are merely inactive,
    // nothing is rebuilt.
    bool any = false;
    for (const auto& root : roots) {
        if (!root) continue;
        any = true;
        if (root->ActiveInHierarchy()) engine::UiLayout::RebuildNow(root.Get());
    }
    if (!any && self) engine::UiLayout::RebuildNow(self);
}

// A slot's placeholder stands for nothing worn: the empty look over the slot's own picture, with no
// tier and no lock, as nothing is there to lock.
void EquipmentInfoDisplay::ShowEmptySlot(const Equipment& placeholder) {
    // The pictures are set here and survive the SetEmpty call below, which changes their colours
    // but not their sprites.
    EquipmentScreens::ShowSpriteIfAny(_equipmentIcon.Get(), placeholder.iconPath);
    EquipmentScreens::ShowSpriteIfAny(_equipmentBackground.Get(), placeholder.rarityFramePath);
    if (_equipmentTierText) _equipmentTierText->SetText("");
    if (_lockToggle) _lockToggle->GetNode()->SetActive(false);
    // `placeholder` refers into the object this pointer holds and may be the last to own, so it
    // must not be read after this line. With the pointer cleared, OnLockToggled returns early.
    _currentEquipment.reset();
    SetEmpty();
}

void EquipmentInfoDisplay::SetEmpty() {
    if (_equipmentNameText) _equipmentNameText->SetText(UIText::GetOr(kEmptyNameKey, kEmptyName));
    if (_equipmentTypeText) _equipmentTypeText->SetText("");
    for (auto& line : _baseStatTexts)
        if (line) line->GetNode()->SetActive(false);
    if (_bonusStatsPanelRoot) _bonusStatsPanelRoot->SetActive(false);
    for (auto& row : _bonusStatRows)
        if (row) row->GetNode()->SetActive(false);
    if (_effectBoxRoot) _effectBoxRoot->SetActive(false);
    if (_starRating) _starRating->GetNode()->SetActive(false);
    EquipmentScreens::Fill(_actionButtons, {});
    if (_equipmentIcon) _equipmentIcon->color = kEmptyIconGrey;
    if (_equipmentBackground) _equipmentBackground->color = engine::Color::White();
}

engine::Node* EquipmentInfoDisplay::GetFirstActionButtonTransform() const {
    if (_actionButtons.empty() || !_actionButtons[0]) return nullptr;
    return _actionButtons[0]->GetNode();
}

// Locking takes one copy off a stack so that the rest stays free; unlocking folds it back. Only
// inventory entries split or merge: the worn item stays the one worn.
void EquipmentInfoDisplay::OnLockToggled(bool locked) {
    auto manager = Managers::Find<EquipmentManager>();
    if (!_currentEquipment || !manager) return;
    if (locked) {
        // The lock goes on the entry handed back, not on the stack, and the card follows that
        // entry so that the next toggle unlocks the same copy.
        std::shared_ptr<Equipment> entry = manager->SplitFromStack(_currentEquipment);
        if (entry) entry->SetLocked(true);
        _currentEquipment = entry;
    } else {
        // Unlocked before the merge, so the manager is handed a free entry. The card then keeps
        // whichever entry the manager returns.
        _currentEquipment->SetLocked(false);
        _currentEquipment = manager->TryMergeIntoStack(_currentEquipment);
    }
    // Not awaited: the handler returns while the save may still be running.
    manager->SaveEquipmentDataImmediateAsync().Forget();
}

}  // namespace cb
