// CurtainCall's chances: one section a roulette of its game, the rarest first, every row listed,
// a row with no name too; a currency row that names none pays the stage's tickets, and says so.
#include <algorithm>
#include <tuple>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/curtain_call/curtain_call_mini_game_service.h"
#include "events/event_shop/event_probability_sources.h"

namespace cb {

namespace {

// The tests run in order and the first flag set wins, so a row with both isBonus and isPoint is
// named as the bonus slot. A row that matches nothing gets an empty string and is still listed,
// since leaving it out would hide part of the total.
std::string RowName(const ProbabilityList& list, const CurtainCallPercentageDataSO& row) {
    if (row.isBonus) return LocalizationManager::GetLocalizedText("curtaincall_roulette_bonus_slot");
    if (row.isRoulette) return LocalizationManager::GetLocalizedText("curtaincall_roulette_special_slot");
    if (row.isRandom) return LocalizationManager::GetLocalizedText("curtaincall_roulette_random_slot");
    if (row.isPoint)
        return LocalizationManager::GetLocalizedTextFormat("curtaincall_earn_point2", row.rewardAmount);
    // Tested before rewardType because a currency row may name no type; falling through to the
    // last test would leave it without a name.
    if (row.isCurrency)
        return list.CurrencyLine(CurtainCallMiniGameService::PaidCurrency(row), row.rewardAmount);
    if (row.rewardType != ECurrencyType::None) return list.CurrencyLine(row.rewardType, row.rewardAmount);
    return {};
}

void AddCurtainCallOdds(ProbabilityList& list) {
    auto event = Managers::Find<CurtainCallManager>();
    CurtainCallMiniGameService* game = event ? event->MiniGameService() : nullptr;
    if (!game) return;
    struct Section {
        ECurtainCallRouletteType type;
        const char* titleKey;
    };
    constexpr Section kSections[] = {
        {ECurtainCallRouletteType::Base, "curtaincall_roulette_base"},
        {ECurtainCallRouletteType::Bonus, "curtaincall_roulette_bonus"},
        {ECurtainCallRouletteType::Roulette, "curtaincall_roulette_special"},
        {ECurtainCallRouletteType::Random, "curtaincall_roulette_random"},
    };
    for (const Section& section : kSections) {
        std::vector<CurtainCallPercentageDataSO> rows =
            ProbabilityList::Weighted(game->GetRouletteEntries(section.type));
        if (rows.empty()) continue;
        // std::sort is not stable, so slotIndex and then index settle equal weights and keep the
        // list in the same order each time. Two rows of weight 5 in slots 2 and 1 come out with
        // slot 1 first.
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return std::tie(a.weight, a.slotIndex, a.index) < std::tie(b.weight, b.slotIndex, b.index);
        });
        list.AddTitle(LocalizationManager::GetLocalizedText(section.titleKey));
        // A row's chance is its weight over this sum: weight 5 in a total of 200 is 2.5 percent.
        const int32_t total = ProbabilityList::TotalWeight(rows);
        if (total < 1) continue;
        for (const CurtainCallPercentageDataSO& row : rows)
            list.AddRow(RowName(list, row), row.weight, total);
    }
}

// Constructed during static initialization, which hands over the function's address; nothing here
// calls AddCurtainCallOdds directly.
const EventProbabilityRegistration kOdds(EventRewardProbabilitySource::CurtainCallRoulette,
                                         &AddCurtainCallOdds);

}  // namespace

}  // namespace cb
