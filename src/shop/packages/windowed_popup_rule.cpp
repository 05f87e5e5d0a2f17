/*
 * Combines a record's shown flag and last start value with the rule, falling back on a random
 * roll.
 */
#include "shop/packages/windowed_popup_rule.h"

#include "engine/app/random.h"
#include "shop/packages/windowed_package_data.h"

namespace cb {

bool ShouldAutoShowPopup(const WindowedPackageSaveData& record, WindowedPopupRule rule, bool isAfterFailure,
                         float afterFailureChance) {
    auto afterFailureRoll = [&] {
        return isAfterFailure && engine::Random::Global().Range(0.f, 1.f) <= afterFailureChance;
    };
    // Comes first, so even under EveryWindow a popup already shown in this window gets only the
    // after-failure roll.
    if (record.IsPopupShownForCurrentWindow()) return afterFailureRoll();
    if (rule == WindowedPopupRule::EveryWindow || record.lastPopupStartBinary == 0) return true;
    return afterFailureRoll();
}

}  // namespace cb
