// One recruit: spends recruit tickets, draws as many rewards from the recruit drop rows by weight,
// grants them through the wallet and reports the draw. It runs on the client alone; the wallet and
// the minion record are saved as usual.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "meta/minions/minion_rows.h"

namespace cb {

class MinionManager;
struct MinionSystemSaveData;

// One draw as rolled (a random piece token stays a token here).
struct MinionGachaResult {
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
};

class MinionGachaService {
public:
    using Obtained = engine::OrderedMap<ECurrencyType, int32_t>;
    using PullResult = std::pair<std::vector<MinionGachaResult>, Obtained>;
    static constexpr ECurrencyType TicketCurrency = ECurrencyType::MinionGachaCurrency;
    static constexpr const char* BattlePassType = "MinionBattlePass";

    explicit MinionGachaService(MinionManager* minions) : _minions(minions) {}

    bool CanPullTicket(int32_t count) const;
    // Nothing is spent, drawn or reported for too few tickets, a count below 1 or no drop rows.
    engine::Task<PullResult> PullTicketAsync(int32_t count);
    std::vector<MinionGachaResult> ExecutePull(int32_t count, const MinionSystemSaveData* saveRecord) const;
    static MinionGachaResult GetWeightedResult(const std::vector<MinionDropDataSO>& dropRows,
                                               int32_t totalWeight);
    // Draws below 1 grant nothing; obtained sums what the wallet actually produced.
    void ApplyResults(const std::vector<MinionGachaResult>& results, Obtained& obtained) const;

private:
    PullResult Pull(int32_t count);

    MinionManager* _minions;  // the owner, which outlives this service
};

}  // namespace cb
