// The reveal after a recruit: a full-screen animation coloured by the best critter-piece rarity
// among the rewards, in an idle and a finish phase that a tap each shortens, then the rewards
// popup. The panel shows itself for one call and hides again.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "meta/minions/minion_types.h"
#include "player/currency/currency_type.h"
#include "services/audio/audio_play_data.h"

namespace engine {
class Animator;
class Button;
class Node;
struct AnimationEvent;
}  // namespace engine

namespace cb {

// The recruit shop awaits PlayEffectAsync with the pulled rewards, its own skip flag and a
// callback. That callback is where the shop tells the main screen that the reveal is over.
class MinionGachaEffectPanel : public engine::Component {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    // Both event texts are spelled exactly like the public methods InitializeAnimation and
    // ActivateFinishVFXByRarity.
    static constexpr const char* kInitializeEvent = "InitializeAnimation";
    static constexpr const char* kFinishEvent = "ActivateFinishVFXByRarity";

    engine::Ref<engine::Animator> _effectAnimator;
    std::string _boolFinished = "IsFinished";
    // One length for each phase, and a tap may end either phase sooner. With the defaults, the two
    // waits of an untapped reveal add up to 4.
    float _idleDuration = 2, _finishDuration = 2;
    std::string _workSoundName = "minion_gacha_idle";
    std::string _lightSoundName = "minion_gacha_lightEffect";
    std::string _popSoundName = "minion_gacha_popEffect";
    engine::Ref<engine::Button> _tapCatcherButton;
    // The tap and finish groups have seven nodes each but the glow group has six, with no
    // counterpart to _tapVFXTrascend. The finish nodes are named by colour instead of rarity.
    engine::Ref<engine::Node> _tapVFXCommon, _tapVFXUncommon, _tapVFXRare, _tapVFXEpic, _tapVFXLegendary,
        _tapVFXMythic, _tapVFXTrascend;
    engine::Ref<engine::Node> _glowVFXCommon, _glowVFXUncommon, _glowVFXRare, _glowVFXEpic, _glowVFXLegendary,
        _glowVFXMythic;
    engine::Ref<engine::Node> _finishVFXWhite, _finishVFXGreen, _finishVFXBlue, _finishVFXPurple,
        _finishVFXYellow, _finishVFXRed, _finishVFXRainbow;
    // The list holds every public data member and none of the private run state below.
    FIELDS(_effectAnimator, _boolFinished, _idleDuration, _finishDuration, _workSoundName, _lightSoundName,
           _popSoundName, _tapCatcherButton, _tapVFXCommon, _tapVFXUncommon, _tapVFXRare, _tapVFXEpic,
           _tapVFXLegendary, _tapVFXMythic, _tapVFXTrascend, _glowVFXCommon, _glowVFXUncommon, _glowVFXRare,
           _glowVFXEpic, _glowVFXLegendary, _glowVFXMythic, _finishVFXWhite, _finishVFXGreen, _finishVFXBlue,
           _finishVFXPurple, _finishVFXYellow, _finishVFXRed, _finishVFXRainbow)

    engine::Task<> PlayEffectAsync(Rewards rewards, bool isSkip, std::function<void()> onComplete);
    void Advance();
    void InitializeAnimation();
    void ActivateFinishVFXByRarity();
    EMinionRarity GetHighestRarity();
    // The pieces of every critter count, 1157 to 1166.
    static bool IsFragment(ECurrencyType type);
    // Depends on the argument alone, whereas GetHighestRarity needs a panel instance.
    static EMinionRarity GetRarityFromCurrencyType(ECurrencyType type);

private:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnAnimationEvent(const engine::AnimationEvent& event);
    engine::Task<> RunEffectFlowAsync(engine::CancelToken token);
    engine::Task<> PlayIdlePhaseAsync(engine::CancelToken token);
    engine::Task<> PlayFinishPhaseAsync(engine::CancelToken token);
    // The token gives the wait a third way to end besides a tap and the elapsed time.
    engine::Task<> WaitAdvanceOrDelayAsync(float duration, engine::CancelToken token);
    engine::Task<> DelayAsync(float seconds, engine::CancelToken token);
    engine::Task<> StartWorkSoundAsync();
    void ShowRewardPopup();
    void ResetAnimation();
    void DeactivateAllVFX();
    void StopAllSounds();
    engine::Node* TapVFX() const;
    engine::Node* GlowVFX() const;
    engine::Node* FinishVFX() const;

    engine::Fresh<engine::CancelSource> _cts;
    // A completion source can be completed just once, so each wait needs a new one. The optional
    // can be empty while no wait is pending.
    engine::Fresh<std::optional<engine::CompletionSource<>>> _advanceTcs;
    bool _isSkip = false;
    Rewards _rewards;
    EMinionRarity _highestRarity = EMinionRarity::Uncommon;
    // _highestRarity holds some rarity at all times, so it can't tell on its own that the rewards
    // held no critter piece.
    bool hasFragment = false;
    engine::Ref<engine::Node> curActiveTapEffect, curActiveGlowEffect;
    // Handles exist for the light and the work sound, while _popSoundName has none here.
    SfxHandle _lightAudioSource, _workAudioSource;
};

}  // namespace cb
