/*
 * Turns recruit tickets into weighted rewards, in an order that charges nothing until the draw has
 * succeeded. Pull checks the count and the wallet, rolls all rewards, and only then takes the
 * tickets, grants the rewards, adds battle pass points, saves and dispatches the event. Listeners
 * of that event therefore find the wallet already changed.
 */
#include "meta/minions/minion_gacha_service.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/app/random.h"
#include "meta/minions/minion_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

// Compares the balance only; Pull itself refuses counts below 1.
bool MinionGachaService::CanPullTicket(int32_t count) const {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet && wallet->GetCurrency(TicketCurrency) >= count;
}

// The recruit finishes at once; the task form is what the shop awaits.
engine::Task<MinionGachaService::PullResult> MinionGachaService::PullTicketAsync(int32_t count) {
    return engine::Task<PullResult>::FromResult(Pull(count));
}

MinionGachaService::PullResult MinionGachaService::Pull(int32_t count) {
    PullResult result;
    auto wallet = Managers::Find<CurrencyManager>();
    if (count < 1 || !wallet || !CanPullTicket(count) || !wallet->CanAfford(TicketCurrency, count, false))
        return result;
    std::vector<MinionGachaResult> draws = ExecutePull(count, _minions->GetSaveData().get());
    // No draws means no drop rows, and leaving here keeps the tickets unspent.
    if (draws.empty()) return result;
    wallet->ModifyCurrency(TicketCurrency, -count);
    ApplyResults(draws, result.second);
    if (auto passes = Managers::Find<BattlePassManager>()) passes->AddBattlePassXP(BattlePassType, count);
    _minions->SaveAsync();
    GachaDrawEventData drawn;
    drawn.DrawCount = count;
    EventManager::Dispatch(GameEventType::MinionGachaDrawn, drawn);
    result.first = std::move(draws);
    return result;
}

std::vector<MinionGachaResult> MinionGachaService::ExecutePull(int32_t count,
                                                               const MinionSystemSaveData*) const {
    std::vector<MinionGachaResult> draws;
    const std::vector<MinionDropDataSO>& rows = _minions->GetDropDataList();
    if (rows.empty()) return draws;
    int32_t total = 0;
    for (const MinionDropDataSO& row : rows) total += row.weight;
    for (int32_t i = 0; i < count; ++i) draws.push_back(GetWeightedResult(rows, total));
    return draws;
}

MinionGachaResult MinionGachaService::GetWeightedResult(const std::vector<MinionDropDataSO>& dropRows,
                                                        int32_t totalWeight) {
    if (dropRows.empty()) return {};
    // The roll lies between 0 and totalWeight - 1. With weights 50, 30 and 20, a roll of 79 passes
    // the first sum of 50 and stops at 80, the second row; a roll of 80 takes the third.
    const int32_t roll =
        totalWeight > 0
            ? static_cast<int32_t>(engine::Random::Global().Below(static_cast<uint32_t>(totalWeight)))
            : 0;
    int32_t running = 0;
    for (const MinionDropDataSO& row : dropRows) {
        running += row.weight;
        if (roll < running) return {row.currencyType, row.amount};
    }
    // Reached when the weights add up to nothing: the roll of 0 is not below a running sum of 0,
    // so the last row is given.
    return {dropRows.back().currencyType, dropRows.back().amount};
}

void MinionGachaService::ApplyResults(const std::vector<MinionGachaResult>& results,
                                      Obtained& obtained) const {
    obtained.Clear();
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return;
    for (const MinionGachaResult& draw : results) {
        if (draw.amount < 1) continue;
        CurrencyManager::CurrencyMap granted;
        wallet->ModifyCurrency(draw.currencyType, draw.amount, granted, false, true);
        // Equal currencies are merged: grants of 5 and 3 show as 8, while the draws stay separate
        // in the result.
        for (const auto& [type, amount] : granted) obtained[type] += amount;
    }
}

}  // namespace cb
