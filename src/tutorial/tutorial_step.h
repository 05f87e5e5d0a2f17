// The tutorial's steps (stored in the save record, so the values never change) and the notice
// that puts a screen under the tutorial's control.
#pragma once
#include <cstdint>
#include <string>

#include "core/events/event_payloads.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(ETutorialStep, int32_t, None = 0, Block1_Start = 100, Block1_InProgress = 101, Block1_Completed = 199,
        Block2_Start = 200, Block2_InProgress = 201, Block2_Completed = 299, Block3_Start = 300,
        Block3_InProgress = 301, Block3_Completed = 399, PatrolGuide = 400, DungeonGuide = 500,
        Completed = 999);

// Travels under TutorialUIActivationChanged, addressed to one screen by name.
struct TutorialUIActivationEvent : Stamped {
    std::string UIName;
    bool IsActive = false;
    ETutorialStep CurrentStep = ETutorialStep::None;
};

// What the tutorial points at; a screen tells it when the player pressed one.
CB_ENUM(ETutorialTarget, int32_t, None = 0, FirstClearTreasureBox = 4, FirstChipInInventory = 7,
        ChipEquipButton = 8, EquipmentTab = 9, FirstEquipmentInInventory = 10, EquipmentEquipButton = 11,
        HeroUpgradeUIButton = 12, FirstHeroUpgradeButton = 13, HeroUpgradeBackButton = 14,
        TurretUnitSlot = 18, TurretUpgradeButton = 19, UnitUpgradeCloseButton = 20);

// Travels under TutorialNavigationCompleted: the player pressed the target the tutorial pointed at.
struct TutorialNavigationCompleteEvent : Stamped {
    ETutorialTarget Target = ETutorialTarget::None;
    engine::RefBase ClickedObject;
    std::string CompletionReason;
    bool LogicExecuted = false;
    std::string LogicResult;
};

}  // namespace cb
