// The hero's permanent lobby upgrades: a ladder of ranks, each with up to three options that raise
// one hero parameter per step. Every step of a rank costs that rank's gold and hero kits; when the
// steps of the current rank reach the sum of its option maxima the hero is promoted to the next
// rank. The battle reads the totals (percent points), the step count and the rank. In the Ark and
// duel modes all of these read 0; saves always use the real rank.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"

namespace cb {

struct CardDataSO;

CB_ENUM(EHeroUpgradeParameter, int32_t, None = 0, Damage = 1, CriticalRate = 2, CriticalDamage = 3,
        SteampackDamage = 4, SteampackCritRate = 5)

struct HeroUpgradeParameterExtensions {
    // The option icon of a parameter; empty for none.
    static std::string GetIconPath(EHeroUpgradeParameter parameter);
};

// One rank of the packed table "ScriptableObjects/HeroUpgradeData"; the four option lists are
// index-aligned and an option exists only where all four have an entry.
struct HeroUpgradeDataSO {
    int32_t rankID = 0;
    std::string rankName;     // a text key
    std::string description;  // a text key
    std::string rankIconPath;
    std::string rankBackgroundPath;
    std::vector<std::string> upgradeDisplayTexts;  // text keys
    std::vector<EHeroUpgradeParameter> parameterTypes;
    std::vector<float> parameterIncreaseRates;  // percent points per step
    std::vector<int32_t> maxUpgradeCounts;
    int32_t goldCost = 0;
    int32_t marineKitCost = 0;
    float subDmgInc = 0;  // percent points earned when the rank is completed
    FIELDS(rankID, rankName, description, rankIconPath, rankBackgroundPath, upgradeDisplayTexts,
           parameterTypes, parameterIncreaseRates, maxUpgradeCounts, goldCost, marineKitCost, subDmgInc)

    bool IsUpgradeOptionValid(int32_t optionIndex) const;
    EHeroUpgradeParameter GetParameterType(int32_t optionIndex) const;
    float GetIncreaseRate(int32_t optionIndex) const;
    int32_t GetMaxUpgradeCount(int32_t optionIndex) const;
    std::string GetDisplayText(int32_t optionIndex) const;
    int32_t TotalUpgradesForPromotion() const;
};

struct HeroUpgradeOptionSaveData {
    int32_t rankID = 0;
    int32_t optionIndex = 0;
    int32_t upgradeCount = 0;
    FIELDS(rankID, optionIndex, upgradeCount)
};
struct HeroSaveDataType {
    int32_t currentRankID = 1;
    std::vector<HeroUpgradeOptionSaveData> upgradeOptions;
    FIELDS(currentRankID, upgradeOptions)
};

// Option key "rank_option" ("3_0") to steps taken, in the order the steps were first taken.
using HeroOptionCounts = engine::OrderedMap<std::string, int32_t, engine::StringHash, std::equal_to<>>;

class HeroUpgradeManager : public BaseManager {
public:
    static constexpr std::string_view kTablePath = "ScriptableObjects/HeroUpgradeData";
    static constexpr std::string_view kHeroRowsPath = "ScriptableObjects/MarineData";
    static constexpr int32_t kOptionSlots = 3;
    static constexpr int32_t kNoPromotion = 2147483647;

    HeroUpgradeManager();

    int32_t CurrentRankID() const;
    const HeroUpgradeDataSO* CurrentRankData() const { return GetRankData(_currentRankID); }
    const HeroUpgradeDataSO* NextRankData() const { return GetRankData(_currentRankID + 1); }
    const HeroUpgradeDataSO* GetRankData(int32_t rankId) const;
    int32_t GetOptionUpgradeCount(int32_t rankId, int32_t optionIndex) const;
    int32_t TotalUpgradeCount() const;
    int32_t RequiredUpgradesForPromotion() const;
    int32_t TotalRequiredUpgradesForNextRank() const;
    int32_t TotalRequiredUpgradesForPreviousRank() const;
    bool CanPromote() const;
    int32_t CurrentRankUpgradeCount() const;
    float CurrentRankProgress() const;
    bool IsMaxUpgrade() const;

    // Percent points.
    float GetParameterTotalBonus(EHeroUpgradeParameter parameter) const;
    // Takes a new value whenever what the parameter totals are read from changes (the rank table
    // set, the options' counts), so that a reader may keep the totals until it moves. The packed
    // table loads once, before the first total is worked out.
    uint64_t BonusVersion() const { return _bonusVersion.Value(); }
    float GetAuxiliaryProjectileDamageBonus() const;
    // Damage, critical rate, critical damage, the two steampack totals and the auxiliary bonus.
    std::vector<float> GetCurrentUpgradeStats() const;

    bool CanUpgradeOption(int32_t rankId, int32_t optionIndex) const;
    bool UpgradeOption(int32_t rankId, int32_t optionIndex);
    bool CheckAndPromoteRank();

    void LoadProgress(int32_t rankId, std::optional<HeroOptionCounts> counts);
    std::pair<int32_t, HeroOptionCounts> GetProgressForSave() const;
    std::shared_ptr<HeroSaveDataType> BuildSaveRecord() const;
    static HeroOptionCounts CountsFromRecord(const HeroSaveDataType& record);
    static std::string OptionKey(int32_t rankId, int32_t optionIndex);

    // For tests: the rank rows in place of the packed table.
    void SetRankTable(std::vector<HeroUpgradeDataSO> rows);

private:
    void Start() override;
    void EnsureTableLoaded() const;
    bool IsProgressSuppressed() const;
    int32_t CountOfRankOptions(int32_t rankId) const;
    void ShowCardUnlockPopup(int32_t newRankId);
    void SaveProgress();

    mutable std::optional<std::vector<HeroUpgradeDataSO>> _heroUpgradeData;
    int32_t _currentRankID = 1;
    HeroOptionCounts _optionUpgradeCounts;
    ChangeVersion _bonusVersion;
    HeroUpgradeEventData _heroUpgradeEventData;
    HeroRankPromotionEventData _heroRankPromotionEventData;
};

}  // namespace cb
