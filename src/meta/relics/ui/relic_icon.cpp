#include "meta/relics/ui/relic_icon.h"

#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"

namespace cb {

REGISTER_COMPONENT(RelicIcon, "animator");

namespace {
// A look of its own: the relics' idle must not disturb the game's random source.
engine::Random& IdleRandom() {
    static engine::Random random(0x5e11c);
    return random;
}
}  // namespace

std::string RelicIcon::sprite() const { return iconImage ? iconImage->sprite : std::string(); }

void RelicIcon::sprite(const std::string& spritePath) {
    if (iconImage) iconImage->SetSprite(spritePath);
}

void RelicIcon::OnEnable() {
    engine::Animator* idle = animator ? animator.Get() : GetNode()->GetComponent<engine::Animator>();
    if (idle && !clipName.empty()) idle->Play(clipName, IdleRandom().Range(0.0f, 1.0f));
}

}  // namespace cb
