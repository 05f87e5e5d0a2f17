// The wallet's five static tables: what each currency is, the start amounts, the stamina rules,
// what each skin box and relic box can give. Each arrives as raw rows (the balance table's
// {"datas": [...]}) and is parsed into run-time rows that hold only declared currency values.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

CB_ENUM(EAcquisitionRouteType, int32_t, Default = -1, Normal = 0, Elite, Shop, ClearReward, Patrol, Stamina,
        Swarm, LevelPass, DailyPass, DailyQuest, Decompose, Gacha, Luck, HeroUpgrade, UnitUpgrade, Membership,
        Enhance, Equipment, Ark, Minion, MinionPass, Simul, LuckyRoll, LuckyRoll2, LuckyMinion,
        MinionManagement, Zozavuzu, BurgerPyramid, RaceTower, RelicGacha, BunkerUpgrade, Vanguard, Clan,
        HalfAnniversary)

CB_ENUM(EStaminaSettingID, int32_t, MAX_STAMINA = 0, START_STAMINA = 1, RECOVERY_TIME = 2,
        RECOVERY_AMOUNT = 3, OVERFLOW_LIMIT = 4, GAME_STAMINA_COST = 5)

// The chip rarity scale that currency rows share with chips.
CB_ENUM(EChipRarityType, int32_t, Common = 0, Uncommon, Rare, Epic, Legendary, Mythic, Transcend)

struct CurrencyDataJsonData {
    int32_t currencyType = 0;
    std::string currencyTypeS;
    std::string currencyName;
    std::string iconPath;
    int32_t rarity = 0;
    std::string description;
    std::vector<std::string> acquisitionPaths;
    std::vector<std::string> acquisitionRouteTypes;
    FIELDS(currencyType, currencyTypeS, currencyName, iconPath, rarity, description, acquisitionPaths,
           acquisitionRouteTypes)
};

struct CurrencyDataSO {
    ECurrencyType currencyType = ECurrencyType::None;
    std::string currencyTypeS;
    std::string memo;
    std::string currencyName;  // text key of the display name
    std::string iconPath;
    EChipRarityType rarity = EChipRarityType::Common;
    std::string description;
    std::vector<std::string> acquisitionPaths;
    std::vector<EAcquisitionRouteType> acquisitionRouteTypes;  // entry i is the route of path i
    FIELDS(currencyType, currencyTypeS, memo, currencyName, iconPath, rarity, description, acquisitionPaths,
           acquisitionRouteTypes)
};

struct CurrencySettingsDataJsonData {
    std::string settingID;
    std::string settingName;
    int32_t defaultValue = 0;
    std::string description;
    FIELDS(settingID, settingName, defaultValue, description)
};
using CurrencySettingsDataSO = CurrencySettingsDataJsonData;

struct StaminaSettingDataJsonData {
    int32_t settingID = 0;
    std::string settingName;
    int32_t value = 0;
    std::string unit;
    std::string description;
    FIELDS(settingID, settingName, value, unit, description)
};

struct StaminaSettingDataSO {
    EStaminaSettingID settingID = EStaminaSettingID::MAX_STAMINA;
    std::string settingName;
    int32_t value = 0;
    std::string unit;
    std::string description;
    FIELDS(settingID, settingName, value, unit, description)
};

struct SkinDropDataJsonData {
    int32_t index = 0;
    int32_t skinboxType = 0;
    int32_t randomskin1 = 0, weight1 = 0, randomskin2 = 0, weight2 = 0, randomskin3 = 0, weight3 = 0;
    int32_t randomskin4 = 0, weight4 = 0, randomskin5 = 0, weight5 = 0, randomskin6 = 0, weight6 = 0;
    int32_t randomskin7 = 0, weight7 = 0, randomskin8 = 0, weight8 = 0;
    FIELDS(index, skinboxType, randomskin1, weight1, randomskin2, weight2, randomskin3, weight3, randomskin4,
           weight4, randomskin5, weight5, randomskin6, weight6, randomskin7, weight7, randomskin8, weight8)
};

struct SkinDropSlot {
    ECurrencyType skin = ECurrencyType::None;
    int32_t weight = 0;
};

struct SkinDropDataSO {
    static constexpr int kSlotCount = 8;
    int32_t index = 0;
    ECurrencyType skinboxType = ECurrencyType::None;
    SkinDropSlot slots[kSlotCount];  // randomskin1/weight1 .. randomskin8/weight8
};

struct RelicBoxDataJsonData {
    int32_t id = 0;
    bool isSelectBox = false;
    int32_t boxCurrency = 0;
    int32_t currencyType = 0;
    int32_t relicId = 0;
    int32_t amount = 0;
    int32_t weight = 0;
    FIELDS(id, isSelectBox, boxCurrency, currencyType, relicId, amount, weight)
};

struct RelicBoxDataSO {
    int32_t id = 0;
    bool isSelectBox = false;
    ECurrencyType boxCurrency = ECurrencyType::None;
    ECurrencyType currencyType = ECurrencyType::None;  // given when no relic is named
    int32_t relicId = 0;                               // 1 or more: that relic's pieces are given
    int32_t amount = 0;
    int32_t weight = 0;
};

// A balance table's wrapper.
template <typename Row>
struct BalanceRows {
    std::vector<Row> datas;
    FIELDS(datas)
};

struct CurrencyDataSOParser {
    static CurrencyDataSO FromJson(const CurrencyDataJsonData& raw);
    static std::vector<CurrencyDataSO> FromJsonList(const std::vector<CurrencyDataJsonData>& raws);
    static ECurrencyType ParseCurrencyType(int32_t value);
    static EChipRarityType ParseRarity(int32_t value);
    static std::vector<EAcquisitionRouteType> ConvertRouteTypes(const std::vector<std::string>& texts);
};

struct CurrencySettingsDataSOParser {
    static CurrencySettingsDataSO FromJson(const CurrencySettingsDataJsonData& raw) { return raw; }
    static std::vector<CurrencySettingsDataSO> FromJsonList(
        const std::vector<CurrencySettingsDataJsonData>& raws) {
        return raws;
    }
};

struct StaminaSettingDataSOParser {
    static StaminaSettingDataSO FromJson(const StaminaSettingDataJsonData& raw);
    static std::vector<StaminaSettingDataSO> FromJsonList(
        const std::vector<StaminaSettingDataJsonData>& raws);
};

struct SkinDropDataSOParser {
    static SkinDropDataSO FromJson(const SkinDropDataJsonData& raw);
    static std::vector<SkinDropDataSO> FromJsonList(const std::vector<SkinDropDataJsonData>& raws);
    static ECurrencyType ParseCurrencyType(int32_t value);
    // None for a weight below 1, else the skin when declared.
    static ECurrencyType ParseRandomSkin(int32_t skin, int32_t weight);
};

struct RelicBoxDataSOParser {
    static RelicBoxDataSO FromJson(const RelicBoxDataJsonData& raw);
    static std::vector<RelicBoxDataSO> FromJsonList(const std::vector<RelicBoxDataJsonData>& raws);
    static ECurrencyType ParseCurrencyType(int32_t value);
};

// The first row with the id, else the default; ids compare exactly.
int32_t GetCurrencySettingValue(const std::vector<CurrencySettingsDataSO>& rows, std::string_view id,
                                int32_t fallback);
int32_t GetStaminaSettingValue(const std::vector<StaminaSettingDataSO>& rows, EStaminaSettingID id,
                               int32_t fallback);

// The five lists as the wallet keeps them.
struct CurrencyTables {
    std::vector<CurrencySettingsDataSO> currencySettings;
    std::vector<StaminaSettingDataSO> staminaSettings;
    std::vector<CurrencyDataSO> currencyData;
    std::vector<SkinDropDataSO> skinDrops;
    std::vector<RelicBoxDataSO> relicBoxes;
};

// A table's JSON text by table name ("CurrencyData"), or nothing.
using TableTextSource = std::function<std::optional<std::string>(std::string_view tableName)>;

// Each table wholly from one source: the balance rows when the balance table is present and holds
// rows, else the packed copy. An error while reading the balance tables ends that pass, so the
// tables after it come from the packed copies too.
CurrencyTables LoadCurrencyTables(const TableTextSource& balance, const TableTextSource& packed);

}  // namespace cb
