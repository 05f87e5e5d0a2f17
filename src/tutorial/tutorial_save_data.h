// The tutorial's saved record (document "tutorial"), and the device flag of the hero's first drag.
#pragma once
#include <cstdint>
#include <vector>

#include "core/events/tutorial_step.h"
#include "engine/records/fields.h"

namespace cb {

// Kept in the document with their defaults; nothing in the game sets them.
struct TutorialBlock2TempData {
    bool hasTreasureBoxReward = false;
    bool hasEquippedChip = false;
    bool hasEquippedEquipment = false;
    bool hasHeroUpgrade = false;
    FIELDS(hasTreasureBoxReward, hasEquippedChip, hasEquippedEquipment, hasHeroUpgrade)
};

struct TutorialBlock3TempData {
    bool hasTurretUpgrade = false;
    FIELDS(hasTurretUpgrade)
};

struct TutorialSaveDataType {
    static constexpr int32_t kFirstTutorialStage = 2001;

    int32_t currentStep = 0;
    bool isCompleted = false;
    // Step markers of the completed blocks, written for the server's reports; never read back.
    std::vector<int32_t> completedSteps;
    int32_t currentStageForTutorial = kFirstTutorialStage;
    int32_t currentBlock = 0;
    std::vector<int32_t> completedBlocks;
    bool epicRefinementTutorialShown = false;
    TutorialBlock2TempData block2TempData;
    TutorialBlock3TempData block3TempData;
    FIELDS(currentStep, isCompleted, completedSteps, currentStageForTutorial, currentBlock, completedBlocks,
           epicRefinementTutorialShown, block2TempData, block3TempData)

    ETutorialStep CurrentStepEnum() const { return static_cast<ETutorialStep>(currentStep); }
    void SetCurrentStepEnum(ETutorialStep step) { currentStep = static_cast<int32_t>(step); }
};

// Whether the hero's drag hint has been answered by a first drag, on this device.
class TutorialConstants {
public:
    static constexpr std::string_view kMarineFirstDragKey = "MarineFirstDragCompleted";
    static bool IsMarineFirstDragCompleted();
    static void SetMarineFirstDragCompleted(bool completed);
};

}  // namespace cb
