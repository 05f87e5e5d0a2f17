// The once-per-volley bookkeeping of the hero's bullets: every bullet of one volley shares a batch
// id, and the explosion, the side shots and the rupture fire at most once per batch, whichever
// bullet of the volley gets there first.
#pragma once
#include <cstddef>
#include <map>
#include <set>

namespace cb {

class ProjectileBatchEffectTracker {
public:
    static int GetNextBatchId();
    static bool TryTriggerExplosion(int batchId) { return TryClaim(ExplosionTriggered(), batchId); }
    static bool TryTriggerAuxiliary(int batchId) { return TryClaim(AuxiliaryTriggered(), batchId); }
    static bool TryTriggerRupture(int batchId) { return TryClaim(RuptureTriggered(), batchId); }
    // A volley is complete when the last of its bullets has stopped flying.
    static void AddBullet(int batchId);
    static void RemoveBullet(int batchId);
    static void CleanupCompletedBatches();
    static void ResetAllTracking();
    static size_t TrackedBatchCount();

private:
    static bool TryClaim(std::map<int, bool>& flags, int batchId);
    static std::map<int, bool>& ExplosionTriggered();
    static std::map<int, bool>& AuxiliaryTriggered();
    static std::map<int, bool>& RuptureTriggered();
    static std::set<int>& CompletedBatches();
    static std::map<int, int>& FlyingBullets();
};

}  // namespace cb
