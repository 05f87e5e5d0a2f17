// The open and close parameters of a screen: an ordered list of values of any type, with no schema.
// Each screen reads the positions it knows and tests each value's type, which must match exactly:
// an enumeration is no int and a float is no int. A pointer to a class also answers as a pointer
// to any of its public bases, so a table row derived from another passes as its base.
//
//     UIParams params{std::string("Sure?"), std::string("@confirm"), ToastType::Warning};
//     if (const auto* message = params.Get<std::string>(0)) ...
#pragma once
#include <any>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace cb {

// A callback handed to a screen (a popup's confirm action).
using UIAction = std::function<void()>;

class UIParam {
public:
    template <typename T>
    UIParam(T value) {  // NOLINT: implicit, so that a list of values reads as a list of params
        if constexpr (std::is_same_v<std::decay_t<T>, const char*> ||
                      std::is_same_v<std::decay_t<T>, char*>) {
            value_ = std::string(value);
        } else {
            using V = std::decay_t<T>;
            value_ = V(std::move(value));
            if constexpr (std::is_pointer_v<V> && std::is_class_v<std::remove_cv_t<std::remove_pointer_t<V>>>)
                throwAsPointer_ = [](const std::any& held) { throw std::any_cast<V>(held); };
        }
    }

    template <typename T>
    const T* Get() const {
        if (const T* exact = std::any_cast<T>(&value_)) return exact;
        if constexpr (std::is_pointer_v<T> && std::is_class_v<std::remove_cv_t<std::remove_pointer_t<T>>>) {
            // A derived pointer converts to its base only through a language conversion; the
            // exception machinery performs exactly that one for a thrown pointer.
            if (throwAsPointer_) {
                try {
                    throwAsPointer_(value_);
                } catch (T base) {
                    converted_ = base;
                    return std::any_cast<T>(&converted_);
                } catch (...) {
                }
            }
        }
        return nullptr;
    }
    const std::type_info& Type() const { return value_.type(); }

private:
    std::any value_;
    void (*throwAsPointer_)(const std::any&) = nullptr;
    mutable std::any converted_;
};

class UIParams {
public:
    UIParams() = default;
    UIParams(std::initializer_list<UIParam> values) : values_(values) {}

    void Add(UIParam value) { values_.push_back(std::move(value)); }
    size_t Count() const { return values_.size(); }
    bool Empty() const { return values_.empty(); }

    // The value at a position when it is there and of exactly type T (or a pointer to a class
    // derived from T's pointee); null otherwise.
    template <typename T>
    const T* Get(size_t index) const {
        return index < values_.size() ? values_[index].Get<T>() : nullptr;
    }
    template <typename T>
    bool Is(size_t index) const {
        return Get<T>(index) != nullptr;
    }
    const UIParam& At(size_t index) const { return values_.at(index); }

private:
    std::vector<UIParam> values_;
};

}  // namespace cb
