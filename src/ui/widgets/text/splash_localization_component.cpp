/*
 * Waits frame by frame until the locale is final, then raises the group's alpha to 1.
 */
#include "ui/widgets/text/splash_localization_component.h"

#include <algorithm>

#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_group.h"

namespace cb {

REGISTER_COMPONENT(SplashLocalizationComponent);

engine::Task<> SplashLocalizationComponent::FadeInWhenReadyAsync() {
    if (!_splashCanvasGroup) co_return;
    while (!LocalizationManager::IsLocaleFinalized()) co_await engine::NextFrame();
    // The flag is never cleared, so one component fades at most once.
    if (_isFading) co_return;
    _isFading = true;
    const float from = _splashCanvasGroup->alpha;
    float elapsed = 0;
    while (elapsed < _fadeDuration && _splashCanvasGroup) {
        co_await engine::NextFrame();
        elapsed += engine::Time::Delta();
        // Starting at 0.2 over 0.5 seconds, the alpha at 0.25 seconds is 0.2 + 0.8 * 0.5 = 0.6.
        _splashCanvasGroup->alpha = std::min(1.f, from + (1 - from) * elapsed / _fadeDuration);
    }
    if (_splashCanvasGroup) _splashCanvasGroup->alpha = 1;
}

}  // namespace cb
