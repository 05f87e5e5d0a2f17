// The golden-Dozedove board's chances: its lower and its upper prizes, each the rarest first.
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/values/stable_sort.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "events/event_shop/event_probability_sources.h"

namespace cb {

namespace {

// A title appears only when rows are left, so a board whose tables did not load adds no empty
// section.
void AddSection(ProbabilityList& list, const std::vector<GoldenDozedoveSO>& prizes, const char* titleKey) {
    std::vector<GoldenDozedoveSO> rows = ProbabilityList::Weighted(prizes);
    if (rows.empty()) return;
    engine::StableSortRange(rows.begin(), rows.end(),
                            [](const auto& a, const auto& b) { return a.weight < b.weight; });
    // The total covers all the weighted rows, including one that gets no line because its name
    // comes back empty. With weights 5, 15 and 80 the total is 100; if the 15 has no name, the
    // other two still show as 5 and 80 out of 100, so the shown chances are not inflated.
    const int32_t total = ProbabilityList::TotalWeight(rows);
    list.AddTitle(LocalizationManager::GetLocalizedText(titleKey));
    for (const GoldenDozedoveSO& row : rows)
        if (std::string name = list.CurrencyLine(row.currencyType, row.amount); !name.empty())
            list.AddRow(name, row.weight, total);
}

void AddDozedoveOdds(ProbabilityList& list) {
    auto board = Managers::Find<EventDozedoveManager>();
    if (!board) return;
    AddSection(list, board->GetNormalRewardList(), "goldendozedove_price_lower");
    AddSection(list, board->GetRareRewardList(), "goldendozedove_price_upper");
}

const EventProbabilityRegistration kOdds(EventRewardProbabilitySource::Dozedove, &AddDozedoveOdds);

}  // namespace

}  // namespace cb
