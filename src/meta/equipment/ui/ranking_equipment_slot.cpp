/*
 * Turns the ranking server's records into a slot picture that can be tapped for details.
 * SetEquipmentData builds a local item and chips from the payload, then draws either the item or
 * the empty look, and finally the sockets. The built objects are kept, because OnSlotClicked
 * passes the same item, chip map and level on to the detail popup.
 */
#include "meta/equipment/ui/ranking_equipment_slot.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/chip_slot_widgets.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "server/services/ranking_records.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(RankingEquipmentSlot, "_slotButton", "_emptySlotSprite");

void RankingEquipmentSlot::Awake() {
    if (_slotButton) _slotButton->OnClick(this, &RankingEquipmentSlot::OnSlotClicked);
}

void RankingEquipmentSlot::Initialize(EquipmentType type) {
    // The type is set before any data arrives and later picks the icon, so Initialize has to come
    // before SetEquipmentData.
    _equipmentType = type;
    SetEmpty();
}

void RankingEquipmentSlot::SetEmpty() {
    _equipment.reset();
    _equippedChips.clear();
    if (_tierText) {
        _tierText->SetText("");
        _tierText->GetNode()->SetActive(false);
    }
    if (_enhancementLevelText) _enhancementLevelText->GetNode()->SetActive(false);
    if (_equipmentIcon) {
        // Without a configured sprite the icon keeps its picture and is only tinted with the empty
        // colour.
        if (!_emptySlotSprite.empty()) _equipmentIcon->SetSprite(_emptySlotSprite);
        _equipmentIcon->color = _emptySlotColor;
    }
    if (_rarityBackground) _rarityBackground->GetNode()->SetActive(false);
    // The chip map was cleared above, so this call draws every socket empty.
    UpdateChipSlots();
}

std::shared_ptr<Equipment> RankingEquipmentSlot::BuildEquipment(const RankingEquipmentPayload& payload) {
    // A fresh item owned by this slot, filled only from the record; the player's own gear is not
    // touched.
    auto item = std::make_shared<Equipment>();
    item->equipmentId = payload.equipmentId;
    item->rarity = static_cast<EquipmentRarity>(payload.rarity);
    item->equipmentType = static_cast<EquipmentType>(payload.equipmentType);
    item->tier = static_cast<EquipmentTier>(payload.tier);
    item->attackPower = payload.attackPower;
    item->SetBonusType(static_cast<EquipmentBonusType>(payload.bonusType));
    item->SetBonusValue(payload.bonusValue);
    item->SetSecondaryBonusType(static_cast<EquipmentBonusType>(payload.secondaryBonusType));
    item->SetSecondaryBonusValue(payload.secondaryBonusValue);
    return item;
}

std::shared_ptr<Chip> RankingEquipmentSlot::BuildChip(const RankingChipPayload& payload,
                                                      int32_t equipmentType) {
    auto chip = std::make_shared<Chip>();
    chip->chipId = payload.chipId;
    chip->chipEffectDataId = payload.chipEffectDataId;
    chip->rarity = static_cast<EChipRarityType>(payload.rarity);
    // The chip record itself carries no slot type, so it comes from the entry around it.
    chip->slotType = static_cast<EquipmentType>(equipmentType);
    auto chips = Managers::Find<ChipManager>();
    // The record names the effect only by id; its numbers, text and target units come from the
    // local chip table. If the table has no such row, these fields keep the values a new Chip
    // starts with.
    if (const ChipEffectData* row = chips ? chips->GetChipEffectData(payload.chipEffectDataId) : nullptr) {
        chip->effectType = row->effectType;
        chip->effectValue = row->effectValue;
        chip->subEffectValue = row->subEffectValue;
        chip->description = row->description;
        chip->targetUnits = row->targetUnits;
    }
    return chip;
}

void RankingEquipmentSlot::SetEquipmentData(const RankingEquippedEquipmentPayload* payload,
                                            int32_t enhancementLevel,
                                            const std::vector<RankingEquippedChipPayload>& chips) {
    // Stored first, because ShowEquipment reads it to work out the attack figure.
    _enhancementLevel = enhancementLevel;
    if (payload && payload->equipment) {
        _equipment = BuildEquipment(*payload->equipment);
        ShowEquipment();
    } else {
        SetEmpty();
    }
    // SetEmpty has already cleared the map, but the branch with an item has not, so chips of the
    // previous player could otherwise remain.
    _equippedChips.clear();
    // Entries without a chip are skipped. If two entries name the same socket, the later one wins.
    // Chips are filled in even when the slot has no item.
    for (const RankingEquippedChipPayload& entry : chips)
        if (entry.chip) _equippedChips[entry.slotIndex] = BuildChip(*entry.chip, entry.equipmentType);
    UpdateChipSlots();
}

void RankingEquipmentSlot::ShowEquipment() {
    if (!_equipment) return SetEmpty();
    if (_tierText) {
        _tierText->SetText(
            UIText::Format("equipment_tier", {std::to_string(static_cast<int>(_equipment->tier))}));
        _tierText->GetNode()->SetActive(true);
    }
    // Despite its name this text shows the total attack: the item's own plus the bonus for the
    // level. With 1200 on the item and 300 in the level's row it is 1500; below level 1, or
    // without a row, it is 1200.
    if (_enhancementLevelText) {
        auto manager = Managers::Find<EquipmentManager>();
        const EquipmentUpgradeDataSO* row =
            manager && _enhancementLevel >= 1 ? manager->GetEquipmentUpgradeData(_enhancementLevel) : nullptr;
        const float attack = _equipment->attackPower + (row ? static_cast<float>(row->attackValue) : 0.0f);
        _enhancementLevelText->SetText(EquipmentScreens::SlotAttackText(attack));
        _enhancementLevelText->GetNode()->SetActive(true);
    }
    if (_equipmentIcon) {
        if (auto sprite = ResourceUtility::LoadSprite(ResourceUtility::GetEquipmentIconPath(_equipmentType)))
            _equipmentIcon->SetSprite(sprite->path);
        // Removes the tint that SetEmpty left on the icon.
        _equipmentIcon->color = engine::Color::White();
    }
    if (_rarityBackground) {
        // The frame follows the item's rarity, while the icon above follows the slot's type.
        if (auto frame =
                ResourceUtility::LoadSprite(ResourceUtility::GetEquipmentRarityFramePath(_equipment->rarity)))
            _rarityBackground->SetSprite(frame->path);
        // SetEmpty hides this node, so it has to be switched on again even if no frame was loaded.
        _rarityBackground->GetNode()->SetActive(true);
    }
}

void RankingEquipmentSlot::UpdateChipSlots() {
    for (size_t i = 0; i < _chipSlotIndicators.size(); ++i) {
        if (!_chipSlotIndicators[i]) continue;
        // Indicator i shows the chip stored under socket i; a socket with no entry is reset, so
        // nothing remains from an earlier player.
        auto chip = _equippedChips.find(static_cast<int32_t>(i));
        if (chip != _equippedChips.end())
            _chipSlotIndicators[i]->SetState(EChipSlotState::Equipped, chip->second);
        else
            _chipSlotIndicators[i]->SetState(EChipSlotState::Empty, nullptr);
    }
}

void RankingEquipmentSlot::OnSlotClicked() {
    // An empty slot has nothing to open, and the detail popup would close itself without an item.
    if (!_equipment) return;
    // The order is the one the popup's Opened reads: item at 0, chips at 1, level at 2.
    ScreenRegistry::ShowByName("RankingEquipmentDetailPopup",
                               UIParams{_equipment, _equippedChips, _enhancementLevel});
}

}  // namespace cb
