// Making tweens. Each helper returns the new tween, already running from the next tween phase;
// chain its setters, keep it as Ref<Tween> if you need it later. By target: Kill and Complete act
// on every running tween made for one object.
#pragma once
#include <functional>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweener.h"

namespace engine {

class Node;

template <>
inline Color TweenLerp<Color>(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, t);
}

class Tweens {
public:
    // Any value with a getter and a setter; `target` is the object whose death ends the tween.
    template <typename T>
    static Tweener<T>* To(const Object* target, std::function<T()> get, std::function<void(const T&)> set,
                          T end, float duration) {
        return new Tweener<T>(target, std::move(get), std::move(set), end, duration);
    }

    static Tweener<Vec2>* Move(Node* node, Vec2 world, float duration);
    static Tweener<Vec2>* MoveLocal(Node* node, Vec2 local, float duration);
    static Tweener<float>* MoveX(Node* node, float worldX, float duration);
    static Tweener<float>* MoveY(Node* node, float worldY, float duration);
    static Tweener<Vec2>* ScaleTo(Node* node, Vec2 scale, float duration);
    static Tweener<float>* RotateTo(Node* node, float radians, float duration);

    // Swings the local position (or scale) by `punch` and back, `vibrato` times, ending where it
    // began; `elasticity` 0..1 is how far it swings past the start on the way back.
    static Tween* PunchPosition(Node* node, Vec2 punch, float duration, int vibrato = 10,
                                float elasticity = 1);
    static Tween* PunchScale(Node* node, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween* PunchRotation(Node* node, float radians, float duration, int vibrato = 10,
                                float elasticity = 1);
    // Jolts the local position randomly within `strength`, `vibrato` jolts a second, fading out, and
    // ends where it began. Draws from the tween module's own random source, not the game's.
    static Tween* ShakePosition(Node* node, float duration, Vec2 strength, int vibrato = 10,
                                bool fadeOut = true);

    // A sequence whose death follows `target` (none: it lives until it ends).
    static Sequence* MakeSequence(const Object* target = nullptr);
    // Runs `fn` after `seconds`, unless `owner` is gone by then.
    template <typename Owner, typename Fn>
    static Tween* DelayedCall(Owner* owner, float seconds, Fn&& fn) {
        Sequence* s = MakeSequence(owner);
        s->AppendInterval(seconds);
        s->AppendCallback(owner, std::forward<Fn>(fn));
        return s;
    }

    // Every running top-level tween of `target`; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Complete(const Object* target);
    static bool IsTweening(const Object* target);
    // The same, counting only tweens that will end by themselves: an endless loop (a glow's
    // breath, a spinner) never settles.
    static bool IsTweeningToAnEnd(const Object* target);
    static int RunningCount();
    // Kills every tween (scene teardown, game reset).
    static void KillAll();
    // Makes room for this many running tweens and sequences at once, so that the running list does
    // not grow during play; more may still run.
    static void SetCapacity(int tweens, int sequences);
};

}  // namespace engine
