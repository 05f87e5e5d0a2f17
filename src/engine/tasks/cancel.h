// Cancellation: a CancelSource hands out tokens; every wait given a token ends by throwing
// TaskCanceled once the source is cancelled (in the next task step, never inside Cancel()). A
// stage's tasks share one source that is cancelled when the stage stops.
#pragma once
#include <memory>
#include <stdexcept>

namespace engine {

struct WaitNode;

class TaskCanceled : public std::runtime_error {
public:
    // Every cancellation shares one message, so a throw does not allocate a copy of it.
    TaskCanceled() : std::runtime_error(Message()) {}

private:
    static const std::runtime_error& Message();
};

namespace detail {
struct CancelState;
}

class CancelToken {
public:
    CancelToken() = default;  // never cancelled
    bool IsCancelled() const;
    // Throws TaskCanceled when cancelled; for long loops between waits.
    void ThrowIfCancelled() const;

    // Waits given this token are woken when it is cancelled.
    void Register(WaitNode* node) const;

private:
    friend class CancelSource;
    explicit CancelToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancelState> state_;
};

class CancelSource {
public:
    CancelSource();
    CancelSource(CancelSource&&) noexcept = default;
    CancelSource& operator=(CancelSource&&) noexcept = default;
    // Dropping a source does not cancel it.
    ~CancelSource() = default;

    CancelToken Token() const { return CancelToken(state_); }
    bool IsCancelled() const;
    void Cancel();

    // A source that is also cancelled when `parent` is; for a task group inside a stage.
    static CancelSource Linked(const CancelToken& parent);

private:
    std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
