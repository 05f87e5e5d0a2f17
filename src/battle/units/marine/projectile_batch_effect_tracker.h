// The once-per-volley bookkeeping of the hero's bullets: every bullet of one volley shares a batch
// id, and the explosion, the side shots and the rupture fire at most once per batch, whichever
// bullet of the volley gets there first.
#pragma once
#include <cstddef>

namespace cb {

class ProjectileBatchEffectTracker {
public:
    static int GetNextBatchId();
    static bool TryTriggerExplosion(int batchId);
    static bool TryTriggerAuxiliary(int batchId);
    static bool TryTriggerRupture(int batchId);
    // A volley is complete when the last of its bullets has stopped flying.
    static void AddBullet(int batchId);
    static void RemoveBullet(int batchId);
    static void CleanupCompletedBatches();
    static void ResetAllTracking();
};

}  // namespace cb
