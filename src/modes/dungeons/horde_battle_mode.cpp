// The horde dungeon's part in a battle: its daily buffs in force, the counts its buffs keep, its
// scores and the buff icons of the HUD, each asked of the horde manager.
#include "battle/mode/battle_modes.h"
#include "battle/mode/manager_calls.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "modes/dungeons/horde_buff_icon_component.h"
#include "modes/dungeons/horde_dungeon_manager.h"

namespace cb {

namespace {

// Looked up at each call and not stored, so the mode keeps no reference to a manager that may come
// later or go away.
engine::Ref<HordeDungeonManager> Horde() { return Managers::Find<HordeDungeonManager>(); }

// Holds no state of its own. Its answers without a manager are neutral ones, false, 0 or no value,
// so battle code can ask without first checking that the manager exists.
class HordeBattleMode final : public BattleMode {
public:
    // This and IsModeStage use static functions and need no manager; IsPresent is the one that
    // tells whether there is a manager.
    bool IsOn() const override { return HordeDungeonManager::IsHordeDungeonNow(); }
    bool IsPresent() const override { return static_cast<bool>(Horde()); }
    bool IsModeStage(int32_t stageId) const override { return HordeDungeonManager::IsHordeStageId(stageId); }

    bool IsBuffSystemInitialized() const override {
        return AskManager(&HordeDungeonManager::IsBuffSystemInitialized, false);
    }
    // No value means that no buff of this type is active or the manager is missing, which a caller
    // can tell apart from an active buff whose value is 0.
    std::optional<int32_t> ActiveBuffValue(HordeBuffEffectType type) const override {
        auto horde = Horde();
        std::optional<HordeDailyBuff> buff = horde ? horde->GetActiveBuffByEffectType(type) : std::nullopt;
        if (!buff) return std::nullopt;
        return buff->GetCurrentValue();
    }
    // Called directly and not through AskManager: the manager answers to this name for an effect
    // type and for a buff id, so a bare member pointer would not say which is meant.
    bool IsBuffActive(HordeBuffEffectType type) const override {
        auto horde = Horde();
        return horde && horde->IsBuffActive(type);
    }
    bool IsBuffActive(int32_t buffId) const override {
        auto horde = Horde();
        return horde && horde->IsBuffActive(buffId);
    }
    int32_t GetBuffValueByEffectType(HordeBuffEffectType type) const override {
        return AskManager(&HordeDungeonManager::GetBuffValueByEffectType, 0, type);
    }

    int32_t CurrentStageID() const override { return AskManager(&HordeDungeonManager::CurrentStageID, 0); }
    // The battle reports its events through this and the next two calls; they return nothing, so
    // the caller cannot tell whether a manager took them.
    void OnUnitAttack(EUnitType unit) override { TellManager(&HordeDungeonManager::OnUnitAttack, unit); }
    void OnEnemyKilled() override { TellManager(&HordeDungeonManager::OnEnemyKilled); }
    void OnCriticalHit(EUnitType unit) override { TellManager(&HordeDungeonManager::OnCriticalHit, unit); }

    // The attack and critical-hit bonuses are asked for one unit. The kill, level-up and health
    // ones take no unit, so their answer cannot depend on who is attacking.
    int32_t GetAttackCountDamageBonus(EUnitType unit) const override {
        return AskManager(&HordeDungeonManager::GetAttackCountDamageBonus, 0, unit);
    }
    int32_t GetKillCountDamageBonus() const override {
        return AskManager(&HordeDungeonManager::GetKillCountDamageBonus, 0);
    }
    int32_t GetLevelUpDamageBonus() const override {
        return AskManager(&HordeDungeonManager::GetLevelUpDamageBonus, 0);
    }
    bool IsHealthMaintainBuffActivated() const override {
        return AskManager(&HordeDungeonManager::IsHealthMaintainBuffActivated, false);
    }
    int32_t GetHealthMaintainDamageBonus() const override {
        return AskManager(&HordeDungeonManager::GetHealthMaintainDamageBonus, 0);
    }
    int32_t GetCriticalHitDamageBonus(EUnitType unit) const override {
        return AskManager(&HordeDungeonManager::GetCriticalHitDamageBonus, 0, unit);
    }
    // Not const, unlike the bonus questions around it: asking may change the manager's stacks, so
    // a caller should ask once and keep the answer.
    int32_t ConsumeCriticalHitStacks(EUnitType unit) override {
        auto horde = Horde();
        return horde ? horde->ConsumeCriticalHitStacks(unit) : 0;
    }
    int32_t GetPromotionCooldownReduction(EUnitType unit) const override {
        return AskManager(&HordeDungeonManager::GetPromotionCooldownReduction, 0, unit);
    }
    bool IsUnitInOverlappingRace(EUnitType unit) const override {
        return AskManager(&HordeDungeonManager::IsUnitInOverlappingRace, false, unit);
    }
    bool IsUnitInMiddleSlots(EUnitType unit) const override {
        return AskManager(&HordeDungeonManager::IsUnitInMiddleSlots, false, unit);
    }
    int32_t GetOtherUnitsCardSelectionTotal(EUnitType excludedUnit) const override {
        return AskManager(&HordeDungeonManager::GetOtherUnitsCardSelectionTotal, 0, excludedUnit);
    }

    // Without a manager no stage counts as playable, and below no score counts as a record.
    bool IsStagePlayableToday(int32_t stageId) const override {
        return AskManager(&HordeDungeonManager::IsStagePlayableToday, false, stageId);
    }
    bool CheckIfNewScoreRecord(int32_t stageId, int32_t score) const override {
        return AskManager(&HordeDungeonManager::CheckIfNewScoreRecord, false, stageId, score);
    }
    void UpdateStageScore(int32_t stageId, int32_t score) override {
        TellManager(&HordeDungeonManager::UpdateStageScore, stageId, score);
    }
    void MarkPlayedThisWeek() override { TellManager(&HordeDungeonManager::MarkPlayedThisWeek); }

    bool ShowBuffIcons(const std::vector<engine::Node*>& icons) const override;
    void ClearBuffIcons(const std::vector<engine::Node*>& icons) const override {
        // Null nodes and nodes without the icon component are passed over.
        for (engine::Node* node : icons)
            if (auto* icon = node ? node->GetComponent<HordeBuffIconComponent>() : nullptr) icon->Clear();
    }
};

// Pairs icons and buffs by position: with 3 icons and 2 buffs, icons 0 and 1 are set and icon 2 is
// cleared; with 2 icons and 3 buffs, the third buff is not shown. False means there were no icons,
// manager or buffs, and the icons were left untouched, so clearing them is then up to the caller.
bool HordeBattleMode::ShowBuffIcons(const std::vector<engine::Node*>& icons) const {
    auto horde = Horde();
    if (icons.empty() || !horde) return false;
    const std::vector<HordeDailyBuff>& buffs = horde->CurrentDailyBuffs();
    if (buffs.empty()) return false;
    for (size_t i = 0; i < icons.size(); ++i) {
        auto* icon = icons[i] ? icons[i]->GetComponent<HordeBuffIconComponent>() : nullptr;
        // A skipped place still uses up its index, so the buff at that position is not moved to
        // the next icon.
        if (!icon) continue;
        // The icon is given a pointer into the manager's own list, not to a copy, so it is good
        // only while that list stays unchanged.
        if (i < buffs.size())
            icon->SetupIcon(&buffs[i]);
        else
            icon->Clear();
    }
    return true;
}

// The class is local to this file, so the battle reaches it only through this registration and the
// BattleMode interface.
const BattleModeRegistration<HordeBattleMode> kHordeBattleMode(GameModeType::Horde);

}  // namespace

}  // namespace cb
