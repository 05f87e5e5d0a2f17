// The BurgerPyramid's chances: one section a floor, each against its own floor's total.
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/values/stable_sort.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/event_shop/event_probability_sources.h"

namespace cb {

namespace {

// BurgerPyramidSaveData::kFloors and the showcase's kTopFloor hold the same 5 separately, so a
// change in the number of floors has to reach all three.
constexpr int32_t kFloors = 5;

void AddBurgerPyramidOdds(ProbabilityList& list) {
    auto event = Managers::Find<BurgerPyramidManager>();
    BurgerPyramidRouletteService* roulette = event ? event->RouletteService() : nullptr;
    // Without a running manager or its roulette the list simply stays empty.
    if (!roulette) return;
    for (int32_t floor = 1; floor <= kFloors; ++floor) {
        std::vector<BurgerPyramidTableSO> rows = ProbabilityList::Weighted(roulette->GetFloorItems(floor));
        if (rows.empty()) continue;
        // Lightest weight first, so the rarest prize heads its floor; rows of equal weight keep
        // their table order.
        engine::StableSortRange(rows.begin(), rows.end(),
                                [](const auto& a, const auto& b) { return a.weight < b.weight; });
        list.AddTitle(LocalizationManager::GetLocalizedTextFormat("BurgerPyramid_floor", floor));
        const int32_t total = ProbabilityList::TotalWeight(rows);
        for (const BurgerPyramidTableSO& row : rows) {
            const std::string name = row.isSkinBox ? ProbabilityList::TextOr(row.skinBoxName, row.skinBoxName)
                                                   : list.CurrencyLine(row.rewardType, row.rewardAmount);
            // A row without a name is left out, but its weight was already counted in the total,
            // so the other rows' chances stay true.
            if (!name.empty()) list.AddRow(name, row.weight, total);
        }
    }
}

const EventProbabilityRegistration kOdds(EventRewardProbabilitySource::BurgerPyramidRoulette,
                                         &AddBurgerPyramidOdds);

}  // namespace

}  // namespace cb
