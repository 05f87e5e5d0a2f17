/*
 * Holds one process-wide registry of apply and gather steps. Registration gives a step a fresh id
 * and appends it, and that id later removes it. Readers get a merged copy sorted by place.
 */
#include "player/save/save_handoff.h"

namespace cb {

namespace {

struct Registry {
    std::vector<SavePassStep<SaveApplyStep>> apply;
    std::vector<SavePassStep<SaveGatherStep>> gather;
    int lastId = 0;
};

// Filled by the static registrations before main; tests add and remove their own.
Registry& TheRegistry() {
    // Built on first use, so static registrations in other .cpp files may run in whatever order.
    static Registry registry;
    return registry;
}

}  // namespace

int detail::RegisterSaveApply(SavePassStep<SaveApplyStep> step) {
    const int id = step.id = ++TheRegistry().lastId;
    TheRegistry().apply.push_back(std::move(step));
    return id;
}

int detail::RegisterSaveGather(SavePassStep<SaveGatherStep> step) {
    const int id = step.id = ++TheRegistry().lastId;
    TheRegistry().gather.push_back(std::move(step));
    return id;
}

void detail::UnregisterSaveStep(int id) {
    // Both lists draw ids from one counter, so at most one step goes.
    std::erase_if(TheRegistry().apply, [id](const auto& step) { return step.id == id; });
    std::erase_if(TheRegistry().gather, [id](const auto& step) { return step.id == id; });
}

std::vector<SavePassStep<SaveApplyStep>> RegisteredSaveApplySteps() {
    return MergeSaveSteps<SaveApplyStep>({}, TheRegistry().apply);
}

std::vector<SavePassStep<SaveGatherStep>> RegisteredSaveGatherSteps() {
    return MergeSaveSteps<SaveGatherStep>({}, TheRegistry().gather);
}

}  // namespace cb
