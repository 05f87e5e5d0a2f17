// The duel mode's screens as its buttons open them: the information popup with both its tabs, and a
// chip's detail over the duel's own sockets.
#include <memory>
#include <optional>

#include "driver/tour_samples.h"
#include "meta/chips/ui/chip_detail_popup.h"
#include "modes/vanguard/chips/vanguard_chip_service.h"
#include "modes/vanguard/screens/vanguard_info_popup.h"
#include "modes/vanguard/vanguard_chips.h"
#include "ui/framework/ui_base.h"

namespace driver {

namespace {

cb::UIParams EnemiesTab() { return cb::UIParams{cb::VanguardInfoTab::Enemies}; }

void TurnToRules(cb::UIBase& screen) {
    if (auto* info = dynamic_cast<cb::VanguardInfoPopup*>(&screen))
        info->SwitchTab(cb::VanguardInfoTab::Rules);
}

// The duel's first chip in its bag, general or a unit's own, with the source the unit setup reads.
// With the bag empty, the pool's first chip as a chest would hand it out; the account keeps none.
std::optional<cb::UIParams> DuelChip() {
    std::shared_ptr<cb::IVanguardChipProvider> provider = cb::CurrentVanguardChipProvider();
    if (!provider) return std::nullopt;
    for (cb::EVanguardChipKind kind : {cb::EVanguardChipKind::General, cb::EVanguardChipKind::Exclusive})
        for (const std::shared_ptr<cb::Chip>& chip : provider->GetBag(kind))
            if (chip) return cb::UIParams{chip, provider};
    for (const cb::VanguardChipPoolEntry* entry : cb::VanguardChipPoolTable::All())
        if (std::shared_ptr<cb::Chip> chip = cb::VanguardChipFactory::ToChip(entry, 1))
            return cb::UIParams{chip, provider};
    return std::nullopt;
}

const TourSampleRegistration kInfoBothTabs(cb::VanguardInfoPopup::kTemplateName, &EnemiesTab, "rules",
                                           &TurnToRules);
const TourSampleRegistration kDuelChipDetail(cb::ChipDetailPopup::kVanguardTemplate, &DuelChip);

}  // namespace

}  // namespace driver
