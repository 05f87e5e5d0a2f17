// A played effect that its owner may stop before it ends by itself. Effect objects are pooled and
// reused, so the handle remembers the play it was made for and leaves any later one alone.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"

namespace cb {

class EffectInstance;

struct KeptEffect {
    engine::Ref<EffectInstance> instance;
    uint32_t play = 0;

    // The handle of the play that the object runs now (none for no object).
    static KeptEffect Of(engine::Ref<EffectInstance> instance);
    bool IsPlaying() const;
    // Stops the kept play if it still runs, and lets the object go either way.
    void Stop();
};

}  // namespace cb
