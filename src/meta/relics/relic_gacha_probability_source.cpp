/*
 * Feeds the probability popups: it keeps the grade rows and, by row position, each grade's item
 * rows, and a click on a grade opens the detail popup with its items under the grade's label.
 */
#include "core/text/localization_manager.h"
#include "meta/relics/relic_gacha_service.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/gacha_probability_list_popup.h"

namespace cb {

RelicGachaProbabilityDataSource::RelicGachaProbabilityDataSource(
    std::vector<GachaProbabilitySlotData> gradeSlots,
    std::map<int, std::vector<GachaProbabilitySlotData>> detailMap)
    : _gradeSlots(std::move(gradeSlots)), _detailMap(std::move(detailMap)) {}

std::string RelicGachaProbabilityDataSource::GetListTitle() {
    return LocalizationManager::GetLocalizedText(LOC_GACHA_TITLE);
}

void RelicGachaProbabilityDataSource::OnClickItem(int index) {
    auto details = _detailMap.find(index);
    // A grade without item chances has no entry in the map, so a click on it opens nothing.
    if (details == _detailMap.end()) return;
    const std::string title = index >= 0 && static_cast<size_t>(index) < _gradeSlots.size()
                                  ? _gradeSlots[static_cast<size_t>(index)].label
                                  : std::string();
    if (auto ui = UIManager::Find()) ui->Show<GachaProbabilityDetailPopup>({title, details->second});
}

}  // namespace cb
