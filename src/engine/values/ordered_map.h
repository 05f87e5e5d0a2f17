// A map and a set that iterate in insertion order. Saved documents, granted rewards and wallets
// show their order to players and to the server, so a repeated key keeps its first place and an
// erase closes the gap without reordering the rest.
#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Lets a map keyed by std::string be searched with a string_view or a literal without a copy:
// OrderedMap<std::string, V, StringHash, std::equal_to<>>.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

namespace detail {
// Removes position from a vector of entries and moves the later entries' index down by one.
template <typename Items, typename Index, typename KeyOf>
void EraseAt(Items& items, Index& index, typename Index::iterator it, KeyOf keyOf) {
    size_t position = it->second;
    index.erase(it);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
    for (size_t i = position; i < items.size(); ++i) index[keyOf(items[i])] = i;
}
}  // namespace detail

template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const auto& item : items) InsertOrAssign(item.first, item.second);
    }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    // Entries by position, in insertion order.
    const value_type& At(size_t position) const { return items_.at(position); }
    value_type& At(size_t position) { return items_.at(position); }

    bool Contains(const K& key) const { return FindIn(*this, key) != nullptr; }
    V* Find(const K& key) { return FindIn(*this, key); }
    const V* Find(const K& key) const { return FindIn(*this, key); }
    // With a transparent hash (StringHash) keys of another type are looked up without a copy.
    template <typename Q>
        requires requires { typename Hash::is_transparent; }
    V* Find(const Q& key) {
        return FindIn(*this, key);
    }
    template <typename Q>
        requires requires { typename Hash::is_transparent; }
    const V* Find(const Q& key) const {
        return FindIn(*this, key);
    }
    // The value, or fallback when the key is absent.
    V GetOr(const K& key, V fallback) const {
        const V* v = Find(key);
        return v ? *v : std::move(fallback);
    }
    const V& at(const K& key) const {
        const V* v = Find(key);
        if (!v) throw std::out_of_range("OrderedMap: key not found");
        return *v;
    }
    // Inserts a default value at the end when the key is new.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        return Append(key, V{});
    }
    // The same with a key made for it, which moves in.
    V& operator[](K&& key) {
        if (V* v = Find(key)) return *v;
        return Append(std::move(key), V{});
    }
    // A new key goes to the end; an existing key keeps its place and takes the new value.
    V& InsertOrAssign(const K& key, V value) {
        if (V* v = Find(key)) return *v = std::move(value);
        return Append(key, std::move(value));
    }
    // Adds only when the key is new; returns whether it did.
    bool TryAdd(const K& key, V value) {
        if (Contains(key)) return false;
        Append(key, std::move(value));
        return true;
    }
    bool Erase(const K& key) {
        if (!indexed_) {
            auto it = std::find_if(items_.begin(), items_.end(),
                                   [&](const value_type& item) { return index_.key_eq()(item.first, key); });
            if (it == items_.end()) return false;
            items_.erase(it);
            return true;
        }
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        detail::EraseAt(items_, index_, it, [](const value_type& item) -> const K& { return item.first; });
        return true;
    }
    void Clear() {
        items_.clear();
        index_.clear();
        indexed_ = false;
    }
    void Reserve(size_t n) {
        items_.reserve(n);
        if (n > kWalkedEntries) BuildIndex();
        if (indexed_) index_.reserve(n);
    }
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(items_.size());
        for (const auto& item : items_) keys.push_back(item.first);
        return keys;
    }

    // Equal when the same keys map to equal values; the order is not compared.
    bool operator==(const OrderedMap& o) const {
        if (size() != o.size()) return false;
        for (const auto& [k, v] : items_) {
            const V* other = o.Find(k);
            if (!other || !(*other == v)) return false;
        }
        return true;
    }

private:
    // A map of this many entries or fewer finds its keys by walking them: most maps are that small
    // (an enemy's debuffs, a reward's items), and an index would allocate for every key added.
    // Past it the index is built, and kept until the map is cleared.
    static constexpr size_t kWalkedEntries = 8;

    template <typename Self, typename Q>
    static auto FindIn(Self& self, const Q& key) -> decltype(&self.items_[0].second) {
        if (!self.indexed_) {
            for (auto& item : self.items_)
                if (self.index_.key_eq()(item.first, key)) return &item.second;
            return nullptr;
        }
        auto it = self.index_.find(key);
        return it == self.index_.end() ? nullptr : &self.items_[it->second].second;
    }
    V& Append(K key, V value) {
        if (indexed_) index_.emplace(key, items_.size());
        items_.emplace_back(std::move(key), std::move(value));
        if (!indexed_ && items_.size() > kWalkedEntries) BuildIndex();
        return items_.back().second;
    }
    void BuildIndex() {
        if (indexed_) return;
        index_.reserve(items_.size());
        for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].first, i);
        indexed_ = true;
    }

    std::vector<value_type> items_;
    std::unordered_map<K, size_t, Hash, Eq> index_;  // position of each key, once indexed_
    bool indexed_ = false;
};

template <typename K, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
class OrderedSet {
public:
    using const_iterator = typename std::vector<K>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<K> items) {
        for (const auto& item : items) Add(item);
    }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const K& At(size_t position) const { return items_.at(position); }

    bool Contains(const K& key) const { return index_.find(key) != index_.end(); }
    // Adds at the end when new; returns whether it did.
    bool Add(const K& key) {
        if (Contains(key)) return false;
        index_.emplace(key, items_.size());
        items_.push_back(key);
        return true;
    }
    bool Erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        detail::EraseAt(items_, index_, it, [](const K& item) -> const K& { return item; });
        return true;
    }
    void Clear() {
        items_.clear();
        index_.clear();
    }
    const std::vector<K>& Items() const { return items_; }

    bool operator==(const OrderedSet& o) const {
        if (size() != o.size()) return false;
        for (const auto& k : items_)
            if (!o.Contains(k)) return false;
        return true;
    }

private:
    std::vector<K> items_;
    std::unordered_map<K, size_t, Hash, Eq> index_;
};

}  // namespace engine
