// The player's relics: the four relic tables, the player's relic records and the four equip
// slots. It decides whether a relic can be unlocked, enhanced or ranked up, takes the price from the
// wallet and makes the change, answers combat's questions for relic bonuses and relic skills, and
// announces every change on the event bus. It owns the relic gacha.
//
// Records are shared objects with stable addresses: the map, the slots, the saved document and the
// screens hold the same ones.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/events/game_event_type.h"
#include "core/features/reward_makers.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/object/ref.h"
#include "engine/values/ordered_map.h"
#include "meta/relics/relic_types.h"

namespace cb {

class CurrencyManager;
class DamageCalculationManager;
class RelicGachaService;
class SaveDataManager;

class RelicManager : public BaseManager, public RelicPieces {
public:
    static constexpr int32_t MAX_EQUIP_SLOTS = 4;
    static constexpr int32_t MAX_ENHANCE_LEVEL = 100;
    static constexpr int32_t MAX_RANK = 10;
    static constexpr float kUnlockToastSeconds = 0.5f;
    static constexpr float kPowerToastSeconds = 1.2f;

    using Record = std::shared_ptr<RelicSaveData>;
    using Slots = std::array<Record, MAX_EQUIP_SLOTS>;

    RelicManager();
    ~RelicManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ------------------------------------------------------------ tables and records
    RelicGachaService* GachaService() const { return _gachaService.get(); }
    std::vector<const RelicData*> GetAllRelicData() const;
    std::vector<Record> GetOwnedRelics() const;
    Slots GetEquippedRelics() const { return _equippedSlots; }
    const RelicData* GetEquippedRelicData(int32_t slotIndex) const;
    // The live document; before it is loaded, a new empty one that is not kept.
    std::shared_ptr<RelicSystemSaveData> GetRelicSystemSaveData() const;
    Record GetSaveData(int32_t relicId) const;
    Record GetSaveData(ERelicSkillType skillType) const;
    const RelicData* GetRelicData(int32_t relicId) const;
    const RelicData* GetRelicDataByPieceCurrency(ECurrencyType currency) const;
    const RelicSkillDataData* GetRelicSkillData(int32_t skillRowId) const;
    const RelicSkillDataData* GetRelicSkillData(ERelicSkillType skillType) const;
    const RelicSkillDataData* GetRelicSkillData(ERelicSkillType skillType, int32_t currentRank) const;
    std::vector<RelicSkillDataData> GetRelicSkillDataList(ERelicSkillType skillType,
                                                          int32_t currentRank) const;
    const RelicUpgradeDataData* GetUpgradeData(int32_t level) const;
    const RelicRankupDataData* GetRankupData(ERelicGrade grade, int32_t rank) const;
    std::optional<RelicUnlockPieces> UnlockPiecesOf(int32_t relicId) const override;

    bool IsOwned(int32_t relicId) const;
    bool IsMaxRank(int32_t relicId) const;
    bool IsMaxEnhance(int32_t relicId) const;
    bool CanAffordUnlock(int32_t relicId) const;
    bool CanEnhance(int32_t relicId) const;
    bool CanRankUp(int32_t relicId) const;

    // ------------------------------------------------------------ changes (true when made)
    bool AcquireRelic(int32_t relicId);
    bool AcquireRelicFree(int32_t relicId);
    bool EnhanceRelic(int32_t relicId);
    bool RankUpRelic(int32_t relicId);
    bool RankUpRelicFree(int32_t relicId);
    bool EquipRelic(int32_t relicId, int32_t slotIndex);
    void UnequipRelic(int32_t slotIndex);
    // Seats all four slots at once; -1 leaves a slot empty. The caller keeps one relic per unit.
    void ApplyEquipPlan(const std::array<int32_t, MAX_EQUIP_SLOTS>& relicIds);

    // ------------------------------------------------------------ battle
    // The record of the equipped Mythic relic that gives this skill, or none.
    Record CanUseRelicSkill(ERelicSkillType skillType) const;
    // Moves whenever the tables, the owned relics or the equipped ones change: what the bonuses read.
    uint64_t BonusVersion() const { return _bonusVersion.Value(); }
    int32_t GetTotalRelicAtkBonus() const;
    float GetTypeDamageBonus(EUnitRaceType race) const;
    float GetUnitDamageBonus(EUnitType unitType) const;  // a fraction

    // ------------------------------------------------------------ start-up pieces
    void LoadTables();
    // Takes a loaded document (none: a new one) into the map and the slots.
    void TakeDocument(std::shared_ptr<RelicSystemSaveData> document);
    void AdoptLoadedDocument(std::shared_ptr<RelicSystemSaveData> document);
    // Tests: rows in place of the tables (an empty list keeps that table).
    void SetTablesForTest(std::vector<RelicData> relics, std::vector<RelicUpgradeDataData> levels,
                          std::vector<RelicRankupDataData> ranks, std::vector<RelicSkillDataData> skills);

private:
    struct GradeRank {
        ERelicGrade grade;
        int32_t rank;
        bool operator<(const GradeRank& other) const {
            return std::pair(grade, rank) < std::pair(other.grade, other.rank);
        }
        bool operator==(const GradeRank& other) const = default;
    };
    // Rank-up rows by (grade, rank), sorted by that key: every hit's attack power looks up the row
    // of each owned relic, and a sorted block is searched without walking a tree's nodes.
    using RankupRows = std::vector<std::pair<GradeRank, RelicRankupDataData>>;
    void PutRankupRow(const RelicRankupDataData& row);

    engine::Task<> LoadSaveDataAsync();
    bool IsAbsentDocumentSafe() const;
    void StartGacha();
    void InvalidateCache() const;
    void SaveRelicDataAsync();
    void SendRelicEvent(GameEventType key, const RelicEventData& data) const;
    void SendEquipEvent(GameEventType key, int32_t relicId, int32_t slotIndex) const;
    void MarkOwned(int32_t relicId, const RelicData& row);
    void EmptySlot(int32_t slotIndex);
    int32_t RoundedBaseAttackPower();
    void ShowCombatPowerFromTo(int32_t from);
    void ShowUnlockToast(const RelicData& row) const;
    bool IsDuel() const;
    // Changes wait for the player's document: made before it, they would be saved over it.
    bool HasDocument() const { return _saveData != nullptr; }
    CurrencyManager* Wallet() const;

    engine::OrderedMap<int32_t, RelicData> _relicDataMap;
    engine::OrderedMap<int32_t, RelicSkillDataData> _relicSkillDataById;
    std::map<ERelicSkillType, std::vector<RelicSkillDataData>> _relicSkillDataByType;
    engine::OrderedMap<int32_t, RelicUpgradeDataData> _upgradeDataByLevel;
    RankupRows _rankupDataMap;
    engine::OrderedMap<int32_t, Record> _playerRelicMap;
    Slots _equippedSlots{};
    mutable std::map<EUnitRaceType, float> _typeBonusCache;
    mutable ChangeVersion _bonusVersion;
    mutable std::map<EUnitType, float> _unitBonusCache;
    std::shared_ptr<RelicSystemSaveData> _saveData;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<DamageCalculationManager> _damageCalculationManager;
    engine::Ref<CurrencyManager> _currencyManager;
    std::shared_ptr<RelicGachaService> _gachaService;
};

}  // namespace cb
