#include "battle/units/marine/projectile_batch_effect_tracker.h"

#include "engine/app/reset_registry.h"

namespace cb {

namespace {

struct Tracking {
    int _globalBatchIdCounter = 0;
    std::map<int, bool> _explosionTriggeredByBatch, _auxiliaryTriggeredByBatch, _ruptureTriggeredByBatch;
    std::set<int> _completedBatches;
    std::map<int, int> _flyingBulletsByBatch;
};

Tracking& TheTracking() {
    static Tracking tracking;
    return tracking;
}

const engine::ResetRegistration kReset("hero volley tracking",
                                       [] { ProjectileBatchEffectTracker::ResetAllTracking(); });

}  // namespace

int ProjectileBatchEffectTracker::GetNextBatchId() { return ++TheTracking()._globalBatchIdCounter; }

bool ProjectileBatchEffectTracker::TryClaim(std::map<int, bool>& flags, int batchId) {
    bool& claimed = flags[batchId];
    if (claimed) return false;
    claimed = true;
    return true;
}

std::map<int, bool>& ProjectileBatchEffectTracker::ExplosionTriggered() {
    return TheTracking()._explosionTriggeredByBatch;
}
std::map<int, bool>& ProjectileBatchEffectTracker::AuxiliaryTriggered() {
    return TheTracking()._auxiliaryTriggeredByBatch;
}
std::map<int, bool>& ProjectileBatchEffectTracker::RuptureTriggered() {
    return TheTracking()._ruptureTriggeredByBatch;
}
std::set<int>& ProjectileBatchEffectTracker::CompletedBatches() { return TheTracking()._completedBatches; }
std::map<int, int>& ProjectileBatchEffectTracker::FlyingBullets() {
    return TheTracking()._flyingBulletsByBatch;
}

void ProjectileBatchEffectTracker::AddBullet(int batchId) {
    if (batchId > 0) ++FlyingBullets()[batchId];
}

void ProjectileBatchEffectTracker::RemoveBullet(int batchId) {
    auto found = FlyingBullets().find(batchId);
    if (found == FlyingBullets().end()) return;
    if (--found->second > 0) return;
    FlyingBullets().erase(found);
    CompletedBatches().insert(batchId);
}

void ProjectileBatchEffectTracker::CleanupCompletedBatches() {
    Tracking& t = TheTracking();
    for (int id : t._completedBatches) {
        t._explosionTriggeredByBatch.erase(id);
        t._auxiliaryTriggeredByBatch.erase(id);
        t._ruptureTriggeredByBatch.erase(id);
    }
    t._completedBatches.clear();
}

void ProjectileBatchEffectTracker::ResetAllTracking() { TheTracking() = Tracking{}; }

size_t ProjectileBatchEffectTracker::TrackedBatchCount() {
    const Tracking& t = TheTracking();
    return t._explosionTriggeredByBatch.size() + t._auxiliaryTriggeredByBatch.size() +
           t._ruptureTriggeredByBatch.size();
}

}  // namespace cb
