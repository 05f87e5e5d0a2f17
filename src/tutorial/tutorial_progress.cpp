// The tutorial's progress: the saved record and how a loaded one is taken over (records written
// without their block are rebuilt from the step), the queries other features read, the saves of
// the record, the touch blocker, and the device flag of the hero's first drag.
#include <algorithm>

#include "core/managers/manager_definition.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "tutorial/screens/tutorial_blocker_ui.h"
#include "tutorial/screens/tutorial_navigation_ui.h"
#include "tutorial/screens/tutorial_text_ui.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// A namespace-scope object like the two registrations below: its constructor does the work at
// start-up, so no code here calls it by name.
const SaveKindRecord<TutorialSaveDataType> kTutorialKind(ESaveDataType::Tutorial);

constexpr int kApplyPlace = 8;
constexpr int kGatherPlace = 12;

engine::Task<> ApplyTutorial(std::shared_ptr<TutorialSaveDataType> record) {
    // With no manager or a null record the load is skipped without an error, and the manager keeps
    // the progress it already holds.
    if (auto tutorial = Managers::Find<TutorialManager>(); tutorial && record)
        tutorial->LoadFromSaveData(std::move(record));
    co_return;
}

const SaveApplyRegistration<TutorialSaveDataType> kApply(ESaveDataType::Tutorial, kApplyPlace,
                                                         &ApplyTutorial);
const SaveGatherRegistration kGather(ESaveDataType::Tutorial, kGatherPlace,
                                     &GatherRecordOf<TutorialManager, &TutorialManager::BuildRecordForSave>);

// A record that carries its step but no block: the block it stands in, and the blocks behind it.
struct RebuiltBlocks {
    int32_t block = 0;
    std::vector<int32_t> completed;
};

// Exact steps are tested before the ranges because they would pass them too: PatrolGuide (400) is
// above Block3_Start (300) and would come out as block 3. The ranges run from the highest down for
// the same reason. Step 201 fails the test against 300, passes the one against 200 and gives block
// 2 with block 1 behind it.
std::optional<RebuiltBlocks> RebuildFromStep(int32_t step) {
    switch (static_cast<ETutorialStep>(step)) {
        case ETutorialStep::PatrolGuide:
            return RebuiltBlocks{4, {1, 2, 3}};
        // The patrol guide is behind a record at the dungeon guide's step.
        case ETutorialStep::DungeonGuide:
            return RebuiltBlocks{5, {1, 2, 3, 4}};
        // A finished tutorial stands in block 4 with block 4 also listed as completed, unlike the
        // dungeon guide, which stands in block 5.
        case ETutorialStep::Completed:
            return RebuiltBlocks{4, {1, 2, 3, 4}};
        default:
            break;
    }
    if (step >= static_cast<int32_t>(ETutorialStep::Block3_Start)) return RebuiltBlocks{3, {1, 2}};
    if (step >= static_cast<int32_t>(ETutorialStep::Block2_Start)) return RebuiltBlocks{2, {1}};
    if (step >= static_cast<int32_t>(ETutorialStep::Block1_Start)) return RebuiltBlocks{1, {}};
    // Steps below 100 belong to no block, so the caller leaves block and list as they were.
    return std::nullopt;
}

// The marker reported for a completed block. Block 4 has no completed marker of its own and
// reports PatrolGuide; 0 means there is nothing to report, and GetCompletedStepsForSave drops it.
int32_t CompletedStepOf(int32_t block) {
    switch (block) {
        case 1:
            return static_cast<int32_t>(ETutorialStep::Block1_Completed);
        case 2:
            return static_cast<int32_t>(ETutorialStep::Block2_Completed);
        case 3:
            return static_cast<int32_t>(ETutorialStep::Block3_Completed);
        case 4:
            return static_cast<int32_t>(ETutorialStep::PatrolGuide);
        default:
            return 0;
    }
}

}  // namespace

// ---------------------------------------------------------------- the record

void TutorialManager::LoadFromSaveData(std::shared_ptr<TutorialSaveDataType> saveData) {
    if (!saveData) return;
    // The manager keeps the loaded object itself, so later changes to the progress are written
    // straight into it.
    _progressData = std::move(saveData);
    TutorialSaveDataType& record = *_progressData;
    // Block and step live twice, in these members and in the record. Whoever changes one copy must
    // change the other, as SetBlockAndStep and SetStep do.
    _currentBlock = record.currentBlock;
    _currentStep = record.CurrentStepEnum();
    _isActive = !record.isCompleted;
    _epicRefinementTutorialShown = record.epicRefinementTutorialShown;
    // Only a record with a step but neither a block nor completed blocks is rebuilt. A fresh
    // record, at step 0, stops here and is not saved.
    if (record.currentBlock != 0 || !record.completedBlocks.empty() || record.currentStep == 0) return;
    if (std::optional<RebuiltBlocks> rebuilt = RebuildFromStep(record.currentStep)) {
        _currentBlock = record.currentBlock = rebuilt->block;
        // The list is known to be empty here, so plain appending cannot make duplicates.
        for (int32_t block : rebuilt->completed) record.completedBlocks.push_back(block);
    }
    SaveTutorialProgressAsync();
}

// Works on a copy, so the computed values below do not reach the live record. Fields not set here,
// such as completedBlocks and epicRefinementTutorialShown, go out as the live record has them.
TutorialSaveDataType TutorialManager::BuildRecordForSave() const {
    TutorialSaveDataType record = *_progressData;
    record.currentStep = GetCurrentStepForSave();
    record.isCompleted = IsCompleted();
    record.completedSteps = GetCompletedStepsForSave();
    record.currentStageForTutorial = GetCurrentStageForTutorial();
    record.currentBlock = _currentBlock;
    return record;
}

void TutorialManager::SaveTutorialProgressAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    // Nothing is sent before the save data has been loaded, so the record the manager starts with
    // is not written from here in place of the stored one.
    if (!saves || !saves->IsDataLoaded) return;
    _progressData->currentStep = GetCurrentStepForSave();
    _progressData->currentBlock = _currentBlock;
    // The caller neither waits nor learns the result. Flows that must know use
    // TrySaveProgressAsync.
    saves->SaveDataAsync(ESaveDataType::Tutorial, engine::ShareRecord(_progressData)).Forget();
}

void TutorialManager::SetBlockAndStep(int32_t block, ETutorialStep step) {
    _currentBlock = _progressData->currentBlock = block;
    SetStep(step);
}

void TutorialManager::SetStep(ETutorialStep step) {
    _currentStep = step;
    _progressData->SetCurrentStepEnum(step);
}

void TutorialManager::AddCompletedBlock(int32_t block) {
    std::vector<int32_t>& blocks = _progressData->completedBlocks;
    // Completing a block twice leaves one entry, and the list keeps the order in which blocks were
    // first completed.
    if (std::find(blocks.begin(), blocks.end(), block) == blocks.end()) blocks.push_back(block);
}

// ---------------------------------------------------------------- queries

bool TutorialManager::IsBlockCompleted(int32_t blockNumber) const {
    const std::vector<int32_t>& blocks = _progressData->completedBlocks;
    return std::find(blocks.begin(), blocks.end(), blockNumber) != blocks.end();
}

bool TutorialManager::IsBlockCompleted(int32_t blockNumber) {
    // The cast selects the const overload; without it this function would call itself without end.
    return static_cast<const TutorialManager&>(*this).IsBlockCompleted(blockNumber);
}

bool TutorialManager::IsCompleted() const {
    // Both must hold: a record flagged as completed whose step is still DungeonGuide does not
    // count as completed.
    return _progressData->isCompleted && _currentStep == ETutorialStep::Completed;
}

// TutorialStage1CardPolicy::IsActive relies on this, so the scripted cards stop once block 1 is in
// the completed list, even if the current block is still 1.
bool TutorialManager::IsBlock1InProgress() const { return _currentBlock == 1 && !IsBlockCompleted(1); }

std::vector<int32_t> TutorialManager::GetCompletedStepsForSave() const {
    std::vector<int32_t> steps;
    // Blocks {1, 2, 5} give {199, 299}: block 5 maps to 0 and is left out.
    for (int32_t block : _progressData->completedBlocks)
        if (int32_t step = CompletedStepOf(block)) steps.push_back(step);
    return steps;
}

TutorialTextUI* TutorialManager::TextUI() const { return _textUI.Get(); }
TutorialNavigationUI* TutorialManager::NavigationUI() const { return _navigationUI.Get(); }

// ---------------------------------------------------------------- the touch blocker

engine::Task<> TutorialManager::ShowTutorialBlockerAsync() {
    ThrowIfCleanedUp();
    auto ui = UIManager::Find();
    if (!ui) co_return;
    // The first call waits for the screen to be created. Hiding does not clear the handle, so
    // later calls show the blocker again without waiting.
    if (!_blockerUI)
        _blockerUI = co_await ui->ShowAsync<TutorialBlockerUI>();
    else
        _blockerUI = engine::Ref<TutorialBlockerUI>(ui->Show<TutorialBlockerUI>());
}

void TutorialManager::HideTutorialBlocker() {
    auto ui = UIManager::Find();
    if (ui && _blockerUI) ui->Hide<TutorialBlockerUI>();
}

// ---------------------------------------------------------------- the hero's first drag

bool TutorialConstants::IsMarineFirstDragCompleted() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // Without device settings the drag counts as not done, as it does when the key was never
    // written.
    return settings && settings->GetInt(kMarineFirstDragKey, 0) == 1;
}

void TutorialConstants::SetMarineFirstDragCompleted(bool completed) {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    settings->SetInt(kMarineFirstDragKey, completed ? 1 : 0);
    // Flushed at once, so the flag does not depend on a later write of the settings.
    settings->Flush();
}

}  // namespace cb
