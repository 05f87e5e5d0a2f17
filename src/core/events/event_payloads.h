// The shared payload records of the event bus. The publisher owns a payload and lends it to the
// listeners for one dispatch; many publishers reuse one record and overwrite it before the next
// publication, so a listener copies what it needs and never keeps the record. Records that carry
// a Timestamp are stamped with the game time just before they are published (UpdateTimestamp).
// Payloads that one feature publishes and reads live with that feature.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/object/ref.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"

// Types of other features that payload fields carry; each is defined by its feature with the same
// underlying type.
namespace cb {
enum class EUnitType : int32_t;
enum class ECurrencyType : int32_t;
enum class ESnakeBodyType : int32_t;
enum class EHeroUpgradeParameter : int32_t;
enum class EquipmentType : int32_t;
enum class EquipmentTier : int32_t;
enum class EquipmentRarity : int32_t;
enum class EDailyQuestCondition : int32_t;
enum class EGuideQuestCondition : int32_t;
enum class EPatrolType : int32_t;
enum class EFreeRewardId : int32_t;
enum class EEventType : int32_t;

// The gachas that announce their draws.
CB_ENUM(EGachaType, int32_t, Rare = 0, Epic = 1, Relic = 2)

class BaseController;
class BaseEnemyController;
class UnitController;
class MarineController;
class Equipment;
struct StageDataSO;
struct WaveDataSO;
struct EventScheduleSO;
}  // namespace cb

namespace cb {

// The game time of the publication, seconds since launch (scaled), 0 until stamped.
struct Stamped {
    float Timestamp = 0;
    void UpdateTimestamp();
};

struct SimpleEventData : Stamped {
    std::string Message;
    explicit SimpleEventData(std::string message = {}) : Message(std::move(message)) {}
};

// The one payload of the publications that carry nothing.
struct EmptyEventData {
    static const EmptyEventData& Instance();
};

// The player's base.
struct BaseEventData : Stamped {
    engine::Ref<cb::BaseController> BaseController;
};
struct BaseDamageEventData : Stamped {
    engine::Ref<cb::BaseController> BaseController;
    float Damage = 0;  // 0 when published for the initial or a reset health
    float CurrentHealth = 0;
    float MaxHealth = 0;
};
struct BaseHealEventData : Stamped {
    engine::Ref<cb::BaseController> BaseController;
    float HealAmount = 0;
    float CurrentHealth = 0;
    float MaxHealth = 0;
};
struct GameOverEventData : Stamped {
    std::string Reason;
    engine::Ref<cb::BaseController> BaseController;
    bool IsVoluntaryExit = false;
};

// Stage and battle.
struct StageEventData : Stamped {
    const StageDataSO* StageData = nullptr;  // table rows keep their address
};
struct WaveEventData : Stamped {
    const WaveDataSO* WaveData = nullptr;
    int32_t WaveIndex = 0;
};
struct SnakePercentageEventData : Stamped {
    float Percentage = 0;
};
struct EnemyEventData : Stamped {
    engine::Ref<BaseEnemyController> EnemyController;
    int32_t EnemyID = 0;
};
struct UnitEventData : Stamped {
    engine::Ref<cb::UnitController> UnitController;
    EUnitType UnitType{};
    int32_t SlotIndex = 0;
};
struct SteampackUpdateEventData : Stamped {
    engine::Ref<MarineController> Marine;
    bool IsActive = false;
    float SliderValue = 0;
    int32_t AttackCount = 0;
    int32_t TriggerCount = 0;
    int32_t RemainingAttacks = 0;
    int32_t Duration = 0;
    bool CardSelected = false;
};

// Which tenth of a health bar the health stands in (1 to 10) and how far that tenth is filled.
struct HealthPhase {
    int32_t phase = 1;
    float progress = 0;
};
HealthPhase ComputeHealthPhase(float currentHealth, float maxHealth);

struct BossHealthUpdateEventData : Stamped {
    engine::Ref<BaseEnemyController> BossController;
    std::string BossName;
    float CurrentHealth = 0;
    float MaxHealth = 0;
    int32_t HealthPhase = 0;
    float PhaseProgress = 0;
    bool IsBossActive = false;  // false hides the bar
    // Sets both healths and the phase that follows from them.
    void SetHealth(float current, float max);
};
struct EliteHealthUpdateEventData : Stamped {
    engine::Ref<BaseEnemyController> EliteController;
    std::string EliteName;
    float CurrentHealth = 0;
    float MaxHealth = 0;
    int32_t HealthPhase = 0;
    float PhaseProgress = 0;
    bool IsEliteActive = false;
    void SetHealth(float current, float max);
};
struct ExperienceEventData : Stamped {
    int32_t ExperienceGained = 0;
    int32_t CurrentExperience = 0;
    int32_t CurrentLevel = 0;
    engine::Ref<BaseEnemyController> Source;  // the kill that gave it, if one did
};

CB_ENUM(ELevelUpSource, int32_t, Experience = 0, WaveCompleted = 1, BossKill = 2, WaveBasedKill = 3,
        Cheat = 4)

struct LevelUpEventData : Stamped {
    int32_t PreviousLevel = 0;
    int32_t NewLevel = 0;
    int32_t CurrentExperience = 0;
    int32_t ExperienceToNext = 0;
    bool IsBossKill = false;
    ELevelUpSource LevelUpSource = ELevelUpSource::Experience;
    ESnakeBodyType SnakeBodyType{};
};
struct UltraEnergyEventData : Stamped {
    EUnitType UnitType{};
    engine::Ref<cb::UnitController> UnitController;
    int32_t TotalCardSelections = 0;
};
struct SurviveMinutesEventData : Stamped {
    int32_t MinutesSurvived = 0;
    float GameElapsedTime = 0;
};

// Player, wallet and saving.
struct PlayerLevelChangedData : Stamped {
    int32_t OldLevel = 0;
    int32_t NewLevel = 0;
};
struct PlayerExpChangedData : Stamped {
    int32_t CurrentExp = 0;
    int32_t RequiredExp = 0;
};
struct CurrencyChangedEventData : Stamped {
    ECurrencyType CurrencyType{};
    int32_t NewAmount = 0;     // the balance after the change
    int32_t ChangeAmount = 0;  // positive for a gain, negative for a spend
};
struct ProfileChangedEventData : Stamped {
    bool IconChanged = false;
    bool FrameChanged = false;
    bool NicknameChanged = false;
    int32_t NewIconIndex = 0;
    int32_t NewFrameIndex = 0;
    std::string NewNickname;
};
struct SaveOperationData : Stamped {
    std::string Operation;
    bool IsSuccess = false;
    std::string ErrorMessage;
};

// Upgrades and equipment.
struct HeroUpgradeEventData : Stamped {
    int32_t RankID = 0;
    int32_t OptionIndex = 0;
    EHeroUpgradeParameter ParameterType{};
    int32_t CurrentUpgradeCount = 0;
    float TotalParameterBonus = 0;
    bool IsRankPromoted = false;
    int32_t NewRankID = 0;
};
struct HeroRankPromotionEventData : Stamped {
    int32_t PreviousRankID = 0;
    int32_t NewRankID = 0;
    std::string PreviousRankName;
    std::string NewRankName;
    int32_t TotalUpgradeCount = 0;
};
struct UnitUpgradeCompletedEventData : Stamped {
    EUnitType UnitType{};
    int32_t PreviousLevel = 0;
    int32_t NewLevel = 0;
    int32_t GoldSpent = 0;
    int32_t KitSpent = 0;
    ECurrencyType KitType{};
};
struct EquipmentEnhanceEventData : Stamped {
    std::shared_ptr<cb::Equipment> Equipment;
    bool CanEnhance = false;
    EquipmentEnhanceEventData(std::shared_ptr<cb::Equipment> equipment, bool canEnhance)
        : Equipment(std::move(equipment)), CanEnhance(canEnhance) {}
};
struct EquipmentAcquiredEventData {
    std::string EquipmentId;
    EquipmentTier Tier{};
    EquipmentRarity Rarity{};
    bool FromPromotion = false;
};
struct EquipmentRefineExecutedEventData {
    std::string EquipmentId;
    cb::EquipmentType EquipmentType{};
    int32_t ReforgeCost = 0;
    EquipmentTier Tier{};
    EquipmentRarity Rarity{};
    bool EffectRefineAttempted = false;
    int32_t MaxedBonusCount = 0;
};

// Quests, rewards and adverts.
struct DailyQuestProgressEventData : Stamped {
    int32_t QuestID = 0;
    EDailyQuestCondition QuestCondition{};
    int32_t PreviousProgress = 0;
    int32_t CurrentProgress = 0;
    int32_t TargetValue = 0;
    int32_t ProgressIncrement = 0;
    bool IsCompleted = false;
};
struct DailyQuestConditionEventData : Stamped {
    EDailyQuestCondition Condition{};
    int32_t Amount = 0;
    DailyQuestConditionEventData(EDailyQuestCondition condition, int32_t amount);
};
struct DailyQuestCompletedEventData : Stamped {
    int32_t QuestID = 0;
    std::string QuestDescription;
    ECurrencyType RewardType{};
    int32_t RewardAmount = 0;
    float CompletionTime = 0;
};
struct DailyQuestRewardClaimedEventData : Stamped {
    int32_t QuestID = 0;
    ECurrencyType RewardType{};
    int32_t RewardAmount = 0;
};
struct GuideQuestProgressEventData : Stamped {
    int32_t QuestID = 0;
    std::string QuestName;
    EGuideQuestCondition Condition{};
    int32_t CurrentProgress = 0;
    int32_t RequiredValue = 0;
    bool IsCompleted = false;
};
struct NewbieTrainingQuestEventData : Stamped {
    int32_t QuestId = 0;
    explicit NewbieTrainingQuestEventData(int32_t questId);
};
struct NewbieTrainingMilestoneEventData : Stamped {
    int32_t MilestoneIndex = 0;
    explicit NewbieTrainingMilestoneEventData(int32_t milestoneIndex);
};
struct PatrolRewardEventData : Stamped {
    EPatrolType PatrolType{};
    std::map<ECurrencyType, int32_t> Rewards;
    bool UsedAd = false;
    int32_t Count = 1;
};
struct FreeRewardEventData : Stamped {
    EFreeRewardId FreeRewardId{};
    explicit FreeRewardEventData(EFreeRewardId id) : FreeRewardId(id) {}
};
struct AdWatchedEventData : Stamped {
    std::string AdPlacement;
    bool IsSuccessful = false;
};
struct AdGachaCountdownData : Stamped {
    EGachaType gachaType{};
    int32_t remainingSeconds = 0;
    bool canUseAdGacha = false;
};
struct GachaDrawEventData {
    EGachaType GachaType{};
    int32_t DrawCount = 0;
};

// Modes and live events.
struct RaceTowerRewardClaimedEventData {
    int32_t ConsumedCount = 0;
};
struct LuckyDungeonSweepEventData {
    int32_t StageId = 0;
    explicit LuckyDungeonSweepEventData(int32_t stageId) : StageId(stageId) {}
};
struct LuckyDungeonEquipmentGetEventData {
    int32_t Count = 0;
    explicit LuckyDungeonEquipmentGetEventData(int32_t count) : Count(count) {}
};
struct EventScheduleEndedEventData {
    const EventScheduleSO* const Schedule;
    explicit EventScheduleEndedEventData(const EventScheduleSO* schedule) : Schedule(schedule) {}
};
struct EventShopUpdatedEventData : BaseEventData {
    cb::EEventType EventType{};
};

// Account and time.
struct AppleLoginEventData : Stamped {
    std::string AppleUserId;
    bool IsSuccess = false;
    std::string ErrorMessage;
};
struct TimeEventData : Stamped {
    engine::DateTime ResetDateTime;     // UTC, the start of the new period
    engine::DateTime PreviousDateTime;  // the start of the period that ended
    std::string ResetType;              // "Daily", "Weekly" or "Monthly"
    int32_t DaysSinceLastReset = 0;
    TimeEventData();
    void UpdateValues(engine::DateTime resetDate, engine::DateTime previousDate, std::string resetType,
                      int32_t days);
};

}  // namespace cb
