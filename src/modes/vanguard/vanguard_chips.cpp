#include "modes/vanguard/vanguard_chips.h"

#include "core/managers/unbuilt.h"

namespace cb {

const VanguardChipPoolEntry* VanguardChipPoolTable::Get(const std::string&) {
    UNBUILT("vanguard");
    return nullptr;
}

const VanguardChipSelectBoxEntry* VanguardChipSelectBoxTable::Get(ECurrencyType) {
    UNBUILT("vanguard");
    return nullptr;
}

std::shared_ptr<Chip> VanguardChipFactory::ToChip(const VanguardChipPoolEntry*, int32_t) {
    UNBUILT("vanguard");
    return nullptr;
}

const std::vector<std::string>* VanguardChipGachaService::GetPendingChipSelection(const std::string&, int32_t,
                                                                                  int32_t) const {
    UNBUILT("vanguard");
    return nullptr;
}

int32_t VanguardChipGachaService::GetOpenCost(EVanguardChestType, ECurrencyType) const {
    UNBUILT("vanguard");
    return 0;
}

bool VanguardChipGachaService::IsPityClaimable(EVanguardChestType) const {
    UNBUILT("vanguard");
    return false;
}

}  // namespace cb
