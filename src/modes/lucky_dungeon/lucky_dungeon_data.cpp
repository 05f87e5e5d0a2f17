// The lucky dungeon's tables: served balance tables first, the packed copies when none is served.
#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "engine/app/random.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"

namespace cb {
namespace {

// Turns the mode's three tables from text into lookup maps and answers questions on them: the box
// of a stage, the content of a box, the steps of a ladder. The packed paths are registered during
// static initialisation, ahead of a later LoadDataTables. Loading parses each text into rows and
// hands them to the Use functions, which rebuild one map each. The getters only read these maps,
// and several return pointers or references into them, which a reload or Cleanup makes invalid.
// TryDrawFromBox is the one place where chance comes in.
const bool kPackedCopies = [] {
    for (std::string_view name :
         {LuckyDungeonDataModule::kSpecialRewardTable, LuckyDungeonDataModule::kBoxGroupTable,
          LuckyDungeonDataModule::kAchievementTable})
        ResourceManager::RegisterAlias(StaticTables::PackedJsonPath(name),
                                       "tables/dungeons/lucky/" + std::string(name));
    // The value has no meaning; it gives the lambda a result, so that the registration runs as an
    // initialiser.
    return true;
}();

// The served text, else the packed one; empty when neither has text.
std::string TableText(std::string_view name) {
    std::string text = StaticTables::BalanceText(name);
    return text.empty() ? StaticTables::PackedText(StaticTables::PackedJsonPath(name)) : text;
}

}  // namespace

std::optional<std::vector<LuckyDungeonSpecialRewardDataData>> LuckyDungeonSpecialRewardDataSOParser::FromJson(
    std::string_view text) {
    return StaticTables::ReadRows<LuckyDungeonSpecialRewardDataData>(text);
}
std::optional<std::vector<LuckyDungeonSpecialBoxGroupDataData>>
LuckyDungeonSpecialBoxGroupDataSOParser::FromJson(std::string_view text) {
    return StaticTables::ReadRows<LuckyDungeonSpecialBoxGroupDataData>(text);
}
std::optional<std::vector<LuckyDungeonAchievementDataData>> LuckyDungeonAchievementDataSOParser::FromJson(
    std::string_view text) {
    return StaticTables::ReadRows<LuckyDungeonAchievementDataData>(text);
}

// Once loaded, further calls do nothing until Cleanup lowers the flag. This also keeps tables
// given through UseTables from being overwritten.
void LuckyDungeonDataModule::LoadDataTables() {
    if (_dataTablesLoaded) return;
    // A table without readable rows becomes an empty one, so its lookups find nothing while the
    // other two tables still work.
    UseSpecialRewards(LuckyDungeonSpecialRewardDataSOParser::FromJson(TableText(kSpecialRewardTable))
                          .value_or(std::vector<LuckyDungeonSpecialRewardDataData>{}));
    UseBoxGroups(LuckyDungeonSpecialBoxGroupDataSOParser::FromJson(TableText(kBoxGroupTable))
                     .value_or(std::vector<LuckyDungeonSpecialBoxGroupDataData>{}));
    UseAchievements(LuckyDungeonAchievementDataSOParser::FromJson(TableText(kAchievementTable))
                        .value_or(std::vector<LuckyDungeonAchievementDataData>{}));
    _dataTablesLoaded = true;
}

void LuckyDungeonDataModule::UseTables(const std::vector<LuckyDungeonSpecialRewardDataData>& rewards,
                                       const std::vector<LuckyDungeonSpecialBoxGroupDataData>& groups,
                                       const std::vector<LuckyDungeonAchievementDataData>& achievements) {
    UseSpecialRewards(rewards);
    UseBoxGroups(groups);
    UseAchievements(achievements);
    // Raising the flag here makes a later LoadDataTables leave these rows in place.
    _dataTablesLoaded = true;
}

void LuckyDungeonDataModule::Cleanup() {
    _specialBoxByStage.clear();
    _boxGroupByType.clear();
    _achievementsByCondition.clear();
    _dataTablesLoaded = false;
}

// A later row for the same stage replaces an earlier one.
void LuckyDungeonDataModule::UseSpecialRewards(const std::vector<LuckyDungeonSpecialRewardDataData>& rows) {
    _specialBoxByStage.clear();
    // Rows without a box are dropped, so a stage found in the map has a real box type.
    for (const auto& row : rows)
        if (row.boxCurrencyType != ECurrencyType::None) _specialBoxByStage[row.stage] = row.boxCurrencyType;
}

void LuckyDungeonDataModule::UseBoxGroups(const std::vector<LuckyDungeonSpecialBoxGroupDataData>& rows) {
    _boxGroupByType.clear();
    // Rows keep their table order within a box. A box type gets a key only together with its first
    // row, so a stored group is never empty, and IsLuckySpecialBoxType can rely on the key alone.
    for (const auto& row : rows)
        if (row.boxType != ECurrencyType::None) _boxGroupByType[row.boxType].push_back(row);
}

// A stage-reach row names a stage id: below the lucky range it is an elite stage, and files under
// the elite ladder.
void LuckyDungeonDataModule::UseAchievements(const std::vector<LuckyDungeonAchievementDataData>& rows) {
    _achievementsByCondition.clear();
    for (const auto& row : rows) {
        // With condition 2005, a required value of 3060 is below 5000 and files under 8003, while
        // 5010 stays under 2005. The row itself is copied unchanged and still says 2005, so
        // ladders must be looked up by map key and not by the row's own condition.
        const bool eliteStage =
            row.condition == kStageReachCondition && row.requiredValue < kLuckyStageIdBase;
        _achievementsByCondition[eliteStage ? kEliteClearCondition : row.condition].push_back(row);
    }
    // GetAchievementAt takes a place in this order as the step index, so the steps must be sorted
    // before anyone asks for one. Rows with equal required values may end up in either order.
    for (auto& [condition, steps] : _achievementsByCondition)
        std::sort(steps.begin(), steps.end(),
                  [](const auto& a, const auto& b) { return a.requiredValue < b.requiredValue; });
}

const LuckyDungeonAchievementDataData* LuckyDungeonDataModule::GetAchievementAt(int32_t condition,
                                                                                int32_t index) const {
    const auto& steps = GetAchievementsByCondition(condition);
    // Null past the last step, for a negative index and for an unknown condition.
    return index >= 0 && index < static_cast<int32_t>(steps.size()) ? &steps[index] : nullptr;
}

const std::vector<LuckyDungeonAchievementDataData>& LuckyDungeonDataModule::GetAchievementsByCondition(
    int32_t condition) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<LuckyDungeonAchievementDataData> kNone;
    const auto found = _achievementsByCondition.find(condition);
    return found == _achievementsByCondition.end() ? kNone : found->second;
}

bool LuckyDungeonDataModule::IsLuckySpecialBoxType(ECurrencyType type) const {
    return _boxGroupByType.contains(type);
}

bool LuckyDungeonDataModule::TryGetSpecialBoxForStage(int32_t stageId, ECurrencyType& boxType) const {
    const auto found = _specialBoxByStage.find(stageId);
    if (found == _specialBoxByStage.end()) return false;
    // The output is written only on success; on false the caller keeps the value it passed in.
    boxType = found->second;
    return true;
}

const std::vector<LuckyDungeonSpecialBoxGroupDataData>* LuckyDungeonDataModule::GetBoxGroupItems(
    ECurrencyType boxType) const {
    const auto found = _boxGroupByType.find(boxType);
    return found == _boxGroupByType.end() ? nullptr : &found->second;
}

bool LuckyDungeonDataModule::TryDrawFromBox(ECurrencyType boxType, ECurrencyType& currency,
                                            int32_t& amount) const {
    return TryDrawFromBox(boxType, currency, amount, engine::Random::Global());
}

// Picks an entry with a chance of its weight over the sum of weights. With weights 50, 0, 30 and
// 20 the total is 100; a roll of 50 is not below the first running sum of 50, skips the zero
// entry, and falls below 80, so the third entry is drawn.
bool LuckyDungeonDataModule::TryDrawFromBox(ECurrencyType boxType, ECurrencyType& currency, int32_t& amount,
                                            engine::Random& random) const {
    // Cleared first, so a failed draw leaves None and 0 instead of old values.
    currency = ECurrencyType::None;
    amount = 0;
    const auto* group = GetBoxGroupItems(boxType);
    if (!group || group->empty()) return false;
    // Summed in 64 bits, since several large 32-bit weights could overflow a 32-bit total.
    // Negative weights count as 0, in step with the loop below that skips them.
    int64_t total = 0;
    for (const auto& entry : *group) total += std::max(0, entry.weight);
    // A group whose entries all have weight below 1 gives no draw.
    if (total <= 0) return false;
    // Below takes a 32-bit bound, so the total is capped before the cast; a plain cast would wrap
    // around.
    const int64_t roll = random.Below(static_cast<uint32_t>(std::min<int64_t>(total, UINT32_MAX)));
    int64_t running = 0;
    const LuckyDungeonSpecialBoxGroupDataData* drawn = &group->back();
    for (const auto& entry : *group) {
        if (entry.weight < 1) continue;
        running += entry.weight;
        // Strictly greater, so that a first entry of weight 50 owns exactly the rolls 0 to 49.
        if (running > roll) {
            drawn = &entry;
            break;
        }
    }
    currency = drawn->currencyType;
    amount = drawn->amount;
    return true;
}

}  // namespace cb
