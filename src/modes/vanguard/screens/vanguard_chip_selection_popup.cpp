#include "modes/vanguard/screens/vanguard_chip_selection_popup.h"

#include "core/managers/unbuilt.h"

namespace cb {

engine::Task<std::optional<std::string>> VanguardChipSelectionPopup::ShowAndGetSelectionAsync(
    int32_t, std::string, std::optional<std::string>) {
    UNBUILT("vanguard screens");
    co_return std::nullopt;
}

}  // namespace cb
