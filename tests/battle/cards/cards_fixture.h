// Real frames with the card service and what it reads under a composition root of their own (the
// resources, scenes, balance tables, stage, level and screen managers), over the game's packed
// card tables, with a field of units and screens that the test sets up: the five slots, the
// effects that reach the units, and whether the card screen opens.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/cards/card_links.h"
#include "battle/cards/card_manager.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/completion_source.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "support/game_templates.h"
#include "ui/framework/ui_manager.h"
#include "ui/ui_fixture.h"

namespace cb::testing {

// The units on the field, the effects handed to them and the card screen, as a test arranges them.
class FakeField : public CardLinks {
public:
    // Keyed by slot index and ordered, so every walk over it visits units from the lowest slot up.
    // A slot without an entry is free.
    std::map<int32_t, EUnitType> slots;  // slot index to unit
    struct Applied {
        int32_t cardId;
        ECardEffectType effect;
        float value;
        EUnitType unit;
    };
    std::vector<Applied> applied;
    std::vector<EUnitType> ultraEnergy;
    // Placements wait for the test to finish them when set.
    bool holdSpawns = false;
    // Oldest first. The source is shared because the task handed to the caller and this queue both
    // depend on it until FinishSpawn completes it.
    std::vector<std::pair<EUnitType, std::shared_ptr<engine::CompletionSource<FieldUnit>>>> pendingSpawns;
    // The largest number of placements that waited at the same time; finishing one doesn't lower
    // it.
    int32_t maxPendingSpawns = 0;

    // When false, ShowCardSelection still records the offer but reports failure and leaves
    // offersShown and screenOpen alone. So offers counts the attempts and offersShown the
    // openings.
    bool screenOpens = true;
    bool screenOpen = false;
    int32_t offersShown = 0;
    std::vector<CardChoicesEventData> offers;
    std::vector<ChipEffect> chips;
    int32_t arkSelections = 0;
    std::optional<std::vector<SkinSkillCard>> skinCards;
    std::set<int32_t> seasonCards;  // the duel's season cards the player owns

    // Overwrites whatever stands in the slot and checks no range, unlike PlaceNow, which refuses
    // an occupied slot.
    void Place(int32_t slot, EUnitType type) { slots[slot] = type; }

    // An empty slot gives a default FieldUnit instead of failing, and the queries below pass that
    // on as their answer for "no unit". The values are positional, so their order must follow
    // FieldUnit.
    FieldUnit Unit(int32_t slot) const {
        auto found = slots.find(slot);
        if (found == slots.end()) return {};
        return FieldUnit{{}, found->second, slot, false, true};
    }

    bool HasSpawnService() override { return true; }
    std::vector<FieldUnit> SpawnedUnits() override {
        std::vector<FieldUnit> units;
        for (const auto& [slot, type] : slots) units.push_back(Unit(slot));
        return units;
    }
    FieldUnit SpawnedUnit(EUnitType type) override {
        // With the same type in slots 1 and 3, the unit in slot 1 is the one returned.
        for (const auto& [slot, placed] : slots)
            if (placed == type) return Unit(slot);
        return {};
    }
    FieldUnit UnitInSlot(int32_t slot) override { return Unit(slot); }
    int32_t UnitSlotIndex(EUnitType type) override { return SpawnedUnit(type).slotIndex; }
    // Counts entries, not indices: units in slots 0 and 2 leave 3. A test that places more than
    // five units gets a negative count here.
    int32_t AvailableSlotCount() override { return 5 - static_cast<int32_t>(slots.size()); }
    bool HasAvailableSlot() override { return slots.size() < 5; }
    engine::Task<FieldUnit> SpawnUnitAsync(EUnitType type, int32_t slot) override {
        // A held placement keeps only its type. The requested slot is dropped, and the unit stays
        // out of slots until FinishSpawn picks the lowest slot free at that time.
        if (holdSpawns) {
            auto source = std::make_shared<engine::CompletionSource<FieldUnit>>();
            pendingSpawns.emplace_back(type, source);
            maxPendingSpawns = std::max(maxPendingSpawns, static_cast<int32_t>(pendingSpawns.size()));
            return source->GetTask();
        }
        return engine::Task<FieldUnit>::FromResult(PlaceNow(type, slot));
    }
    // Finishes the oldest held placement.
    void FinishSpawn() {
        // Needs at least one held placement, since front() on an empty vector is undefined. The
        // pair is copied out because the erase destroys the element.
        auto [type, source] = pendingSpawns.front();
        pendingSpawns.erase(pendingSpawns.begin());
        // PlaceNow runs first, as the argument, so code resumed by the result already finds the
        // unit on the field and the queue shortened. On a full field the task still completes,
        // with a default unit.
        source->TrySetResult(PlaceNow(type, -1));
    }
    FieldUnit PlaceNow(EUnitType type, int32_t slot) {
        // A negative slot asks for any free one: the scan stops as soon as slot is set, so with 0
        // and 1 taken it gives 2. If all five are taken, slot stays negative and the check below
        // returns a default unit.
        if (slot < 0)
            for (int32_t s = 0; s < 5 && slot < 0; ++s)
                if (!slots.contains(s)) slot = s;
        if (slot < 0 || slots.contains(slot)) return {};
        slots[slot] = type;
        return Unit(slot);
    }
    FieldUnit Describe(const UnitRef&) override { return {}; }
    void ActivateUltraEnergyMode(const FieldUnit& unit) override { ultraEnergy.push_back(unit.type); }
    bool ProcessCardEffect(ProcessorChoice, const CardDataSO& card, ECardEffectType effect, float value,
                           const FieldUnit& unit) override {
        // Recorded before the answer is known, so an effect sent to an absent unit also appears in
        // applied, although the call returns false.
        applied.push_back({card.cardID, effect, value, unit.type});
        return unit.present;
    }

    bool paused = false;
    bool battleEnded = false;
    bool slotMachineOpen = false;  // a slot machine stands open, whether or not its screen is shown
    // The flag adds to the real check and doesn't replace it: leaving it false still reports a
    // machine that CardLinks sees as open.
    bool IsSlotMachineOpen() override { return slotMachineOpen || CardLinks::IsSlotMachineOpen(); }
    bool IsPauseShown() override { return paused; }
    bool IsBattleEndScreenOpen() override { return battleEnded; }
    bool IsCardSelectionOpen() override { return screenOpen; }
    bool IsCardSelectionBusy() override { return false; }
    void ForceHideCardSelection() override { screenOpen = false; }
    bool ShowCardSelection(const CardChoicesEventData& offer) override {
        offers.push_back(offer);
        if (!screenOpens) return false;
        offersShown += 1;
        screenOpen = true;
        return true;
    }

    // The chip service exists only once a test has added a chip, so an empty list stands for a
    // game without the service.
    bool HasChipService() override { return !chips.empty(); }
    std::vector<ChipEffect> GlobalChipEffects() override { return chips; }
    std::vector<ChipEffect> AppliedChipEffects(EUnitType) override { return {}; }
    // Unit and flag are ignored; only the type selects. Chips of type 2 worth 5 and 3 beside one
    // of type 4 worth 10 give 8 for type 2, and 0 for a type that no chip has.
    float TotalChipEffect(EUnitType, int32_t type, bool) override {
        float sum = 0;
        for (const ChipEffect& chip : chips)
            if (chip.effectType == type) sum += chip.effectValue;
        return sum;
    }
    bool IsArkServiceMode() override { return false; }
    bool IsArkUnitBanned(const std::string&) override { return false; }
    std::optional<std::vector<int32_t>> ArkDeck(EUnitType) override { return std::nullopt; }
    int32_t ArkStageStartSelectionCount() override { return arkSelections; }
    std::optional<std::vector<SkinSkillCard>> EquippedSkinSkillCards() override { return skinCards; }
    std::optional<int32_t> HordeBuffValue(int32_t) override { return std::nullopt; }
    std::optional<std::vector<OwnedSeasonCard>> VanguardOwnedCards() override { return std::nullopt; }
    std::set<int32_t> VanguardSeasonCardIds() override { return seasonCards; }
    int32_t PunchKingBossId() override { return -1; }
};

class CardsTest : public engine::testing::FrameTest {
protected:
    CardsTest() {
        // Shared state is cleared before anything is built, so nothing from an earlier test
        // reaches the new managers. The fake field is installed before the root exists, so the
        // managers start up against it.
        engine::ResetRegistry::ResetAll();
        engine::Time::SetScale(1);
        LoadGameTemplatesOnce();
        engine::EventSystem::Get().Reset();
        CardLinks::Install(&field_);
        rows_ = {
            {"ResourceManager", 100, "System", true, true, BindManager<ResourceManager>()},
            {"SceneManager", 120, "System", true, true, BindManager<SceneManager>()},
            {"BalanceDataManager", 130, "System", false, true, BindManager<BalanceDataManager>()},
            {"UIManager", 160, "System", true, true, BindManager<UIManager>()},
            {"StageManager", 210, "System", true, true, BindManager<StageManager>()},
            {"LevelManager", 250, "Gameplay", true, true, BindManager<LevelManager>()},
            {"CardManager", 324, "Lobby", true, true, BindManager<CardManager>()},
        };
        // Must come before the Managers component is created, because the rows apply to the next
        // root. They are passed by address, which is why rows_ is a member and not a local.
        Managers::UseDefinitionsForNextRoot(&rows_);
        engine::Node::Create("Managers")->AddComponent<Managers>();
        engine::Task<> texts = LocalizationManager::EnsureLocalizationInitializedAsync();
        Frames(10);
        cards_ = CardManager::Find();
        EXPECT_TRUE(cards_);
        // Start-up spans several frames, so the wait allows up to 300 of them; a negative count
        // means the service never became ready.
        EXPECT_GE(FramesUntil([this] { return cards_ && cards_->IsInitialized(); }, 300), 0);
        // Replaces the service's generator with the fixed-seed one below, so card draws repeat
        // from run to run.
        cards_->SetRandomSource(&random_);
    }
    // Runs before the members are destroyed, so the link to field_ is withdrawn while field_ still
    // exists. A derived fixture that installs its own links has by then run its own destructor.
    ~CardsTest() override {
        CardLinks::Install(nullptr);
        engine::EventSystem::Get().Reset();
        engine::Tweens::KillAll();
        engine::Time::SetScale(1);
        engine::ResetRegistry::ResetAll();
    }

    CardManager& Cards() { return *cards_; }
    StageManager& Stages() { return *Managers::Find<StageManager>(); }

    // A running stage of the given id, as far as the cards ask.
    void RunStage(int32_t stageId) {
        // Only the id changes; other values a test has set in stage_ stay. The stage manager keeps
        // a pointer to this member, so later edits to stage_ are seen through it.
        stage_.stageID = stageId;
        Stages().CurrentStageData = &stage_;
        Stages().IsStageActive = true;
    }
    void SetMode(GameModeType mode) { Managers::Find<SceneManager>()->CurrentGameMode = mode; }
    // The stage-start event of the current stage.
    void StartStage() {
        // Carries the same stage_ that RunStage fills, so call RunStage first for the event to
        // name the intended stage.
        StageEventData data;
        data.StageData = &stage_;
        EventManager::Dispatch(GameEventType::StageStarted, data);
    }
    const CardDataSO* Card(int32_t id) {
        // The expectation is not fatal: an unknown id marks the test as failed and null is still
        // returned.
        const CardDataSO* card = Cards().GetCardData(id);
        EXPECT_NE(card, nullptr) << id;
        return card;
    }
    // Takes a card as a pick would, without an offer.
    void Take(int32_t id) {
        // The task must be complete on return, as no frames are run here. A card whose acquisition
        // is still waiting, for instance on a held placement, fails the expectation.
        auto task = Cards().ProcessCardAcquisitionAsync(Card(id));
        EXPECT_TRUE(task.IsDone());
    }
    static std::vector<int32_t> Ids(const std::vector<const CardDataSO*>& cards) {
        std::vector<int32_t> ids;
        // A null card becomes 0 and isn't skipped, so positions still match the offer: card 11,
        // null, card 13 gives 11, 0, 13.
        for (const CardDataSO* card : cards) ids.push_back(card ? card->cardID : 0);
        return ids;
    }

    FakeField field_;
    std::vector<ManagerDefinition> rows_;
    engine::Ref<CardManager> cards_;
    engine::Random random_{12345};
    StageDataSO stage_;
};

}  // namespace cb::testing
