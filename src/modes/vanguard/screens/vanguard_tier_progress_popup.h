// After a settled duel match: the score rows of the match, and the player's place on the ladder
// moving from before to after it, a gauge of 100 points a segment; a promotion punches the emblem
// and switches it to the next tier, a demotion fades it to the lower one. A tap skips to the end, a
// second closes; the manager commits the standing once it has closed. Unscaled time throughout.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"
#include "modes/vanguard/vanguard_match.h"

namespace engine {
class Animator;
class Button;
class ParticleEmitter;
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class VanguardMedalPanel;

class VanguardScoreEntryRow : public engine::Component {
public:
    engine::Ref<engine::UiText> _labelText, _valueText;
    FIELDS(_labelText, _valueText)

    // A negative change shows its minus, any other a plus.
    void Bind(const std::string& label, int32_t delta);
};

class VanguardTierProgressPopup : public VanguardPopupBase {
public:
    static constexpr int32_t SegmentSize = 100;
    static constexpr float ExtraFillDuration = 0.2f;
    static constexpr float MinFillDuration = 0.2f;

    engine::Ref<engine::Button> _dimButton;
    engine::Ref<engine::UiImage> _tierEmblem;
    engine::Ref<engine::UiText> _divisionText, _tierNameText, _pointsText;
    engine::Ref<VanguardMedalPanel> _medalPanel;
    engine::Ref<engine::Slider> _pointsSlider;
    engine::Ref<engine::Node> _scoreRowParent, _doubleScoreIcon;
    engine::TemplateRef _scoreRowTemplate;
    float _fillDurationPerDivision = 2.3f;
    float _promoteFlashDuration = 0.4f;
    float _medalPopPause = 0.25f;
    float _promoteHoldDuration = 0.7f;
    engine::Ref<engine::Animator> _tierAnimator;
    engine::Ref<engine::ParticleEmitter> _tierGlow;
    engine::TemplateRef _glowEffectTemplate;
    int32_t _tierGlowSiblingIndex = 1;
    // A development aid: a made-up promotion when the popup opens without a record.
    bool _useTestData = false;
    FIELDS(_closeButton, _dimButton, _tierEmblem, _divisionText, _tierNameText, _pointsText, _medalPanel,
           _pointsSlider, _scoreRowParent, _doubleScoreIcon, _scoreRowTemplate, _fillDurationPerDivision,
           _promoteFlashDuration, _medalPopPause, _promoteHoldDuration, _tierAnimator, _tierGlow,
           _glowEffectTemplate, _tierGlowSiblingIndex, _useTestData)

    // The tier animator's state for a tier's group ("Vanguard_Tier_Gold"); the idle one for none.
    static const char* TierStateOf(EVanguardTier tier);
    static VanguardTierProgressData TestRecord();

    bool IsSkipped() const { return _skipped; }
    bool IsFinished() const { return _finished; }
    size_t ScoreRowCount() const { return _scoreRows.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnTap();
    void BuildScoreRows();
    void ClearScoreRows();
    void ApplyTierVisual(EVanguardTier tier, int32_t points);
    void ShowMedals(EVanguardTier tier, int32_t points, bool animate);
    engine::Task<> PlayProgressAsync();
    engine::Task<> AnimateGaugeStepAsync(EVanguardTier tier, int32_t fromPoints, int32_t toPoints);
    engine::Task<> TweenSliderSegmentAsync(int32_t fromSeg, int32_t toSeg);
    engine::Task<> PlayPromoteFlashAsync(EVanguardTier nextTier);
    engine::Task<> PlayDemoteFlashAsync(EVanguardTier lowerTier);
    engine::Task<> PunchEmblemAsync(float strength);
    void UpdateGaugeDisplay();
    void ApplyTierVfx(EVanguardTier tier);
    void PlayTierGlow();
    static void RestartParticleUnscaled(engine::Node* root);
    void SetParticlesUnscaled();
    void KillTweens();
    int32_t _lastTierGroup = -1;
    engine::Ref<engine::ParticleEmitter> _glowInstance;

    VanguardTierProgressData _data;
    bool _hasData = false;
    int32_t _threshold = SegmentSize;
    std::vector<engine::Ref<engine::Node>> _scoreRows;
    bool _skipped = false;
    bool _finished = false;
};

}  // namespace cb
