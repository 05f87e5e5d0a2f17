// The animated hero on UI screens, in a skin: the one a screen hands it, the skin a reward's
// currency stands for, or an endless shuffled cycle of skins that shrink out and grow back in.
// The rig under it has one animator state per hero skin, named like the skin's clip.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/assets/sprite.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace engine {
class AnimationClip;
class Animator;
class UiImage;
}  // namespace engine

namespace cb {

class SkinDataSO;

class UIHeroSkinDisplay : public engine::Component {
public:
    static constexpr float SKIN_TRANSITION_DURATION = 0.2f;
    static constexpr float MIN_CYCLE_INTERVAL = 0.5f;

    engine::Ref<engine::Animator> _animator;
    std::string _fallbackClipName = "UI_Marine_Idle";
    std::vector<std::string> _skinVfxNameTokens{"VFX_UI_Marine_Skin"};
    ECurrencyType _targetSkinType = ECurrencyType::None;
    bool _useRandomCycle = false;
    std::vector<ECurrencyType> _skinPool;
    float _cycleInterval = 3;
    FIELDS(_animator, _fallbackClipName, _skinVfxNameTokens, _targetSkinType, _useRandomCycle, _skinPool,
           _cycleInterval)

    void ApplyHeroSkin(const std::shared_ptr<engine::AnimationClip>& clip);
    // The state of that name, for callers that know the clip only by name.
    void ApplyHeroSkin(const std::string& clipName);
    static void ApplyWeaponSprite(engine::UiImage* image, const std::optional<Sprite>& sprite,
                                  const std::optional<Sprite>& fallback);
    void SetTargetSkin(ECurrencyType skin);
    void SetSkinPool(const std::vector<ECurrencyType>* pool);
    void ResetSkinVfx();
    bool IsCycling() const { return _cycling; }
    engine::Vec2 RestingScale() const { return _originalScale; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { StopCycle(); }
    void OnDestroy() override { StopCycle(); }
    engine::Animator* FindAnimator();
    void PlayState(const std::string& state);
    void ShowTarget();
    std::vector<const SkinDataSO*> ResolvePool() const;
    void StartCycle(std::vector<const SkinDataSO*> pool);
    void StopCycle();
    engine::Task<> CycleAsync(std::vector<const SkinDataSO*> pool, engine::CancelToken token);

    engine::Fresh<std::shared_ptr<engine::CancelSource>> _cycleCts;
    engine::Vec2 _originalScale{1, 1};
    bool _cycling = false;
};

}  // namespace cb
