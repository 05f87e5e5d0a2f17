// The player's bestiary: every enemy kind with a book row gets an entry when first seen in battle,
// its kills raise the entry's level (0 to 5) by the row's kill step, each level gives a damage
// bonus in percent against that kind, and each entry offers a one-time reward.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/events/game_event_type.h"
#include "core/managers/base_manager.h"
#include "engine/values/ordered_map.h"
#include "lobby/enemy_book/enemy_book_data.h"

namespace cb {

class EnemyBookManager : public BaseManager {
public:
    static constexpr int32_t kMaxLevel = 5;
    static constexpr const char* kTableName = "EnemyBookData";
    static constexpr const char* kPackedPath = "ScriptableObjects/EnemyBookData";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    void RegisterEnemyOnSpawn(int32_t enemyId, int32_t enemyType);
    void RecordEnemyKill(int32_t enemyId);
    static int32_t CalculateLevel(int32_t killCount, int32_t killsPerLevel);
    float GetDamageBonus(int32_t enemyId) const { return KeptFor(enemyId).bonus; }
    // What a hit against the kind is multiplied by: 1 + its bonus / 100.
    float GetDamageFactor(int32_t enemyId) const { return KeptFor(enemyId).factor; }
    const EnemyBookEntry* GetEnemyBookEntry(int32_t enemyId) const;
    std::vector<EnemyBookEntry> GetAllEntries() const;
    EEnemyType GetEnemyType(int32_t enemyId) const;
    int32_t GetEnemyLevel(int32_t enemyId) const;
    const EnemyBookDataSO* GetEnemyBookData(int32_t enemyId) const;
    const std::vector<EnemyBookDataSO>& GetAllEnemyBookData() const { return _allEnemyBookData; }
    int32_t GetKillsToNextLevel(int32_t enemyId) const;
    // The reward granted, or none when nothing could be claimed.
    engine::Task<std::optional<std::map<ECurrencyType, int32_t>>> ClaimFirstKillRewardAsync(int32_t enemyId);

    EnemyBookSaveDataType GetSaveData() const;
    engine::Task<> SaveDataAsync();
    engine::Task<> ApplyLoadedDataAsync(std::shared_ptr<EnemyBookSaveDataType> record);
    engine::Task<> LoadAllEnemyBookDataAsync();
    // Rows from table text: the balance table's form.
    bool LoadRows(const std::string& json);

    static EnemyBookDataSO FromJson(const EnemyBookJsonData& row);

private:
    float BonusAtLevel(const EnemyBookDataSO& row, int32_t level) const;
    float LookUpDamageBonus(int32_t enemyId) const;
    struct KeptBonus;
    const KeptBonus& KeptFor(int32_t enemyId) const {
        const KeptBonus& kept = _keptBonuses[static_cast<uint32_t>(enemyId) % kKeptBonusSlots];
        if (kept.version == _bonusVersion && kept.enemyId == enemyId) return kept;
        return KeepDamageBonus(enemyId);
    }
    const KeptBonus& KeepDamageBonus(int32_t enemyId) const;
    void BonusesChanged() { ++_bonusVersion; }
    void Dispatch(GameEventType type, const EnemyBookEntry& entry);
    static engine::DateTime NowUtc();

    engine::OrderedMap<int32_t, EnemyBookEntry> _enemyBookEntries;
    std::map<int32_t, EnemyBookDataSO> _enemyBookDataCache;
    std::vector<EnemyBookDataSO> _allEnemyBookData;

    // Every hit of a battle asks for its enemy kind's bonus: the answers are kept, a few kinds to
    // a slot, until a row, a level or the entries change (each such change bumps the version).
    // The hit's factor is kept beside the bonus, so that no hit waits on its division.
    struct KeptBonus {
        int32_t enemyId = 0;
        uint64_t version = 0;
        float bonus = 0;
        float factor = 1;
    };
    static constexpr size_t kKeptBonusSlots = 64;
    mutable std::array<KeptBonus, kKeptBonusSlots> _keptBonuses{};
    uint64_t _bonusVersion = 1;
};

}  // namespace cb
