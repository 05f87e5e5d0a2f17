// One pooled floating text of the battle's overlay canvas: a heal amount, a debuff word or a
// defence word. It pops in, rises, fades on real time and hands itself back to its manager once
// per showing. Ordinary hits and hits on the bunker are the floating-number renderer's.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "battle/damage/damage_types.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
class Sequence;
class UiText;
}  // namespace engine

namespace cb {

class DamageTextManager;

class DamageText : public engine::Component {
public:
    engine::Ref<engine::UiText> _textComponent;
    engine::Ref<engine::RectTransform> _rectTransform;
    static constexpr const char* kTemplateName = "DamageText";
    static constexpr float kScaleStartMultiplier = 1.2f, kFontScale = 1.6f;
    static constexpr float kCanvasHeight = 3040;

    float _moveDistance = 80;
    float _scaleStartMultiplier = kScaleStartMultiplier;
    float _randomOffsetRange = 100;
    float _startPositionYOffset = -100;
    // The font sizes below are on a 1440-wide canvas what they are on the narrow one they were set
    // for, so that the smallest stays readable.
    float _fontScale = kFontScale;
    FIELDS(_textComponent, _rectTransform, _moveDistance, _scaleStartMultiplier, _randomOffsetRange,
           _startPositionYOffset, _fontScale)

    // The colour of each type; a type outside the table takes Normal's.
    static engine::Color ColorOf(EDamageTextType type);
    // "{0:F1}K" from 1000, "{0:F0}" from 100, "{0:F1}" below; a heal with "+" before it.
    static std::string FormatNumber(float amount, EDamageTextType type);

    // Rasterises the glyphs that these words (text keys) are shown with as texts of the type, at
    // every size that a showing's pop passes through on a canvas of that many pixels a unit; each is
    // placed on the glyph pages at its first draw, where it would have gone without this. Read from
    // the text's template, without building it: called while a battle loads, when a new object
    // would move the ids of every one made after it.
    static void PrepareGlyphs(const std::vector<std::string>& words, EDamageTextType type,
                              float canvasPixelsPerUnit);

    void SetManager(DamageTextManager* manager);
    // The canvas heights, bottom and top, of the part of the screen that shows the next showing's
    // point: one half of the duel's split screen, less the band laid over its edge. The word stays
    // whole inside them as it rises. The whole canvas until it is set.
    void SetShownHeights(float bottom, float top) { _shownBottom = bottom, _shownTop = top; }
    void Bind(DamageTextManager* manager) { SetManager(manager); }
    void Show(float amount, engine::Vec2 canvasPosition, EDamageTextType type);
    void ShowText(const std::string& textOrKey, engine::Vec2 canvasPosition, EDamageTextType type);
    void ShowLocalizedText(const std::string& key, engine::Vec2 canvasPosition, EDamageTextType type);
    // Ends at once and hands itself back.
    void ForceComplete();
    void ResetState();
    bool IsShowing() const { return _isAnimationActive; }
    const std::string& CurrentText() const;

private:
    void Awake() override;
    void OnDestroy() override;
    void ApplyText(const std::string& text, EDamageTextType type, float fontSize);
    void PlaceAndAnimate(engine::Vec2 canvasPosition, EDamageTextType type);
    float KeptOnScreen(float x, EDamageTextType type);
    float KeptInShownHeights(float y, EDamageTextType type);
    void Animate(EDamageTextType type);
    void KillAnimation();
    void ReturnToPool();

    engine::Ref<DamageTextManager> _manager;
    engine::Ref<engine::Sequence> _animationSequence;
    engine::Vec2 _originalPosition{};
    float _shownBottom = 0, _shownTop = kCanvasHeight;
    engine::Vec2 _originalScale{1, 1};
    engine::Color _originalColor = engine::Color::White();
    bool _isAnimationActive = false;
    bool _isReturningToPool = false;
};

}  // namespace cb
