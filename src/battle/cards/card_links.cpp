#include "battle/cards/card_links.h"

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_events.h"
#include "core/managers/unbuilt.h"

namespace cb {

namespace {
CardLinks* g_installed = nullptr;
}  // namespace

CardLinks& CardLinks::Current() {
    static CardLinks game;
    return g_installed ? *g_installed : game;
}

void CardLinks::Install(CardLinks* links) { g_installed = links; }

// The unit slots and the effect processors arrive with the unit core; until then no unit stands
// on the field and no effect takes.
bool CardLinks::HasSpawnService() { return false; }
std::vector<FieldUnit> CardLinks::SpawnedUnits() { return {}; }
std::vector<FieldUnit> CardLinks::OpponentUnits() { return {}; }
FieldUnit CardLinks::SpawnedUnit(EUnitType) { return {}; }
FieldUnit CardLinks::UnitInSlot(int32_t) { return {}; }
int32_t CardLinks::UnitSlotIndex(EUnitType) { return -1; }
int32_t CardLinks::AvailableSlotCount() { return 5; }
bool CardLinks::HasAvailableSlot() { return false; }
engine::Task<FieldUnit> CardLinks::SpawnUnitAsync(EUnitType, int32_t) {
    return engine::Task<FieldUnit>::FromResult({});
}
FieldUnit CardLinks::Describe(const UnitRef&) { return {}; }
engine::Vec2 CardLinks::PositionOf(const FieldUnit&) { return {}; }
void CardLinks::ActivateUltraEnergyMode(const FieldUnit&) {}
void CardLinks::ModifyInterceptorCount(const FieldUnit&, int32_t) {}

void CardLinks::InitializeEffectProcessors() {}
void CardLinks::CleanupEffectProcessors() {}
bool CardLinks::ProcessCardEffect(ProcessorChoice, const CardDataSO&, ECardEffectType, float,
                                  const FieldUnit&) {
    return false;
}

// The card and battle screens arrive with their features; until then none is open and no offer
// opens.
bool CardLinks::IsPauseShown() { return false; }
bool CardLinks::IsBattleEndScreenOpen() { return false; }
bool CardLinks::IsCardSelectionOpen() { return false; }
bool CardLinks::IsCardSelectionBusy() { return false; }
void CardLinks::ForceHideCardSelection() {}
bool CardLinks::ShowCardSelection(const CardChoicesEventData&) { return false; }
bool CardLinks::IsLuckyDungeonSelectionOpen() { return false; }
void CardLinks::ForceHideLuckyDungeonSelection() {}
bool CardLinks::ShowLuckyDungeonSelection(const CardChoicesEventData&) { return false; }
bool CardLinks::IsSlotMachineOpen() { return false; }
void CardLinks::ShowSlotMachine(int32_t) { UNBUILT("race tower slot machine"); }

// Chips, equipment, upgrades and skins: a player without any.
bool CardLinks::HasChipService() { return false; }
std::vector<CardLinks::ChipEffect> CardLinks::GlobalChipEffects() { return {}; }
std::vector<CardLinks::ChipEffect> CardLinks::AppliedChipEffects(EUnitType) { return {}; }
float CardLinks::TotalChipEffect(EUnitType, int32_t, bool) { return 0; }
std::optional<float> CardLinks::EquippedCardChoiceAddPercent() { return std::nullopt; }
std::optional<int32_t> CardLinks::HeroRank() { return std::nullopt; }
std::optional<int32_t> CardLinks::UnitLevel(EUnitType) { return std::nullopt; }
std::optional<std::vector<CardLinks::SkinSkillCard>> CardLinks::EquippedSkinSkillCards() {
    return std::nullopt;
}

// The first-stage tutorial: a policy that scripts nothing.
void CardLinks::ArmScriptedChest(ESnakeBodyType) {}
bool CardLinks::ShouldSuppressCardFunnelEvent() { return false; }
bool CardLinks::ShouldExcludeMissileCards() { return false; }
bool CardLinks::IsMissileCard(const CardDataSO& card) { return card.targetUnit == EUnitType::Turret; }
std::vector<const CardDataSO*> CardLinks::ApplyFirstChoiceOverride(std::vector<const CardDataSO*> drawn) {
    return drawn;
}
bool CardLinks::IsEpicChestRunning() { return false; }
const CardDataSO* CardLinks::TryTakeEpicCard() { return nullptr; }

void CardLinks::AdvanceSelectCardQuest() {}

// The special modes come later.
std::optional<int32_t> CardLinks::HordeBuffValue(int32_t) {
    UNBUILT("horde dungeon buffs");
    return std::nullopt;
}
bool CardLinks::IsArkServiceMode() { return false; }
bool CardLinks::IsArkUnitBanned(const std::string&) {
    UNBUILT("Ark bans");
    return false;
}
std::optional<std::vector<int32_t>> CardLinks::ArkDeck(EUnitType) {
    UNBUILT("Ark decks");
    return std::nullopt;
}
int32_t CardLinks::ArkStageStartSelectionCount() {
    UNBUILT("Ark stage-start selections");
    return 0;
}
std::optional<std::vector<CardLinks::OwnedSeasonCard>> CardLinks::VanguardOwnedCards() {
    UNBUILT("duel season cards");
    return std::nullopt;
}
int32_t CardLinks::PunchKingBossId() {
    UNBUILT("punch king boss of the day");
    return -1;
}

}  // namespace cb
