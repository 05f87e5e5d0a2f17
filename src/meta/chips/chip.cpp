/*
 * Gives chips their ids, display texts, lock signal and the comparisons that decide stacking and
 * replacing. Each constructor with fresh values, and Clone, draws a new id, while a plain copy
 * keeps the old one. The comparisons build on HasSameEffect and Approximately and take a null chip
 * as "no".
 */
#include "meta/chips/chip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "meta/equipment/equipment.h"

namespace cb {

namespace {

constexpr std::string_view kUnknownName = "Default";
constexpr std::string_view kRarityKeys[] = {"grade_1", "grade_2", "grade_3", "grade_4",
                                            "grade_5", "grade_6", "grade_7"};

}  // namespace

Chip::Chip() : chipId(Equipment::NewId()) {}

Chip::Chip(int32_t chipEffectDataId_, EChipRarityType rarity_, EquipmentType slotType_,
           std::vector<EUnitType> targetUnits_, EChipEffectType effectType_, float effectValue_,
           float subEffectValue_, std::string description_)
    : chipId(Equipment::NewId()),
      chipEffectDataId(chipEffectDataId_),
      rarity(rarity_),
      slotType(slotType_),
      targetUnits(std::move(targetUnits_)),
      effectType(effectType_),
      effectValue(effectValue_),
      subEffectValue(subEffectValue_),
      description(std::move(description_)) {}

void Chip::SetLocked(bool locked) {
    // Setting the same value again raises nothing. The field is written before the signal, so a
    // listener that asks isLocked() sees the new state.
    if (_isLocked == locked) return;
    _isLocked = locked;
    OnLockStateChanged.Emit(locked);
}

std::string_view Chip::RarityDisplayKey(EChipRarityType rarity) {
    const auto index = static_cast<int32_t>(rarity);
    // The keys follow the enum's numbers from 0: index 0 gives "grade_1", 6 gives "grade_7", and
    // anything outside gives an empty key, which RarityDisplayName shows as "Default".
    if (index < 0 || index >= static_cast<int32_t>(std::size(kRarityKeys))) return {};
    return kRarityKeys[index];
}

std::string Chip::RarityDisplayName(EChipRarityType rarity) {
    std::string_view key = RarityDisplayKey(rarity);
    return key.empty() ? std::string(kUnknownName) : LocalizationManager::GetLocalizedText(key);
}

std::string Chip::SlotTypeDisplayName(EquipmentType type) {
    std::string_view key = EquipmentTypeExtensions::NameKey(type);
    return key.empty() ? std::string(kUnknownName) : LocalizationManager::GetLocalizedText(key);
}

std::string Chip::GetSlotTypeDisplayName() const { return SlotTypeDisplayName(slotType); }
std::string Chip::GetRarityDisplayName() const { return RarityDisplayName(rarity); }
std::string Chip::chipName() const { return GetSlotTypeDisplayName() + " - " + GetRarityDisplayName(); }

std::string Chip::GetFormattedEffectText() const {
    return TextUtility::GetFormattedEffectText(description, effectType, effectValue, subEffectValue);
}

bool Chip::Approximately(float a, float b) {
    // The tolerance grows with the larger value: near 100 it is about 0.0001, so 100 and 100.00005
    // are equal and 100 and 100.001 are not. The tiny floor is needed for two zeros, since 0 < 0
    // would call them different.
    const float scale = std::max(std::fabs(a), std::fabs(b)) * 1e-6f;
    return std::fabs(a - b) < std::max(scale, std::numeric_limits<float>::denorm_min() * 8);
}

bool Chip::HasSameEffect(const Chip* other) const {
    if (!other || other->effectType != effectType) return false;
    // Two empty lists match, so two global effects of one kind are the same effect.
    if (other->targetUnits.size() != targetUnits.size()) return false;
    return std::all_of(targetUnits.begin(), targetUnits.end(), [&](EUnitType unit) {
        return std::find(other->targetUnits.begin(), other->targetUnits.end(), unit) !=
               other->targetUnits.end();
    });
}

bool Chip::CanStackWith(const Chip* other) const {
    return other && other->chipEffectDataId == chipEffectDataId && other->rarity == rarity &&
           Approximately(effectValue, other->effectValue) &&
           Approximately(subEffectValue, other->subEffectValue);
}

// Rarity alone decides here; the effect values are not compared.
bool Chip::IsBetterThan(const Chip* other) const {
    return other && HasSameEffect(other) &&
           static_cast<int32_t>(rarity) > static_cast<int32_t>(other->rarity);
}

bool Chip::IsEqualTo(const Chip* other) const {
    return other && HasSameEffect(other) && Approximately(effectValue, other->effectValue) &&
           Approximately(subEffectValue, other->subEffectValue);
}

std::shared_ptr<Chip> Chip::Clone() const {
    // The copy constructor carries the id over too, so it must be replaced, or two separate chips
    // would share one identity. Quantity and lock state stay as copied.
    auto clone = std::make_shared<Chip>(*this);
    clone->chipId = Equipment::NewId();
    clone->IsNew = false;
    return clone;
}

void Chip::TakeEffectOf(const ChipEffectData& row) {
    chipEffectDataId = row.chipID;
    description = row.description;
    targetUnits = row.targetUnits;
    effectType = row.effectType;
    effectValue = row.effectValue;
    subEffectValue = row.subEffectValue;
}

}  // namespace cb
