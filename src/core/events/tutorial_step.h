// The tutorial's identifiers shared with the rest of the game: its steps (stored in the save
// record, so the values never change), the buttons it can point at, the report of a finished
// pointer and the notice that puts a screen under the tutorial's control.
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

// Older names of the same steps.
namespace TutorialStepNames {
inline constexpr ETutorialStep FirstGameStart = ETutorialStep::Block1_Start;
inline constexpr ETutorialStep GameBasics = ETutorialStep::Block1_InProgress;
inline constexpr ETutorialStep CardSelection = ETutorialStep::Block1_InProgress;
inline constexpr ETutorialStep LobbyGuide = ETutorialStep::Block2_InProgress;
inline constexpr ETutorialStep UnitUpgrade = ETutorialStep::Block3_InProgress;
}  // namespace TutorialStepNames

// Travels under TutorialUIActivationChanged, addressed to one screen by name.
struct TutorialUIActivationEvent : Stamped {
    std::string UIName;
    bool IsActive = false;
    ETutorialStep CurrentStep = ETutorialStep::None;
};

// What the tutorial points at.
CB_ENUM(ETutorialTarget, int32_t, None = 0, FirstCardSelection = 1, StageRetry = 2, TreasureBoxListButton = 3,
        FirstClearTreasureBox = 4, TreasureBoxListCloseButton = 5, HeroUpgradeTabButton = 6,
        FirstChipInInventory = 7, ChipEquipButton = 8, EquipmentTab = 9, FirstEquipmentInInventory = 10,
        EquipmentEquipButton = 11, HeroUpgradeUIButton = 12, FirstHeroUpgradeButton = 13,
        HeroUpgradeBackButton = 14, LobbyTabButton = 15, GameStartButton = 16, UnitUpgradeTabButton = 17,
        TurretUnitSlot = 18, TurretUpgradeButton = 19, UnitUpgradeCloseButton = 20, PatrolButton = 21,
        PatrolReceiveButton = 22, DungeonButton = 23, LuckyDungeonButton = 24, EnhancementTabButton = 25,
        WorkshopRefinementButton = 26);

inline constexpr int32_t kLastTutorialTarget = 26;

// Older names of the same targets.
namespace TutorialTargetNames {
inline constexpr ETutorialTarget TreasureBoxButton = ETutorialTarget::TreasureBoxListButton;
inline constexpr ETutorialTarget TreasureBoxReward = ETutorialTarget::FirstClearTreasureBox;
inline constexpr ETutorialTarget HeroUpgradeButton = ETutorialTarget::HeroUpgradeTabButton;
inline constexpr ETutorialTarget FirstHeroUpgrade = ETutorialTarget::FirstHeroUpgradeButton;
inline constexpr ETutorialTarget BackToLobbyButton = ETutorialTarget::LobbyTabButton;
inline constexpr ETutorialTarget UnitUpgradeButton = ETutorialTarget::UnitUpgradeTabButton;
inline constexpr ETutorialTarget TurretUnit = ETutorialTarget::TurretUnitSlot;
}  // namespace TutorialTargetNames

// Travels under TutorialNavigationCompleted: a pointer's step is finished, by the overlay (a tap
// or a target that could not be found) or by the screen whose button was pressed. The tutorial
// reads Target alone.
struct TutorialNavigationCompleteEvent : Stamped {
    ETutorialTarget Target = ETutorialTarget::None;
    engine::RefBase ClickedObject;
    std::string CompletionReason;
    bool LogicExecuted = false;
    std::string LogicResult;

    TutorialNavigationCompleteEvent() = default;
    TutorialNavigationCompleteEvent(ETutorialTarget target, engine::RefBase clickedObject, std::string reason,
                                    bool logicExecuted, std::string result)
        : Target(target),
          ClickedObject(clickedObject),
          CompletionReason(std::move(reason)),
          LogicExecuted(logicExecuted),
          LogicResult(std::move(result)) {}
};

// The texts of the reports.
namespace TutorialReports {
inline constexpr std::string_view kTouched = "터치 완료";
inline constexpr std::string_view kTargetMissing = "타겟 버튼을 찾을 수 없어 네비게이션 완료";
inline constexpr std::string_view kTabClicked = "탭 클릭 완료";
inline constexpr std::string_view kUserClick = "사용자 클릭";
inline constexpr std::string_view kSuccess = "성공";
inline constexpr std::string_view kAutoCompleted = "자동 완료";
}  // namespace TutorialReports

}  // namespace cb
