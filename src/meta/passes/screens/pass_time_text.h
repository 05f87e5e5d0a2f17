// The season countdown of the pass panels and screens: "ui_expired" at 0, days with hours and
// minutes from a day, hours with minutes from an hour, else minutes with seconds.
#pragma once
#include <cstdint>
#include <string>

namespace engine {
class UiText;
}

namespace cb {

class BattlePassManager;

std::string PassRemainingTimeText(int64_t seconds);

// Writes the pass's countdown into the label; a pass without a season runs to a fixed date decades
// away, and a countdown to it would read tens of thousands of days, so its label is hidden.
void ShowPassRemainingTime(engine::UiText& label, const BattlePassManager* passes,
                           const std::string& passTypeId);

}  // namespace cb
