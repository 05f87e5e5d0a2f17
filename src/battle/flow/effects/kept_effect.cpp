/*
 * Compares the play number taken in Of with the object's current one, so that Stop reaches only
 * the play it was made for.
 */
#include "battle/flow/effects/kept_effect.h"

#include <utility>

#include "battle/flow/effects/effect_instance.h"

namespace cb {

KeptEffect KeptEffect::Of(engine::Ref<EffectInstance> instance) {
    // Read before the move below gives the handle away.
    const uint32_t play = instance ? instance->PlayNumber() : 0;
    return KeptEffect{std::move(instance), play};
}
bool KeptEffect::IsPlaying() const {
    return instance && instance->PlayNumber() == play && instance->IsPlaying();
}
void KeptEffect::Stop() {
    if (IsPlaying()) instance->StopEffect();
    instance.Reset();
}

}  // namespace cb
