// The lucky dungeon's five achievement ladders, shown to the player as quests. Each ladder follows
// one counter of the player's progress; its steps are claimed one at a time, in order, each paying
// sweep tickets.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/equipment_tier.h"
#include "engine/object/ref.h"
#include "modes/lucky_dungeon/lucky_dungeon_records.h"
#include "player/currency/currency_type.h"

namespace cb {

class CurrencyManager;
class Equipment;
class LuckyDungeonManager;
class SceneManager;
struct EnemyEventData;
struct LuckyDungeonEquipmentGetEventData;
struct StageEventData;
enum class EDailyQuestCondition : int32_t;

class LuckyDungeonAchievementModule {
public:
    static constexpr ECurrencyType ACHIEVEMENT_REWARD_TYPE = ECurrencyType::LuckySweepTicket;
    static constexpr EquipmentTier ACHIEVEMENT_EQUIPMENT_MIN_TIER = EquipmentTier::Tier6;
    // The ladders in the order every list goes through them: the lucky stage reached, the elite
    // stage reached, lucky clears, enemies slain, gear found.
    static const std::array<EDailyQuestCondition, 5> kConditions;

    explicit LuckyDungeonAchievementModule(LuckyDungeonManager& owner) : _owner(owner) {}
    LuckyDungeonAchievementModule(const LuckyDungeonAchievementModule&) = delete;
    LuckyDungeonAchievementModule& operator=(const LuckyDungeonAchievementModule&) = delete;
    ~LuckyDungeonAchievementModule() { Cleanup(); }

    void Initialize();
    void Cleanup();

    // The items of tier 6 and up, of rarity Rare or higher; empty entries are skipped.
    static int32_t CountAchievementEquipment(const std::vector<std::shared_ptr<Equipment>>* equipment);
    static int32_t CountAchievementEquipment(const std::vector<std::shared_ptr<Equipment>>& equipment) {
        return CountAchievementEquipment(&equipment);
    }
    static bool IsAchievementCountableEquipment(const Equipment* item);

    // Adds to a stored counter; persisted except for kills, which ride along with the next save.
    void ApplyAchievementProgress(EDailyQuestCondition condition, int64_t amount);
    const LuckyDungeonAchievementDataData* GetCurrentAchievement(EDailyQuestCondition condition) const;
    const LuckyDungeonAchievementDataData* GetLastAchievement(EDailyQuestCondition condition) const;
    int64_t GetAchievementAccumulated(EDailyQuestCondition condition) const;
    bool IsAchievementClaimable(EDailyQuestCondition condition) const;
    bool HasAnyClaimableAchievement() const;
    // Claims the next step of the ladder; granted is what it paid (0 on a refusal).
    bool ClaimAchievementReward(EDailyQuestCondition condition, int32_t& granted);

private:
    void OnStageCompleted(const StageEventData& data);
    void OnEnemyDied(const EnemyEventData& data);
    void OnEquipmentGet(const LuckyDungeonEquipmentGetEventData& data);
    void Persist();
    // The stored entry of a condition, appended when missing.
    LuckyDungeonAchievementProgress& ProgressOf(EDailyQuestCondition condition);
    const LuckyDungeonAchievementProgress* FindProgress(EDailyQuestCondition condition) const;
    int32_t CurrentIndex(EDailyQuestCondition condition) const;

    LuckyDungeonManager& _owner;
    engine::Ref<SceneManager> _sceneManager;
    engine::Ref<CurrencyManager> _currencyManager;
    bool _subscribed = false;
};

}  // namespace cb
