// The season cards: at a season's first entry every unit of the pool (the hero first) is given a
// few low-rank cards, chosen by the grant rules and a shuffle seeded from the season id, so that
// every device derives the same set without asking the server.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "battle/cards/card_types.h"
#include "engine/records/fields.h"

namespace cb {

struct VanguardCardGrantRuleDataSO {
    int32_t id = 0;  // version × 100 + row
    int32_t cardRank = 0;
    ECardType cardType = ECardType::Spawn;
    int32_t pickCount = 0;
    std::vector<int32_t> fixedCardIDs;
    FIELDS(id, cardRank, cardType, pickCount, fixedCardIDs)
};

class VanguardCardGrantRuleTable {
public:
    static constexpr int32_t kVersion = 101;
    static constexpr std::string_view kFolder = "ScriptableObjects/VanguardCardGrantRuleData";

    struct Entry {
        int32_t id = 0;
        int32_t cardRank = 0;
        ECardType cardType = ECardType::Spawn;
        int32_t pickCount = 0;
        std::vector<int32_t> fixedCardIDs;
    };

    static void Build(const std::vector<VanguardCardGrantRuleDataSO>* rows);
    static bool HasRule(int32_t version);
    // The version's rules in id order; an empty list for a version without any.
    static const std::vector<Entry>& GetBuckets(int32_t version);
};

}  // namespace cb
