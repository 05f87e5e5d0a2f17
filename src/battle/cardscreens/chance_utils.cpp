/*
 * Builds the table of grant chances from one server constant per card count, rounded to whole
 * percent, and takes the built-in figure where the manager or a positive value is missing.
 */
#include "battle/cardscreens/chance_utils.h"

#include "core/data/balance_value_manager.h"
#include "core/managers/managers.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
constexpr int kMaxCount = 5;
constexpr int kCertain = 100;
// Serves counts that the default table lacks; counts 0 to 5 are settled before it.
constexpr int kFallbackChance = 30;
}  // namespace

std::map<int, int> ChanceUtils::AcquireChanceByCount() {
    engine::Ref<BalanceValueManager> balance = Managers::Find<BalanceValueManager>();
    if (!balance) return GetDefaultChances();
    std::map<int, int> chances{{0, kCertain}};
    for (int count = 1; count <= kMaxCount; ++count) {
        // The constant with id N is the chance for N cards.
        float value = balance->GetValue(count);
        // With no positive constant for 2 cards the entry becomes 55, while other counts can still
        // hold server values.
        chances[count] = value > 0 ? engine::RoundToInt<int>(value) : GetDefaultChance(count);
    }
    return chances;
}

std::map<int, int> ChanceUtils::GetDefaultChances() {
    return {{0, 100}, {1, 100}, {2, 55}, {3, 40}, {4, 35}, {5, 30}};
}

int ChanceUtils::GetDefaultChance(int count) {
    if (count == 0) return kCertain;
    std::map<int, int> defaults = GetDefaultChances();
    auto found = defaults.find(count);
    return found != defaults.end() ? found->second : kFallbackChance;
}

}  // namespace cb
