// Fades the splash screen's localized content in once the player's language is settled, so that
// no text shows in the wrong language first.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class UiGroup;
}

namespace cb {

class SplashLocalizationComponent : public engine::Component {
public:
    engine::Ref<engine::UiGroup> _splashCanvasGroup;
    float _fadeDuration = 0.5f;
    FIELDS(_splashCanvasGroup, _fadeDuration)

    bool IsFading() const { return _isFading; }

private:
    void Start() override { FadeInWhenReadyAsync().Forget(); }
    engine::Task<> FadeInWhenReadyAsync();

    bool _isFading = false;
};

}  // namespace cb
