/*
 * Plays a popup's entrance as up to two sequences side by side, one for the panel and one for the
 * dimmed background. Both are kept in _activeSequences by key, and IsPlaying reports whether that
 * map has entries. OnEnable starts the entrance and OnDisable kills it; a new entrance first kills
 * what the last one left. Since a kill can resume the waiting entrance in the middle of the call,
 * entries leave the map before their sequences are killed.
 */
#include "ui/animation/popup_animation_component.h"

#include <vector>

#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(PopupAnimationComponent, "_canvasGroup", "_contentTransform", "_backgroundGroup");

namespace {
constexpr const char* kShow = "show";
constexpr const char* kBackgroundShow = "bg_show";
}  // namespace

void PopupAnimationComponent::OnEnable() {
    if (!_canvasGroup)
        _canvasGroup = engine::Ref<engine::UiGroup>(GetNode()->GetComponent<engine::UiGroup>());
    PlayEntranceAsync().Forget();
}

void PopupAnimationComponent::OnDisable() {
    // A kill resumes the entrance's wait at once, which touches the map: empty it first.
    auto running = std::exchange(_activeSequences, {});
    for (auto& [key, sequence] : running)
        if (sequence) sequence->Kill();
}

// The reference is copied out first because erasing destroys the map's own. The resumed entrance
// then finds no entry under the key and leaves the map alone.
void PopupAnimationComponent::KillSequence(const std::string& key) {
    auto it = _activeSequences.find(key);
    if (it == _activeSequences.end()) return;
    engine::Ref<engine::Sequence> sequence = it->second;
    _activeSequences.erase(it);
    if (sequence) sequence->Kill();
}

engine::Task<> PopupAnimationComponent::PlayEntranceAsync() {
    // Without both a group and a content panel nothing plays, not even the background fade.
    if (!_canvasGroup || !_contentTransform) co_return;
    KillSequence(kShow);
    KillSequence(kBackgroundShow);
    std::vector<engine::Task<>> running;
    if (_backgroundGroup) {
        engine::UiGroup* background = _backgroundGroup.Get();
        background->alpha = 0;
        // The background catches touches from the first frame, even while still transparent; the
        // configured setting applies once the fade completes.
        background->blocksRaycasts = true;
        background->interactable = true;
        engine::Sequence* fade = engine::Tweens::MakeSequence(this);
        if (_bgFadeDelay > 0) fade->AppendInterval(_bgFadeDelay);
        fade->Append(UiTweens::GroupAlpha(background, _bgTargetAlpha, _bgFadeDuration)->SetEase(_bgEase));
        fade->SetUnscaled();
        bool blocks = _bgBlocksRaycastsWhenShown;
        // The callback holds its own reference and checks it, as the background may be gone by the
        // time the fade completes.
        engine::Ref<engine::UiGroup> backgroundRef = _backgroundGroup;
        fade->OnComplete(this, [backgroundRef, blocks] {
            if (backgroundRef) backgroundRef->blocksRaycasts = blocks;
        });
        _activeSequences[kBackgroundShow] = engine::Ref<engine::Sequence>(fade);
        running.push_back(fade->AsTask());
    }
    engine::Sequence* show =
        UiTweens::FadeAndGrowIn(this, _canvasGroup.Get(), _contentTransform->GetNode(), INITIAL_SCALE,
                                ANIMATION_FADE_DURATION, ANIMATION_SCALE_DURATION);
    show->SetUnscaled();
    _activeSequences[kShow] = engine::Ref<engine::Sequence>(show);
    running.push_back(show->AsTask());
    engine::Ref<engine::Sequence> mine(show);
    // Waits for the longer of the two. By default the background alone fades for 0.35 s, so
    // IsPlaying can stay true after the panel has settled.
    co_await engine::WhenAll(std::move(running));
    // A later entrance (the popup shown again meanwhile) keeps its own sequences.
    auto shown = _activeSequences.find(kShow);
    if (shown == _activeSequences.end() || shown->second != mine) co_return;
    _activeSequences.clear();
}

}  // namespace cb
