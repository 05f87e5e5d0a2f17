// The manager's flows that no public operation lets a test pick.
#pragma once
#include <cstdint>
#include <vector>

#include "tutorial/tutorial_manager.h"

namespace cb {

// Forwards to TutorialManager members so that a test can start one chosen flow directly; the task
// handed back is the manager's own.
class TutorialManagerTestAccess {
public:
    static engine::Task<> Texts(TutorialManager& tutorial, std::vector<int32_t> ids) {
        return tutorial.ShowSequentialTutorialTextsAsync(std::move(ids));
    }
    static engine::Task<> SaveAllUntilAccepted(TutorialManager& tutorial) {
        return tutorial.SaveAllGameDataWithInfiniteRetryAsync(3);
    }
    static void ClearDeviceStore() { TutorialManager::ClearDeviceStoreKeepingServerState(); }
    static engine::Task<> StartLobbyBlock(TutorialManager& tutorial, int32_t block) {
        // Only 2 selects block 2; every other number, not just 3, starts block 3.
        return block == 2 ? tutorial.StartBlock2Async() : tutorial.StartBlock3Async();
    }
};

}  // namespace cb
