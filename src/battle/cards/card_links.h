// Every call that the card service makes into its neighbours, in one place: the unit slots and
// card effect processors, the card and battle screens, chips, equipment, upgrades, skins, the
// tutorial policy, quests and the special modes. Each finds its neighbour and, when it is missing,
// answers as a battle without it would: no unit on the field, no screen open, no chip, level 1. A
// test installs links of its own.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/cards/card_types.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class UnitController;
using UnitRef = engine::Ref<UnitController>;

// One unit on the field as the cards see it: its handle, kind, slot and side.
struct FieldUnit {
    UnitRef handle;
    EUnitType type = EUnitType::Marine;
    int32_t slotIndex = -1;
    bool isOpponent = false;
    bool present = false;
    explicit operator bool() const { return present; }
    // The same unit: the same life of the same object, in the same place.
    bool SameAs(const FieldUnit& other) const {
        return present && other.present && handle == other.handle && type == other.type &&
               slotIndex == other.slotIndex && isOpponent == other.isOpponent;
    }
};
struct CardDataSO;
struct CardChoicesEventData;
enum class ESnakeBodyType : int32_t;

class CardLinks {
public:
    virtual ~CardLinks() = default;
    // The links in use; a test installs its own field of units and screens, null puts the game's back.
    static CardLinks& Current();
    static void Install(CardLinks* links);

    // ---- Units: the five player slots, in slot order 0 to 4, and the duel opponent's ----
    virtual bool HasSpawnService();
    virtual std::vector<FieldUnit> SpawnedUnits();
    virtual std::vector<FieldUnit> OpponentUnits();
    virtual FieldUnit SpawnedUnit(EUnitType unitType);
    virtual FieldUnit UnitInSlot(int32_t slotIndex);
    virtual int32_t UnitSlotIndex(EUnitType unitType);
    virtual int32_t AvailableSlotCount();
    virtual bool HasAvailableSlot();
    // Places a unit in the given slot, or the next free one for -1; an absent unit when no slot
    // takes it.
    virtual engine::Task<FieldUnit> SpawnUnitAsync(EUnitType unitType, int32_t slotIndex);
    // What the field knows of a unit handed in by an event or another feature.
    virtual FieldUnit Describe(const UnitRef& unit);
    virtual engine::Vec2 PositionOf(const FieldUnit& unit);
    virtual void ActivateUltraEnergyMode(const FieldUnit& unit);
    virtual void ModifyInterceptorCount(const FieldUnit& carrier, int32_t amount);

    // ---- Card effect processors ----
    virtual void InitializeEffectProcessors();
    virtual void CleanupEffectProcessors();
    // One effect through the processor of a unit type (common effects) or the processor that
    // supports the effect (unit effects); false when none takes it or it may not apply now.
    enum class ProcessorChoice { ByUnitType, ByEffect };
    virtual bool ProcessCardEffect(ProcessorChoice choice, const CardDataSO& card, ECardEffectType effectType,
                                   float effectValue, const FieldUnit& unit);

    // ---- Screens ----
    virtual bool IsPauseShown();
    // The revive offers and the result screen: while one is open no card selection runs.
    virtual bool IsBattleEndScreenOpen();
    virtual bool IsCardSelectionOpen();
    // Open and still animating or waiting for a pick.
    virtual bool IsCardSelectionBusy();
    virtual void ForceHideCardSelection();
    // True when the screen opened with the offer.
    virtual bool ShowCardSelection(const CardChoicesEventData& offer);
    virtual bool IsLuckyDungeonSelectionOpen();
    virtual void ForceHideLuckyDungeonSelection();
    virtual bool ShowLuckyDungeonSelection(const CardChoicesEventData& offer);
    // The card slot machine of the race tower, which the roulette chest also opens.
    virtual bool IsSlotMachineOpen();
    virtual void ShowSlotMachine(int32_t playerLevel);

    // The card button of the offered card that holds a node; null outside a card offer.
    virtual engine::Button* CardChoiceButtonAbove(engine::Node* node);

    // The text key of a unit's name, from the unit's data; nothing without the damage service.
    virtual std::optional<std::string> UnitNameKey(EUnitType unitType);

    // ---- Chips, equipment, upgrades, skins ----
    virtual bool HasChipService();
    struct ChipEffect {
        int32_t effectType = 0;
        float effectValue = 0;
    };
    virtual std::vector<ChipEffect> GlobalChipEffects();
    virtual std::vector<ChipEffect> AppliedChipEffects(EUnitType unitType);
    virtual float TotalChipEffect(EUnitType unitType, int32_t effectType, bool isOpponent);
    virtual std::optional<float> EquippedCardChoiceAddPercent();   // nothing without the equipment service
    virtual std::optional<int32_t> HeroRank();                     // nothing without the hero upgrades
    virtual std::optional<int32_t> UnitLevel(EUnitType unitType);  // nothing without the unit upgrades
    struct SkinSkillCard {
        EUnitType targetUnit = EUnitType::Marine;
        int32_t cardID = 0;
    };
    // The card-carrying skin skills that are equipped, in equip order; nothing without the service.
    virtual std::optional<std::vector<SkinSkillCard>> EquippedSkinSkillCards();

    // ---- First-stage tutorial policy ----
    virtual void ArmScriptedChest(ESnakeBodyType bodyType);
    virtual bool ShouldSuppressCardFunnelEvent();
    virtual bool ShouldExcludeMissileCards();
    virtual bool IsMissileCard(const CardDataSO& card);
    virtual std::vector<const CardDataSO*> ApplyFirstChoiceOverride(std::vector<const CardDataSO*> drawn);
    virtual bool IsEpicChestRunning();
    virtual const CardDataSO* TryTakeEpicCard();

    // ---- Quests ----
    virtual void AdvanceSelectCardQuest();

    // ---- Modes ----
    // Today's value of the horde buff of that effect; nothing without the service or the buff on.
    virtual std::optional<int32_t> HordeBuffValue(int32_t buffEffectType);
    virtual bool IsArkServiceMode();
    virtual bool IsArkUnitBanned(const std::string& unitTypeName);
    // The unit's equipped Ark deck; nothing without the service, its save data or the unit's entry.
    virtual std::optional<std::vector<int32_t>> ArkDeck(EUnitType unitType);
    virtual int32_t ArkStageStartSelectionCount();
    struct OwnedSeasonCard {
        int32_t cardId = 0;
        int32_t count = 0;
    };
    // The duel mode's owned season cards; nothing without the service or its save data.
    virtual std::optional<std::vector<OwnedSeasonCard>> VanguardOwnedCards();
    // The ids of the season cards owned at least once; none without the service.
    virtual std::set<int32_t> VanguardSeasonCardIds();
    virtual int32_t PunchKingBossId();  // -1 without the service
};

}  // namespace cb
