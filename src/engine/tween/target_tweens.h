// The running tweens of each target, oldest first. Each tween is a link of its target's list, kept
// by the target's object slot, so that killing, completing or asking by target walks that target's
// own tweens: the running list holds every tween of the game, the kept flash of every enemy among
// them, and a hit that kills its target's tweens would otherwise walk them all. A tween leaves its
// list where it leaves the running list (killed, or taken into a sequence), or when it dies.
#pragma once
#include <cstdint>

#include "engine/object/object.h"
#include "engine/tween/tween.h"

namespace engine {

class TargetTweens {
public:
    // At creation: the tween joins the end of its target's list (a tween with no living target
    // joins none).
    static void Link(Tween& tween, const Object* target);
    static void Unlink(Tween& tween);

    // Each tween in the list of `target`'s slot that was made before the walk began, oldest first;
    // tweens that a visit makes are left for the next walk. A visit may kill or complete any tween:
    // the one visited is pinned, so its link can still be read, and one that dies leaves the list
    // at once. The list of a slot can hold tweens of an earlier life of it: ask Target().
    template <typename Visit>
    static void ForEach(const Object& target, Visit visit) {
        const uint64_t before = made_;
        Tween* tween = First(target.Slot());
        while (tween && tween->madeAt_ < before) {
            ObjectPin pin(tween);
            visit(tween);
            tween = tween->nextOfTarget_;
        }
    }

private:
    static Tween* First(uint32_t slot);

    static inline uint64_t made_ = 0;
};

}  // namespace engine
