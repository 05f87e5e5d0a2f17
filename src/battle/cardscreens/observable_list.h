// A list that tells its listeners of every addition, as the lucky screens' selected cards do.
#pragma once
#include <vector>

#include "engine/signals/signal.h"

namespace cb {

template <class T>
class ObservableList {
public:
    engine::Signal<T> onAdded;

    void Add(T item) {
        items_.push_back(item);
        onAdded.Emit(item);
    }
    void Clear() { items_.clear(); }
    bool Contains(const T& item) const {
        for (const T& held : items_)
            if (held == item) return true;
        return false;
    }
    size_t Count() const { return items_.size(); }
    const std::vector<T>& Items() const { return items_; }

private:
    std::vector<T> items_;
};

}  // namespace cb
