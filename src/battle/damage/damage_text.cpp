#include "battle/damage/damage_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/damage/damage_text_manager.h"
#include "core/text/localization_manager.h"
#include "engine/app/random.h"
#include "engine/platform/letterbox.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/templates/template_values.h"
#include "engine/text/font_library.h"
#include "engine/text/text_label.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(DamageText, "_textComponent", "_rectTransform");

namespace {

constexpr std::array<engine::Color, 10> kDamageColors = {
    engine::Color{1, 0.5f, 0.1f, 1},    engine::Color{1, 0.3f, 0.2f, 1}, engine::Color{1, 0.3f, 0.2f, 1},
    engine::Color{0.3f, 0.6f, 1, 1},    engine::Color{1, 0.9f, 0.2f, 1}, engine::Color{0.5f, 0.9f, 1, 1},
    engine::Color{0.4f, 0.8f, 0.3f, 1}, engine::Color{0.2f, 1, 0.3f, 1}, engine::Color{1, 1, 1, 1},
    engine::Color{0.7f, 0.7f, 1, 1}};

// Font sizes as the text's look sets them, before the canvas scale.
constexpr float kNumberSize = 36, kCriticalNumberSize = 42;
constexpr float kWordSize = 25, kCriticalWordSize = 40, kDebuffWordSize = 45, kDefenseWordSize = 42;

// The timeline of one showing, in seconds from its start.
constexpr float kPopEnd = 0.1f, kFadeInEnd = 0.08f, kSettleEnd = 0.25f, kRiseEnd = 0.5f;
constexpr float kFadeOutStart = 0.4f, kEnd = 0.8f, kShrinkStart = 0.6f;
constexpr float kCriticalScale = 1.2f, kCriticalPop = 1.3f, kNormalPop = 1.1f, kShrinkTo = 0.8f;
// How far past its end an OutBack ease swings: the pop's peak, a tenth beyond its target.
constexpr float kBackOvershoot = 1.1f;
constexpr float kThousand = 1000, kHundred = 100;
// The text canvas is as wide as the screen's; a word keeps this margin from its edges at its largest.
constexpr float kCanvasWidth = engine::Letterbox::kCanvasSize.x, kScreenMargin = 48;
static_assert(DamageText::kCanvasHeight == engine::Letterbox::kCanvasSize.y);
// A line of the word stands this many times its type size tall.
constexpr float kLineHeightEms = 1.2f;

engine::Random& CosmeticRandom() {
    static engine::Random random(0x7e47d00d);
    return random;
}

float WordSize(EDamageTextType type) {
    switch (type) {
        case EDamageTextType::Critical:
            return kCriticalWordSize;
        case EDamageTextType::Debuff:
            return kDebuffWordSize;
        case EDamageTextType::Defense:
            return kDefenseWordSize;
        default:
            return kWordSize;
    }
}

// The template's element of the text that shows the word.
const engine::TemplateElement* LabelOf(const engine::TemplateElement& root) {
    for (const engine::TemplateElement& child : root.children)
        if (engine::AttributeOr<std::string>(child, "ref", {}) == "_textComponent") return &child;
    return nullptr;
}

}  // namespace

void DamageText::PrepareGlyphs(const std::vector<std::string>& words, EDamageTextType type,
                               float canvasPixelsPerUnit) {
    engine::TemplateErrors errors;
    const std::optional<engine::TemplateElement> root =
        engine::TemplateLibrary::Main().Expand(kTemplateName, errors);
    const engine::TemplateElement* label = root ? LabelOf(*root) : nullptr;
    if (!label) return;
    // The label as ApplyText sets it and its template gives the rest, in the widget's own units.
    const engine::Vec2 size = engine::AttributeOr(*label, "RectTransform.size", engine::Vec2{});
    engine::TextSettings settings;
    settings.size = WordSize(type) * engine::AttributeOr(*root, "_fontScale", kFontScale);
    settings.area = {-size.x / 2, -size.y / 2, size.x, size.y};
    settings.wrap = engine::AttributeOr(*label, "wrap", settings.wrap);
    settings.fit = engine::AttributeOr(*label, "fit", settings.fit);
    settings.minSize = engine::AttributeOr(*label, "minSize", settings.minSize);
    settings.lineSpacing = engine::AttributeOr(*label, "lineSpacing", settings.lineSpacing);
    settings.rich = !engine::AttributeOr(*label, "literal", false);
    engine::TextLook look;
    look.outlineWidth = engine::AttributeOr(*label, "outlineWidth", 0.0f);
    // Animate's scales: up to the pop's peak, through its swing past it, down to the settled
    // size and, but for a critical text, shrunk from there as it fades.
    const bool critical = type == EDamageTextType::Critical;
    const float base = std::abs(engine::AttributeOr(*root, "scale", engine::Vec2{1, 1}).x) *
                       (critical ? kCriticalScale : 1) * canvasPixelsPerUnit;
    const float peak = base * engine::AttributeOr(*root, "_scaleStartMultiplier", kScaleStartMultiplier) *
                       (critical ? kCriticalPop : kNormalPop) * kBackOvershoot;
    const float lowest = critical ? base : base * kShrinkTo;
    for (const std::string& word : words)
        engine::PrepareGlyphs(engine::FontLibrary::Shared(), LocalizationManager::GetLocalizedText(word),
                              settings, look, lowest, peak);
}

engine::Color DamageText::ColorOf(EDamageTextType type) {
    const auto index = static_cast<size_t>(static_cast<int32_t>(type));
    return index < kDamageColors.size() ? kDamageColors[index] : kDamageColors[0];
}

std::string DamageText::FormatNumber(float amount, EDamageTextType type) {
    std::string text;
    if (amount >= kThousand)
        text = engine::Compose("{0:F1}K", amount * 0.001f);
    else if (amount >= kHundred)
        text = engine::Compose("{0:F0}", amount);
    else
        text = engine::Compose("{0:F1}", amount);
    return type == EDamageTextType::Heal ? "+" + text : text;
}

void DamageText::Awake() {
    if (!_textComponent) _textComponent = GetNode()->GetComponent<engine::UiText>();
    if (!_rectTransform) _rectTransform = GetNode()->GetComponent<engine::RectTransform>();
    _originalScale = GetNode()->LocalScale();
    if (_textComponent) _originalColor = _textComponent->color;
}

void DamageText::OnDestroy() { KillAnimation(); }

void DamageText::SetManager(DamageTextManager* manager) {
    _manager = engine::Ref<DamageTextManager>(manager);
}

// ---------------------------------------------------------------- showing

void DamageText::Show(float amount, engine::Vec2 canvasPosition, EDamageTextType type) {
    KillAnimation();
    const float size = type == EDamageTextType::Critical ? kCriticalNumberSize : kNumberSize;
    ApplyText(FormatNumber(amount, type), type, size);
    PlaceAndAnimate(canvasPosition, type);
}

void DamageText::ShowText(const std::string& textOrKey, engine::Vec2 canvasPosition, EDamageTextType type) {
    KillAnimation();
    ApplyText(LocalizationManager::GetLocalizedText(textOrKey), type, WordSize(type));
    PlaceAndAnimate(canvasPosition, type);
}

void DamageText::ShowLocalizedText(const std::string& key, engine::Vec2 canvasPosition,
                                   EDamageTextType type) {
    KillAnimation();
    ApplyText(LocalizationManager::GetLocalizedText(LocalizationManager::kTableName, key), type,
              WordSize(type));
    PlaceAndAnimate(canvasPosition, type);
}

void DamageText::ApplyText(const std::string& text, EDamageTextType type, float fontSize) {
    if (!_textComponent) return;
    _textComponent->SetText(text);
    _textComponent->color = ColorOf(type);
    _textComponent->size = fontSize * _fontScale;
}

void DamageText::PlaceAndAnimate(engine::Vec2 canvasPosition, EDamageTextType type) {
    const float angle = CosmeticRandom().Range(0.0f, 2 * std::numbers::pi_v<float>);
    const float radius = CosmeticRandom().Range(0.0f, _randomOffsetRange);
    const engine::Vec2 offset{std::cos(angle) * radius, std::sin(angle) * radius};
    _originalPosition = canvasPosition + offset + engine::Vec2{0, _startPositionYOffset};
    _originalPosition.x = KeptOnScreen(_originalPosition.x, type);
    _originalPosition.y = KeptInShownHeights(_originalPosition.y, type);
    if (_rectTransform) _rectTransform->SetAnchoredPosition(_originalPosition);
    if (!GetNode()->ActiveSelf()) GetNode()->SetActive(true);
    Animate(type);
}

// A word over an enemy near the side of the field stays whole: its middle moves in until the word,
// at its settled size, lies inside the screen's margin (which its brief pop may reach into).
float DamageText::KeptOnScreen(float x, EDamageTextType type) {
    if (!_textComponent || !_rectTransform) return x;
    // The box is anchored at one point, so its size is its own, also before the first layout.
    const float boxWidth = _rectTransform->spec.sizeDelta.x;
    const float width = std::min(_textComponent->MeasureLayout(0).preferred, boxWidth);
    const float scale = _originalScale.x * (type == EDamageTextType::Critical ? kCriticalScale : 1);
    const float half = std::min(width * scale / 2, kCanvasWidth / 2 - kScreenMargin);
    return std::clamp(x, kScreenMargin + half, kCanvasWidth - kScreenMargin - half);
}

// A word over an enemy near the edge of its part of the screen (by the duel's score band, where
// the snakes come in) stays whole there: it starts high enough to keep the margin at its settled
// size and rises no further than the margin below the top. A part too low for the word leaves it.
float DamageText::KeptInShownHeights(float y, EDamageTextType type) {
    if (!_textComponent) return y;
    const float scale = _originalScale.y * (type == EDamageTextType::Critical ? kCriticalScale : 1);
    const float half = _textComponent->size * kLineHeightEms * scale / 2;
    const float lowest = _shownBottom + kScreenMargin + half;
    const float highest = _shownTop - kScreenMargin - half - _moveDistance;
    return lowest <= highest ? std::clamp(y, lowest, highest) : y;
}

void DamageText::Animate(EDamageTextType type) {
    // A text without its widgets never animates and waits for ForceComplete.
    if (!_rectTransform || !_textComponent || _isAnimationActive) return;
    _isAnimationActive = true;
    _isReturningToPool = false;
    engine::Node* node = GetNode();
    node->SetLocalScale(0);
    UiTweens::SetAlpha(_textComponent.Get(), 0);

    const bool critical = type == EDamageTextType::Critical;
    const engine::Vec2 base = critical ? _originalScale * kCriticalScale : _originalScale;
    const engine::Vec2 peak = base * _scaleStartMultiplier * (critical ? kCriticalPop : kNormalPop);
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->SetUnscaled(true);
    sequence->Insert(0, engine::Tweens::ScaleTo(node, peak, kPopEnd)->SetEase(engine::Ease::OutBack));
    sequence->Insert(0, UiTweens::Alpha(_textComponent.Get(), 1, kFadeInEnd));
    sequence->Insert(
        kPopEnd, engine::Tweens::ScaleTo(node, base, kSettleEnd - kPopEnd)->SetEase(engine::Ease::OutQuart));
    sequence->Insert(kPopEnd, UiTweens::AnchoredPosition(_rectTransform.Get(),
                                                         _originalPosition + engine::Vec2{0, _moveDistance},
                                                         kRiseEnd - kPopEnd)
                                  ->SetEase(engine::Ease::OutQuart));
    sequence->Insert(
        kFadeOutStart,
        UiTweens::Alpha(_textComponent.Get(), 0, kEnd - kFadeOutStart)->SetEase(engine::Ease::InQuad));
    if (!critical)
        sequence->Insert(kShrinkStart, engine::Tweens::ScaleTo(node, base * kShrinkTo, kEnd - kShrinkStart)
                                           ->SetEase(engine::Ease::InQuad));
    // A callback at the end, not a completion listener: the listener is two blocks on the heap
    // for every word a crowd's debuffs show.
    sequence->InsertCallback(kEnd, this, [this] {
        _isAnimationActive = false;
        ReturnToPool();
    });
    _animationSequence = sequence;
}

// ---------------------------------------------------------------- ending

void DamageText::KillAnimation() {
    if (_animationSequence) _animationSequence->Kill();
    _animationSequence = {};
    _isAnimationActive = false;
}

void DamageText::ForceComplete() {
    KillAnimation();
    if (!IsDestroyPending()) ReturnToPool();
}

void DamageText::ReturnToPool() {
    if (_isReturningToPool) return;
    _isReturningToPool = true;
    if (DamageTextManager* manager = _manager.Get())
        manager->ReturnDamageText(this);
    else
        GetNode()->Destroy();
}

void DamageText::ResetState() {
    KillAnimation();
    if (_rectTransform) _rectTransform->SetAnchoredPosition({0, 0});
    GetNode()->SetLocalScale(_originalScale);
    if (_textComponent) {
        _textComponent->color = _originalColor;
        _textComponent->SetText("");
        UiTweens::SetAlpha(_textComponent.Get(), 1);
    }
    _isAnimationActive = false;
    _isReturningToPool = false;
}

const std::string& DamageText::CurrentText() const {
    static const std::string kNone;
    return _textComponent ? _textComponent->text : kNone;
}

}  // namespace cb
