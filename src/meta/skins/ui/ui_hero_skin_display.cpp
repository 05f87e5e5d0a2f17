/*
 * Plays a hero's skin on a UI node by starting the animator state named like the skin's clip, then
 * hiding effect nodes by name. Enabling picks what to show: a target currency wins over the random
 * cycle, and with neither the fallback state stays. Targets and pool entries both resolve through
 * the skin manager to the first row of a skin group. The cycle is a coroutine that shrinks and
 * grows the node, so starting it, changing target or pool, disabling and destroying all go through
 * StopCycle, which cancels it and restores the scale recorded in Awake.
 */
#include "meta/skins/ui/ui_hero_skin_display.h"

#include <algorithm>

#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "core/text/collection_helpers.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_image.h"
#include "meta/skins/skin_manager.h"

namespace cb {

REGISTER_COMPONENT(UIHeroSkinDisplay, "_animator");

namespace {
// Matches case-sensitively on any part of the name, so the token "VFX_UI_Marine_Skin" also hides a
// node called "VFX_UI_Marine_Skin03". Empty tokens are skipped because an empty string is found in
// every name and would hide the whole tree.
void HideMatching(engine::Node* node, const std::vector<std::string>& tokens) {
    for (const std::string& token : tokens)
        if (!token.empty() && node->Name().find(token) != std::string::npos) {
            node->SetActive(false);
            break;
        }
    for (engine::Node* child : node->Children()) HideMatching(child, tokens);
}
}  // namespace

// Must be read before a cycle touches the node; taken in mid-tween, a shrunken scale would become
// the resting one.
void UIHeroSkinDisplay::Awake() { _originalScale = GetNode()->LocalScale(); }

void UIHeroSkinDisplay::OnEnable() {
    engine::Animator* animator = FindAnimator();
    ResetSkinVfx();
    if (animator) PlayState(_fallbackClipName);
    if (_targetSkinType != ECurrencyType::None) {
        ShowTarget();
    } else if (_useRandomCycle && !_skinPool.empty()) {
        StartCycle(ResolvePool());
    }
}

engine::Animator* UIHeroSkinDisplay::FindAnimator() {
    if (!_animator)
        _animator = engine::Ref<engine::Animator>(GetNode()->GetComponentInChildren<engine::Animator>(true));
    return _animator.Get();
}

// The first pose shows in this frame, not the next.
void UIHeroSkinDisplay::PlayState(const std::string& state) {
    engine::Animator* animator = FindAnimator();
    if (!animator || state.empty()) return;
    animator->Play(state, 0);
    animator->Advance(0);
}

// A null clip turns into an empty name, which selects the fallback state.
void UIHeroSkinDisplay::ApplyHeroSkin(const std::shared_ptr<engine::AnimationClip>& clip) {
    ApplyHeroSkin(clip ? clip->Name() : std::string());
}

void UIHeroSkinDisplay::ApplyHeroSkin(const std::string& clipName) {
    if (!FindAnimator()) return;
    PlayState(clipName.empty() ? _fallbackClipName : clipName);
    // Runs after PlayState, whose Advance(0) has already applied the first pose, so a matching
    // node switched on by that pose is hidden too.
    ResetSkinVfx();
}

void UIHeroSkinDisplay::ApplyWeaponSprite(engine::UiImage* image, const std::optional<Sprite>& sprite,
                                          const std::optional<Sprite>& fallback) {
    if (!image) return;
    // With neither sprite present the image gets an empty path instead of keeping its previous
    // picture.
    const std::optional<Sprite>& shown = sprite ? sprite : fallback;
    image->SetSprite(shown ? shown->path : std::string());
}

void UIHeroSkinDisplay::ResetSkinVfx() {
    if (!_skinVfxNameTokens.empty()) HideMatching(GetNode(), _skinVfxNameTokens);
}

void UIHeroSkinDisplay::SetTargetSkin(ECurrencyType skin) {
    StopCycle();
    _targetSkinType = skin;
    if (skin != ECurrencyType::None) ShowTarget();
}

void UIHeroSkinDisplay::ShowTarget() {
    auto skins = Managers::Find<SkinManager>();
    auto group = skins ? skins->GetSkinGroupByCurrencyType(_targetSkinType) : std::nullopt;
    // If the currency has no skin group, the pose already showing stays.
    if (group && !group->empty() && group->front()) ApplyHeroSkin(group->front()->SkinAnimationClip());
}

void UIHeroSkinDisplay::SetSkinPool(const std::vector<ECurrencyType>* pool) {
    StopCycle();
    _skinPool = pool ? *pool : std::vector<ECurrencyType>{};
    if (_useRandomCycle && !_skinPool.empty()) StartCycle(ResolvePool());
}

// Hero skins only, one row per skin, in a new order each time.
std::vector<const SkinDataSO*> UIHeroSkinDisplay::ResolvePool() const {
    std::vector<const SkinDataSO*> pool;
    auto skins = Managers::Find<SkinManager>();
    if (!skins) return pool;
    for (ECurrencyType currency : _skinPool) {
        if (currency == ECurrencyType::None) continue;
        auto group = skins->GetSkinGroupByCurrencyType(currency);
        if (group && !group->empty() && group->front() && group->front()->IsHeroSkin())
            pool.push_back(group->front());
    }
    LinqExtension::ShuffleEx(pool);
    return pool;
}

void UIHeroSkinDisplay::StartCycle(std::vector<const SkinDataSO*> pool) {
    // CycleAsync reads pool[0] and takes the index modulo the pool's size, so it must never
    // receive an empty pool.
    if (pool.empty()) return;
    StopCycle();
    *_cycleCts = std::make_shared<engine::CancelSource>();
    CycleAsync(std::move(pool), (*_cycleCts)->Token()).Forget();
}

void UIHeroSkinDisplay::StopCycle() {
    if (*_cycleCts) {
        // The running cycle sees the cancellation at its next wait; its source lives on with it.
        (*_cycleCts)->Cancel();
        _cycleCts->reset();
    }
    // The tween has to die before the scale is written, or its next step would overwrite the
    // restored value.
    engine::Tweens::Kill(GetNode());
    GetNode()->SetLocalScale(_originalScale);
    _cycling = false;
}

engine::Task<> UIHeroSkinDisplay::CycleAsync(std::vector<const SkinDataSO*> pool, engine::CancelToken token) {
    _cycling = true;
    // An interval of 0.1 is raised to 0.5, while the default 3 stays 3. The hold starts after the
    // skin has grown back.
    const float hold = std::max(_cycleInterval, MIN_CYCLE_INTERVAL);
    size_t index = 0;
    try {
        for (;;) {
            const SkinDataSO* skin = pool[index];
            co_await engine::Tweens::ScaleTo(GetNode(), {0, 0}, SKIN_TRANSITION_DURATION)
                ->SetEase(engine::Ease::InBack)
                ->AsTask()
                .WithCancel(token);
            // StopCycle may have run during the tween; going on would change the skin under
            // whatever replaced this cycle.
            if (token.IsCancelled()) co_return;
            // The swap happens at scale zero, where the change of pose can't be seen.
            ApplyHeroSkin(skin->SkinAnimationClip());
            co_await engine::Tweens::ScaleTo(GetNode(), _originalScale, SKIN_TRANSITION_DURATION)
                ->SetEase(engine::Ease::OutBack)
                ->AsTask()
                .WithCancel(token);
            if (token.IsCancelled()) co_return;
            // A pool of three runs 0, 1, 2, 0 and so on; the shuffled order repeats until the pool
            // is resolved again.
            index = (index + 1) % pool.size();
            co_await engine::Delay(hold, token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

}  // namespace cb
