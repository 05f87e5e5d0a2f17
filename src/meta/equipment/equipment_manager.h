// The player's equipment: the item worn in each of the six slots, the inventory with stacks of
// identical low-rarity copies, and each slot's enhancement level. It loads the equipment tables,
// makes new items, equips them, and carries every upgrade (enhancement, refinement, promotion,
// dismantling), its saved record, its loadout presets and the bonuses that battle reads. One class
// over several files: equipment_manager_<part>.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/features/reward_makers.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_random.h"
#include "meta/equipment/equipment_save_data.h"
#include "meta/equipment/equipment_tables.h"
#include "meta/presets/typed_preset_result.h"

namespace cb {

class ResourceManager;
class IGachaProbabilityDataSource;

// Items are held by shared pointer, so the worn map, the inventory and an inventory cell can refer
// to one and the same Equipment, and a change made in place shows in all of them. RewardEquipment
// is the narrow interface through which reward code adds items without knowing the rest of the
// class.
class EquipmentManager : public BaseManager, public RewardEquipment {
public:
    using EquipmentPtr = std::shared_ptr<Equipment>;

    // ---- Table sources
    static constexpr std::string_view kTierDataPath = "ScriptableObjects/EquipmentData";
    static constexpr std::string_view kBonusValueDataPath = "ScriptableObjects/EquipmentBonusValueData";
    static constexpr std::string_view kBonusDataPath = "ScriptableObjects/EquipmentBonusData";
    static constexpr std::string_view kTypeDisplayDataPath = "ScriptableObjects/EquipmentTypeDisplayData";
    static constexpr std::string_view kUpgradeDataPath = "ScriptableObjects/EquipmentUpgradeData";
    static constexpr std::string_view kChangeDataPath = "ScriptableObjects/EquipmentChangeData";
    static constexpr std::string_view DISASSEMBLE_DATA_PATH = "ScriptableObjects/EquipmentDisassembleData";
    static constexpr std::string_view PROMOTION_DISASSEMBLE_DATA_PATH =
        "ScriptableObjects/EquipmentPromotionDisassembleData";
    static constexpr std::string_view kBonusSlotTable = "EquipmentBonusSlotData";
    static constexpr std::string_view kLockCostTable = "EquipmentBonusLockCostData";
    static constexpr std::string_view kInitialRateTable = "EquipmentBonusInitialRateData";
    static constexpr std::string_view kTierGrowthTable = "EquipmentBonusTierGrowthData";
    static constexpr std::string_view kEffectTable = "EquipmentEffectData";
    static constexpr std::string_view kEffectRankTable = "EquipmentEffectRankData";
    static constexpr std::string_view kPromotionTable = "EquipmentPromotion";

    // ---- Refinement
    CB_MEMBER_ENUM(RefineChangeKind, int32_t, None = 0, TypeReroll = 1, ValueGrow = 2, EffectReroll = 3)
    static constexpr int32_t REFINE_DOUBLE_CHANGE_BALANCE_ID = 22;
    // In percent, while the next constant is a fraction of 1: 25 here and 0.5f there are a quarter
    // and a half. Don't mix the two scales in one comparison.
    static constexpr float REFINE_DOUBLE_CHANGE_DEFAULT_PERCENT = 25;
    static constexpr float REFINE_UNFINISHED_REROLL_CHANCE = 0.5f;
    // Negative, so it can't equal the index of a bonus line, which counts from 0. That lets the
    // effect stand beside ordinary lines in a list or map of int32_t indices.
    static constexpr int32_t EFFECT_LINE_INDEX = -100;
    // Ids and fallbacks go in pairs, mythic with mythic and transcend with transcend: 24 falls
    // back to 30 and 25 to 60. GetBalanceValueInt takes them in that order, id first, and both are
    // plain integers, so a swap would compile.
    static constexpr int32_t EFFECT_LOCK_GEM_MYTHIC_BALANCE_ID = 24;
    static constexpr int32_t EFFECT_LOCK_GEM_TRANSCEND_BALANCE_ID = 25;
    static constexpr int32_t EFFECT_LOCK_GEM_MYTHIC_DEFAULT = 30;
    static constexpr int32_t EFFECT_LOCK_GEM_TRANSCEND_DEFAULT = 60;
    static constexpr int32_t EFFECT_CHANGE_GEM_COST_LOW = 30;
    static constexpr int32_t EFFECT_CHANGE_GEM_COST_HIGH = 60;
    static constexpr int32_t EFFECT_COST_TIER_THRESHOLD = 6;
    // A bound on redraws is needed because a draw that avoids one type could otherwise run forever
    // when that type is the only one with any weight.
    static constexpr int32_t kTypeRerollAttempts = 20;

    // ---- Promotion and dismantling
    static constexpr int32_t PROMOTION_MIN_TIER = 6;
    static constexpr int32_t PROMOTION_TRANSCEND_MULTIPLIER_BALANCE_ID = 23;
    static constexpr int32_t PROMOTION_TRANSCEND_MULTIPLIER_DEFAULT = 3;
    // 0.7f is slightly below 0.7, so rounding matters: widened to double, 10 times it is about
    // 6.9999999, which truncates to 6 and rounds to 7. The 0.5f below is exact.
    static constexpr float kDismantleRefineRefundRate = 0.7f;
    static constexpr float kDismantleStoneRefundRate = 0.5f;

    // ---- Effects
    static constexpr std::string_view EFFECT_STAR_FILLED_SPRITE = "<sprite name=\"icon_star_yellow\">";
    static constexpr std::string_view EFFECT_STAR_EMPTY_SPRITE = "<sprite name=\"icon_star_empty\">";
    static constexpr std::string_view EFFECT_DETAIL_TITLE_KEY = "Probability_Equipment_Effect";

    // ---- Presets
    static constexpr std::string_view PresetTypeKey = "equipment";
    using PresetResult = TypedPresetResult<EquipmentPresetData>;

    // Returned by reference and handed on by RewardSlots, so the list has to outlive every call
    // and stay unchanged while callers loop over it.
    static const std::vector<EquipmentType>& CachedEquipmentTypes();

    EquipmentManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Fill every empty slot with a placeholder item; a setting of the manager's object.
    bool _useDefaultEquipment = true;

    // ---- Callbacks
    engine::Signal<EquipmentType, EquipmentPtr> OnEquipmentEquipped;
    engine::Signal<EquipmentType, int32_t> OnEquipmentEnhanced;
    // Carries no arguments, so a listener has to read Inventory() again to learn what changed.
    engine::Signal<> OnInventoryChanged;
    engine::Signal<EquipmentType, std::vector<int32_t>, bool> OnEquipmentRefined;
    // The preset contract's notice that the loadout changed.
    engine::Signal<>& OnEquipmentStateChanged() { return _onEquipmentStateChanged; }

    // ---- State
    const std::map<EquipmentType, EquipmentPtr>& EquippedItems() const { return _equippedItems; }
    // The live vector, not a copy. Adding or removing an entry while looping over it invalidates
    // the loop's iterators, so copy the list first if the loop's body may change the inventory.
    const std::vector<EquipmentPtr>& Inventory() const { return _inventory; }
    // Not const: a caller can change levels through it without passing through the enhancement
    // methods, and so without the checks and payment those stand for.
    EquipmentEnhancementData& EnhancementData() { return _enhancementData; }
    // The item worn in the slot (a placeholder when nothing real is), or none.
    EquipmentPtr GetEquippedItem(EquipmentType type) const;

    // ---- Tables (equipment_manager_tables.cpp)
    engine::Task<> LoadTierDataAsync();
    // The load methods return tasks, so a getter that depends on a table may be called only after
    // the matching task has completed.
    engine::Task<> LoadBonusValueDataAsync();
    engine::Task<> LoadBonusWeightDataAsync();
    engine::Task<> LoadEquipmentTypeDisplayDataAsync();
    engine::Task<> LoadEquipmentUpgradeDataAsync();
    engine::Task<> LoadEquipmentChangeDataAsync();
    engine::Task<> LoadEquipmentDisassembleDataAsync();
    engine::Task<> LoadEquipmentPromotionDisassembleDataAsync();
    engine::Task<> LoadRefinementSystemDataAsync();
    const std::vector<int32_t>& AvailableTiers() const { return _availableTiers; }
    // Static, as the row is passed in: it picks the rarity's column from whichever row it gets, be
    // it from the tier table or the bonus value table, which share the row type.
    static float GetStatValueByRarity(const EquipmentTierColumns& row, EquipmentRarity rarity);
    // Battle depends on these maxima as well as refinement, so whatever replaces the rows behind
    // them must also move _battleTablesVersion.
    float GetBonusMaxValue(EquipmentTier tier, EquipmentRarity rarity) const;
    std::string GetEquipmentBonusTypeName(EquipmentBonusType stat) const;
    // The slot table's name of the slot type in the player's language, else the member name.
    std::string GetEquipmentTypeDisplayName(EquipmentType type) const;
    // The caller gets a bare pointer and doesn't own the row. Test it for null, and don't keep it
    // across a reload or SetUpgradeRows, which put other rows in place.
    const EquipmentUpgradeDataSO* GetEquipmentUpgradeData(int32_t level) const;
    float GetEnhancementAttackBonusOfLevel(int32_t level) const;
    int32_t GetBonusSlotCount(EquipmentRarity rarity) const;
    bool HasEquipmentEffect(EquipmentRarity rarity) const;
    std::pair<float, float> GetInitialRate(EquipmentTier tier) const;
    std::pair<float, float> GetTierGrowthRate(EquipmentTier tier) const;
    int32_t GetRefineBaseValue(EquipmentTier tier) const;
    int32_t GetRefineValuePerLock(EquipmentTier tier) const;
    // Shares its name and its number of arguments with the overload that takes a tier and a lock
    // count, so the argument types alone decide which price is computed.
    int32_t CalculateRefinementCost(EquipmentRarity rarity, EquipmentTier tier) const;
    int32_t GetDismantleValue(EquipmentRarity rarity, EquipmentTier tier) const;
    int32_t GetPromotionDismantleValue(EquipmentRarity rarity, EquipmentTier tier) const;
    int32_t ComputeMaxedBonusCount(const Equipment* equipment) const;
    float GetEffectValue(EEquipmentEffectType type, int32_t rank) const;
    const EquipmentEffectDataData* GetEffectData(EEquipmentEffectType type) const;
    const EquipmentEffectDataData* GetEffectDataById(int32_t id) const;
    const EquipmentEffectDataData* GetEffectDataForInstance(const EquipmentEffectInstance* effect) const;
    int32_t ResolveEffectIdForType(EEquipmentEffectType type) const;
    EquipmentBonusType GetRandomBonusType();
    EquipmentBonusType GetRandomBonusTypeUniform();
    // A weighted draw that avoids `excluded` for up to 20 tries (None: one plain draw).
    EquipmentBonusType GetRandomBonusType(EquipmentBonusType excluded);
    const EquipmentEffectDataData* RollRandomEffect(int32_t starCount, EEquipmentEffectType excluded);
    // The server's table text when it reads as JSON, else the packed copy's.
    static std::string ReadableOrPacked(const std::string& serverText,
                                        const std::function<std::string()>& packedText);
    // The balance tables from texts as the server or the packed copy would give them, for tests
    // and tools; an empty text is an absent table.
    void LoadRefinementSystemDataFromTexts(const std::map<std::string, std::string, std::less<>>& texts);

    // ---- Inventory, equipping and creation (equipment_manager_core.cpp)
    void AddToInventory(EquipmentPtr equipment, bool autoSave);
    // The last two arguments are both bool, so swapping them compiles silently: the callback flag
    // comes first, the save flag second. The item comes by reference; pass a copy of the pointer
    // rather than an element of Inventory() itself, since erasing that element would change what
    // the reference names.
    bool RemoveFromInventory(const EquipmentPtr& equipment, int32_t quantity, bool isInvoke, bool isAutoSave);
    // Removes whole entries by id; true when any was removed.
    bool RemoveFromInventory(const std::vector<EquipmentPtr>& equipments);
    // A stack is one Equipment with a quantity, so a single copy has to become an object of its
    // own before it is worn or upgraded; otherwise the change would apply to the whole stack.
    EquipmentPtr SplitFromStack(const EquipmentPtr& source);
    // The counterpart of SplitFromStack: identical copies become one entry with a larger quantity,
    // say 3 and 1 becoming 4. Go on with the returned pointer, not the argument, when the item is
    // needed afterwards.
    EquipmentPtr TryMergeIntoStack(const EquipmentPtr& equipment);
    bool EquipItem(const EquipmentPtr& equipment);
    EquipmentPtr CreateEquipment(EquipmentRarity rarity, EquipmentType type, EquipmentTier tier);
    // Edits the item in place through a borrowed pointer, so other holders see the result. The
    // private helpers FillBonusLines and SettleEquipmentEffect take references, so a null item has
    // to be dealt with before they are reached.
    bool NormalizeBonusOptions(Equipment* equipment);
    bool SyncEquipmentStatsFromSO(Equipment* equipment);
    void InitializeDefaultEquipment();
    bool HasBetterEquipmentInInventory(EquipmentType type) const;
    // The inventory cell's UpdateBadge lights its red dot from this answer, so a change to the
    // comparison also changes which items are marked in the lobby.
    bool IsBetterThanEquipped(const Equipment* equipment) const;
    // Every real item owned: inventory copies plus the real items worn.
    int32_t CountOwnedItems() const;
    void CreateTestEquipments();
    void RemoveTestEquipments();
    std::string LogEquipmentState(EquipmentType type, const std::string& label) const;

    // ---- Saved record (equipment_manager_save.cpp)
    std::shared_ptr<EquipmentSaveDataType> CreateEquipmentSaveData() const;
    // An optional result lets "no item to record" be told apart from a record full of defaults.
    // ConvertSaveDataToEquipment accepts the same optional type, so an empty slot can go through
    // both directions without a made-up value.
    static std::optional<EquipmentItemSaveData> ConvertEquipmentToSaveData(const Equipment* equipment);
    static EquipmentPtr ConvertSaveDataToEquipment(const std::optional<EquipmentItemSaveData>& saveData);
    engine::Task<> SaveEquipmentDataAsync();

    // ---- What the wallet's reward tokens make (equipment_reward_making.cpp)
    const std::vector<EquipmentType>& RewardSlots() const override { return CachedEquipmentTypes(); }
    // With autoSave false, a caller can add a run of items and then call SaveRewardEquipment once:
    // ten rewards need one save instead of ten. Whoever passes false takes on that final call.
    std::shared_ptr<Equipment> AddRewardEquipment(EquipmentRarity rarity, EquipmentType slot,
                                                  EquipmentTier tier, bool autoSave) override;
    void SaveRewardEquipment() override;
    engine::Task<> SaveEquipmentDataImmediateAsync();
    void LoadFromSaveData(const std::map<EquipmentType, EquipmentPtr>& equipped,
                          const std::vector<EquipmentPtr>& inventory,
                          std::optional<EquipmentEnhancementData> enhancement);
    // The whole document applied as the loader does after login.
    void ApplySaveRecord(const EquipmentSaveDataType& record);

    // ---- Battle (equipment_manager_battle.cpp)
    float GetTotalEquipmentAttackPower() const;
    float GetUnitSpecificAttackBonus(EUnitType unitType) const;
    float GetUnitSpecificAttackBonus(EUnitRaceType unitRace) const;
    EUnitRaceType GetUnitRaceType(EUnitType unitType) const;
    // Being static, it has no manager at hand to look the race up, so the caller passes type and
    // race together; GetUnitRaceType gives the race that belongs to a type.
    static bool IsBonusTypeApplicable(EquipmentBonusType bonusType, EUnitType unitType,
                                      EUnitRaceType unitRace);
    float ApplyCurrentPartBonusStatAdd(const Equipment* equipment, float partBonus) const;

    // ---- Presets (equipment_manager_presets.cpp)
    std::shared_ptr<EquipmentPresetData> CapturePresetData() const;
    // The data comes as a shared pointer by value, so it stays alive until the task ends even if
    // the caller lets go of it meanwhile.
    engine::Task<PresetResult> ApplyPresetDataAsync(std::shared_ptr<EquipmentPresetData> presetData);
    // Needs a backup from CapturePresetData taken before the preset was applied; once the loadout
    // has been replaced, the old one can no longer be read from the manager.
    engine::Task<> RollbackAsync(std::shared_ptr<EquipmentPresetData> backupData);
    static bool IsPresetDataEmpty(const EquipmentPresetData* presetData);
    // Copying the shared pointer would leave two owners of one record, and an edit by either would
    // show in both; this gives a record that can be changed alone.
    static std::shared_ptr<EquipmentPresetData> DeepCopyPresetData(const EquipmentPresetData* presetData);
    std::map<std::string, int32_t> BuildInventoryPresetBadgeMap() const;
    bool IsEquipmentReservedByPreset(const Equipment* equipment) const;

    // ---- Enhancement (equipment_manager_enhance.cpp)
    int32_t GetEnhancementLevel(EquipmentType type) { return _enhancementData.GetEnhancementLevel(type); }
    // Not const, like the level getter above, so code holding a const manager can't call it.
    float GetEnhancementAttackBonus(EquipmentType type) {
        return _enhancementData.GetEnhancementAttackBonus(type);
    }
    bool CanEnhanceEquipment(const EquipmentPtr& equipment);
    bool CheckAvailableEnhancementsType(const EquipmentPtr& equipment);
    bool CheckAvailableEnhancements() override;
    // The flags let a caller that enhances several slots notify and save once at the end. Passing
    // true hands that duty to the caller. Both are bool, event first and save second.
    engine::Task<int32_t> EnhanceEquipmentToMaxAsync(EquipmentType type, bool suppressEvent,
                                                     bool suppressSave);
    engine::Task<bool> EnhanceEquipmentAsync(EquipmentType type, bool suppressEvent);

    // ---- Refinement (equipment_manager_refine.cpp)
    engine::Task<bool> RefineEquipmentAsync(EquipmentType type,
                                            std::optional<std::vector<int32_t>> lockedOptionIndices,
                                            bool effectLocked);
    // Answers at once, so it borrows the list by pointer, with null for no list.
    // RefineEquipmentAsync takes its list by value instead, because a task can outlive the
    // caller's vector.
    bool HasRefinableTarget(EquipmentType type, const std::vector<int32_t>* lockedOptionIndices,
                            bool effectLocked) const;
    // Two prices of the same type, which the compiler can't tell apart; TrySpendRefineCost takes
    // the refine cost first and the gem cost second. Use the same locks here as for the refinement
    // itself, or the price shown won't be the price of what is done.
    std::pair<int32_t, int32_t> GetRefineCost(EquipmentType type,
                                              const std::vector<int32_t>* lockedOptionIndices,
                                              bool effectLocked) const;
    bool IsEverythingLocked(EquipmentType type, const std::vector<int32_t>* lockedOptionIndices,
                            bool effectLocked) const;
    int32_t CalculateRefinementCost(EquipmentTier tier, int32_t lockedCount) const;
    int32_t GetEffectLockGemCost(EquipmentRarity rarity) const;
    static int32_t GetEffectChangeGemCost(EquipmentTier tier);
    float GetRefineDoubleChangeChance() const;
    static int32_t GetBalanceValueInt(int32_t balanceId, int32_t fallback);

    // ---- Special effects (equipment_manager_effects.cpp)
    float GetEquippedEffectValue(EEquipmentEffectType type) const;
    bool HasEquippedEffect(EEquipmentEffectType type) const;
    float GetUnitFamilyTwoDeployDamage(EUnitRaceType race) const;  // percent
    // A fraction, unlike the percent of the getter above: 15 percent is 0.15 on this scale.
    float GetResistIgnoreFraction(EUnitRaceType attackerRace) const;
    // The text is returned, while the sum and the number of parts come back through the
    // references, so figures shown beside the text belong to the same call.
    std::string BuildEffectBreakdown(EEquipmentEffectType type, float& total, int32_t& partCount) const;
    int32_t ApplyOutGameExpBonuses(int32_t baseExperience, const std::string& context) const;
    std::string GetEquipmentEffectDescriptionText(const Equipment* equipment) const;
    std::string GetEquipmentEffectDescription(const Equipment* equipment) const;
    std::shared_ptr<IGachaProbabilityDataSource> GetEquipmentEffectProbabilityDataSource() const;
    static std::string BuildStarLabel(int32_t starCount);

    // ---- Promotion and dismantling (equipment_manager_promotion.cpp)
    static bool CanPromote(const Equipment* equipment);
    std::pair<int32_t, int32_t> GetPromotionCost(const Equipment* equipment) const;
    bool CanPromoteType(EquipmentType type) const;
    bool HasPromotableEquipment() const;
    // A caller that passes false for notifyAcquire can still send the notice later through
    // NotifyPromotionAcquired, for instance after its own animation.
    bool PromoteEquipment(const EquipmentPtr& equipment, bool notifyAcquire);
    static void NotifyPromotionAcquired(const Equipment* equipment);
    // The source is const, so the promoted look has to be built on a separate item; the owned one
    // keeps its rarity until PromoteEquipment runs.
    EquipmentPtr GetPromotionPreview(const Equipment* equipment);
    // Const, so it can price a selection before the player confirms. DismantleEquipments is the
    // call that actually gives the items up.
    int32_t GetDismantleResult(const std::vector<EquipmentPtr>& equipments) const;
    int32_t GetDismantlePromotionResult(const std::vector<EquipmentPtr>& equipments) const;
    // Takes its list by value: the inventory callback it raises empties the caller's selection.
    bool DismantleEquipments(std::vector<EquipmentPtr> equipments);

    // ---- For tests and tools
    void SetRandomSource(std::shared_ptr<EquipmentRandomSource> random);
    // Rows in place of the packed tables.
    void SetTierRows(const std::vector<EquipmentTierColumns>& rows);
    // These rows feed the bonus maxima that battle reads, so replacing them counts as a table
    // change for _battleTablesVersion, as does SetUpgradeRows. The dismantling rows below are not
    // among the tables it covers.
    void SetBonusValueRows(const std::vector<EquipmentTierColumns>& rows);
    void SetUpgradeRows(const std::vector<EquipmentUpgradeDataSO>& rows);
    void SetDismantleRows(const std::vector<EquipmentTierColumns>& reforge,
                          const std::vector<EquipmentPromotionDisassembleDataSO>& stones);

private:
    struct TierRarityKey {
        int32_t tier;
        EquipmentRarity rarity;
        // The defaulted comparison goes member by member in declaration order, tier before rarity,
        // which gives std::map its ordering: each key of tier 6 sorts before any of tier 7,
        // whatever the rarity. A new member would become part of the key by itself.
        auto operator<=>(const TierRarityKey&) const = default;
    };
    struct TypeRankKey {
        EEquipmentEffectType type;
        int32_t rank;
        // Type is compared before rank, so the ranks of one effect lie next to each other in the
        // map.
        auto operator<=>(const TypeRankKey&) const = default;
    };

    bool FillBonusLines(Equipment& equipment, int32_t slotCount);
    bool SettleEquipmentEffect(Equipment& equipment);

    // Tables
    void LoadColumnTable(std::string_view path, std::map<TierRarityKey, int32_t>& into);
    // Like the loaders below, takes the table's text and not its location, so server text, the
    // packed copy and texts given by tests can all go through the same parsing.
    void LoadBonusSlotTable(const std::string& text);
    void LoadLockCostTable(const std::string& text);
    void LoadInitialRateTable(const std::string& text);
    void LoadTierGrowthTable(const std::string& text);
    void LoadEffectTable(const std::string& text);
    void LoadEffectRankTable(const std::string& text);
    void LoadPromotionTable(const std::string& text);
    static std::string RefinementTableText(std::string_view tableName);
    const EquipmentTierColumns* TierRow(EquipmentTier tier) const;

    // Core
    void SaveWithoutWaiting();
    void StartRedDotCheck() const;

    // Battle and effects
    bool IsArkModeActive() const;
    static bool IsDuelMode();
    bool IsEffectActive(const Equipment* equipment, EEquipmentEffectType type) const;

    // Presets
    void UnequipAllEquipmentForPreset();
    std::vector<EquipmentPtr> CollectAvailableEquipmentsForPreset() const;
    // The list of available items is a non-const reference, so an item given to one slot can be
    // struck off before the next slot is matched; a single copy must not end up worn twice.
    void ApplyEquipmentPresetInternal(const EquipmentPresetData& presetData,
                                      std::vector<EquipmentPtr>& available, PresetResult& result);
    static EquipmentPtr FindMatchingEquipmentForPreset(const EquipmentItemSaveData& snapshot,
                                                       const std::vector<EquipmentPtr>& available);
    bool EquipItemForPreset(const EquipmentPtr& equipment);

    // Enhancement
    bool AffordsNextEnhancement(const EquipmentPtr& equipment);

    // Refinement
    using RefineChanges = engine::OrderedMap<int32_t, RefineChangeKind>;
    // The line count bounds the requested indices: with 3 lines only 0, 1 and 2 name a line, so a
    // request holding 5 refers to nothing. A null request means that no line is locked.
    static std::vector<int32_t> BuildValidLockedSet(int32_t lineCount, const std::vector<int32_t>* requested);
    // One answer covers both prices, so the caller must stop on false before it changes the item.
    bool TrySpendRefineCost(int32_t refineCost, int32_t gemCost);
    std::vector<int32_t> RefineCandidates(const Equipment& equipment, const std::vector<int32_t>& locked,
                                          float maxValue) const;
    void ApplyRefineFirstSelection(Equipment& equipment, int32_t index, bool locked, float maxValue,
                                   std::pair<float, float> growth, RefineChanges& changes);
    void ApplyRefineSecondReHit(Equipment& equipment, int32_t index, bool locked, float maxValue,
                                std::pair<float, float> growth, RefineChanges& changes);
    // Gets no index and no change record, so the caller has to enter the growth in RefineChanges
    // itself.
    void GrowRefineOption(EquipmentBonusOption& option, float maxValue, std::pair<float, float> growth);
    // The option lines' part of one refinement: a first pick, and by chance a second.
    void RollRefineOptions(Equipment& equipment, const std::vector<int32_t>& locked,
                           const std::vector<int32_t>& candidates, float maxValue,
                           std::pair<float, float> growth, RefineChanges& changes);
    // Books the price on the item and tells the screens and the quests what changed.
    void AnnounceRefinement(EquipmentType type, Equipment& equipment, const RefineChanges& changes,
                            int32_t refineCost, bool effectAttempted);

    // Promotion
    void ApplyPromotedRarity(Equipment& equipment);
    int32_t PromotionMultiplier() const;

    // The stamp works on a const manager, and the enhancement data and _battleTablesVersion have
    // no public const getter, so it needs access to the private fields.
    friend class EquipmentBattleStamp;
    engine::Ref<ResourceManager> _resourceManager;
    ResourceManager* Resources() const;
    // Shared, so a test can keep its own hold on the source it passed to SetRandomSource and steer
    // the draws.
    std::shared_ptr<EquipmentRandomSource> _random;

    // Iterates in the order of the enum's values, which the battle stamp's item list follows. A
    // slot's pointer can be empty, so finding the key does not prove that an item is worn.
    std::map<EquipmentType, EquipmentPtr> _equippedItems;
    std::vector<EquipmentPtr> _inventory;
    EquipmentEnhancementData _enhancementData;
    engine::Signal<> _onEquipmentStateChanged;

    // Packed tables
    std::map<int32_t, EquipmentTierColumns> _tierDataCache;
    // Kept beside the tier rows, so whatever replaces those rows has to renew this list too.
    std::vector<int32_t> _availableTiers;
    std::map<int32_t, EquipmentTierColumns> _bonusValueDataCache;
    // In a weighted draw the order of entries decides which type a given roll lands on, so with a
    // fixed random source a reordered table gives different results.
    engine::OrderedMap<EquipmentBonusType, int32_t> _bonusWeightCache;
    std::map<EquipmentBonusType, std::string> _bonusKoreanNameCache;
    // Has to equal the sum of the weights above. With weights 50, 30 and 20 it is 100, and a roll
    // of 60 falls to the second entry; a stale total would skew the odds.
    int32_t _totalBonusWeight = 0;
    std::map<EquipmentType, std::string> _equipmentTypeDisplayNameCache;
    std::map<int32_t, EquipmentUpgradeDataSO> _equipmentUpgradeCache;
    // This and the next two maps have the same type, so LoadColumnTable can fill any of them, and
    // passing it the wrong one compiles.
    std::map<TierRarityKey, int32_t> _equipmentRefineDataCache;
    std::map<TierRarityKey, int32_t> _equipmentDisaasembleDataCache;
    std::map<TierRarityKey, int32_t> _equipmentPromotionDisassembleDataCache;

    // Balance tables
    std::map<EquipmentRarity, EquipmentBonusSlotDataData> _bonusSlotCache;
    std::map<int32_t, EquipmentBonusLockCostDataData> _lockCostCache;
    std::map<int32_t, EquipmentBonusInitialRateDataData> _initialRateCache;
    std::map<int32_t, EquipmentBonusTierGrowthDataData> _tierGrowthCache;
    // The effect rows are stored by value in three containers, by type here, then as a list and by
    // id, so a reload must renew all three together. A map keeps one row per type, while the list
    // can hold several rows of the same type.
    std::map<EEquipmentEffectType, EquipmentEffectDataData> _effectDataCache;
    std::vector<EquipmentEffectDataData> _allEffectDataList;
    std::map<int32_t, EquipmentEffectDataData> _effectByIdCache;
    std::map<TypeRankKey, EquipmentEffectRankDataData> _effectRankCache;
    std::map<int32_t, std::vector<EquipmentEffectRankDataData>> _effectRollByStar;
    // The weight total for each star count in _effectRollByStar; rows of weight 70 and 30 give
    // 100. Both maps have to be rebuilt together, or rolls would miss rows or run past them.
    std::map<int32_t, int32_t> _effectRollWeightByStar;
    std::map<int32_t, EquipmentPromotionData> _promotionCache;
    // Moves whenever a table that the battle getters read is loaded or replaced (the bonus maxima,
    // the slots' upgrade rows, which rarities carry effects, the effects' values by rank).
    ChangeVersion _battleTablesVersion;
};

}  // namespace cb
