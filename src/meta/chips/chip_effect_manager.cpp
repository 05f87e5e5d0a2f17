#include "meta/chips/chip_effect_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

const std::vector<AppliedChipEffect>& ChipEffectManager::GlobalChipEffects() const {
    UNBUILT("chips");
    static const std::vector<AppliedChipEffect> kNone;
    return kNone;
}
std::vector<AppliedChipEffect> ChipEffectManager::GetGlobalChipEffects(bool) const {
    UNBUILT("chips");
    return {};
}
std::vector<AppliedChipEffect> ChipEffectManager::GetAppliedEffects(EUnitType, bool) const {
    UNBUILT("chips");
    return {};
}
std::vector<AppliedChipEffect> ChipEffectManager::GetAppliedEffects(EUnitType) const {
    UNBUILT("chips");
    return {};
}
float ChipEffectManager::GetTotalEffectValue(EUnitType, EChipEffectType, bool) const {
    UNBUILT("chips");
    return 0;
}
float ChipEffectManager::GetTotalSubEffectValue(EUnitType, EChipEffectType, bool) const {
    UNBUILT("chips");
    return 0;
}
bool ChipEffectManager::HasEffect(EUnitType, EChipEffectType, bool) const {
    UNBUILT("chips");
    return false;
}
std::vector<AppliedChipEffect> ChipEffectManager::GetEffectsOfType(EUnitType, EChipEffectType, bool) const {
    UNBUILT("chips");
    return {};
}
void ChipEffectManager::SetVanguardChipContext(const std::vector<Chip>*, const std::vector<Chip>*) {
    UNBUILT("chips");
}
void ChipEffectManager::ClearVanguardChipContext() { UNBUILT("chips"); }

}  // namespace cb
