// A map from enemy lives (an enemy's address with its spawn version, EnemyHandle::Key) to what an
// attack keeps of each: pooled enemy objects come back as new enemies, and each life has an entry
// of its own.
//
// The entries lie in one list sorted by key, which a pooled attack keeps from use to use: the few
// dozen enemies that walk into a lightning field take no room of their own, as a tree's node each
// did. A new entry moves the later ones along, so a record of hundreds met one by one (a spinning
// hammer's in a crowd of thousands) does better in a tree.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace cb {

template <typename Value>
class EnemyLifeMap {
public:
    using Key = std::pair<const void*, uint32_t>;
    struct Entry {
        Key key;
        Value value;
    };

    Value* Find(Key key) {
        auto at = LowerBound(key);
        return at != _entries.end() && at->key == key ? &at->value : nullptr;
    }
    // The entry of that life, made with a default value when there was none.
    Value& operator[](Key key) {
        auto at = LowerBound(key);
        if (at == _entries.end() || at->key != key) at = _entries.insert(at, Entry{key, Value{}});
        return at->value;
    }
    template <typename Ended>
    void EraseIf(Ended ended) {
        std::erase_if(_entries, [&](const Entry& entry) { return ended(entry.value); });
    }
    void Clear() { _entries.clear(); }
    size_t Size() const { return _entries.size(); }

private:
    typename std::vector<Entry>::iterator LowerBound(Key key) {
        return std::ranges::lower_bound(_entries, key, {}, &Entry::key);
    }

    std::vector<Entry> _entries;
};

}  // namespace cb
