#include "battle/units/marine/projectile_batch_effect_tracker.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/app/reset_registry.h"

namespace cb {

namespace {

// Batch ids in increasing order, each with a value. Ids are handed out in increasing order, so a
// new one goes at the end, and the few volleys in flight make a short list: kept in one buffer,
// the bookkeeping of a volley makes no allocation once the buffers have grown.
template <typename Value>
class ByBatch {
public:
    Value* Find(int id) {
        auto at = LowerBound(id);
        return at != entries_.end() && at->first == id ? &at->second : nullptr;
    }
    // The value of the id, made with the value's default when it had none.
    Value& operator[](int id) {
        auto at = LowerBound(id);
        if (at == entries_.end() || at->first != id) at = entries_.insert(at, {id, Value{}});
        return at->second;
    }
    void Erase(int id) {
        auto at = LowerBound(id);
        if (at != entries_.end() && at->first == id) entries_.erase(at);
    }
    template <typename Visit>
    void ForEachId(Visit visit) const {
        for (const auto& [id, value] : entries_) visit(id);
    }
    size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    typename std::vector<std::pair<int, Value>>::iterator LowerBound(int id) {
        return std::lower_bound(
            entries_.begin(), entries_.end(), id,
            [](const std::pair<int, Value>& entry, int key) { return entry.first < key; });
    }

    std::vector<std::pair<int, Value>> entries_;
};

struct Nothing {};

struct Tracking {
    int _globalBatchIdCounter = 0;
    ByBatch<bool> _explosionTriggeredByBatch, _auxiliaryTriggeredByBatch, _ruptureTriggeredByBatch;
    ByBatch<Nothing> _completedBatches;  // a set: the id is all
    ByBatch<int> _flyingBulletsByBatch;
};

Tracking& TheTracking() {
    static Tracking tracking;
    return tracking;
}

// The first claim of a batch sets its flag; every later one finds it set.
bool TryClaim(ByBatch<bool>& flags, int batchId) {
    bool& claimed = flags[batchId];
    if (claimed) return false;
    claimed = true;
    return true;
}

const engine::ResetRegistration kReset("hero volley tracking",
                                       [] { ProjectileBatchEffectTracker::ResetAllTracking(); });

}  // namespace

int ProjectileBatchEffectTracker::GetNextBatchId() { return ++TheTracking()._globalBatchIdCounter; }

bool ProjectileBatchEffectTracker::TryTriggerExplosion(int batchId) {
    return TryClaim(TheTracking()._explosionTriggeredByBatch, batchId);
}
bool ProjectileBatchEffectTracker::TryTriggerAuxiliary(int batchId) {
    return TryClaim(TheTracking()._auxiliaryTriggeredByBatch, batchId);
}
bool ProjectileBatchEffectTracker::TryTriggerRupture(int batchId) {
    return TryClaim(TheTracking()._ruptureTriggeredByBatch, batchId);
}

void ProjectileBatchEffectTracker::AddBullet(int batchId) {
    if (batchId > 0) ++TheTracking()._flyingBulletsByBatch[batchId];
}

void ProjectileBatchEffectTracker::RemoveBullet(int batchId) {
    Tracking& t = TheTracking();
    int* flying = t._flyingBulletsByBatch.Find(batchId);
    if (!flying || --*flying > 0) return;
    t._flyingBulletsByBatch.Erase(batchId);
    t._completedBatches[batchId];
}

void ProjectileBatchEffectTracker::CleanupCompletedBatches() {
    Tracking& t = TheTracking();
    t._completedBatches.ForEachId([&t](int id) {
        t._explosionTriggeredByBatch.Erase(id);
        t._auxiliaryTriggeredByBatch.Erase(id);
        t._ruptureTriggeredByBatch.Erase(id);
    });
    t._completedBatches.Clear();
}

void ProjectileBatchEffectTracker::ResetAllTracking() { TheTracking() = Tracking{}; }

}  // namespace cb
