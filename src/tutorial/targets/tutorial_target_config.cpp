/*
 * Holds one row of settings per tutorial target and finds a row by its target. The table is built
 * once, on the first lookup, and stays read-only; a lookup hands out a copy, so nothing done to
 * the result reaches the table. The handler factory asks here before it makes a handler and passes
 * the row on, and the handler's search and press then read it.
 */
#include "tutorial/targets/tutorial_target_config.h"

namespace cb {

namespace {

using T = ETutorialTarget;
// The last column of the table. kPress lets the base ExecuteLogic press the found button before
// the target's own action; kSpecial leaves everything to that action.
constexpr bool kSpecial = true, kPress = false;

// The struct is filled by position, so the values must keep the order of its fields.
TutorialTargetConfig Row(T target, std::string path, std::vector<std::string> alternatives, float distance,
                         std::string eventName, bool special) {
    return {target, std::move(path), std::move(alternatives), distance, std::move(eventName), special};
}

}  // namespace

const std::map<ETutorialTarget, TutorialTargetConfig>& TutorialNavigationConfig::Configs() {
    // The lambda runs on the first call, and C++ runs it once even when several threads arrive
    // together.
    static const std::map<ETutorialTarget, TutorialTargetConfig> configs = [] {
        std::map<ETutorialTarget, TutorialTargetConfig> rows;
        // A row with an empty path gives the base search nothing to look for, so its button must
        // come from a handler's own search. With a path, order counts: for TreasureBoxListButton
        // the exact path comes first, then a button whose name contains TreasureBoxButton, then
        // 보물상자. For GameStartButton the broad Start stands last, since it matches the most names.
        // If a target is listed twice, emplace keeps the first row.
        for (TutorialTargetConfig row : {
                 Row(T::FirstCardSelection, "", {}, 30, "tutorial_card_selection", kSpecial),
                 Row(T::StageRetry, "Button - AdAlive", {}, 30, "tutorial_retry", kSpecial),
                 Row(T::TreasureBoxListButton, "Button - TreasureBoxButton",
                     {"TreasureBoxButton", "보물상자"}, 35, "tutorial_25_stagereward_1st_tap", kPress),
                 Row(T::FirstClearTreasureBox, "", {}, 40, "tutorial_first_clear_box", kSpecial),
                 Row(T::TreasureBoxListCloseButton, "", {}, 30, "tutorial_treasure_box_list_close", kSpecial),
                 Row(T::HeroUpgradeTabButton, "Button - HeroUpgradeButton",
                     {"HeroUpgradeButton", "영웅업그레이드"}, 35, "tutorial_27_marineupgrademenu_1st_tap",
                     kPress),
                 Row(T::FirstChipInInventory, "", {}, 30, "tutorial_first_chip", kSpecial),
                 Row(T::ChipEquipButton, "", {}, 35, "tutorial_chip_equip", kSpecial),
                 Row(T::EquipmentTab, "", {}, 30, "tutorial_equipment_tab", kPress),
                 Row(T::FirstEquipmentInInventory, "", {}, 30, "tutorial_first_equipment", kSpecial),
                 Row(T::EquipmentEquipButton, "", {}, 35, "tutorial_equipment_equip", kSpecial),
                 Row(T::HeroUpgradeUIButton, "", {}, 30, "tutorial_hero_upgrade_ui_button", kPress),
                 Row(T::FirstHeroUpgradeButton, "", {}, 35, "tutorial_first_hero_upgrade", kSpecial),
                 Row(T::HeroUpgradeBackButton, "", {}, 30, "tutorial_hero_upgrade_back", kPress),
                 Row(T::LobbyTabButton, "", {}, 35, "tutorial_lobby_tab", kPress),
                 Row(T::GameStartButton, "Button - GameStart", {"GameStart", "게임시작", "Start"}, 35,
                     "tutorial_30_gamestartbutton_tap", kPress),
                 Row(T::UnitUpgradeTabButton, "", {}, 35, "tutorial_unit_upgrade_tab", kPress),
                 Row(T::TurretUnitSlot, "", {}, 30, "tutorial_turret_slot", kSpecial),
                 Row(T::TurretUpgradeButton, "", {}, 35, "tutorial_turret_upgrade", kSpecial),
                 Row(T::UnitUpgradeCloseButton, "", {}, 30, "tutorial_unit_upgrade_close", kPress),
                 Row(T::PatrolButton, "Button - PatrolUI", {"PatrolUI", "순찰"}, 35,
                     "tutorial_55_autopatrolmenu_1st_tap", kPress),
                 Row(T::PatrolReceiveButton, "", {}, 30, "tutorial_56_autopatrolbutton_1st_tap", kSpecial),
                 Row(T::DungeonButton, "", {}, 35, "tutorial_dungeon", kPress),
                 Row(T::LuckyDungeonButton, "", {}, 35, "tutorial_lucky_dungeon", kPress),
                 Row(T::EnhancementTabButton, "", {}, 35, "tutorial_epic_equipment_enhancement_tab", kPress),
                 Row(T::WorkshopRefinementButton, "", {}, 35, "tutorial_epic_equipment_refinement_tab",
                     kPress),
             })
            rows.emplace(row.target, std::move(row));
        return rows;
    }();
    return configs;
}

std::optional<TutorialTargetConfig> TutorialNavigationConfig::GetConfig(ETutorialTarget target) {
    const auto& configs = Configs();
    auto found = configs.find(target);
    // A missing row is a normal answer here; CreateHandler reacts to it by hiding the blocker.
    if (found == configs.end()) return std::nullopt;
    return found->second;
}

}  // namespace cb
