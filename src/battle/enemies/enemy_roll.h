// Enemies in the order they joined a list, each with the life it joined in. Asking whether an
// enemy is on it and letting one go search an index by address instead of walking the list: a
// leaver leaves a gap, and the next read of the list closes every gap in one pass, keeping the
// others' order. A crowd that joins or dies at once so costs a pass, not a walk per enemy. A short
// list keeps no index (a walk of a few entries costs less, and the index's storage is not made).
//
// An entry is matched while its handle still reaches the object asked about, as a walk comparing
// `enemy.Get()` would; an entry whose object is gone stays on the list until it is removed by a
// test of its own (RemoveIf), as it would in a plain list.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/object/ref.h"

namespace cb {

class BaseEnemyController;

class EnemyRoll {
public:
    struct Entry {
        engine::Ref<BaseEnemyController> enemy;
        uint32_t life = 0;
        bool gap = false;  // left by a leaver until the next read; never seen by a reader
    };

    // Whether the object has an entry (in any life; with `life`, in that one).
    bool Holds(const BaseEnemyController* enemy) const;
    bool Holds(const BaseEnemyController* enemy, uint32_t life) const;
    // Appends the enemy in its present life, whether or not it has an entry already.
    void Append(BaseEnemyController* enemy);
    // Every entry of the object leaves; returns how many there were.
    size_t Remove(const BaseEnemyController* enemy);
    // The entries for which `leaves` holds go, in one pass; the others keep their order.
    template <class Leaves>
    void RemoveIf(Leaves leaves) {
        for (size_t i = 0; i < _entries.size(); ++i)
            if (!_entries[i].gap && leaves(std::as_const(_entries[i]))) LeaveGap(i);
        CloseGaps();
    }
    // The entries in the order they joined.
    const std::vector<Entry>& Entries() const {
        CloseGaps();
        return _entries;
    }
    size_t Size() const { return _entries.size() - _gaps; }
    bool Empty() const { return Size() == 0; }
    void Clear();

    // For an owner made and dropped as often as a blizzard: a dropped owner's roll keeps its room,
    // emptied, and a new owner takes it, so that its first crowd joins without the list and its
    // index growing again. A roll taken when none is kept starts with room for a first crowd.
    static EnemyRoll TakeKeptRoom();
    static void KeepRoomOf(EnemyRoll& roll);

private:
    struct Mark {
        const BaseEnemyController* at = nullptr;
        uint32_t place = 0;
    };
    template <class Visit>
    void VisitEntriesOf(const BaseEnemyController* enemy, Visit visit) const;
    void LeaveGap(size_t place);
    void MergeLatestMarks();
    void BuildIndex();
    void CloseGaps() const;

    mutable std::vector<Entry> _entries;
    mutable size_t _gaps = 0;
    // Once the list has been long: a mark a joined entry, the first `_sortedMarks` ordered by
    // address, the latest joins after them until they are merged in.
    mutable std::vector<Mark> _marks;
    mutable size_t _sortedMarks = 0;
    mutable bool _indexed = false;
    mutable std::vector<uint32_t> _newPlace;
};

}  // namespace cb
