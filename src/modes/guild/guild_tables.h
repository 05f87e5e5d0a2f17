// The guild's tables: the rows of the fourteen "Clan" tables, the loader that takes the server's
// balance table first and the copy packed with the game otherwise, the catalog module that keeps one
// table's rows by key and in a fixed order, the modules of each table, and the guild constants.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/assets/sprite.h"
#include "core/text/json_helpers.h"
#include "engine/records/fields.h"
#include "engine/records/json.h"
#include "engine/values/date_time.h"
#include "player/currency/currency_type.h"

namespace cb {

// Declared without its values; the fixed underlying type makes that enough to name the type here.
enum class EShopCycleType : int32_t;

// ---- rows ----

struct ClanConstDataData {
    int32_t REQUIRE_LEVEL = 0;
    int32_t CREATE_GEM_COST = 0;
    int32_t NAME_CHANGE_GEM_COST = 0;
    int32_t ICON_CHANGE_GEM_COST = 0;
    int32_t DEFAULT_MAX_MEMBER_COUNT = 0;
    int32_t DAILY_DONATION_LIMIT = 0;
    int32_t DAILY_KICK_LIMIT = 0;
    int32_t DAILY_DONATION_FREE_COUNT = 0;
    int32_t DAILY_DONATION_AD_COUNT = 0;
    int32_t DAILY_DONATION_GEM_COST = 0;
    int32_t DAILY_BUFF_REROLL_LIMIT = 0;
    int32_t BASE_CONTRIBUTION_PER_DONATE = 0;
    int32_t BASE_CURRENCY_PER_DONATE = 0;
    int32_t LEVEL_UP_CONTRIBUTION_BASE = 0;
    int32_t GUILD_NAME_MIN_LEN = 0;
    int32_t GUILD_NAME_MAX_LEN = 0;
    int32_t NOTICE_MAX_BYTE = 0;
    int32_t INTRO_MAX_BYTE = 0;
    int32_t CHAT_MAX_LEN = 0;
    int32_t DM_MAX_LEN = 0;
    int32_t SERVER_LIST_PAGE_SIZE = 0;
    int32_t GUILD_RANK_TOP = 0;
    int32_t GIFT_DAILY_CLAIM_LIMIT = 0;
    // Milliseconds in 32 bits: the largest value, 2147483647, is a little under 25 days.
    int32_t GIFT_EXPIRES_MS = 0;
    int32_t RAID_SPEND_GEM = 0;
    // Each raid reward is a type and an amount with the same number; RaidRewards drops the pair
    // when the type is None or the amount is below 1.
    ECurrencyType RAID_REWARD_TYPE_1 = ECurrencyType::None;
    int32_t RAID_REWARD_CURENCY_1 = 0;
    ECurrencyType RAID_REWARD_TYPE_2 = ECurrencyType::None;
    int32_t RAID_REWARD_CURENCY_2 = 0;
    // A constant added above belongs in this list too, and in ClanConstDataParser::Fallback.
    FIELDS(REQUIRE_LEVEL, CREATE_GEM_COST, NAME_CHANGE_GEM_COST, ICON_CHANGE_GEM_COST,
           DEFAULT_MAX_MEMBER_COUNT, DAILY_DONATION_LIMIT, DAILY_KICK_LIMIT, DAILY_DONATION_FREE_COUNT,
           DAILY_DONATION_AD_COUNT, DAILY_DONATION_GEM_COST, DAILY_BUFF_REROLL_LIMIT,
           BASE_CONTRIBUTION_PER_DONATE, BASE_CURRENCY_PER_DONATE, LEVEL_UP_CONTRIBUTION_BASE,
           GUILD_NAME_MIN_LEN, GUILD_NAME_MAX_LEN, NOTICE_MAX_BYTE, INTRO_MAX_BYTE, CHAT_MAX_LEN, DM_MAX_LEN,
           SERVER_LIST_PAGE_SIZE, GUILD_RANK_TOP, GIFT_DAILY_CLAIM_LIMIT, GIFT_EXPIRES_MS, RAID_SPEND_GEM,
           RAID_REWARD_TYPE_1, RAID_REWARD_CURENCY_1, RAID_REWARD_TYPE_2, RAID_REWARD_CURENCY_2)
};

struct ClanContributionDataData {
    int32_t contributionID = 0;
    ECurrencyType rewardType = ECurrencyType::None;
    ECurrencyType rewardType2 = ECurrencyType::None;
    int32_t rewardAmount = 0;
    int32_t rewardAmount2 = 0;
    FIELDS(contributionID, rewardType, rewardType2, rewardAmount, rewardAmount2)
};

struct ClanDiscountDataData {
    int32_t index = 0;
    std::vector<ECurrencyType> rewardTypes;
    std::vector<int32_t> rewardCounts;
    ECurrencyType touchRewardType = ECurrencyType::None;
    int32_t touchRewardAmount = 0;
    int32_t targetGemPrice = 0;
    int32_t minDiscountRate = 0;
    int32_t maxDiscountRate = 0;
    int32_t target = 0;
    FIELDS(index, rewardTypes, rewardCounts, touchRewardType, touchRewardAmount, targetGemPrice,
           minDiscountRate, maxDiscountRate, target)
};

struct ClanFlagDataData {
    int32_t index = 0;
    std::string flagPath;
    FIELDS(index, flagPath)
};

struct ClanGiftDataData {
    int32_t index = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t grade = 0;  // a relic grade: 0 epic, 1 legendary, 2 mythic
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t amount = 0;
    int32_t amountCount = 0;
    FIELDS(index, currencyType, grade, rewardType, amount, amountCount)
};

struct ClanGiftSeasonDataData {
    int32_t index = 0;
    // Unix seconds. ActiveSeasonOf needs both ends to be at least 1 and treats the end as
    // exclusive. It reads them by member name, so a season row passed to it must spell them this
    // way.
    int64_t startTimestamp = 0;
    int64_t endTimestamp = 0;
    FIELDS(index, startTimestamp, endTimestamp)
};

struct ClanLevelDataData {
    int32_t clanLevel = 0;
    int32_t requiredExp = 0;
    // Holds an effect id such as "ClanLevelEffect_EXP", not display text; arg1 is that effect's
    // value. The other three pairs work the same way, and an empty id leaves its pair unused.
    std::string clanLevelDesc;
    float arg1 = 0;
    std::string clanLevelDesc2;
    float arg2 = 0;
    std::string clanLevelDesc3;
    float arg3 = 0;
    std::string clanLevelDesc4;
    float arg4 = 0;
    FIELDS(clanLevel, requiredExp, clanLevelDesc, arg1, clanLevelDesc2, arg2, clanLevelDesc3, arg3,
           clanLevelDesc4, arg4)
};

struct ClanRaidRewardRow {
    int32_t id = 0;
    int64_t minDamage = 0;
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    FIELDS(id, minDamage, rewardType, rewardAmount)
};
// Two types with the same columns, so that each reward track gets its own instantiation of
// GuildRaidRewardModuleBase.
struct ClanRaidMemberRewardData : ClanRaidRewardRow {};
struct ClanRaidPersonalRewardData : ClanRaidRewardRow {};

struct ClanRaidSeasonDataData {
    int32_t seasonID = 0;
    int32_t stageID = 0;
    int64_t startTimestamp = 0;
    int64_t endTimestamp = 0;
    FIELDS(seasonID, stageID, startTimestamp, endTimestamp)
};

struct ClanShopDataData {
    int32_t itemID = 0;
    int32_t order = 0;
    int32_t groupId = 0;
    ECurrencyType rewardCurrencyType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    ECurrencyType costType = ECurrencyType::None;
    int32_t costAmount = 0;
    // GuildShopDisplayView counts a limit below 1 as unlimited.
    int32_t purchaseLimit = 0;
    int32_t reqLevel = 0;
    int32_t shopCycleType = 0;  // an EShopCycleType value: 0 daily, 1 weekly, 2 monthly, 3 seasonal
    int32_t reqClanLevel = 0;
    FIELDS(itemID, order, groupId, rewardCurrencyType, rewardAmount, costType, costAmount, purchaseLimit,
           reqLevel, shopCycleType, reqClanLevel)
};

struct ClanShopGroupDataData {
    int32_t groupId = 0;
    FIELDS(groupId)
};

struct ClanQuestDataData {
    int32_t questID = 0;
    std::string questDescription;
    int32_t questCondition = 0;  // an EDailyQuestCondition value
    int32_t targetValue = 0;
    ECurrencyType rewardType = ECurrencyType::None;
    ECurrencyType rewardType2 = ECurrencyType::None;
    int32_t rewardAmount = 0;
    int32_t rewardAmount2 = 0;
    int32_t contributionExp = 0;
    bool isActive = false;
    int32_t acquisitionRouteTypes = 0;  // an EAcquisitionRouteType value
    FIELDS(questID, questDescription, questCondition, targetValue, rewardType, rewardType2, rewardAmount,
           rewardAmount2, contributionExp, isActive, acquisitionRouteTypes)
};

struct ClanQuestProgressDataData {
    int32_t index = 0;
    int32_t requiredTickets = 0;
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    ECurrencyType rewardType2 = ECurrencyType::None;
    int32_t rewardAmount2 = 0;
    FIELDS(index, requiredTickets, rewardType, rewardAmount, rewardType2, rewardAmount2)
};

// ---- loading ----

// The text of a guild table: the server's balance table when it has text, the packed copy else.
class GuildDataLoader {
public:
    static std::optional<std::string> LoadJson(std::string_view tableName,
                                               std::string_view localResourcePath);
};

// The table's rows of a text with a "datas" array; throws when there is no such text.
template <class Row>
std::vector<Row> ReadGuildRows(std::string_view tableName, const std::optional<std::string>& text) {
    // The text is parsed here only to check its shape, then handed on whole to FromJson. Malformed
    // JSON, a root that is not an object, and a missing or non-array "datas" all count as no rows.
    // An empty array passes: {"datas": []} does not throw here.
    const bool hasRows = text && !text->empty() && [&] {
        try {
            const engine::Json document = engine::Json::Parse(*text);
            const engine::Json* datas = document.IsObject() ? document.Find("datas") : nullptr;
            return datas && datas->IsArray();
        } catch (const engine::JsonError&) {
            return false;
        }
    }();
    if (!hasRows) throw std::runtime_error("the guild table " + std::string(tableName) + " has no rows");
    return JsonHelper::FromJson<Row>(*text);
}

// One table's rows by key and in the module's order. A load without a table fails, leaving both
// collections empty.
template <class Row>
class GuildCatalogModuleBase {
public:
    virtual ~GuildCatalogModuleBase() = default;

    void Initialize() {
        // Both collections hold pointers into _rows, so they are emptied before the rows are
        // replaced.
        _byKey.clear();
        _ordered.clear();
        std::vector<Row> rows = ParseRows(GuildDataLoader::LoadJson(TableName(), LocalResourcePath()));
        _rows = std::move(rows);
        // Addresses are taken only now, after the move; _rows must not grow or shrink from here
        // on, or the stored pointers would dangle.
        for (const Row& row : _rows) {
            // With duplicate keys the later row wins the lookup, while _ordered keeps both: two
            // rows with key 7 give one GetByKey(7) result and two entries in All().
            _byKey[GetKey(row)] = &row;
            _ordered.push_back(&row);
        }
        // std::sort is not stable, so rows that Compare calls equal come in no fixed order. An
        // override has to break ties itself where that matters.
        std::sort(_ordered.begin(), _ordered.end(),
                  [this](const Row* a, const Row* b) { return Compare(*a, *b) < 0; });
        // Called last, so an override can already use All and GetByKey.
        OnInitialized();
    }
    // Ends the life of every row pointer handed out by All or GetByKey. The pointers are dropped
    // before the rows they lead to, and OnCleanup runs last, when the rows are gone.
    void Cleanup() {
        _byKey.clear();
        _ordered.clear();
        _rows.clear();
        OnCleanup();
    }
    // The pointers are never null and stay valid until the next Initialize or Cleanup.
    const std::vector<const Row*>& All() const { return _ordered; }
    const Row* GetByKey(int32_t key) const {
        auto found = _byKey.find(key);
        return found == _byKey.end() ? nullptr : found->second;
    }

protected:
    virtual std::string TableName() const = 0;
    // For ClanShopData this gives "JsonFiles/ClanShopData", the path LoadJson takes for the packed
    // copy.
    virtual std::string LocalResourcePath() const { return "JsonFiles/" + TableName(); }
    virtual int32_t GetKey(const Row& row) const = 0;
    // Negative, zero or positive, as in a three-way comparison. Comparing instead of subtracting
    // avoids overflow with large keys of opposite sign.
    virtual int Compare(const Row& a, const Row& b) const {
        return GetKey(a) < GetKey(b) ? -1 : GetKey(a) > GetKey(b) ? 1 : 0;
    }
    virtual std::vector<Row> ParseRows(const std::optional<std::string>& text) const {
        return ReadGuildRows<Row>(TableName(), text);
    }
    virtual void OnInitialized() {}
    virtual void OnCleanup() {}

private:
    // The owner of the rows; the two collections below only point into it.
    std::vector<Row> _rows;
    std::map<int32_t, const Row*> _byKey;
    std::vector<const Row*> _ordered;
};

// ---- the modules ----

CB_ENUM(EGuildLevelEffect, int32_t, None = 0, Exp = 1, Member = 2, Contribution = 3, FinalAtk = 4)

class GuildLevelTableModule : public GuildCatalogModuleBase<ClanLevelDataData> {
public:
    // One slot per EGuildLevelEffect value, 0 to 4; slot 0, None, stays unused.
    static constexpr int EffectSlotCount = 5;
    const ClanLevelDataData* GetByLevel(int32_t level) const { return GetByKey(level); }
    int32_t GetRequiredExp(int32_t level) const;
    // The level's value of the effect as the table holds it (a percentage, or members).
    float GetEffectValue(int32_t level, EGuildLevelEffect effect) const;
    static std::optional<EGuildLevelEffect> EffectIdToEnum(std::string_view id);

protected:
    std::string TableName() const override { return "ClanLevelData"; }
    int32_t GetKey(const ClanLevelDataData& row) const override { return row.clanLevel; }
    void OnInitialized() override;
    void OnCleanup() override { _effectByLevel.clear(); }

private:
    std::map<int32_t, std::array<float, EffectSlotCount>> _effectByLevel;
};

class GuildFlagCatalogModule : public GuildCatalogModuleBase<ClanFlagDataData> {
public:
    // Not const, since it may add to the cache. An unknown index, an empty path and a failed load
    // all give nullopt.
    std::optional<Sprite> GetSprite(int32_t index);
    std::optional<Sprite> GetSprite(const std::string& flagPath);

protected:
    std::string TableName() const override { return "ClanFlagData"; }
    int32_t GetKey(const ClanFlagDataData& row) const override { return row.index; }
    void OnCleanup() override { _spriteCache.clear(); }

private:
    // Keyed by path and not by index, so flags with the same picture share one entry.
    std::map<std::string, Sprite> _spriteCache;
};

// Adds only the table name and the key; loading, lookup and ordering by contributionID come from
// the base.
class GuildContributionModule : public GuildCatalogModuleBase<ClanContributionDataData> {
protected:
    std::string TableName() const override { return "ClanContributionData"; }
    int32_t GetKey(const ClanContributionDataData& row) const override { return row.contributionID; }
};

class GuildShopGroupTableModule : public GuildCatalogModuleBase<ClanShopGroupDataData> {
protected:
    std::string TableName() const override { return "ClanShopGroupData"; }
    int32_t GetKey(const ClanShopGroupDataData& row) const override { return row.groupId; }
};

// The gift box pictures of each grade.
struct ClanGiftIconConfigSO {
    // The getters below cover just the closed and sent pictures; the other names are read from the
    // entry itself.
    struct GradeEntry {
        int32_t grade = 0;
        std::string closedSprite, sentSprite, effectBoxBottomSprite, effectBoxTopSprite, effectLockSprite,
            slotBackgroundSprite, arrowSprite;
        FIELDS(grade, closedSprite, sentSprite, effectBoxBottomSprite, effectBoxTopSprite, effectLockSprite,
               slotBackgroundSprite, arrowSprite)
    };
    std::vector<GradeEntry> _grades;
    FIELDS(_grades)

    const std::vector<GradeEntry>& Grades() const { return _grades; }
    // The first entry with the grade, or null; the pointer leads into _grades. The sprite getters
    // answer an absent grade with an empty string.
    const GradeEntry* GetEntry(int32_t grade) const;
    std::string GetClosedSprite(int32_t grade) const;
    std::string GetSentSprite(int32_t grade) const;
};

// Combines two sources: the gift rows, without which Initialize throws, and the icon config, which
// may be absent.
class GuildGiftCatalogModule : public GuildCatalogModuleBase<ClanGiftDataData> {
public:
    static constexpr std::string_view IconConfigResourcePath = "CustomSO/Guild/ClanGiftIconConfig";
    // Has to be checked before use: it is empty before Initialize, after Cleanup, and when the
    // config could not be read.
    const std::optional<ClanGiftIconConfigSO>& IconConfig() const { return _iconConfig; }
    const ClanGiftDataData* GetByCostCurrency(ECurrencyType costCurrency) const;

protected:
    std::string TableName() const override { return "ClanGiftData"; }
    int32_t GetKey(const ClanGiftDataData& row) const override { return row.index; }
    void OnInitialized() override;
    void OnCleanup() override { _iconConfig.reset(); }

private:
    std::optional<ClanGiftIconConfigSO> _iconConfig;
};

// The season active at a time: the first row, by key, with start ≤ t < end.
template <class Row>
const Row* ActiveSeasonOf(const std::vector<const Row*>& rows, engine::DateTime nowUtc) {
    // With start 1000 and end 2000, t 1000 and 1999 are inside and 2000 is not, so two seasons
    // that meet at 2000 are never both active.
    const int64_t t = nowUtc.WithKind(engine::DateTimeKind::Utc).ToUnixSeconds();
    // A timestamp below 1 counts as not filled in and rules the row out. The rows come in key
    // order from All, so where seasons overlap the lowest key wins.
    for (const Row* row : rows)
        if (row && row->startTimestamp >= 1 && row->endTimestamp >= 1 && row->startTimestamp <= t &&
            t < row->endTimestamp)
            return row;
    return nullptr;
}

class GuildGiftSeasonModule : public GuildCatalogModuleBase<ClanGiftSeasonDataData> {
public:
    const ClanGiftSeasonDataData* GetActiveSeason(engine::DateTime nowUtc) const {
        return ActiveSeasonOf(All(), nowUtc);
    }
    // The minimum date when no season is active.
    engine::DateTime GetActiveSeasonEndUtc(engine::DateTime nowUtc) const;
    static engine::DateTime ToUtc(int64_t unixSeconds);

protected:
    std::string TableName() const override { return "ClanGiftSeasonData"; }
    int32_t GetKey(const ClanGiftSeasonDataData& row) const override { return row.index; }
};

class GuildRaidSeasonModule : public GuildCatalogModuleBase<ClanRaidSeasonDataData> {
public:
    const ClanRaidSeasonDataData* GetActiveSeason(engine::DateTime nowUtc) const {
        return ActiveSeasonOf(All(), nowUtc);
    }

protected:
    std::string TableName() const override { return "ClanRaidSeasonData"; }
    int32_t GetKey(const ClanRaidSeasonDataData& row) const override { return row.seasonID; }
};

// A copy of one tier's values, so it stays usable after the module is cleaned up.
struct GuildRaidRewardTier {
    int32_t Id = 0;
    int64_t MinDamage = 0;
    ECurrencyType RewardType = ECurrencyType::None;
    int32_t RewardAmount = 0;
};

// A raid reward track: tiers by minimum damage, the claimable test and the grant of claimed tiers.
template <class Row>
class GuildRaidRewardModuleBase : public GuildCatalogModuleBase<Row> {
public:
    // Tiers come in rising minimum damage, the order Compare sets. The this-> is required: All
    // belongs to a base that depends on Row, and the compiler would not look there for a plain
    // name.
    std::vector<GuildRaidRewardTier> GetTiers() const {
        std::vector<GuildRaidRewardTier> tiers;
        for (const Row* row : this->All())
            if (row)
                tiers.push_back(
                    {GetId(*row), GetMinDamage(*row), GetRewardType(*row), GetRewardAmount(*row)});
        return tiers;
    }
    // A reached tier that is not claimed yet; none is once a tier's damage is out of reach.
    bool HasClaimable(int64_t damage, const std::vector<int32_t>* claimedIds) const {
        // Relies on rising minimum damage: the first tier out of reach ends the search. With tiers
        // at 100, 500 and 1000 and 600 damage, an unclaimed 500 tier gives true; once 100 and 500
        // are claimed, the 1000 tier gives false.
        for (const Row* row : this->All()) {
            if (!row) continue;
            if (damage < GetMinDamage(*row)) return false;
            // A null list means that nothing has been claimed; testing it first also keeps it from
            // being dereferenced.
            if (!claimedIds ||
                std::find(claimedIds->begin(), claimedIds->end(), GetId(*row)) == claimedIds->end())
                return true;
        }
        return false;
    }
    // Credits the claimed tiers' rewards to the wallet and starts its save; false when nothing was.
    bool GrantClaimedRewards(const std::vector<int32_t>& claimedIds) const;

protected:
    virtual int64_t GetMinDamage(const Row& row) const { return row.minDamage; }
    virtual int32_t GetId(const Row& row) const { return row.id; }
    virtual ECurrencyType GetRewardType(const Row& row) const { return row.rewardType; }
    virtual int32_t GetRewardAmount(const Row& row) const { return row.rewardAmount; }
    int32_t GetKey(const Row& row) const override { return row.id; }
    // Replaces the key order of the base class; HasClaimable breaks if the rows are not sorted by
    // damage. The result is built by comparison because a 64-bit difference might not fit in an
    // int.
    int Compare(const Row& a, const Row& b) const override {
        return GetMinDamage(a) < GetMinDamage(b) ? -1 : GetMinDamage(a) > GetMinDamage(b) ? 1 : 0;
    }
};

class GuildRaidMemberRewardModule : public GuildRaidRewardModuleBase<ClanRaidMemberRewardData> {
protected:
    std::string TableName() const override { return "ClanRaidMemberReward"; }
};

class GuildRaidPersonalRewardModule : public GuildRaidRewardModuleBase<ClanRaidPersonalRewardData> {
protected:
    std::string TableName() const override { return "ClanRaidPersonalReward"; }
};

// Credits `amount` of a currency to the wallet without saving; false without a wallet.
bool GrantGuildReward(ECurrencyType type, int32_t amount);
// Meant to follow a run of GrantGuildReward calls, which change the wallet without saving it.
void SaveGuildWallet();

// Defined here, below the two wallet functions, because SaveGuildWallet takes no argument that
// depends on Row and so must be declared before the template body.
template <class Row>
bool GuildRaidRewardModuleBase<Row>::GrantClaimedRewards(const std::vector<int32_t>& claimedIds) const {
    if (claimedIds.empty()) return false;
    bool granted = false;
    // Walks the rows, not the ids, so an id listed twice is credited once and an unknown id is
    // ignored. No record of earlier grants is kept here: a second call with the same ids credits
    // them again, so pass just the newly claimed ones.
    for (const Row* row : this->All()) {
        if (!row || std::find(claimedIds.begin(), claimedIds.end(), GetId(*row)) == claimedIds.end())
            continue;
        if (GetRewardType(*row) == ECurrencyType::None || GetRewardAmount(*row) <= 0) continue;
        // The grant stands left of the ||; the other way round, the first success would
        // short-circuit the rest and later tiers would go unpaid.
        granted = GrantGuildReward(GetRewardType(*row), GetRewardAmount(*row)) || granted;
    }
    // One save covers all the tiers; none starts when nothing changed.
    if (granted) SaveGuildWallet();
    return granted;
}

// ---- the constants ----

// The guild constants row: the table's first row, read on first use, else the built-in values.
class ClanConstDataParser {
public:
    // Loads on the first call. The accessors below go through it each time, so they follow the
    // current row after a reset.
    static const ClanConstDataData& Get();
    static int32_t CreateGemCost() { return Get().CREATE_GEM_COST; }
    static int32_t NameChangeGemCost() { return Get().NAME_CHANGE_GEM_COST; }
    static int32_t IconChangeGemCost() { return Get().ICON_CHANGE_GEM_COST; }
    static int32_t DailyDonationLimit() { return Get().DAILY_DONATION_LIMIT; }
    static int32_t DailyDonationGemCost() { return Get().DAILY_DONATION_GEM_COST; }
    static int32_t GuildNameMinLen() { return Get().GUILD_NAME_MIN_LEN; }
    static int32_t GuildNameMaxLen() { return Get().GUILD_NAME_MAX_LEN; }
    static int32_t NoticeMaxByte() { return Get().NOTICE_MAX_BYTE; }
    static int32_t IntroMaxByte() { return Get().INTRO_MAX_BYTE; }
    static int32_t ChatMaxLen() { return Get().CHAT_MAX_LEN; }
    static int32_t RaidSpendGem() { return Get().RAID_SPEND_GEM; }
    // The raid's rewards that have a currency and an amount, in the row's order.
    static std::vector<std::pair<ECurrencyType, int32_t>> RaidRewards();
    // Forgets the loaded row (tests).
    static void ResetForTests();

private:
    static const ClanConstDataData& Fallback();
    static void AddRaidReward(std::vector<std::pair<ECurrencyType, int32_t>>& rewards, ECurrencyType type,
                              int32_t amount);
};

}  // namespace cb
