#include "battle/units/marine/projectile_batch_effect_tracker.h"

#include "engine/app/reset_registry.h"

namespace cb {

namespace {

struct Tracking {
    int counter = 0;
    std::map<int, bool> explosion, auxiliary, rupture;
    std::set<int> completed;
    std::map<int, int> flying;
};

Tracking& TheTracking() {
    static Tracking tracking;
    return tracking;
}

const engine::ResetRegistration kReset("hero volley tracking",
                                       [] { ProjectileBatchEffectTracker::ResetAllTracking(); });

}  // namespace

int ProjectileBatchEffectTracker::GetNextBatchId() { return ++TheTracking().counter; }

bool ProjectileBatchEffectTracker::TryClaim(std::map<int, bool>& flags, int batchId) {
    bool& claimed = flags[batchId];
    if (claimed) return false;
    claimed = true;
    return true;
}

std::map<int, bool>& ProjectileBatchEffectTracker::ExplosionTriggered() { return TheTracking().explosion; }
std::map<int, bool>& ProjectileBatchEffectTracker::AuxiliaryTriggered() { return TheTracking().auxiliary; }
std::map<int, bool>& ProjectileBatchEffectTracker::RuptureTriggered() { return TheTracking().rupture; }
std::set<int>& ProjectileBatchEffectTracker::CompletedBatches() { return TheTracking().completed; }
std::map<int, int>& ProjectileBatchEffectTracker::FlyingBullets() { return TheTracking().flying; }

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
    for (int id : t.completed) {
        t.explosion.erase(id);
        t.auxiliary.erase(id);
        t.rupture.erase(id);
    }
    t.completed.clear();
}

void ProjectileBatchEffectTracker::ResetAllTracking() { TheTracking() = Tracking{}; }

size_t ProjectileBatchEffectTracker::TrackedBatchCount() {
    const Tracking& t = TheTracking();
    return t.explosion.size() + t.auxiliary.size() + t.rupture.size();
}

}  // namespace cb
