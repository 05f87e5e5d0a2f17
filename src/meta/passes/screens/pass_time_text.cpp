/*
 * Turns a number of remaining seconds into a localized countdown and writes it into a label, or
 * hides the label for a pass that runs without a season. The unit ranges are tested from the
 * largest down, so the first match decides the format.
 */
#include "meta/passes/screens/pass_time_text.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"
#include "meta/passes/battle_pass_manager.h"

namespace cb {

namespace {
constexpr int64_t kMinute = 60, kHour = 60 * kMinute, kDay = 24 * kHour;
}

std::string PassRemainingTimeText(int64_t seconds) {
    if (seconds < 1) return LocalizationManager::GetLocalizedText("ui_expired");
    // Integer division drops the smallest part: 93784 seconds give 1 day, 2 hours and 3 minutes,
    // and the last 4 seconds are not shown.
    if (seconds >= kDay)
        return LocalizationManager::GetLocalizedTextFormat("remaining_time_format_full", seconds / kDay,
                                                           seconds % kDay / kHour, seconds % kHour / kMinute);
    if (seconds >= kHour)
        return LocalizationManager::GetLocalizedTextFormat("remaining_time_format_hours", seconds / kHour,
                                                           seconds % kHour / kMinute);
    return LocalizationManager::GetLocalizedTextFormat("remaining_time_format_minutes", seconds / kMinute,
                                                       seconds % kMinute);
}

void ShowPassRemainingTime(engine::UiText& label, const BattlePassManager* passes,
                           const std::string& passTypeId) {
    // A missing manager counts as a pass that ends, so the label stays visible and shows the
    // expired text for 0 seconds.
    const bool ends = !passes || !passes->RunsWithoutSeason(passTypeId);
    label.GetNode()->SetActive(ends);
    if (ends)
        label.SetText(PassRemainingTimeText(passes ? passes->GetBattlePassRemainingTime(passTypeId) : 0));
}

}  // namespace cb
