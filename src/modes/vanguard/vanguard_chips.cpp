#include "modes/vanguard/vanguard_chips.h"

#include "core/managers/unbuilt.h"

namespace cb {

const VanguardChipPoolEntry* VanguardChipPoolTable::Get(const std::string&) {
    UNBUILT("vanguard");
    return nullptr;
}

}  // namespace cb
