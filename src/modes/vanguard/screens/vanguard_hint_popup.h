// The duel mode's confirm popup, which the player may switch off for the day. Only what the chip
// screens call is declared so far.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace cb {

class VanguardHintPopup {
public:
    // Asks with `message`; `onConfirm` runs on confirm, or at once when the hints are off today.
    static void Confirm(const std::string& message, std::function<void()> onConfirm,
                        std::optional<std::string> confirmLabelKey);
};

}  // namespace cb
