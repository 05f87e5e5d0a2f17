// The duel's part in a battle: the player's line-up and season cards, both sides' chips and attack,
// the opponent's field, the walls, the round's snake gate and damage record, and the duel's HUD,
// each asked of the duel's manager and its battle pieces.
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/mode/battle_modes.h"
#include "battle/mode/manager_calls.h"
#include "boot/scenes/scene_manager.h"
#include "meta/chips/chip_effect_manager.h"
#include "modes/vanguard/battle/vanguard_damage_tracker.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"
#include "modes/vanguard/battle/vanguard_reflection_box.h"
#include "modes/vanguard/battle/vanguard_snake_start_gate.h"
#include "modes/vanguard/screens/vanguard_in_game_ui.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_stat_service.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// Looked up on each call and not kept, so the result may be empty and is tested before use.
engine::Ref<VanguardManager> Duel() { return Managers::Find<VanguardManager>(); }

// Adapter between the shared battle code and the duel. It holds no data of its own: its answers
// come from the manager, the open HUD or the static battle pieces, so they follow the current
// state at each call.
class VanguardBattleMode final : public BattleMode {
public:
    // IsOn asks which game mode is running, while IsPresent asks whether the duel's manager
    // exists; one can be true without the other.
    bool IsOn() const override { return SceneManager::GameModeNow() == GameModeType::Vanguard; }
    bool IsPresent() const override { return static_cast<bool>(Duel()); }

    // No value means that there is no save to read. A save without equipped units still gives a
    // line-up, just an empty one, and callers can tell the two apart.
    std::optional<BattleLineUp> LineUp() const override {
        auto duel = Duel();
        const VanguardSaveData* save = duel ? duel->SaveData() : nullptr;
        if (!save) return std::nullopt;
        BattleLineUp lineUp;
        for (const VanguardUnitSlotData& entry : save->equippedUnits)
            lineUp.slots.push_back({entry.slotIndex, entry.unitType});
        return lineUp;
    }
    // Pairs are card id first, then count. A missing save gives no value, whereas owning no cards
    // gives an empty list.
    std::optional<std::vector<std::pair<int32_t, int32_t>>> OwnedCards() const override {
        auto duel = Duel();
        const VanguardSaveData* save = duel ? duel->SaveData() : nullptr;
        if (!save) return std::nullopt;
        std::vector<std::pair<int32_t, int32_t>> owned;
        owned.reserve(save->ownedCards.size());
        for (const VanguardCardOwnedEntry& entry : save->ownedCards)
            owned.emplace_back(entry.cardId, entry.count);
        return owned;
    }
    // The second argument is the answer when the manager cannot be asked, here an empty set.
    std::set<int32_t> SeasonCardIds() const override {
        return AskManager(&VanguardManager::GetSeasonCardIds, std::set<int32_t>{});
    }
    void ApplyChipContext(ChipEffectManager& chips) const override {
        auto duel = Duel();
        const VanguardActiveMatch* match = duel ? duel->CurrentMatch() : nullptr;
        VanguardChipService* duelChips = duel ? duel->ChipService() : nullptr;
        // Either side may be null on its own: no chip service leaves out the player's chips, no
        // current match the opponent's. The pointers lead to chip data held by the service and the
        // match, not to copies made here.
        chips.SetVanguardChipContext(duelChips ? &duelChips->GetAllEquippedChips() : nullptr,
                                     match ? &match->opponentChips : nullptr);
    }
    std::optional<std::vector<int32_t>> OpponentTurretSlots() const override {
        auto duel = Duel();
        const VanguardActiveMatch* match = duel ? duel->CurrentMatch() : nullptr;
        // An empty slot list is treated like a missing loadout, so a returned list holds at least
        // one slot.
        if (!match || !match->opponentLoadout || match->opponentLoadout->turretSlots.empty())
            return std::nullopt;
        return match->opponentLoadout->turretSlots;
    }
    std::optional<float> FieldAttackPower(bool opponentField) const override {
        auto duel = Duel();
        // The stat service is required even for the opponent's field, so without it neither side
        // gets a value.
        if (!duel || !duel->StatService()) return std::nullopt;
        if (!opponentField) return duel->StatService()->AttackPower();
        const VanguardActiveMatch* match = duel->CurrentMatch();
        // The opponent's attack comes from the match data, not the stat service. Without a match
        // it is a real 0, not a missing value, so a caller does not see it as unanswered.
        return match ? static_cast<float>(match->opponent.attack) : 0.0f;
    }
    std::vector<int32_t> MatchStageIds() const override {
        auto duel = Duel();
        return duel ? duel->GetMatchStageIds() : std::vector<int32_t>{};
    }
    std::vector<std::pair<ECurrencyType, int32_t>> MatchRewards() const override {
        auto duel = Duel();
        return duel ? duel->PreviewMatchClearRewards() : std::vector<std::pair<ECurrencyType, int32_t>>{};
    }
    // The round is tracked by the duel's HUD, so index 0 is also the answer while that screen is
    // not open.
    int32_t CurrentRoundStageIndex() const override {
        auto ui = UIManager::Find();
        const VanguardInGameUI* screen = ui ? ui->IsOpened<VanguardInGameUI>() : nullptr;
        return screen ? screen->CurrentRoundStageIndex() : 0;
    }
    bool CoversTheField() const override {
        auto ui = UIManager::Find();
        const VanguardInGameUI* screen = ui ? ui->IsOpened<VanguardInGameUI>() : nullptr;
        return screen && screen->CoversTheField();
    }
    // Only an open screen can forfeit. The call starts the screen's own flow and returns without
    // waiting, so the match may not be over yet when it comes back.
    void ForfeitMatch() override {
        auto ui = UIManager::Find();
        bool wasOpen = false;
        auto* screen = ui ? ui->Get<VanguardInGameUI>(wasOpen) : nullptr;
        if (screen && wasOpen) screen->ForfeitMatchAsync().Forget();
    }

    bool IsAutoSelectEnabled() const override {
        return AskManager(&VanguardManager::IsAutoSelectEnabled, false);
    }
    // Needs both the player's switch and running auto progress. After a touch the switch stays on
    // but this turns false, until the countdown ends and auto progress is entered again.
    bool DrivesTheHero() const override {
        auto duel = Duel();
        return duel && duel->IsAutoSelectEnabled() && !duel->IsInGameAutoSuspended();
    }
    void NotifyManualInput() override { TellManager(&VanguardManager::NotifyManualInput); }

    engine::Vec2 OpponentFieldOffset() const override { return VanguardOpponentField::FieldOffset(); }
    // Gives plain pointers that own nothing, so they are for immediate use and not for keeping.
    // Empty references are dropped, which means that positions here may differ from those in the
    // field's list.
    std::vector<BaseSnakeController*> OpponentSnakes() const override {
        std::vector<BaseSnakeController*> raw;
        if (const auto* snakes = VanguardOpponentField::OpponentSnakes())
            for (const engine::Ref<BaseSnakeController>& snake : *snakes)
                if (snake) raw.push_back(snake.Get());
        return raw;
    }
    // Read from the field's own count, not from the list above, which leaves out empty references.
    int32_t RoundSnakeCount() const override { return VanguardOpponentField::RoundSnakeCount(); }
    bool TryGetFieldBounds(engine::Vec2 position, engine::Vec2& centre,
                           engine::Vec2& halfExtents) const override {
        return VanguardReflectionBox::TryGetFieldBounds(position, centre, halfExtents);
    }
    bool TryGetWallRecoveryDirection(engine::Vec2 position, float margin,
                                     engine::Vec2& direction) const override {
        return VanguardReflectionBox::TryGetWallRecoveryDirection(position, margin, direction);
    }
    // The address of a signal held by the reflection box, so listeners on it are shared by the
    // users of the box and not tied to this object.
    engine::Signal<>* FieldBoundsChanged() const override { return &VanguardReflectionBox::BoundsChanged(); }
    // The three gate calls pass straight through to one static gate, which is told of ready snakes
    // and failed spawns alike.
    int32_t SnakeGateGeneration() const override { return VanguardSnakeStartGate::Generation(); }
    void OnSnakeReady(BaseSnakeController* snake) override { VanguardSnakeStartGate::OnSnakeReady(snake); }
    void OnSnakeSpawnFailed() override { VanguardSnakeStartGate::OnSnakeSpawnFailed(); }
    // Uses the player's own tier, not the opponent's, and takes no field argument, so one
    // coefficient is given for both sides.
    float TierHpCoefficient() const override {
        return VanguardTierUtil::GetTierHpCoefficient(VanguardTierUtil::PlayerTier());
    }
    void RecordDamage(bool isOpponent, EUnitType unit, double damage) override {
        // Damage that arrives while the tracker is inactive is dropped, not stored for later.
        if (VanguardDamageTracker::IsActive()) VanguardDamageTracker::RecordDamage(isOpponent, unit, damage);
    }
};

// Ties the adapter to the duel's game mode when static objects are built; the class is local to
// this file, so this is its only link to the battle code.
const BattleModeRegistration<VanguardBattleMode> kVanguardBattleMode(GameModeType::Vanguard);

}  // namespace

}  // namespace cb
