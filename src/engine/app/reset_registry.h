// Static game state registers here, so that one process can play one game after another (the
// driver's relaunch, tests): ResetAll() puts every registered piece back as at launch. Game time
// and object handles are not game state and are never reset.
//
//     static int s_openPopups = 0;
//     static const engine::ResetRegistration kResetPopups("popup count", [] { s_openPopups = 0; });
#pragma once
#include <functional>
#include <string_view>

namespace engine {

class ResetRegistry {
public:
    static void Add(std::string_view name, std::function<void()> reset);
    // Runs every reset, in registration order.
    static void ResetAll();
    static std::size_t Count();
};

struct ResetRegistration {
    ResetRegistration(std::string_view name, std::function<void()> reset) {
        ResetRegistry::Add(name, std::move(reset));
    }
};

// A static value that goes back to its initial value on ResetAll.
template <typename T>
class Resettable {
public:
    explicit Resettable(std::string_view name, T initial = T{}) : initial_(initial), value_(initial) {
        ResetRegistry::Add(name, [this] { value_ = initial_; });
    }
    T& operator*() { return value_; }
    T* operator->() { return &value_; }
    const T& Get() const { return value_; }
    Resettable& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

private:
    T initial_;
    T value_;
};

}  // namespace engine
