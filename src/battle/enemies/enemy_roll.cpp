#include "battle/enemies/enemy_roll.h"

#include <algorithm>
#include <functional>

#include "battle/enemies/base_enemy_controller.h"

namespace cb {

namespace {
constexpr size_t kRecentToSort = 32;
constexpr uint32_t kGone = UINT32_MAX;
}  // namespace

bool EnemyRoll::Holds(const BaseEnemyController* enemy) const {
    return FirstMatch(enemy, [](const Entry&) { return true; });
}

bool EnemyRoll::Holds(const BaseEnemyController* enemy, uint32_t life) const {
    return FirstMatch(enemy, [life](const Entry& entry) { return entry.life == life; });
}

void EnemyRoll::Append(BaseEnemyController* enemy) {
    _recent.push_back(Mark{enemy, static_cast<uint32_t>(_entries.size())});
    _entries.push_back(Entry{engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion()});
    _gap.push_back(0);
    if (_recent.size() >= kRecentToSort) SortRecent();
}

// An entry answers for the object while its handle still reaches it (a gap's reaches nothing).
bool EnemyRoll::Reaches(const Mark& mark, const BaseEnemyController* enemy) const {
    return mark.at == enemy && _entries[mark.place].enemy.Get() == enemy;
}

template <class Also>
bool EnemyRoll::FirstMatch(const BaseEnemyController* enemy, Also also) const {
    if (!enemy) return false;
    auto before = [](const Mark& a, const Mark& b) { return std::less<>()(a.at, b.at); };
    auto [first, last] = std::equal_range(_sorted.begin(), _sorted.end(), Mark{enemy, 0}, before);
    for (auto mark = first; mark != last; ++mark)
        if (Reaches(*mark, enemy) && also(_entries[mark->place])) return true;
    for (const Mark& mark : _recent)
        if (Reaches(mark, enemy) && also(_entries[mark.place])) return true;
    return false;
}

size_t EnemyRoll::Remove(const BaseEnemyController* enemy) {
    if (!enemy) return 0;
    size_t removed = 0;
    auto before = [](const Mark& a, const Mark& b) { return std::less<>()(a.at, b.at); };
    auto [first, last] = std::equal_range(_sorted.begin(), _sorted.end(), Mark{enemy, 0}, before);
    for (auto mark = first; mark != last; ++mark)
        if (Reaches(*mark, enemy)) LeaveGap(mark->place), ++removed;
    for (const Mark& mark : _recent)
        if (Reaches(mark, enemy)) LeaveGap(mark.place), ++removed;
    return removed;
}

void EnemyRoll::LeaveGap(size_t place) {
    _gap[place] = 1;
    _entries[place].enemy = {};
    ++_gaps;
}

void EnemyRoll::SortRecent() {
    auto before = [](const Mark& a, const Mark& b) { return std::less<>()(a.at, b.at); };
    std::sort(_recent.begin(), _recent.end(), before);
    _merged.resize(_sorted.size() + _recent.size());
    std::merge(_sorted.begin(), _sorted.end(), _recent.begin(), _recent.end(), _merged.begin(), before);
    _sorted.swap(_merged);
    _recent.clear();
}

// Entries move down over the gaps; the marks follow them, and the gaps' marks go.
void EnemyRoll::CloseGaps() const {
    if (_gaps == 0) return;
    _newPlace.resize(_entries.size());
    uint32_t kept = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_gap[i]) {
            _newPlace[i] = kGone;
            continue;
        }
        _newPlace[i] = kept;
        if (kept != i) _entries[kept] = _entries[i];
        ++kept;
    }
    _entries.resize(kept);
    _gap.assign(kept, 0);
    _gaps = 0;
    auto follow = [this](std::vector<Mark>& marks) {
        size_t left = 0;
        for (const Mark& mark : marks)
            if (const uint32_t place = _newPlace[mark.place]; place != kGone)
                marks[left++] = Mark{mark.at, place};
        marks.resize(left);
    };
    follow(_sorted);
    follow(_recent);
}

void EnemyRoll::Clear() {
    _entries.clear();
    _gap.clear();
    _gaps = 0;
    _sorted.clear();
    _recent.clear();
}

}  // namespace cb
