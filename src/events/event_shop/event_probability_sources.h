// The lists of chances that the chances popup shows, one for each source of a weighted draw. Each
// event registers its source's list from its own folder, so the popup names no event:
//
//     const EventProbabilityRegistration kOdds(EventRewardProbabilitySource::LuckyMinionRoulette,
//                                              &AddLuckyMinionOdds);
//
// A list counts in its total the rows that it then leaves out for want of a name, so its
// percentages add up to less than 100 then.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

// The weighted draws whose chances the popup lists; an event with such a draw adds its value from
// its own folder, as a member registered there (engine::EnumMemberRegistration).
CB_ENUM(EventRewardProbabilitySource, int32_t, Dozedove = 0, CurtainCallRoulette = 1, LuckyRollRoulette = 2,
        LuckyCapsuleRoulette = 3, LuckyMinionRoulette = 4, BurgerPyramidRoulette = 5)

// What a source writes: section titles, then one row of reward and weight per slot.
class ProbabilityList {
public:
    virtual void AddTitle(const std::string& title) = 0;
    virtual void AddRow(const std::string& name, int32_t weight, int32_t total) = 0;
    // "{name} x{amount}" for a currency the wallet knows, else nothing.
    virtual std::string CurrencyLine(ECurrencyType currency, int32_t amount) const = 0;

    // The text of the key, or the fallback where the key has none.
    static std::string TextOr(const std::string& key, const std::string& fallback);

    template <class Row>
    static int32_t TotalWeight(const std::vector<Row>& rows) {
        int32_t total = 0;
        for (const Row& row : rows) total += row.weight;
        return total;
    }
    // The rows that can be drawn.
    template <class Row>
    static std::vector<Row> Weighted(std::vector<Row> rows) {
        std::erase_if(rows, [](const Row& row) { return row.weight <= 0; });
        return rows;
    }
    // A ticket roulette's slots, the rarest first; a skin box shows its name, with its amount from
    // 2 up.
    template <class Slot>
    void AddLuckySlots(std::vector<Slot> slots, const std::string& title);

protected:
    ~ProbabilityList() = default;
};

using AddProbabilities = void (*)(ProbabilityList& list);

class EventProbabilityRegistration {
public:
    EventProbabilityRegistration(EventRewardProbabilitySource source, AddProbabilities add);
};

namespace EventProbabilities {
// The registered list of the source, or null.
AddProbabilities Of(EventRewardProbabilitySource source);
}  // namespace EventProbabilities

template <class Slot>
void ProbabilityList::AddLuckySlots(std::vector<Slot> slots, const std::string& title) {
    std::vector<Slot> rows = Weighted(std::move(slots));
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::tie(a.weight, a.slotIndex) < std::tie(b.weight, b.slotIndex);
    });
    AddTitle(title);
    const int32_t total = TotalWeight(rows);
    if (total < 1) return;
    for (const Slot& row : rows) {
        std::string name;
        if (row.isSkinBox) {
            name = TextOr(row.skinBoxName, row.skinBoxName);
            if (row.rewardAmount >= 2) name = name + " x" + std::to_string(row.rewardAmount);
        } else {
            name = CurrencyLine(row.rewardType, row.rewardAmount);
        }
        if (!name.empty()) AddRow(name, row.weight, total);
    }
}

}  // namespace cb
