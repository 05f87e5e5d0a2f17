/*
 * Carries the card service's questions and commands to the unit field, the screens, the lobby
 * services and the modes, which are looked up again on each call instead of being kept. Units
 * leave here as FieldUnit snapshots built by Field(), and a command on a unit goes back through
 * the snapshot's handle to reach the live controller. A lookup that fails becomes a neutral
 * answer: an absent unit, an empty list, false, a default number or nullopt. The only state is the
 * pointer to the installed links, which Current() reads on each call.
 */
#include "battle/cards/card_links.h"

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_events.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_screen_links.h"
#include "battle/cardscreens/card_selection_lucky_dungeon_ui.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/mode/battle_modes.h"
#include "battle/screens/game_result_ui.h"
#include "battle/screens/game_retry_ui.h"
#include "battle/screens/pause_ui.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/effects/card_effect_processor.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "tutorial/tutorial_stage1_card_policy.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {
// Not owned. Null selects the game's own links in Current().
CardLinks* g_installed = nullptr;
}  // namespace

// The game's links are built on the first call and live until the program ends. A caller that
// keeps the returned reference goes on using the old links after an Install(), so ask again for
// each use.
CardLinks& CardLinks::Current() {
    static CardLinks game;
    return g_installed ? *g_installed : game;
}

// Takes effect with the next Current() call. Only the pointer is stored, so the installed object
// must outlive its use here, until null or another object replaces it.
void CardLinks::Install(CardLinks* links) { g_installed = links; }

namespace {

// A null unit gives the default FieldUnit, which tests false. Its type still reads Marine and its
// slot -1, so test the unit before reading either.
FieldUnit Field(UnitController* unit) {
    FieldUnit field;
    if (!unit) return field;
    field.handle = UnitRef(unit);
    // Type, slot and side are copied as they are now. The snapshot doesn't follow a unit that
    // changes slot later; only the handle leads back to the live one.
    field.type = unit->UnitType();
    field.slotIndex = unit->SlotIndex;
    field.isOpponent = unit->IsOpponent;
    field.present = true;
    return field;
}

// Keeps the order and the length of the service's list: a null pointer becomes an absent entry and
// isn't skipped, so callers test each entry.
std::vector<FieldUnit> Fields(const std::vector<UnitController*>& units) {
    std::vector<FieldUnit> out;
    for (UnitController* unit : units) out.push_back(Field(unit));
    return out;
}

// The arguments are taken by value, so they stay valid in the coroutine while the spawn is
// awaited.
engine::Task<FieldUnit> PlaceAsync(EUnitType unitType, int32_t slotIndex) {
    auto slots = Managers::Find<UnitSpawnManager>();
    if (!slots) co_return FieldUnit{};
    // Any negative slot, not just -1, takes the overload without a slot and leaves the choice to
    // the spawn service.
    UnitRef unit = slotIndex < 0 ? co_await slots->SpawnUnitAsync(unitType)
                                 : co_await slots->SpawnUnitAsync(unitType, slotIndex);
    // The slot in the answer is read from the unit itself, so a caller that passed -1 learns here
    // where the unit went. An empty handle gives an absent unit.
    co_return Field(unit.Get());
}

}  // namespace

// Tells a missing service from an empty field; SpawnedUnits() gives an empty list for both.
bool CardLinks::HasSpawnService() { return static_cast<bool>(Managers::Find<UnitSpawnManager>()); }
std::vector<FieldUnit> CardLinks::SpawnedUnits() {
    auto slots = Managers::Find<UnitSpawnManager>();
    return slots ? Fields(slots->GetAllSpawnedUnits()) : std::vector<FieldUnit>{};
}
std::vector<FieldUnit> CardLinks::OpponentUnits() {
    auto slots = Managers::Find<UnitSpawnManager>();
    return slots ? Fields(slots->GetAllOpponentUnits()) : std::vector<FieldUnit>{};
}
FieldUnit CardLinks::SpawnedUnit(EUnitType unitType) {
    auto slots = Managers::Find<UnitSpawnManager>();
    return slots ? Field(slots->GetSpawnedUnit(unitType)) : FieldUnit{};
}
FieldUnit CardLinks::UnitInSlot(int32_t slotIndex) {
    auto slots = Managers::Find<UnitSpawnManager>();
    return slots ? Field(slots->GetUnit(slotIndex)) : FieldUnit{};
}
// Without the service the answer is -1, the same value an absent FieldUnit carries as its slot.
int32_t CardLinks::UnitSlotIndex(EUnitType unitType) {
    auto slots = Managers::Find<UnitSpawnManager>();
    return slots ? slots->GetUnitSlotIndex(unitType) : -1;
}
// Without the service this reports the full SLOT_COUNT while HasAvailableSlot() reports false, so
// neither answer can be derived from the other.
int32_t CardLinks::AvailableSlotCount() {
    auto slots = Managers::Find<UnitSpawnManager>();
    return slots ? slots->GetAvailableSlotCount() : UnitSpawnManager::SLOT_COUNT;
}
bool CardLinks::HasAvailableSlot() {
    auto slots = Managers::Find<UnitSpawnManager>();
    return slots && slots->HasAvailableSlot();
}
engine::Task<FieldUnit> CardLinks::SpawnUnitAsync(EUnitType unitType, int32_t slotIndex) {
    return PlaceAsync(unitType, slotIndex);
}
FieldUnit CardLinks::Describe(const UnitRef& unit) { return Field(unit.Get()); }
// Reads the live position through the handle, not one stored with the snapshot. A unit that is
// gone gives a default Vec2, which can't be told from a real position there, so check the unit
// first where that matters.
engine::Vec2 CardLinks::PositionOf(const FieldUnit& unit) {
    UnitController* controller = unit.handle.Get();
    return controller ? controller->GetNode()->Position() : engine::Vec2{};
}
void CardLinks::ActivateUltraEnergyMode(const FieldUnit& unit) {
    if (UnitController* controller = unit.handle.Get()) controller->ActivateUltraEnergyMode();
}
// dynamic_cast turns both a null pointer and a unit that is no carrier into null, so either one is
// ignored without a separate test.
void CardLinks::ModifyInterceptorCount(const FieldUnit& unit, int32_t count) {
    if (auto* carrier = dynamic_cast<CarrierController*>(unit.handle.Get()))
        carrier->ModifyInterceptorCount(count);
}

// CardManager pairs this with CleanupEffectProcessors(): it is the first step of
// InitializeAsync(), and the cleanup comes after the selections are stopped.
void CardLinks::InitializeEffectProcessors() { CardEffectProcessorFactory::Initialize(); }
void CardLinks::CleanupEffectProcessors() { CardEffectProcessorFactory::Cleanup(); }
// False has several causes that the caller can't tell apart: the unit is gone, no processor was
// found, the processor declined, or its own run returned false.
bool CardLinks::ProcessCardEffect(ProcessorChoice choice, const CardDataSO& card, ECardEffectType effectType,
                                  float effectValue, const FieldUnit& unit) {
    UnitController* target = unit.handle.Get();
    if (!target) return false;
    // Effect type and value come from the arguments and the rest from the card, so a card with
    // several effects can be sent through one effect at a time.
    const CardEffectData effect(card.cardID, effectType, effectValue, card.cardType, card.targetUnit,
                                card.cardDescription);
    // ByUnitType looks at the live unit's type, not at the card's targetUnit or the type in the
    // snapshot.
    ICardEffectProcessor* processor = choice == ProcessorChoice::ByUnitType
                                          ? CardEffectProcessorFactory::GetProcessor(target->UnitType())
                                          : CardEffectProcessorFactory::GetProcessorForEffect(effectType);
    if (!processor || !processor->CanApplyEffect(effect, target)) return false;
    return processor->ProcessCardEffect(effect, target);
}

// An opened pause screen whose node is inactive in the hierarchy doesn't count as shown.
bool CardLinks::IsPauseShown() {
    engine::Ref<UIManager> ui = UIManager::Find();
    PauseUI* pause = ui ? ui->IsOpened<PauseUI>() : nullptr;
    return pause && pause->GetNode()->ActiveInHierarchy();
}
// The Ark's revive offer registers with the Ark mode's screens, under its name.
bool CardLinks::IsBattleEndScreenOpen() {
    engine::Ref<UIManager> ui = UIManager::Find();
    return ui && (ui->IsOpened<GameRetryUI>() || ui->IsOpened<GameResultUI>() ||
                  CardScreenLinks::IsScreenOpen("ArkGameRetryUI"));
}

// The card selection screens. A screen that opens reports the end of its selection itself, also
// when it finds the battle unable to take an offer.
bool CardLinks::IsCardSelectionOpen() {
    // True for as long as the screen is open, also after its pick and animation have ended;
    // IsCardSelectionBusy() is the narrower test.
    engine::Ref<UIManager> ui = UIManager::Find();
    return ui && ui->IsOpened<CardSelectionUI>();
}
bool CardLinks::IsCardSelectionBusy() {
    engine::Ref<UIManager> ui = UIManager::Find();
    CardSelectionUI* screen = ui ? ui->IsOpened<CardSelectionUI>() : nullptr;
    return screen && (screen->IsSelectionActive() || screen->IsAnimationInProgress());
}
void CardLinks::ForceHideCardSelection() {
    engine::Ref<UIManager> ui = UIManager::Find();
    if (CardSelectionUI* screen = ui ? ui->IsOpened<CardSelectionUI>() : nullptr) screen->ForceHide();
}
// False when there is no UI manager or Show gives no screen. No screen will then report the end of
// the selection, so the caller must not wait for one.
bool CardLinks::ShowCardSelection(const CardChoicesEventData& offer) {
    engine::Ref<UIManager> ui = UIManager::Find();
    return ui && ui->Show<CardSelectionUI>({offer}) != nullptr;
}
bool CardLinks::IsLuckyDungeonSelectionOpen() {
    engine::Ref<UIManager> ui = UIManager::Find();
    return ui && ui->IsOpened<CardSelectionLuckyDungeonUI>();
}
void CardLinks::ForceHideLuckyDungeonSelection() {
    engine::Ref<UIManager> ui = UIManager::Find();
    if (auto* screen = ui ? ui->IsOpened<CardSelectionLuckyDungeonUI>() : nullptr) screen->ForceHide();
}
bool CardLinks::ShowLuckyDungeonSelection(const CardChoicesEventData& offer) {
    engine::Ref<UIManager> ui = UIManager::Find();
    return ui && ui->Show<CardSelectionLuckyDungeonUI>({offer}) != nullptr;
}
// Asks the race tower's mode object by its type, whichever mode is being played, so that the
// question also works outside the tower.
bool CardLinks::IsSlotMachineOpen() {
    return BattleModes::Of(GameModeType::RaceTower).IsSpecialCardSelectionOpen();
}
void CardLinks::ShowSlotMachine(int32_t playerLevel) {
    BattleModes::Of(GameModeType::RaceTower).ShowSpecialCardSelection(playerLevel);
}

// Searches from the node up through its parents, so a node nested inside a card leads to that
// card's button. A null node, or one with no card above it, gives null.
engine::Button* CardLinks::CardChoiceButtonAbove(engine::Node* node) {
    CardChoiceUI* card = node ? node->GetComponentInParent<CardChoiceUI>(true) : nullptr;
    return card ? card->_cardButton.Get() : nullptr;
}
// The units' name texts: the units' data rows carry plain names that no language translates.
std::optional<std::string> CardLinks::UnitNameKey(EUnitType unitType) {
    return TextUtility::UnitNameKey(unitType);
}

// Chips and skins, equipment's extra card choice, the lobby levels of the hero and the units.
bool CardLinks::HasChipService() { return static_cast<bool>(Managers::Find<ChipEffectManager>()); }
namespace {
// The chip enum travels as a plain integer in CardLinks; TotalChipEffect() casts it back, so the
// number must pass through unchanged.
std::vector<CardLinks::ChipEffect> ToCardChipEffects(const std::vector<AppliedChipEffect>& effects) {
    std::vector<CardLinks::ChipEffect> list;
    list.reserve(effects.size());
    for (const AppliedChipEffect& effect : effects)
        list.push_back({static_cast<int32_t>(effect.effectType), effect.effectValue});
    return list;
}
}  // namespace
std::vector<CardLinks::ChipEffect> CardLinks::GlobalChipEffects() {
    auto chips = Managers::Find<ChipEffectManager>();
    return chips ? ToCardChipEffects(chips->GlobalChipEffects()) : std::vector<ChipEffect>{};
}
std::vector<CardLinks::ChipEffect> CardLinks::AppliedChipEffects(EUnitType unitType) {
    auto chips = Managers::Find<ChipEffectManager>();
    return chips ? ToCardChipEffects(chips->GetAppliedEffects(unitType)) : std::vector<ChipEffect>{};
}
float CardLinks::TotalChipEffect(EUnitType unitType, int32_t effectType, bool isOpponent) {
    auto chips = Managers::Find<ChipEffectManager>();
    return chips ? chips->GetTotalEffectValue(unitType, static_cast<EChipEffectType>(effectType), isOpponent)
                 : 0;
}
std::optional<float> CardLinks::EquippedCardChoiceAddPercent() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return std::nullopt;
    return equipment->GetEquippedEffectValue(EEquipmentEffectType::CardChoiceAdd);
}
std::optional<int32_t> CardLinks::HeroRank() {
    auto heroes = Managers::Find<HeroUpgradeManager>();
    // The value is wrapped explicitly because int32_t and nullopt have no common type for the
    // conditional operator.
    return heroes ? std::optional<int32_t>(heroes->CurrentRankID()) : std::nullopt;
}
std::optional<int32_t> CardLinks::UnitLevel(EUnitType unitType) {
    auto units = Managers::Find<UnitUpgradeManager>();
    return units ? std::optional<int32_t>(units->GetUnitLevel(unitType)) : std::nullopt;
}
// nullopt means that there is no skin service; an empty list means that the service is there but
// no equipped skill carries a card.
std::optional<std::vector<CardLinks::SkinSkillCard>> CardLinks::EquippedSkinSkillCards() {
    auto skins = Managers::Find<UnitSkinManager>();
    if (!skins) return std::nullopt;
    std::vector<SkinSkillCard> cards;
    for (const EquippedUnitSkinSkill& skill : skins->GetEquippedSkills()) {
        const UnitSkinDataSO* skin = skins->GetSkinData(skill.skinId);
        // Skills without skin data and skills of other types are dropped. With three equipped
        // skills of which one is of type Card, the list has one entry.
        if (skin && skin->skinSkillType == EUnitSkinSkillType::Card)
            cards.push_back({skin->targetUnit, skin->cardID});
    }
    return cards;
}

// The first-stage tutorial's scripted offers.
void CardLinks::ArmScriptedChest(ESnakeBodyType bodyType) {
    TutorialStage1CardPolicy::ArmScriptedChest(bodyType);
}
bool CardLinks::ShouldSuppressCardFunnelEvent() {
    return TutorialStage1CardPolicy::ShouldSuppressCardFunnelEvent();
}
bool CardLinks::ShouldExcludeMissileCards() { return TutorialStage1CardPolicy::ShouldExcludeMissileCards(); }
bool CardLinks::IsMissileCard(const CardDataSO& card) {
    return TutorialStage1CardPolicy::IsMissileCard(&card);
}
// The drawn list is taken by value and moved on, so a caller that moves its list in pays for no
// copy.
std::vector<const CardDataSO*> CardLinks::ApplyFirstChoiceOverride(std::vector<const CardDataSO*> drawn) {
    return TutorialStage1CardPolicy::ApplyFirstChoiceOverride(std::move(drawn));
}
bool CardLinks::IsEpicChestRunning() { return TutorialStage1CardPolicy::IsEpicChest(); }
const CardDataSO* CardLinks::TryTakeEpicCard() {
    // Starts as null, so null comes back when the policy writes no card.
    const CardDataSO* card = nullptr;
    TutorialStage1CardPolicy::TryTakeEpicCard(card);
    return card;
}

void CardLinks::AdvanceSelectCardQuest() {
    if (auto quests = Managers::Find<DailyQuestManager>())
        quests->UpdateQuestProgress(EDailyQuestCondition::SelectCard, 1);
}

// The special modes.
std::optional<int32_t> CardLinks::HordeBuffValue(int32_t buffEffectType) {
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    const auto type = static_cast<HordeBuffEffectType>(buffEffectType);
    // Tested before the value is read, so that a buff that is off gives nullopt, while an active
    // buff worth 0 still gives 0.
    if (!horde.IsBuffActive(type)) return std::nullopt;
    return horde.GetBuffValueByEffectType(type);
}
bool CardLinks::IsArkServiceMode() { return BattleModes::IsOn(GameModeType::Ark); }
bool CardLinks::IsArkUnitBanned(const std::string& unitTypeName) {
    return BattleModes::Of(GameModeType::Ark).IsUnitBanned(unitTypeName);
}
std::optional<std::vector<int32_t>> CardLinks::ArkDeck(EUnitType unitType) {
    return BattleModes::Of(GameModeType::Ark).UnitDeck(unitType);
}
int32_t CardLinks::ArkStageStartSelectionCount() {
    return BattleModes::Of(GameModeType::Ark).StageStartCardSelectionCount();
}
std::optional<std::vector<CardLinks::OwnedSeasonCard>> CardLinks::VanguardOwnedCards() {
    std::optional<std::vector<std::pair<int32_t, int32_t>>> cards =
        BattleModes::Of(GameModeType::Vanguard).OwnedCards();
    // Keeps nullopt apart from an empty list, which means that the data is there but no card is
    // owned.
    if (!cards) return std::nullopt;
    std::vector<OwnedSeasonCard> owned;
    owned.reserve(cards->size());
    // The pair's first number is the card id and the second the count: {101, 2} becomes cardId 101
    // with count 2.
    for (const auto& [cardId, count] : *cards) owned.push_back({cardId, count});
    return owned;
}
std::set<int32_t> CardLinks::VanguardSeasonCardIds() {
    return BattleModes::Of(GameModeType::Vanguard).SeasonCardIds();
}
int32_t CardLinks::PunchKingBossId() { return BattleModes::Of(GameModeType::PunchKing).CurrentBossID(); }

}  // namespace cb
