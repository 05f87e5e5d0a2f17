/*
 * Finds a guild table's text and turns the loaded rows into level effects, flag sprites, gift
 * icons, season ends and the constants. Asset aliases are registered while the program starts, so
 * the packed copies can be found later. The catalog modules load through the base class in the
 * header, which calls OnInitialized here once the rows are in place. The constants are read on
 * first use instead and kept in one shared cache. Changing the wallet and saving it are separate
 * steps, so several rewards can share one save.
 */
#include "modes/guild/guild_tables.h"

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/data/static_tables.h"
#include "core/managers/managers.h"
#include "engine/assets/asset_types.h"
#include "engine/records/record_json.h"
#include "player/currency/currency_manager.h"

namespace cb {
namespace {

// The packed copies are the files the local server serves.
constexpr std::string_view kTableNames[] = {
    "ClanConstData",          "ClanLevelData",        "ClanFlagData",       "ClanContributionData",
    "ClanDiscountData",       "ClanGiftData",         "ClanGiftSeasonData", "ClanRaidSeasonData",
    "ClanRaidPersonalReward", "ClanRaidMemberReward", "ClanShopData",       "ClanShopGroupData",
    "ClanQuestData",          "ClanQuestProgressData"};

// Runs during static initialization; the returned true only gives the constant a value to hold.
// kTableNames is constexpr and so is ready by then. "ClanShopData", for example, is registered as
// tables/guild/ClanShopData. A table left out of the list gets no alias here.
const bool kRegistered = [] {
    for (std::string_view name : kTableNames)
        ResourceManager::RegisterAlias(StaticTables::PackedJsonPath(name),
                                       "tables/guild/" + std::string(name));
    // The icon config is no table, so it has its own path, the same constant OnInitialized reads
    // it by.
    ResourceManager::RegisterAlias(std::string(GuildGiftCatalogModule::IconConfigResourcePath),
                                   "tables/guild/ClanGiftIconConfig");
    return true;
}();

// Ids are matched exactly, case included. The enum value doubles as an index into a level's effect
// array, so a new effect needs a value below EffectSlotCount.
constexpr std::pair<std::string_view, EGuildLevelEffect> kEffectIds[] = {
    {"ClanLevelEffect_EXP", EGuildLevelEffect::Exp},
    {"ClanLevelEffect_MEMBER", EGuildLevelEffect::Member},
    {"ClanLevelEffect_CONTRIBUTION", EGuildLevelEffect::Contribution},
    {"ClanLevelEffect_FINAL_ATK", EGuildLevelEffect::FinalAtk},
};

void AssignSlot(std::array<float, GuildLevelTableModule::EffectSlotCount>& effects,
                const std::string& description, float value) {
    // An empty description marks an unused column pair, and an id not in kEffectIds is ignored. If
    // two columns name the same effect, the later one wins.
    if (description.empty()) return;
    if (auto effect = GuildLevelTableModule::EffectIdToEnum(description))
        effects[static_cast<size_t>(*effect)] = value;
}

}  // namespace

std::optional<std::string> GuildDataLoader::LoadJson(std::string_view tableName,
                                                     std::string_view localResourcePath) {
    // Emptiness alone decides between the two sources; whether the text holds rows is judged later
    // by ReadGuildRows.
    if (std::string text = StaticTables::BalanceText(tableName); !text.empty()) return text;
    std::string packed = StaticTables::PackedText(localResourcePath);
    if (packed.empty()) return std::nullopt;
    return packed;
}

std::optional<EGuildLevelEffect> GuildLevelTableModule::EffectIdToEnum(std::string_view id) {
    for (auto [name, effect] : kEffectIds)
        if (name == id) return effect;
    return std::nullopt;
}

int32_t GuildLevelTableModule::GetRequiredExp(int32_t level) const {
    const ClanLevelDataData* row = GetByLevel(level);
    return row ? row->requiredExp : 0;
}

void GuildLevelTableModule::OnInitialized() {
    _effectByLevel.clear();
    for (const ClanLevelDataData* row : All()) {
        // Starts from zeros, so an effect the row does not name reads as 0. Values are not carried
        // over from lower levels. With clanLevelDesc "ClanLevelEffect_MEMBER" and arg1 5, slot 2
        // becomes 5.
        std::array<float, EffectSlotCount> effects{};
        AssignSlot(effects, row->clanLevelDesc, row->arg1);
        AssignSlot(effects, row->clanLevelDesc2, row->arg2);
        AssignSlot(effects, row->clanLevelDesc3, row->arg3);
        AssignSlot(effects, row->clanLevelDesc4, row->arg4);
        _effectByLevel[row->clanLevel] = effects;
    }
}

float GuildLevelTableModule::GetEffectValue(int32_t level, EGuildLevelEffect effect) const {
    if (effect == EGuildLevelEffect::None) return 0;
    auto found = _effectByLevel.find(level);
    const auto index = static_cast<size_t>(effect);
    // The index test keeps an out-of-range enum value from reading past the array; a negative one
    // turns into a huge size_t and fails it too.
    if (found == _effectByLevel.end() || index >= EffectSlotCount) return 0;
    return found->second[index];
}

std::optional<Sprite> GuildFlagCatalogModule::GetSprite(int32_t index) {
    const ClanFlagDataData* row = GetByKey(index);
    if (!row) return std::nullopt;
    return GetSprite(row->flagPath);
}

std::optional<Sprite> GuildFlagCatalogModule::GetSprite(const std::string& flagPath) {
    if (flagPath.empty()) return std::nullopt;
    if (auto cached = _spriteCache.find(flagPath); cached != _spriteCache.end()) return cached->second;
    std::optional<Sprite> sprite = ResourceUtility::LoadSprite(flagPath);
    // Only successful loads are cached, so a path that failed is tried again on the next call.
    if (!sprite) return std::nullopt;
    _spriteCache.emplace(flagPath, *sprite);
    return sprite;
}

const ClanGiftIconConfigSO::GradeEntry* ClanGiftIconConfigSO::GetEntry(int32_t grade) const {
    for (const GradeEntry& entry : _grades)
        if (entry.grade == grade) return &entry;
    return nullptr;
}

std::string ClanGiftIconConfigSO::GetClosedSprite(int32_t grade) const {
    const GradeEntry* entry = GetEntry(grade);
    return entry ? entry->closedSprite : std::string();
}

std::string ClanGiftIconConfigSO::GetSentSprite(int32_t grade) const {
    const GradeEntry* entry = GetEntry(grade);
    return entry ? entry->sentSprite : std::string();
}

void GuildGiftCatalogModule::OnInitialized() {
    _iconConfig.reset();
    std::string text = StaticTables::PackedText(IconConfigResourcePath);
    // Icons are optional: a missing or unreadable config leaves _iconConfig empty and the module
    // still loads, whereas a missing table makes Initialize throw.
    if (text.empty()) return;
    try {
        _iconConfig = engine::ReadJsonText<ClanGiftIconConfigSO>(text);
    } catch (const std::exception&) {
        _iconConfig.reset();
    }
}

const ClanGiftDataData* GuildGiftCatalogModule::GetByCostCurrency(ECurrencyType costCurrency) const {
    // Rows come in index order, so the lowest index wins when several share a currency.
    for (const ClanGiftDataData* row : All())
        if (row->currencyType == costCurrency) return row;
    return nullptr;
}

engine::DateTime GuildGiftSeasonModule::GetActiveSeasonEndUtc(engine::DateTime nowUtc) const {
    const ClanGiftSeasonDataData* season = GetActiveSeason(nowUtc);
    if (!season) return engine::DateTime::MinValue();
    return ToUtc(season->endTimestamp);
}

engine::DateTime GuildGiftSeasonModule::ToUtc(int64_t unixSeconds) {
    return engine::DateTime::FromUnixSeconds(unixSeconds).WithKind(engine::DateTimeKind::Utc);
}

bool GrantGuildReward(ECurrencyType type, int32_t amount) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    wallet->ModifyCurrency(type, amount, false, false);
    return true;
}

void SaveGuildWallet() {
    // The save is started and not awaited, so the caller does not learn its outcome.
    if (auto wallet = Managers::Find<CurrencyManager>()) wallet->SaveCurrencyDataAsync().Forget();
}

// ---- the constants ----

namespace {

struct ConstantsCache {
    std::optional<ClanConstDataData> _cached;
    bool _loaded = false;
};

ConstantsCache& Constants() {
    static ConstantsCache cache;
    return cache;
}

void LoadConstants() {
    ConstantsCache& cache = Constants();
    cache._loaded = true;
    std::vector<ClanConstDataData> rows = ReadGuildRows<ClanConstDataData>(
        "ClanConstData",
        GuildDataLoader::LoadJson("ClanConstData", StaticTables::PackedJsonPath("ClanConstData")));
    // Only the first row counts. An empty "datas" array leaves _cached unset, and Get then answers
    // with Fallback.
    if (!rows.empty()) cache._cached = rows.front();
}

}  // namespace

// The reference may point into the cache, so it must not be kept across ResetForTests.
const ClanConstDataData& ClanConstDataParser::Get() {
    ConstantsCache& cache = Constants();
    if (cache._loaded && cache._cached) return *cache._cached;
    LoadConstants();
    return cache._cached ? *cache._cached : Fallback();
}

const ClanConstDataData& ClanConstDataParser::Fallback() {
    static const ClanConstDataData _fallback = [] {
        // Every field of the row is set below; a field added to the struct but not here would be 0
        // in the fallback.
        ClanConstDataData row;
        row.REQUIRE_LEVEL = 25;
        row.CREATE_GEM_COST = 200;
        row.NAME_CHANGE_GEM_COST = 200;
        row.ICON_CHANGE_GEM_COST = 100;
        row.DEFAULT_MAX_MEMBER_COUNT = 20;
        row.DAILY_DONATION_LIMIT = 5;
        row.DAILY_KICK_LIMIT = 5;
        row.DAILY_DONATION_FREE_COUNT = 1;
        row.DAILY_DONATION_AD_COUNT = 1;
        row.DAILY_DONATION_GEM_COST = 100;
        row.DAILY_BUFF_REROLL_LIMIT = 3;
        row.BASE_CONTRIBUTION_PER_DONATE = 5;
        row.BASE_CURRENCY_PER_DONATE = 50;
        row.LEVEL_UP_CONTRIBUTION_BASE = 1000;
        row.GUILD_NAME_MIN_LEN = 2;
        row.GUILD_NAME_MAX_LEN = 8;
        row.NOTICE_MAX_BYTE = 400;
        row.INTRO_MAX_BYTE = 400;
        row.CHAT_MAX_LEN = 200;
        row.DM_MAX_LEN = 300;
        row.SERVER_LIST_PAGE_SIZE = 10;
        row.GUILD_RANK_TOP = 10;
        row.GIFT_DAILY_CLAIM_LIMIT = 50;
        // 24 hours: 24 × 3600 × 1000.
        row.GIFT_EXPIRES_MS = 86400000;
        row.RAID_SPEND_GEM = 50;
        row.RAID_REWARD_TYPE_1 = ECurrencyType::ClanCurrency;
        row.RAID_REWARD_CURENCY_1 = 500;
        row.RAID_REWARD_TYPE_2 = ECurrencyType::Gold;
        row.RAID_REWARD_CURENCY_2 = 500;
        return row;
    }();
    return _fallback;
}

void ClanConstDataParser::AddRaidReward(std::vector<std::pair<ECurrencyType, int32_t>>& rewards,
                                        ECurrencyType type, int32_t amount) {
    // A pair with a currency but no amount, or the reverse, is left out, so the list can hold
    // zero, one or two entries. With the fallback row it holds 500 ClanCurrency and 500 Gold.
    if (type != ECurrencyType::None && amount > 0) rewards.emplace_back(type, amount);
}

std::vector<std::pair<ECurrencyType, int32_t>> ClanConstDataParser::RaidRewards() {
    const ClanConstDataData& row = Get();
    std::vector<std::pair<ECurrencyType, int32_t>> rewards;
    rewards.reserve(2);
    AddRaidReward(rewards, row.RAID_REWARD_TYPE_1, row.RAID_REWARD_CURENCY_1);
    AddRaidReward(rewards, row.RAID_REWARD_TYPE_2, row.RAID_REWARD_CURENCY_2);
    return rewards;
}

void ClanConstDataParser::ResetForTests() { Constants() = {}; }

}  // namespace cb
