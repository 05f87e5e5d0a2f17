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

engine::Task<> VanguardChipGachaService::SetPendingChipSelectionAsync(std::string, int32_t, int32_t,
                                                                      std::vector<std::string>) {
    UNBUILT("vanguard");
    co_return;
}

engine::Task<> VanguardChipGachaService::ClearPendingChipSelectionAsync(std::string, int32_t, int32_t) {
    UNBUILT("vanguard");
    co_return;
}

engine::Task<bool> VanguardChipGachaService::GrantSelectedChipAsync(int32_t, std::string) {
    UNBUILT("vanguard");
    co_return false;
}

int32_t VanguardChipSelectBoxTable::GetGroupId(ECurrencyType) {
    UNBUILT("vanguard");
    return 0;
}

std::string VanguardChipConst::GetSelectBoxTitleKey(EChipRarityType) {
    UNBUILT("vanguard");
    return "vanguard_chip_select_box_title";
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
