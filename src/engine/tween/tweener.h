// A tween of one value of type T between a start and an end, through a getter and a setter. The
// helpers of tweens.h make these for positions, scales, rotations, colours and fades; use
// Tweens::To for anything else. A subclass may read and write its value itself (Read, Write)
// instead of through the two functions.
#pragma once
#include <functional>

#include "engine/tween/tween.h"

namespace engine {

template <typename T>
T TweenLerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

template <typename T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(const Object* target, Getter get, Setter set, T end, float duration)
        : Tween(target, duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

    // The end is an offset from the start value read when the tween starts.
    Tweener* SetRelative(bool relative = true) {
        relative_ = relative;
        return this;
    }
    // Runs from `from` to the current value instead: the value jumps to `from` now.
    Tweener* From(T from) {
        fromValue_ = from;
        Write(from);
        return this;
    }

protected:
    // For a subclass that overrides Read and Write.
    Tweener(const Object* target, T end, float duration) : Tween(target, duration), end_(end) {}

    virtual T Read() { return get_(); }
    virtual void Write(const T& value) { set_(value); }

private:
    void Startup() override {
        T current = Read();
        if (fromValue_) {
            start_ = *fromValue_;
            end_ = relative_ ? *fromValue_ + end_ : current;
        } else {
            start_ = current;
            if (relative_) end_ = current + end_;
        }
        initial_ = start_;
    }
    void Render(float eased, float, int loop) override {
        T base = start_;
        // Incremental loops carry on from where the last loop ended.
        if (LoopKind() == LoopType::Incremental && loop > 0) base = start_ + (end_ - start_) * float(loop);
        Write(TweenLerp(base, base + (end_ - start_), eased));
    }
    void Rewind() override { Write(initial_); }

    Getter get_;
    Setter set_;
    T start_{}, end_{}, initial_{};
    std::optional<T> fromValue_;
    bool relative_ = false;
};

}  // namespace engine
