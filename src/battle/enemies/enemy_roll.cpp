#include "battle/enemies/enemy_roll.h"

#include <algorithm>
#include <array>
#include <functional>

#include "battle/enemies/base_enemy_controller.h"

namespace cb {

namespace {
// From this length on a list keeps an index (a walk of fewer costs less than the index's storage);
// the latest joins are merged into it this many at once.
constexpr size_t kIndexFrom = 128;
constexpr size_t kLatestToMerge = 32;
// A roll taken when none is kept has room for a crowd this large at once, where its list grew from
// nothing a step at a time: a blizzard's first crowd joins within a frame or two.
constexpr size_t kFirstRoom = kIndexFrom;
constexpr uint32_t kGone = UINT32_MAX;

template <class Mark>
bool Before(const Mark& a, const Mark& b) {
    return std::less<>()(a.at, b.at);
}
}  // namespace

// Calls `visit` with the place of every entry whose handle still reaches the object (a gap's
// handle is empty and reaches nothing).
template <class Visit>
void EnemyRoll::VisitEntriesOf(const BaseEnemyController* enemy, Visit visit) const {
    if (!enemy) return;
    auto reaches = [&](size_t place) { return _entries[place].enemy.Get() == enemy; };
    if (!_indexed) {
        for (size_t place = 0; place < _entries.size(); ++place)
            if (reaches(place) && visit(place)) return;
        return;
    }
    const auto sortedEnd = _marks.begin() + static_cast<std::ptrdiff_t>(_sortedMarks);
    auto [first, last] = std::equal_range(_marks.begin(), sortedEnd, Mark{enemy, 0}, Before<Mark>);
    for (auto mark = first; mark != last; ++mark)
        if (reaches(mark->place) && visit(mark->place)) return;
    for (auto mark = sortedEnd; mark != _marks.end(); ++mark)
        if (mark->at == enemy && reaches(mark->place) && visit(mark->place)) return;
}

bool EnemyRoll::Holds(const BaseEnemyController* enemy) const {
    bool held = false;
    VisitEntriesOf(enemy, [&](size_t) { return held = true; });
    return held;
}

bool EnemyRoll::Holds(const BaseEnemyController* enemy, uint32_t life) const {
    bool held = false;
    VisitEntriesOf(enemy, [&](size_t place) { return held = _entries[place].life == life; });
    return held;
}

void EnemyRoll::Append(BaseEnemyController* enemy) {
    _entries.push_back(Entry{engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion()});
    if (_indexed) {
        _marks.push_back(Mark{enemy, static_cast<uint32_t>(_entries.size() - 1)});
        if (_marks.size() - _sortedMarks >= kLatestToMerge) MergeLatestMarks();
    } else if (_entries.size() >= kIndexFrom) {
        BuildIndex();
    }
}

size_t EnemyRoll::Remove(const BaseEnemyController* enemy) {
    size_t removed = 0;
    VisitEntriesOf(enemy, [&](size_t place) {
        LeaveGap(place);
        ++removed;
        return false;
    });
    return removed;
}

void EnemyRoll::LeaveGap(size_t place) {
    _entries[place].gap = true;
    _entries[place].enemy = {};
    ++_gaps;
}

void EnemyRoll::BuildIndex() {
    _marks.clear();
    _marks.reserve(_entries.capacity());  // the marks grow with the list from here
    for (size_t place = 0; place < _entries.size(); ++place)
        if (!_entries[place].gap)
            _marks.push_back(Mark{_entries[place].enemy.Get(), static_cast<uint32_t>(place)});
    std::sort(_marks.begin(), _marks.end(), Before<Mark>);
    _sortedMarks = _marks.size();
    _indexed = true;
}

// The latest marks, sorted on the stack, are merged into the sorted ones from the back, in place.
void EnemyRoll::MergeLatestMarks() {
    std::array<Mark, kLatestToMerge> latest;
    const size_t count = _marks.size() - _sortedMarks;
    std::copy(_marks.begin() + static_cast<std::ptrdiff_t>(_sortedMarks), _marks.end(), latest.begin());
    std::sort(latest.begin(), latest.begin() + static_cast<std::ptrdiff_t>(count), Before<Mark>);
    size_t sorted = _sortedMarks;
    size_t next = count;
    for (size_t write = _marks.size(); next > 0;) {
        if (sorted > 0 && Before(latest[next - 1], _marks[sorted - 1]))
            _marks[--write] = _marks[--sorted];
        else
            _marks[--write] = latest[--next];
    }
    _sortedMarks = _marks.size();
}

// Entries move down over the gaps; the marks follow them, and the gaps' marks go.
void EnemyRoll::CloseGaps() const {
    if (_gaps == 0) return;
    if (_indexed) {
        _newPlace.reserve(_entries.capacity());
        _newPlace.resize(_entries.size());
    }
    uint32_t kept = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].gap) {
            if (_indexed) _newPlace[i] = kGone;
            continue;
        }
        if (_indexed) _newPlace[i] = kept;
        if (kept != i) _entries[kept] = _entries[i];
        ++kept;
    }
    _entries.resize(kept);
    _gaps = 0;
    if (!_indexed) return;
    size_t left = 0;
    size_t sortedLeft = 0;
    for (size_t i = 0; i < _marks.size(); ++i) {
        const uint32_t place = _newPlace[_marks[i].place];
        if (place == kGone) continue;
        _marks[left++] = Mark{_marks[i].at, place};
        if (i < _sortedMarks) sortedLeft = left;
    }
    _marks.resize(left);
    _sortedMarks = sortedLeft;
}

void EnemyRoll::Clear() {
    _entries.clear();
    _gaps = 0;
    _marks.clear();
    _sortedMarks = 0;
    _indexed = false;
}

namespace {

// As many as were dropped and not yet taken again, up to a few: blizzards come and go a few at a
// time.
constexpr size_t kMostRoomsKept = 16;

// Never destroyed: a blizzard torn down with its scene after the program's other statics have
// gone still hands its room back here.
std::vector<EnemyRoll>& KeptRooms() {
    static auto* kept = [] {
        auto* rooms = new std::vector<EnemyRoll>();
        rooms->reserve(kMostRoomsKept);
        return rooms;
    }();
    return *kept;
}

}  // namespace

EnemyRoll EnemyRoll::TakeKeptRoom() {
    std::vector<EnemyRoll>& kept = KeptRooms();
    if (kept.empty()) {
        EnemyRoll roll;
        roll._entries.reserve(kFirstRoom);
        return roll;
    }
    EnemyRoll roll = std::move(kept.back());
    kept.pop_back();
    return roll;
}

void EnemyRoll::KeepRoomOf(EnemyRoll& roll) {
    roll.Clear();
    std::vector<EnemyRoll>& kept = KeptRooms();
    if (kept.size() < kMostRoomsKept) kept.push_back(std::move(roll));
    roll = EnemyRoll{};
}

}  // namespace cb
