// The Ark's part in a battle: its own units and decks, its modules' damage and stage effects, its
// revival and its auto play, each asked of the Ark manager while it runs its mode.
#include <string>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_types.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/mode/manager_calls.h"
#include "battle/units/unit_links.h"
#include "core/managers/managers.h"
#include "modes/ark/ark_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

// A resistance rate is this minus the snake's remaining body percentage: a body at 70 gives a rate
// of 30.
constexpr float kFullPercent = 100;
// How far up its path a snake's head must be before the pre-game-over modules step in.
constexpr float kGameOverProgress = 0.98f;
// The push that goes with the pre-game-over revival. The knockback module brings its own
// percentage from the manager.
constexpr float kRevivalKnockbackPercent = 30;
// Has to match the name under which the screen is registered, or both retry methods below answer
// false.
constexpr std::string_view kRetryScreen = "ArkGameRetryUI";

// Looked up on each call and not kept, so the result can be empty and callers have to test it
// unless they run strictly inside the mode.
engine::Ref<ArkManager> Ark() { return Managers::Find<ArkManager>(); }

// Gives an empty reference both when there is no manager and when it is not in Ark mode, so
// callers need a single test.
engine::Ref<ArkManager> ArkInArkMode() {
    auto ark = Ark();
    return ark && ark->IsArkMode() ? ark : engine::Ref<ArkManager>();
}

// Answers the battle's questions for the Ark by passing them on to ArkManager. The class has no
// fields: whether an effect was already applied, or auto play is suspended, is remembered by the
// manager.
class ArkBattleMode final : public BattleMode {
public:
    bool IsOn() const override { return ArkManager::IsArkModeOn(); }
    bool IsModeStage(int32_t stageId) const override { return ArkManager::IsArkStageID(stageId); }

    // No value means there is no Ark save to read. A save with nothing equipped still gives a
    // line-up, with no slots filled. Slots keep the record's order and carry their own index, so
    // gaps between them survive.
    std::optional<BattleLineUp> LineUp() const override {
        auto ark = Ark();
        const ArkSaveDataType* save = ark ? ark->SaveData() : nullptr;
        if (!save) return std::nullopt;
        BattleLineUp lineUp;
        for (const ArkUnitSlotData& entry : save->equippedUnits)
            lineUp.slots.push_back({entry.slotIndex, entry.unitType});
        lineUp.unlockedSlots = save->unlockedUnitSlots;
        return lineUp;
    }
    bool IsUnitBanned(const std::string& unitTypeName) const override {
        return AskManager(&ArkManager::IsUnitBanned, false, unitTypeName);
    }
    // The record stores unit types as integers, hence the cast. A unit without a configuration
    // gives no value, while one configured without cards gives an empty deck; callers can tell the
    // two apart. The card ids are returned as a copy.
    std::optional<std::vector<int32_t>> UnitDeck(EUnitType unitType) const override {
        auto ark = Ark();
        const ArkSaveDataType* save = ark ? ark->SaveData() : nullptr;
        if (!save) return std::nullopt;
        for (const ArkUnitConfiguration& unit : save->unitConfigurations)
            if (unit.unitType == static_cast<int32_t>(unitType)) return unit.equippedCardIds;
        return std::nullopt;
    }
    int32_t StageStartCardSelectionCount() const override {
        return AskManager(&ArkManager::GetStageStartCardSelectionCount, 0);
    }
    bool IsAdRemovalActive() const override { return AskManager(&ArkManager::IsArkAdRemovalActive, false); }

    bool IsAutoSelectEnabled() const override { return AskManager(&ArkManager::IsAutoSelectEnabled, false); }
    bool IsFastAutoProgress() const override { return AskManager(&ArkManager::IsFastAutoProgress, false); }
    void EnterFastAutoProgress() override { TellManager(&ArkManager::EnterFastAutoProgress); }
    // Auto play must be on and not suspended; without a manager the player keeps control.
    bool DrivesTheHero() const override {
        auto ark = Ark();
        return ark && ark->arkAutoActiveCached && !ark->IsInGameAutoSuspended();
    }
    void NotifyManualInput() override { TellManager(&ArkManager::NotifyManualInput); }

    void EnterMode() override { TellManager(&ArkManager::EnterArkMode); }
    engine::Task<> StartModeGameAsync(int32_t stageId) override {
        auto ark = Ark();
        // Without a manager the caller gets a task that is already complete, so awaiting it does
        // not hang.
        return ark ? ark->StartArkGame(stageId) : engine::Task<>::Completed();
    }

    float NormalEnemyCountReduction() const override {
        return AskManager(&ArkManager::GetNormalEnemyCountReductionPercent, 0);
    }
    float EnemyHealthReduction() const override {
        return AskManager(&ArkManager::GetEnemyHealthReductionPercent, 0);
    }
    // Both module checks get the same rate, taken once: a body at 35 percent gives 65. Outside Ark
    // mode nothing is asked.
    void CheckResistanceRateModuleEffects(StageManager& stages) override {
        auto ark = ArkInArkMode();
        if (!ark) return;
        const float rate = kFullPercent - stages.GetSnakeBodyPercentage();
        ark->CheckResistanceRateCardSelection(rate);
        ark->CheckResistanceRateCooldownReset(rate);
    }
    bool CheckPreGameOverModuleEffects(StageManager& stages) override;
    bool TryGameOverRevival() override {
        auto ark = Ark();
        // The mode is tested first, so a battle outside the Ark does not set off the manager's
        // revival.
        return ark && ark->IsArkMode() && ark->TryGameOverRevival();
    }
    bool CanUseRevival() const override { return AskManager(&ArkManager::CanUseArkRevivalInjection, false); }

    // Asked only in the mode, so the manager is there.
    float BaseAttackPower() const override { return Ark()->GetArkBaseAttackPower(); }
    float PercentageDamageBonus(EUnitType unitType) const override;
    float HitDamageBonus(EUnitType unit, EEnemyRaceType race, bool debuffed) const override;

    // The defeat screen registers under its name, and offers the Ark's revival.
    bool IsRetryScreenOpen() const override {
        // The screen is found by name, so this code needs no knowledge of its class. A name that
        // is not registered answers false.
        auto ui = UIManager::Find();
        const ScreenRegistry::Entry* screen = ScreenRegistry::FindByName(kRetryScreen);
        return ui && screen && ui->OpenScreen(screen->type);
    }
    bool ShowRetryScreen() override { return ScreenRegistry::ShowIfBuilt(kRetryScreen) != nullptr; }

    // Outside Ark mode there is no value and the Ark name is not used. The id is turned into the
    // stage number first, so the text shows that number and not the id.
    std::optional<std::string> StageDisplayName(int32_t stageId) const override {
        if (!ArkManager::IsArkModeOn()) return std::nullopt;
        return UIText::Format("ark_stage_name", {std::to_string(ArkManager::GetArkStageNumber(stageId))});
    }
};

// Gives the Ark's modules a last chance when a snake is close to the end. Paralysis, knockback and
// revival are tried in that order and do not exclude each other, so one call can apply all three.
// True means that at least one stepped in or that a paralysis is still running.
bool ArkBattleMode::CheckPreGameOverModuleEffects(StageManager& stages) {
    auto ark = ArkInArkMode();
    auto enemies = Managers::Find<EnemyManager>();
    if (!ark || !enemies) return false;
    bool nearEnd = false;
    // One snake near the end is enough. Without any, the modules are not asked, so none of them is
    // triggered early.
    for (const auto& snake : enemies->SnakeControllers())
        if (snake && snake->IsHeadNearGameOver()) nearEnd = true;
    if (!nearEnd) return false;

    bool intervened = false;
    // The && keeps CheckAndApply from being called for a module the player does not have. The
    // applied flag inside keeps the enemies from being paralysed again when a later call gets
    // here, though that call still reports an intervention.
    if (ark->HasPreGameOverParalysisModule() && ark->CheckAndApplyPreGameOverParalysis(kGameOverProgress)) {
        if (!ark->IsPreGameOverParalysisEffectApplied()) {
            const float duration = ark->GetPreGameOverParalysisDuration();
            stages.ApplyParalysisToAllEnemies(duration);
            ark->SetPreGameOverParalysisEffectApplied(true, duration);
        }
        intervened = true;
    } else {
        // No new trigger this time, but a paralysis that is still running also counts as an
        // intervention.
        intervened = ark->IsPreGameOverParalysisActive();
    }
    // Built like the paralysis step, with its own flag, but without a branch for an effect still
    // running: a knockback counts in the calls where its check answers true.
    if (ark->HasPreGameOverKnockbackModule() && ark->CheckAndApplyPreGameOverKnockback(kGameOverProgress)) {
        if (!ark->IsPreGameOverKnockbackEffectApplied()) {
            stages.ApplyKnockbackToAllEnemies(ark->GetPreGameOverKnockbackPercent());
            ark->SetPreGameOverKnockbackEffectApplied(true);
        }
        intervened = true;
    }
    // No applied flag is kept here; the manager's answer alone decides whether the enemies are
    // pushed back.
    if (ark->HasPreGameOverRevival() && ark->CheckAndApplyPreGameOverRevival(kGameOverProgress)) {
        stages.ApplyKnockbackToAllEnemies(kRevivalKnockbackPercent);
        intervened = true;
    }
    return intervened;
}

// Dereferences the manager untested, so it must be called in Ark mode only. The bunker term is
// left out without a current bunker, and the two resistance terms without an active stage. Terms
// are added one by one in a fixed order, because reordering float additions can change the last
// digits of the result.
float ArkBattleMode::PercentageDamageBonus(EUnitType unitType) const {
    auto ark = Ark();
    float sum = ark->GetTimeBasedDamageBonus();
    if (UnitLinks::HasCurrentBunker())
        sum = sum + ark->GetLowHealthDamageBonus(UnitLinks::BunkerHealthRatio());
    sum = sum + ark->GetModuleCountDamageBonus();
    if (auto stages = Managers::Find<StageManager>(); stages && stages->IsStageActive) {
        // A body at 80 percent gives a rate of 20. Both resistance bonuses are asked with it, and
        // the manager decides what each is worth at that rate.
        const float rate = kFullPercent - stages->GetSnakeBodyPercentage();
        sum = sum + ark->GetLowResistanceRateDamageBonus(rate);
        sum = sum + ark->GetHighResistanceRateDamageBonus(rate);
    }
    sum = sum + ark->GetUnitDamageBonus(unitType);
    return sum;
}

// The seven module terms of a hit, summed in their order.
float ArkBattleMode::HitDamageBonus(EUnitType unit, EEnemyRaceType race, bool debuffed) const {
    constexpr int32_t kFireEnemyDamageBonus = 7;
    constexpr int32_t kSeaEnemyDamageBonus = 8;
    ArkManager& ark = *Ark();
    // Module effects for fire and sea enemies are divided by 100 here, so 200 enters the sum as 2;
    // the other terms are added as the manager returns them. Other races add 0.
    float raceEnemy = race == EEnemyRaceType::Fire ? ark.CalculateModuleEffect(kFireEnemyDamageBonus, 0) / 100
                      : race == EEnemyRaceType::Sea ? ark.CalculateModuleEffect(kSeaEnemyDamageBonus, 0) / 100
                                                    : 0;
    float projectile =
        BaseEnemyController::IsProjectileTypeUnit(unit) ? ark.GetProjectileTypeDamageBonus() : 0;
    float debuffedTarget = debuffed ? ark.GetDebuffedTargetModuleDamageBonus() : 0;
    // The first matching type wins, so a unit that answers to both fire and electric gets the fire
    // bonus alone. The projectile bonus above is separate and can come on top.
    float attackType = BaseEnemyController::IsFireTypeUnit(unit)       ? ark.GetFireTypeDamageBonus()
                       : BaseEnemyController::IsElectricTypeUnit(unit) ? ark.GetElectricTypeDamageBonus()
                       : BaseEnemyController::IsIceTypeUnit(unit)      ? ark.GetIceTypeDamageBonus()
                       : BaseEnemyController::IsEnergyTypeUnit(unit)   ? ark.GetEnergyTypeDamageBonus()
                                                                       : 0;
    // The last three terms apply to every hit, whatever the unit, race or debuff.
    return raceEnemy + projectile + debuffedTarget + attackType + ark.GetAfterRevivalDamageBonus() +
           ark.GetConstantDamageBonus() + ark.GetPeriodicDamageBonus();
}

// Constructed at program start, which ties this mode to GameModeType::Ark without other code
// naming the class.
const BattleModeRegistration<ArkBattleMode> kArkBattleMode(GameModeType::Ark);

}  // namespace

}  // namespace cb
