/*
 * Scripts the card offers of one battle through static functions over a single shared state.
 * ArmScriptedChest marks an epic or roulette chest and raises the count of analytics events to
 * hold back; TryTakeEpicCard and GetRouletteCards then hand out the fixed cards and disarm the
 * chest, while ShouldSuppressCardFunnelEvent uses the count up. Arming and suppressing first
 * compare the current level manager with the stored one and clear what another battle left, so a
 * chest must be armed before its cards are taken. The questions look the managers up on each call,
 * and a missing one needed by IsActive means that no script runs.
 */
#include "tutorial/tutorial_stage1_card_policy.h"

#include <algorithm>
#include <iterator>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/enemies/enemy_types.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"
#include "tutorial/tutorial_manager.h"

namespace cb {

namespace {

// Taken from the tables, so the cursor's limit and the suppression count follow when a card is
// added or removed.
constexpr int32_t kEpicCardCount =
    static_cast<int32_t>(std::size(TutorialStage1CardPolicy::EpicChestCardIDs));
constexpr int32_t kRouletteCardCount =
    static_cast<int32_t>(std::size(TutorialStage1CardPolicy::RouletteChestCardIDs));

// One battle's state. The level manager is kept by its handle, so a new battle whose manager takes
// the old one's memory is still told apart.
struct BattleState {
    bool armedEpicChest = false;
    bool armedRouletteChest = false;
    // Index of the next card in EpicChestCardIDs; it equals kEpicCardCount once all have been
    // taken.
    int32_t epicCursor = 0;
    int32_t funnelSuppressRemaining = 0;
    engine::Ref<LevelManager> battleOwner;
};

engine::Resettable<BattleState> g_state("tutorial stage-1 card policy");

}  // namespace

// ---------------------------------------------------------------- questions

bool TutorialStage1CardPolicy::IsActive() {
    if (!Managers::Instance()) return false;
    auto tutorial = Managers::Find<TutorialManager>();
    if (!tutorial || !tutorial->IsBlock1InProgress()) return false;
    auto scenes = Managers::Find<SceneManager>();
    if (!scenes || scenes->CurrentGameMode != GameModeType::Standard) return false;
    auto stages = Managers::Find<StageManager>();
    // Every condition has to hold at the moment of the call, so the answer can change in the
    // middle of a battle, for example when block 1 is completed.
    return stages && stages->CurrentStageData && stages->CurrentStageData->stageID == kStageID;
}

int32_t TutorialStage1CardPolicy::ChestOrdinal() {
    auto level = Managers::Find<LevelManager>();
    // Without a level manager the ordinal is 0, which lies outside the exclusion range and finds
    // no segment in FindChestSegmentIndex.
    return level ? level->ChestOpenCount() : 0;
}

bool TutorialStage1CardPolicy::IsEpicChest() { return IsActive() && g_state->armedEpicChest; }
bool TutorialStage1CardPolicy::IsRouletteChest() { return IsActive() && g_state->armedRouletteChest; }

bool TutorialStage1CardPolicy::HasMissileSpawnCard() {
    auto cards = Managers::Find<CardManager>();
    return cards && cards->IsCardAcquired(kFirstChoiceCardID);
}

// Owning the first-choice card switches from this rule to ShouldExcludeMissileCards, so the two
// never ask for opposite things at once.
bool TutorialStage1CardPolicy::ShouldForceFirstChoice() { return IsActive() && !HasMissileSpawnCard(); }

bool TutorialStage1CardPolicy::ShouldExcludeMissileCards() {
    if (!IsActive() || !HasMissileSpawnCard()) return false;
    const int32_t ordinal = ChestOrdinal();
    // Both ends are included: chests 2 and 5 exclude the cards, 1 and 6 do not.
    return ordinal >= kMissileExclusionFirstChest && ordinal <= kMissileExclusionLastChest;
}

bool TutorialStage1CardPolicy::IsMissileCard(const CardDataSO* card) {
    return card && card->targetUnit == EUnitType::Turret;
}

bool TutorialStage1CardPolicy::IsFirstChoiceCard(const CardDataSO* card) {
    return card && card->cardID == kFirstChoiceCardID;
}

int TutorialStage1CardPolicy::FindChestSegmentIndex(std::span<const ESnakeBodyType> bodyTypes,
                                                    int32_t chestOrdinal) {
    // Ordinals count from 1, and only plain Chest segments are counted. For Chest, EpicChest,
    // Chest, ordinal 2 gives index 2 and ordinal 3 gives -1.
    if (chestOrdinal <= 0) return -1;
    int32_t seen = 0;
    for (size_t i = 0; i < bodyTypes.size(); ++i)
        if (bodyTypes[i] == ESnakeBodyType::Chest && ++seen == chestOrdinal) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- the battle's scope

void TutorialStage1CardPolicy::EnsureBattleScope() {
    engine::Ref<LevelManager> level = Managers::Find<LevelManager>();
    if (level == g_state->battleOwner) return;
    g_state->battleOwner = level;
    ClearBattleState();
}

void TutorialStage1CardPolicy::ClearBattleState() {
    g_state->armedEpicChest = false;
    g_state->armedRouletteChest = false;
    g_state->epicCursor = 0;
    g_state->funnelSuppressRemaining = 0;
}

void TutorialStage1CardPolicy::ResetStatics() {
    g_state->battleOwner = {};
    ClearBattleState();
}

// ---------------------------------------------------------------- scripted chests

void TutorialStage1CardPolicy::ArmScriptedChest(ESnakeBodyType bodyType) {
    // Runs before the IsActive test, so an old battle's state is dropped even when the script does
    // not apply to the new one.
    EnsureBattleScope();
    if (!IsActive()) return;
    if (bodyType == ESnakeBodyType::RouletteChest) {
        g_state->armedRouletteChest = true;
        // Five cards give five picks but should count as one, so four events are held back. The
        // count is added to, not set, because an earlier chest may still have some left.
        g_state->funnelSuppressRemaining += kRouletteCardCount - 1;
    } else if (bodyType == ESnakeBodyType::EpicChest) {
        g_state->armedEpicChest = true;
        g_state->epicCursor = 0;
        g_state->funnelSuppressRemaining += kEpicCardCount - 1;
    }
}

bool TutorialStage1CardPolicy::TryTakeEpicCard(const CardDataSO*& card) {
    card = nullptr;
    if (!IsEpicChest() || g_state->epicCursor >= kEpicCardCount) return false;
    auto cards = Managers::Find<CardManager>();
    if (!cards) return false;
    // A card without data returns false and leaves the cursor in place, so the next call tries the
    // same card. After the fifth card the cursor is 5 and the chest is disarmed.
    card = cards->GetCardData(EpicChestCardIDs[g_state->epicCursor]);
    if (!card) return false;
    if (++g_state->epicCursor >= kEpicCardCount) g_state->armedEpicChest = false;
    return true;
}

std::vector<const CardDataSO*> TutorialStage1CardPolicy::GetRouletteCards() {
    // Neither arming nor IsActive is tested here; IsRouletteChest answers that for the caller. IDs
    // without data are skipped, so the list can be shorter than the table.
    auto cards = Managers::Find<CardManager>();
    if (!cards) return {};
    std::vector<const CardDataSO*> found;
    for (int32_t id : RouletteChestCardIDs)
        if (const CardDataSO* card = cards->GetCardData(id)) found.push_back(card);
    if (!found.empty()) g_state->armedRouletteChest = false;
    return found;
}

std::vector<const CardDataSO*> TutorialStage1CardPolicy::ApplyFirstChoiceOverride(
    std::vector<const CardDataSO*> choices) {
    if (choices.empty() || !ShouldForceFirstChoice()) return choices;
    auto cards = Managers::Find<CardManager>();
    const CardDataSO* turret = cards ? cards->GetCardData(kFirstChoiceCardID) : nullptr;
    if (!turret) return choices;
    // An offer of three gives min(2, 1) = 1, the second place; an offer of one gives 0. The empty
    // check above keeps size() - 1 from wrapping round.
    const size_t target = std::min<size_t>(choices.size() - 1, 1);
    auto found = std::find_if(choices.begin(), choices.end(),
                              [](const CardDataSO* c) { return IsFirstChoiceCard(c); });
    // A missing card replaces the one at the target place. A card already offered elsewhere is
    // swapped in, so nothing is lost or doubled.
    if (found == choices.end())
        choices[target] = turret;
    else if (static_cast<size_t>(found - choices.begin()) != target)
        std::iter_swap(found, choices.begin() + static_cast<std::ptrdiff_t>(target));
    return choices;
}

// Asking has an effect: each true answer uses up one held-back event, so call it once per event.
bool TutorialStage1CardPolicy::ShouldSuppressCardFunnelEvent() {
    EnsureBattleScope();
    if (g_state->funnelSuppressRemaining <= 0) return false;
    --g_state->funnelSuppressRemaining;
    return true;
}

}  // namespace cb
