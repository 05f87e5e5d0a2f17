#include "modes/vanguard/screens/vanguard_hint_popup.h"

#include "core/managers/unbuilt.h"

namespace cb {

void VanguardHintPopup::Confirm(const std::string&, std::function<void()>, std::optional<std::string>) {
    UNBUILT("vanguard screens");
}

}  // namespace cb
