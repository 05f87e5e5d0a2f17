/*
 * Turns the JSON texts of the event's tables into typed, sorted rows. Load gathers one text for
 * each table name and hands the map to Parse, which can also be fed texts directly. Parse reads
 * each text into a raw row struct private to this file, then turns its loose numbers and names
 * into checked enum values, dropping some rows and neutralising others. A table without readable
 * text gives an empty list, so one bad table does not stop the rest.
 */
#include "events/half_anniversary/half_anniversary_tables.h"

#include <algorithm>
#include <charconv>

#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"

namespace cb {

namespace {

// Each name is at once the key in the map given to Parse, the balance table asked for, and the
// last part of the packed copy's path.
constexpr const char* kKillRewards = "HalfAnniversaryData";
constexpr const char* kFlipTable = "HalfAnniversaryFlipTableData";
constexpr const char* kFlipGroups = "HalfAnniversaryFlipGroupData";
constexpr const char* kFlipCosts = "HalfAnniversaryFlipCostData";
constexpr const char* kMileage = "CumulativePurchaseData";
constexpr const char* kShop = "HalfAnniversaryShopData";
constexpr const char* kKillRates = "HalfAnniversaryCountData";
// Load and the alias registration both walk this list; a table left out of it would reach Parse
// without a text and come out empty.
constexpr const char* kTables[] = {kKillRewards, kFlipTable, kFlipGroups, kFlipCosts,
                                   kMileage,     kShop,      kKillRates};

// The rows as the tables spell them; currency columns stay numbers (or names) until checked.
struct KillRewardRow {
    int32_t id = 0;
    int64_t killEnemyCount = 0;
    // A row that stays at -1 reads as None in ToCurrencyType, and Parse then drops it.
    int64_t rewardType = -1;
    int32_t rewardAmount = 0;
    bool isFinalReward = false;
    FIELDS(id, killEnemyCount, rewardType, rewardAmount, isFinalReward)
};
struct KillRateRow {
    int32_t stageGroup = 0;
    float killCountRate = 0;
    FIELDS(stageGroup, killCountRate)
};
struct FlipRow {
    int32_t index = 0;
    bool isSkin = false;
    // Parse ignores this column when isSkin is set.
    int64_t currencyType = -1;
    int32_t amount = 0;
    int32_t weight = 0;
    bool IsTarget = false;
    FIELDS(index, isSkin, currencyType, amount, weight, IsTarget)
};
struct FlipGroupRow {
    int32_t index = 0;
    int32_t order = 0;
    // Skins are numbered as currencies, so these ids pass the same ToCurrencyType check as a
    // currency column.
    int64_t heroSkinId = 0, unitSkinId = 0, weaponSkinId = 0;
    int32_t skinRarity = 0;
    int32_t targetUnit = 0;
    FIELDS(index, order, heroSkinId, unitSkinId, weaponSkinId, skinRarity, targetUnit)
};
struct FlipCostRow {
    int32_t index = 0;
    int32_t skinRarity = 0;
    int32_t startCost = 0;
    int32_t costInc = 0;
    FIELDS(index, skinRarity, startCost, costInc)
};
struct MileageRow {
    int32_t index = 0;
    bool enabled = false;
    int32_t maxTotalPurchaseUsd = 0;
    // Paired with rewardAmounts by position, so the order of both lists matters.
    std::vector<std::string> rewardTypes;
    std::vector<int32_t> rewardAmounts;
    int32_t rewardFrameId = 0;
    int32_t rewardProfileId = 0;
    FIELDS(index, enabled, maxTotalPurchaseUsd, rewardTypes, rewardAmounts, rewardFrameId, rewardProfileId)
};

template <class Raw>
std::vector<Raw> Rows(const std::map<std::string, std::string>& texts, const char* table) {
    // A name missing from the map and a text that cannot be read both end as an empty vector, so
    // callers loop without checking.
    auto found = texts.find(table);
    if (found == texts.end()) return {};
    return StaticTables::ReadRows<Raw>(found->second).value_or(std::vector<Raw>{});
}

// A number outside the enum becomes Legendary instead of dropping the row, so a flip group or cost
// row is kept whatever its rarity column holds.
ESkinRarity ToRarity(int32_t raw) {
    const auto rarity = static_cast<ESkinRarity>(raw);
    return engine::IsDefined(rarity) ? rarity : ESkinRarity::Legendary;
}

std::vector<CumulativeRewardEntry> BuildTierRewards(const std::vector<ECurrencyType>& types,
                                                    const std::vector<int32_t>& amounts) {
    std::vector<CumulativeRewardEntry> rewards;
    // Stops at the shorter list. Types {Gem, None, Gem} with amounts {10, 5} give only Gem 10: the
    // second type is None and the third has no amount.
    for (size_t i = 0; i < std::min(types.size(), amounts.size()); ++i)
        if (types[i] != ECurrencyType::None && amounts[i] > 0) rewards.push_back({types[i], amounts[i]});
    return rewards;
}

// Aliases the packed copies' "JsonFiles/<name>" to their files under assets/.
const bool kPacked = [] {
    // Runs during static initialisation, as the initialiser of kPacked. The alias key comes from
    // PackedJsonPath, the same call GetTableJson makes, so the two paths match.
    for (const char* table : kTables)
        ResourceManager::RegisterAlias(StaticTables::PackedJsonPath(table),
                                       std::string("tables/events/half_anniversary/") + table);
    return true;
}();

}  // namespace

ECurrencyType HalfAnniversaryDataParser::ToCurrencyType(int64_t raw) {
    // The range is checked before narrowing: 4294967297 cut to 32 bits would be 1 and could pass
    // for a real member.
    if (raw < 0 || raw > INT32_MAX) return ECurrencyType::None;
    const auto type = static_cast<ECurrencyType>(static_cast<int32_t>(raw));
    return engine::IsDefined(type) ? type : ECurrencyType::None;
}

std::vector<ECurrencyType> CurrencyNameListParser::ToCurrencyTypes(const std::vector<std::string>& names) {
    std::vector<ECurrencyType> types;
    for (const std::string& name : names) {
        int64_t number = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
        // The number must use up the whole text. "12" is taken as a number, while "12x" stops at
        // the x and is looked up as a name instead.
        if (!name.empty() && error == std::errc() && end == name.data() + name.size())
            types.push_back(HalfAnniversaryDataParser::ToCurrencyType(number));
        else
            types.push_back(name.empty()
                                ? ECurrencyType::None
                                : engine::ParseEnum<ECurrencyType>(name, true).value_or(ECurrencyType::None));
    }
    return types;
}

std::string HalfAnniversaryTables::GetTableJson(std::string_view tableName) {
    std::string text = StaticTables::BalanceText(tableName);
    // An empty balance text is the signal to fall back; the result can still be empty when the
    // packed copy has none either.
    if (text.empty()) text = StaticTables::PackedText(StaticTables::PackedJsonPath(tableName));
    return text;
}

HalfAnniversaryTables HalfAnniversaryTables::Load() {
    std::map<std::string, std::string> texts;
    for (const char* table : kTables) texts[table] = GetTableJson(table);
    return Parse(texts);
}

HalfAnniversaryTables HalfAnniversaryTables::Parse(const std::map<std::string, std::string>& texts) {
    HalfAnniversaryTables tables;
    for (const KillRewardRow& raw : Rows<KillRewardRow>(texts, kKillRewards)) {
        HalfAnniversaryDataData row{raw.id, raw.killEnemyCount,
                                    HalfAnniversaryDataParser::ToCurrencyType(raw.rewardType),
                                    raw.rewardAmount, raw.isFinalReward};
        // The check comes after the conversion, so an unknown currency number and an amount below
        // 1 are both caught here.
        if (row.rewardType != ECurrencyType::None && row.rewardAmount >= 1) tables.killRewards.push_back(row);
    }
    // The sort is stable, so rows with equal ids keep their file order; the sorts below work the
    // same way.
    engine::StableSortBy(tables.killRewards, &HalfAnniversaryDataData::id);

    // Unlike kill tiers, cards with no valid currency stay in the table. A skin card gets None
    // whatever its currency column says.
    for (const FlipRow& raw : Rows<FlipRow>(texts, kFlipTable))
        tables.flipTable.push_back(
            {raw.index, raw.isSkin,
             raw.isSkin ? ECurrencyType::None : HalfAnniversaryDataParser::ToCurrencyType(raw.currencyType),
             raw.amount, raw.weight, raw.IsTarget});
    engine::StableSortBy(tables.flipTable, &HalfAnniversaryFlipTableDataData::index);

    // Each skin id is checked on its own, so one unknown id leaves the other two of the group
    // intact.
    for (const FlipGroupRow& raw : Rows<FlipGroupRow>(texts, kFlipGroups))
        tables.flipGroups.push_back({raw.index, raw.order,
                                     HalfAnniversaryDataParser::ToCurrencyType(raw.heroSkinId),
                                     HalfAnniversaryDataParser::ToCurrencyType(raw.unitSkinId),
                                     HalfAnniversaryDataParser::ToCurrencyType(raw.weaponSkinId),
                                     ToRarity(raw.skinRarity), raw.targetUnit});
    engine::StableSortBy(tables.flipGroups, &HalfAnniversaryFlipGroupDataData::order);

    for (const FlipCostRow& raw : Rows<FlipCostRow>(texts, kFlipCosts))
        tables.flipCosts.push_back({raw.index, ToRarity(raw.skinRarity), raw.startCost, raw.costInc});

    std::vector<MileageRow> mileage = Rows<MileageRow>(texts, kMileage);
    // Disabled rows go before the sort and the conversion: remove_if moves the kept rows to the
    // front and erase cuts off the rest.
    mileage.erase(
        std::remove_if(mileage.begin(), mileage.end(), [](const MileageRow& row) { return !row.enabled; }),
        mileage.end());
    engine::StableSortBy(mileage, &MileageRow::maxTotalPurchaseUsd);
    // A tier whose rewards were all dropped is still added, with its threshold, frame and profile.
    for (const MileageRow& row : mileage)
        tables.mileageTiers.push_back(
            {row.index, row.maxTotalPurchaseUsd,
             BuildTierRewards(CurrencyNameListParser::ToCurrencyTypes(row.rewardTypes), row.rewardAmounts),
             row.rewardFrameId, row.rewardProfileId});

    // Shop rows are read straight into their final record, with no currency check or filter at
    // this point.
    tables.shopProducts = Rows<HalfAnniversaryShopDataData>(texts, kShop);
    engine::StableSortBy(tables.shopProducts, &HalfAnniversaryShopDataData::id);

    for (const KillRateRow& raw : Rows<KillRateRow>(texts, kKillRates)) {
        const auto group = static_cast<EStageGroupType>(raw.stageGroup);
        // A rate for an unknown stage group is skipped, so the map holds defined groups only.
        if (engine::IsDefined(group)) tables.killRates[group] = raw.killCountRate;
    }
    return tables;
}

}  // namespace cb
