// The battle's unit placement: the five slots of the player's side and the five of the duel
// opponent's. It loads each kind's parameter row once per battle, creates a unit from the object
// template its row names, initialises it, puts it into its slot, hangs it on the hero's muzzle
// (undrawn, moving with the hero), plays the spawn effect and announces it. Everyone who needs the
// unit of a type or of a slot asks here.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/mode/battle_mode.h"
#include "battle/units/unit_row.h"
#include "battle/units/unit_types.h"
#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"

namespace engine {
class Node;
}

namespace cb {

class UnitController;
class MarineController;
class ResourceManager;
struct GuildRentalMinionLoadoutEntry;
struct UnitSkinDataSO;
struct EquippedUnitSkinSkill;

class UnitSpawnManager : public BaseManager {
public:
    // A lender's minions beside the hero; and the battle they are for, 0 between battles.
    void SpawnRentalMinions(const std::vector<GuildRentalMinionLoadoutEntry>& entries);
    uint64_t BattleToken() const { return _battleToken; }
    static constexpr int SLOT_COUNT = 5;
    static constexpr int CENTER_SLOT_INDEX = 2;
    static constexpr std::array<int, SLOT_COUNT> SPAWN_ORDER = {2, 0, 4, 1, 3};
    static constexpr float kSlotY = -5.783f;
    static constexpr std::array<engine::Vec2, SLOT_COUNT> SLOT_POSITIONS = {
        engine::Vec2{-2.6f, kSlotY}, engine::Vec2{-1.29f, kSlotY}, engine::Vec2{0, kSlotY},
        engine::Vec2{1.29f, kSlotY}, engine::Vec2{2.6f, kSlotY}};
    static constexpr int FamilyEffectMaxUnitTypes = 2;
    static constexpr int VANGUARD_DEPLOY_COLUMNS = 3;
    static constexpr std::array<int, 4> VANGUARD_ROUND_UNIT_SLOTS = {1, 3, 0, 4};
    static constexpr int RACE_SYMMETRIC_LEFT_SLOT = 1;
    static constexpr int RACE_SYMMETRIC_RIGHT_SLOT = 3;
    static constexpr float RentalMinionSpacingX = 1.0f;
    static constexpr int kMaxDeploySlots = 5;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Placing units; each completes with the placed unit, or none.
    engine::Task<engine::Ref<UnitController>> SpawnUnitAsync(EUnitType unitType);
    engine::Task<engine::Ref<UnitController>> SpawnUnitAsync(EUnitType unitType, int32_t targetSlotIndex);
    engine::Task<> SpawnInitialUnitsAsync();
    void RemoveUnit(int32_t slotIndex);
    void AttachToMarine(UnitController* unit, MarineController* marine);
    void AttachToCenterMarine(UnitController* unit);
    void ForceStopAllUnitActions();

    // Queries.
    const std::array<engine::Ref<UnitController>, SLOT_COUNT>& UnitSlots() const { return _unitSlots; }
    int32_t SpawnedUnitCount() const;
    bool HasAvailableSlot() const { return GetNextAvailableSlotIndex() != -1; }
    int32_t GetAvailableSlotCount() const;
    MarineController* CenterMarine() const;
    UnitController* GetUnit(int32_t slotIndex) const;
    const UnitRow* GetUnitData(EUnitType unitType) const;
    UnitController* GetSpawnedUnit(EUnitType unitType) const;
    template <class T>
    T* GetUnitOfType(bool isOpponent = false) const;
    int32_t GetUnitSlotIndex(EUnitType unitType) const;
    std::vector<UnitController*> GetAllSpawnedUnits() const;
    bool HasAnyFamilyTwoDeployLatched() const { return !_familyEffectUnitTypes.empty(); }
    bool IsFamilyEffectTarget(EUnitRaceType race, EUnitType unitType) const;
    std::string GetUnitDisplayName(EUnitType unitType) const;
    static std::string GetDefaultUnitName(EUnitType unitType);

    // The duel mode's rounds and the opponent's half.
    engine::Task<> SpawnVanguardRoundUnitsAsync(int32_t round);
    engine::Task<> SpawnOpponentLoadoutAsync(engine::Vec2 fieldOffset);
    engine::Task<> RespawnOpponentRoundUnitsAsync(engine::Vec2 fieldOffset);
    void ClearOpponentUnits();
    std::vector<UnitController*> GetAllOpponentUnits() const;

    // The race tower's race units, and where the equipped minions gather.
    engine::Task<> SpawnRaceUnitsAsync(EUnitRaceType race);
    engine::Node* GetAnchorTransformForMinions() const;

    // Reserves a slot for a placement in flight, so that placements started together never share
    // one (the card service starts several without waiting).
    bool IsSlotReserved(int32_t slotIndex) const { return _reservedSlots[static_cast<size_t>(slotIndex)]; }

private:
    friend class UnitSpawnManagerTest;

    engine::Task<> LoadUnitDataAsync();
    template <class Row>
    engine::Task<> LoadUnitTypeDataAsync(engine::Ref<ResourceManager> resources, EUnitType unitType,
                                         std::string folderPath);
    int32_t GetNextAvailableSlotIndex() const;
    int32_t GetMaxAllowedDeploySlots() const;
    bool IsSlotEmpty(int32_t slotIndex) const;
    bool IsHordeDungeonContext() const;
    engine::Task<engine::Ref<UnitController>> PlaceInSlotAsync(EUnitType unitType, int32_t slotIndex);
    engine::Task<engine::Ref<UnitController>> CreateUnitAsync(EUnitType unitType, int32_t slotIndex,
                                                              std::optional<engine::Vec2> position,
                                                              bool isOpponent);
    template <class Unit, class Row>
    engine::Task<engine::Ref<UnitController>> CreateKindAsync(EUnitType unitType, std::string name,
                                                              engine::Vec2 position, int32_t slotIndex,
                                                              bool isOpponent);
    // One creator per kind: the kind's row from the cache, its template, its unit component.
    using CreatedUnit = engine::Task<engine::Ref<UnitController>>;
    CreatedUnit CreateMarineAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateTurretAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateArchonAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateDrFrostAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateMarauderAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateTemplerAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateDragoonAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateVesselAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateCarrierAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateNinjaAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateThorAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    CreatedUnit CreateAirManAsync(engine::Vec2 position, int32_t slotIndex, bool isOpponent);
    engine::Task<> SpawnInitialMarineAsync();
    void ApplyEdgeUnitsCooldownBuff(UnitController* unit, int32_t slotIndex);
    void PlayUnitSpawnEffect(UnitController* unit);
    void SendUnitSpawnedEvent(UnitController* unit);
    void UpdateFamilyTwoDeployLatch();
    void HandleSceneUnload(const std::string& sceneName);
    void HandleStageStarted(const StageEventData& data);
    void DestroyUnit(engine::Ref<UnitController>& slot);
    void ClearPlayerUnits();
    void ClearVanguardRoundUnits();
    void ClearOpponentRoundUnits();
    void ApplySeasonCardsToUnit(UnitController* unit);
    MarineController* OpponentCenterMarine() const;
    engine::Task<> SpawnOpponentServerLoadoutAsync(std::vector<int32_t> turretSlots, engine::Vec2 offset);
    engine::Task<engine::Ref<UnitController>> SpawnOpponentUnitAsync(EUnitType unitType, int32_t slotIndex,
                                                                     engine::Vec2 offset);
    engine::Task<> UseSkinSkillUnitsAsync();
    engine::Task<> OnUnitSkinSkillSpawn(UnitSkinDataSO skin, EquippedUnitSkinSkill skill);
    engine::Task<> SpawnArkEquippedUnitsAsync();
    std::optional<BattleLineUp> ArkLineUpToSpawn() const;
    engine::Task<> TrySpawnRentalMinionsAsync();
    void AddBreadcrumb(const std::string& message, const std::map<std::string, std::string>& data,
                       int level) const;

    std::array<engine::Ref<UnitController>, SLOT_COUNT> _unitSlots{};
    std::array<engine::Ref<UnitController>, SLOT_COUNT> _opponentUnitSlots{};
    std::array<bool, SLOT_COUNT> _reservedSlots{};
    std::map<EUnitType, UnitRow> _unitDataCache;
    UnitEventData _unitEventData;
    std::map<EUnitRaceType, std::vector<EUnitType>> _familyEffectUnitTypes;
    int32_t _vanguardCurrentRound = 1;
    // Each battle's number: a rental reply that comes back after its battle has ended is dropped.
    uint64_t _battleToken = 0;
};

template <class T>
T* UnitSpawnManager::GetUnitOfType(bool isOpponent) const {
    for (const auto& slot : isOpponent ? _opponentUnitSlots : _unitSlots)
        if (auto* unit = dynamic_cast<T*>(slot.Get())) return unit;
    return nullptr;
}

}  // namespace cb
