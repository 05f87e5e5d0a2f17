// The LuckyMinion wheel's chances, the rarest slots first.
#include <algorithm>
#include <tuple>

#include "core/managers/managers.h"
#include "events/event_shop/event_probability_sources.h"
#include "events/lucky_minion/lucky_minion_manager.h"

namespace cb {

namespace {

// The rows come from the live board, so without a manager or its roulette service the list gets
// nothing, not even a title.
void AddLuckyMinionOdds(ProbabilityList& list) {
    auto event = Managers::Find<LuckyMinionManager>();
    LuckyMinionRouletteService* roulette = event ? event->RouletteService() : nullptr;
    if (!roulette) return;
    std::vector<LuckyMinionTableDataSO> rows = ProbabilityList::Weighted(roulette->GetAllSlotData());
    if (rows.empty()) return;
    // Equal weights fall back to slotIndex, since std::sort does not keep the order of ties.
    // Weight and slot pairs (5, 3), (5, 1), (2, 7) come out as slots 7, 1, 3.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::tie(a.weight, a.slotIndex) < std::tie(b.weight, b.slotIndex);
    });
    list.AddTitle(ProbabilityList::TextOr("lm_roulette_probability", "LuckyMinion"));
    // Summed over all the rows before the loop, so a row skipped below for its empty name still
    // counts in the total that the others are shown against.
    const int32_t total = ProbabilityList::TotalWeight(rows);
    if (total < 1) return;
    for (const LuckyMinionTableDataSO& row : rows)
        if (std::string name = list.CurrencyLine(row.rewardType, row.rewardAmount); !name.empty())
            list.AddRow(name, row.weight, total);
}

const EventProbabilityRegistration kOdds(EventRewardProbabilitySource::LuckyMinionRoulette,
                                         &AddLuckyMinionOdds);

}  // namespace

}  // namespace cb
