// Rows of one table by id, in the order the table listed them. A row keeps its address while any
// holder may still point at it: a reload or a replacement retires the old rows instead of freeing
// them, and the retired ones go only at the next reload, long after the battle that used them.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace cb {

template <class Row>
class RowCache {
public:
    bool loaded = false;

    const Row* Find(int32_t id) const {
        auto found = rows_.find(id);
        return found == rows_.end() ? nullptr : found->second.get();
    }
    // The row as a shared handle, for tasks that must own what they hold.
    std::shared_ptr<const Row> Share(int32_t id) const {
        auto found = rows_.find(id);
        return found == rows_.end() ? nullptr : found->second;
    }
    bool Contains(int32_t id) const { return rows_.contains(id); }
    // Stores a row, replacing (and retiring) an earlier one of the same id.
    const Row* Put(int32_t id, Row row) {
        auto made = std::make_shared<const Row>(std::move(row));
        auto [at, inserted] = rows_.try_emplace(id, made);
        if (inserted) {
            order_.push_back(id);
        } else {
            retired_.push_back(std::move(at->second));
            at->second = made;
        }
        return made.get();
    }
    // Empties the cache and clears the loaded flag; earlier retired rows are let go now.
    void Clear() {
        retired_.clear();
        for (auto& [id, row] : rows_) retired_.push_back(std::move(row));
        rows_.clear();
        order_.clear();
        loaded = false;
    }
    const std::vector<int32_t>& Order() const { return order_; }
    size_t Size() const { return rows_.size(); }

private:
    std::unordered_map<int32_t, std::shared_ptr<const Row>> rows_;
    std::vector<int32_t> order_;
    std::vector<std::shared_ptr<const Row>> retired_;
};

}  // namespace cb
