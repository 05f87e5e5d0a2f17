// A relic's picture that idles in a loop. Each time it becomes active it starts its loop at a
// random point, so that several relics on one screen do not move in step.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class UiImage;
}  // namespace engine

namespace cb {

struct RelicData;

class RelicIcon : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::UiImage> iconImage;
    std::string clipName = "RelicIdle";
    FIELDS(animator, iconImage, clipName)

    std::string sprite() const;
    void sprite(const std::string& spritePath);
    void SetSprite(const std::string& spritePath) { sprite(spritePath); }

private:
    void OnEnable() override;

    const RelicData* _relicData = nullptr;  // kept for the editor's preview; nothing reads it
};

}  // namespace cb
