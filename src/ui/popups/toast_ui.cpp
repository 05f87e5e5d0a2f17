#include "ui/popups/toast_ui.h"

#include <algorithm>
#include <numbers>
#include <optional>
#include <string>

#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_settings.h"
#include "engine/values/composite_format.h"
#include "engine/values/numeric.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/combat_power_source.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(ToastUI);

namespace {

constexpr double kMsPerSecond = 1000;
constexpr std::string_view kDefaultNumberFormat = "N0";

// The combat-power toast's beats.
constexpr float kPowerSlideShare = 0.6f;
constexpr float kPowerEntranceShare = 0.8f;
constexpr float kPowerIconStartScale = 0.8f;
// The count is one short line: a narrow pill leaves the headings of the screen beside it readable.
constexpr float kPowerToastWidth = 560;
// A plain toast is as wide as its line, between a pill's least width and the strip's whole width
// (the screen less its margins): a short one leaves the buttons along the screen's sides in sight.
constexpr float kLeastToastWidth = 560;
constexpr float kToastSideMargins = 192;
constexpr float kTextPadding = 2 * 40;
constexpr float kLineSlack = 8;  // so that the measured line never wraps in a box of its own width
constexpr float kIconWidthAndGap = 110 + 24;
// Nor is a toast ever wider than the lobby's middle, between its stage arrows (850 apart) less the
// look's gap to each, where it stands over the arrows' height: a longer message takes two lines of
// about half its length, at full size in the same pill.
constexpr float kWidestToast = 800;
constexpr float kTextHeight = 150;  // the message's box, which holds two lines at full size
constexpr float kTwoLineStep = 16;  // how much wider each try at two even lines is
// A pill of one line, and one of two, which is taller so that its first line keeps below the pill's
// shine: both still stand between a popup's text and its buttons.
constexpr float kOneLineHeight = 170, kTwoLinesHeight = 210;
constexpr float kIconPopScale = 1.2f, kIconPopSeconds = 0.18f, kIconSettleSeconds = 0.12f;
constexpr float kCountSeconds = 0.3f;
constexpr float kCountPunch = 0.2f, kCountPunchSeconds = 0.3f;
constexpr int kCountPunchVibrato = 5;
constexpr float kCountPunchElasticity = 0.5f;
constexpr float kTintSeconds = 0.15f;
// How much of the way to a place clear of a new popup's title the toast rises in a second.
constexpr float kRisePerSecond = 20;
constexpr float kPlainPunch = 0.1f, kPlainPunchSeconds = 0.25f;
constexpr int kPlainPunchVibrato = 6;
constexpr float kPlainPunchElasticity = 0.6f;
const engine::Color kDecreaseColour{1, 0.3f, 0.3f, 1};
const engine::Color kIncreaseColour{0.3f, 1, 0.3f, 1};

int RealMs(float seconds) { return static_cast<int>(seconds * kMsPerSecond); }

// A text toast stands in full at least as long as it takes to read: a short moment and a little
// more for each letter, never so long that it stands over the next thing the player does.
constexpr float kReadingSeconds = 1.0f, kReadingSecondsPerLetter = 0.04f, kLongestReading = 2.5f;

float ReadingSeconds(const std::string& message) {
    const auto letters = std::count_if(message.begin(), message.end(),
                                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return std::min(kLongestReading,
                    kReadingSeconds + kReadingSecondsPerLetter * static_cast<float>(letters));
}

}  // namespace

void ToastUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Tutorial;
    uiOptions.isActiveOnLoad = false;
    uiOptions.isDestroyOnHide = true;
    _canvasGroup->alpha = 0;
    // A toast never stands between a finger and the screen below.
    _canvasGroup->blocksRaycasts = false;
    if (auto* rect = GetNode()->GetComponent<engine::RectTransform>())
        _restHeight = rect->AnchoredPosition().y;
}

bool ToastUI::Current(uint64_t run) const { return !IsDestroyPending() && run == _run; }

void ToastUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* data = params.Get<ToastData>(0);
    if (!data) return;
    SetupToast(*data);
    ShowToastAsync(_run).Forget();
}

void ToastUI::OnShowWhileOpen(const UIParams& params) {
    const auto* data = params.Get<ToastData>(0);
    if (!data) return;
    KillAnimations(false);
    _isAnimating = false;
    _isForceClosing = false;
    SetupToast(*data);
    ShowToastAsync(_run).Forget();
}

void ToastUI::SetupToast(const ToastData& data) {
    ++_run;
    _currentToastData = data;
    // A toast is given its text, or a text key to look up.
    _messageText->SetText(UIText::GetOr(data.message, data.message));
    _iconContainer->SetActive(data.useIcon);
    if (data.useIcon && !data.iconSprite.empty()) _iconImage->SetSprite(data.iconSprite);
    _backgroundImage->color = defaultColor;
    FitWidthToMessage();
    StandClearOfTitlesAndPower();
}

void ToastUI::FitWidthToMessage() {
    auto* rect = GetNode()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float strip = std::min(rect->ParentRect().w - kToastSideMargins, kWidestToast);
    const float besides = kTextPadding + kLineSlack + (_currentToastData.useIcon ? kIconWidthAndGap : 0);
    const float line = _messageText->MeasureLayout(0).preferred;
    const bool twoLines = line + besides > strip;
    const float width = twoLines ? TwoEvenLinesWidth(line, besides, strip)
                                 : std::clamp(line + besides, std::min(kLeastToastWidth, strip), strip);
    rect->SetSizeWithCurrentAnchors(0, width);
    rect->SetSizeWithCurrentAnchors(1, twoLines ? kTwoLinesHeight : kOneLineHeight);
    _pillSize = {width, twoLines ? kTwoLinesHeight : kOneLineHeight};
}

// Over a small popup the toast's height is the popup's title's: the toast then stands just above
// the title, where its reply leaves the popup's name readable; over the hero screen it stands above
// the power that it counts. Its entrance slides up to there.
void ToastUI::StandClearOfTitlesAndPower() {
    auto* rect = GetNode()->GetComponent<engine::RectTransform>();
    const std::optional<float> height = HeightClearOfTitlesAndPower(_restHeight);
    if (!rect || !height) return;
    // A toast that nothing moves keeps its place as the screen manager left it.
    if (*height == _restHeight && !_lifted) return;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, *height});
    _lifted = *height != _restHeight;
}

// The height above the middle at which the pill, standing at `from` or higher, clears the popups'
// titles and the screens' power figures open now; nothing before the toast stands on a canvas. With
// `reachBelow` the pill is taken as that much taller downwards: the way it would sweep going down.
std::optional<float> ToastUI::HeightClearOfTitlesAndPower(float from, float reachBelow) {
    auto* canvas = GetNode()->Parent() ? GetNode()->Parent()->GetComponent<engine::RectTransform>() : nullptr;
    auto ui = UIManager::Find();
    if (!canvas || !ui || canvas->LocalRect().h <= 0) return std::nullopt;
    const engine::Rect area = canvas->WorldRect();
    const float scale = area.h / canvas->LocalRect().h;
    engine::Rect atFrom = engine::Rect::FromCenter(area.Center() + engine::Vec2{0, from * scale},
                                                   engine::Vec2{_pillSize.x * scale, _pillSize.y * scale});
    atFrom.y -= reachBelow * scale;
    atFrom.h += reachBelow * scale;
    _placesToClear.Follow(*ui);
    return from + (_placesToClear.BottomClearOf(atFrom) - atFrom.Bottom()) / scale;
}

// A popup that opens while the toast holds brings a title the toast's place did not know of (a
// unit's upgrade toasts, then opens its new cards a frame later): the toast rises clear of it as the
// popup grows. A toast already lifted over one popup's title looks from where it stands, not from
// its rest: the next popup's title may come up there (a name chosen, then the guild's founding and
// its flag picker opening over it). Once nothing lies between it and its rest, as when the popup it
// cleared has closed, it settles back down, where it stood over the screen's own heading.
engine::Task<> ToastUI::RiseClearOfNewTitlesAsync(uint64_t run) {
    auto* rect = GetNode()->GetComponent<engine::RectTransform>();
    if (!rect) co_return;
    while (Current(run) && !_isForceClosing) {
        const float now = rect->AnchoredPosition().y;
        const float step = std::min(1.0f, kRisePerSecond * engine::Time::UnscaledDelta());
        const std::optional<float> height = HeightClearOfTitlesAndPower(std::max(now, _restHeight));
        if (height && *height > now) {
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, now + (*height - now) * step});
            _lifted = true;
        } else if (_lifted && now > _restHeight &&
                   HeightClearOfTitlesAndPower(now, now - _restHeight) == std::optional<float>(now)) {
            const float lower = now + (_restHeight - now) * step;
            rect->SetAnchoredPosition(
                {rect->AnchoredPosition().x, lower < _restHeight + 1 ? _restHeight : lower});
        }
        try {
            co_await engine::NextFrame(DestroyToken());
        } catch (const engine::TaskCanceled&) {
            co_return;
        }
    }
}

// The narrowest pill, from half the line up, whose message breaks into two lines at full size: the
// break falls near the middle, so neither line is a word or two left over.
float ToastUI::TwoEvenLinesWidth(float line, float besides, float widest) const {
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    for (float width = line / 2 + besides; width < widest; width += kTwoLineStep) {
        const engine::Rect box{0, 0, width - besides + kLineSlack, kTextHeight};
        const engine::TextLayout layout =
            engine::TextLayout::Build(fonts, _messageText->text, engine::SettingsOf(*_messageText, box));
        if (layout.fits && layout.lines.size() <= 2 && layout.size == _messageText->size) return width;
    }
    return widest;
}

void ToastUI::KillAnimations(bool complete) {
    if (_animationSequence) _animationSequence->Kill(complete);
    _animationSequence = {};
    engine::Tweens::Kill(GetNode(), complete);
    engine::Tweens::Kill(_canvasGroup.Get(), complete);
    engine::Tweens::Kill(_backgroundImage.Get(), complete);
    engine::Tweens::Kill(_iconImage.Get(), complete);
    engine::Tweens::Kill(_iconImage->GetNode(), complete);
    engine::Tweens::Kill(_messageText.Get(), complete);
    engine::Tweens::Kill(_messageText->GetNode(), complete);
}

// ---------------------------------------------------------------- the default style

engine::Task<> ToastUI::ShowToastAsync(uint64_t run) {
    if (!Current(run)) co_return;
    if (_animationSequence && _currentToastData.animStyle == ToastAnimationStyle::Default) co_return;
    _isAnimating = true;
    _isForceClosing = false;
    if (_currentToastData.animStyle == ToastAnimationStyle::CombatPower) {
        co_await PlayCombatPowerSequenceAsync(run);
        if (Current(run)) _isAnimating = false;
        co_return;
    }
    engine::Ref<engine::Sequence> entrance = MakeEntrance();
    _animationSequence = entrance;
    co_await entrance->AsTask();
    if (!Current(run)) co_return;
    _animationSequence = {};
    RiseClearOfNewTitlesAsync(run).Forget();
    if (!_isForceClosing) {
        try {
            co_await engine::RealDelayMs(RealMs(HoldSeconds()), DestroyToken());
        } catch (const engine::TaskCanceled&) {
        }
    }
    if (Current(run) && !_isForceClosing) co_await HideToastAsync(false, run);
    if (Current(run)) _isAnimating = false;
}

// The request's own time, or the time its text takes to read where that is longer: the plain forms
// ask for 0.2 s, which no one reads.
float ToastUI::HoldSeconds() const {
    return std::max(_currentToastData.duration, ReadingSeconds(_currentToastData.message));
}

// Slides up into its place as it fades in.
engine::Ref<engine::Sequence> ToastUI::MakeEntrance() {
    engine::Node* node = GetNode();
    engine::Vec2 rest = node->LocalPosition();
    node->SetLocalPosition(rest - engine::Vec2{0, slideUpDistance});
    engine::Sequence* entrance = engine::Tweens::MakeSequence(this);
    entrance->Append(engine::Tweens::MoveLocal(node, rest, fadeInDuration)->SetEase(engine::Ease::OutQuart));
    entrance->Join(
        UiTweens::GroupAlpha(_canvasGroup.Get(), 1, fadeInDuration)->SetEase(engine::Ease::OutQuart));
    entrance->SetUnscaled();
    return engine::Ref<engine::Sequence>(entrance);
}

engine::Task<> ToastUI::HideToastAsync(bool fast, uint64_t run) {
    if (_isForceClosing || !Current(run)) co_return;
    _isForceClosing = true;
    KillAnimations(false);
    float duration = fast ? fastFadeOutDuration : fadeOutDuration;
    engine::Node* node = GetNode();
    engine::Sequence* exit = engine::Tweens::MakeSequence(this);
    exit->Append(UiTweens::GroupAlpha(_canvasGroup.Get(), 0, duration)->SetEase(engine::Ease::InQuart));
    exit->Join(engine::Tweens::MoveLocal(node, node->LocalPosition() + engine::Vec2{0, slideUpDistance / 2},
                                         duration)
                   ->SetEase(engine::Ease::InQuart));
    exit->SetUnscaled();
    co_await exit->AsTask();
    if (!Current(run)) co_return;
    if (auto manager = ToastManager::Find()) manager->OnToastHideCompleted(this);
    if (auto ui = UIManager::Find()) ui->HideAsync<ToastUI>().Forget();
}

void ToastUI::ForceClose() {
    if (!IsDestroyPending()) HideToastAsync(true, _run).Forget();
}

void ToastUI::ForceCloseImmediate() {
    if (_isForceClosing) return;
    _isForceClosing = true;
    ++_run;
    KillAnimations(true);
    // Out of sight now: completing the entrance showed it in full, and the screen manager takes a
    // frame to remove it, so it stood under its successor for that frame.
    if (_canvasGroup) _canvasGroup->alpha = 0;
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void ToastUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    KillAnimations(true);
}

void ToastUI::OnDestroy() { KillAnimations(true); }

// ---------------------------------------------------------------- the combat-power style

// The toast slides in with the arrow tinted by the change, the arrow pops, then the count runs
// from the old power to the new one (or the text punches), and the toast waits and leaves.
engine::Task<> ToastUI::PlayCombatPowerSequenceAsync(uint64_t run) {
    if (!Current(run)) co_return;
    const int start = _currentToastData.fromValue;
    const engine::Vec2 rest = PlaceCombatPowerToast();
    std::optional<float> power = CombatPowerSource::BaseAttackPower();
    // Rounded as every caller rounds the count's start and as the screens write the power, so the
    // count lands on the figure beside it (cut down, 1251.6 read 1,251 over the hero screen's 1252).
    const int end = power ? engine::RoundToInt(*power) : start;
    const engine::Color tint = end < start ? kDecreaseColour : kIncreaseColour;
    _iconImage->GetNode()->SetLocalRotation(end < start ? std::numbers::pi_v<float> : 0);
    _iconImage->color = tint;
    if (!co_await PlayBeatAsync(MakePowerEntrance(rest), run)) co_return;
    if (!co_await PlayBeatAsync(MakeIconPop(), run)) co_return;
    if (!co_await PlayBeatAsync(MakePowerCount(start, end, tint), run)) co_return;
    _animationSequence = {};
    if (_currentToastData.duration > 0) {
        try {
            co_await engine::RealDelayMs(RealMs(_currentToastData.duration), DestroyToken());
        } catch (const engine::TaskCanceled&) {
        }
    }
    if (Current(run) && !_isForceClosing) co_await HideToastAsync(false, run);
}

// Narrow, clear and below its place, the arrow small; returns the place.
engine::Vec2 ToastUI::PlaceCombatPowerToast() {
    KillAnimations(false);
    _canvasGroup->alpha = 0;
    engine::Node* node = GetNode();
    if (auto* rect = node->GetComponent<engine::RectTransform>())
        rect->SetSizeWithCurrentAnchors(0, kPowerToastWidth);
    const engine::Vec2 rest = node->LocalPosition();
    node->SetLocalPosition(rest - engine::Vec2{0, kPowerSlideShare * slideUpDistance});
    _iconContainer->SetActive(true);
    _iconImage->GetNode()->SetLocalScale(kPowerIconStartScale);
    _messageText->GetNode()->SetLocalScale(1);
    return rest;
}

engine::Task<bool> ToastUI::PlayBeatAsync(engine::Ref<engine::Sequence> beat, uint64_t run) {
    beat->SetUnscaled();
    _animationSequence = beat;
    co_await beat->AsTask();
    co_return Current(run) && !_isForceClosing;
}

engine::Ref<engine::Sequence> ToastUI::MakePowerEntrance(engine::Vec2 rest) {
    const float seconds = kPowerEntranceShare * fadeInDuration;
    engine::Sequence* entrance = engine::Tweens::MakeSequence(this);
    entrance->Append(engine::Tweens::MoveLocal(GetNode(), rest, seconds)->SetEase(engine::Ease::OutCubic));
    entrance->Join(UiTweens::GroupAlpha(_canvasGroup.Get(), 1, seconds)->SetEase(engine::Ease::OutCubic));
    return engine::Ref<engine::Sequence>(entrance);
}

engine::Ref<engine::Sequence> ToastUI::MakeIconPop() {
    engine::Node* icon = _iconImage->GetNode();
    engine::Sequence* pop = engine::Tweens::MakeSequence(this);
    pop->Append(engine::Tweens::ScaleTo(icon, {kIconPopScale, kIconPopScale}, kIconPopSeconds)
                    ->SetEase(engine::Ease::OutBack));
    pop->Append(engine::Tweens::ScaleTo(icon, {1, 1}, kIconSettleSeconds)->SetEase(engine::Ease::OutQuad));
    return engine::Ref<engine::Sequence>(pop);
}

// A numeric toast counts from the old power to the new with a punch and a flash of the tint; any
// other only punches its text.
engine::Ref<engine::Sequence> ToastUI::MakePowerCount(int start, int end, engine::Color tint) {
    engine::Node* text = _messageText->GetNode();
    engine::Sequence* count = engine::Tweens::MakeSequence(this);
    if (!_currentToastData.isNumericCounter) {
        count->Append(engine::Tweens::PunchScale(text, {kPlainPunch, kPlainPunch}, kPlainPunchSeconds,
                                                 kPlainPunchVibrato, kPlainPunchElasticity));
        return engine::Ref<engine::Sequence>(count);
    }
    const engine::Color startColour = _messageText->color;
    std::string format = _currentToastData.numberFormat.empty() ? std::string(kDefaultNumberFormat)
                                                                : _currentToastData.numberFormat;
    std::string sign = !_currentToastData.showSign ? "" : start < end ? "+" : end < start ? "-" : "";
    engine::Ref<engine::UiText> label = _messageText;
    auto counter = std::make_shared<float>(static_cast<float>(start));
    count->Append(engine::Tweens::To<float>(
                      _messageText.Get(), [counter] { return *counter; },
                      [counter, label, format, sign](const float& value) {
                          *counter = value;
                          if (label)
                              label->SetText(sign +
                                             engine::FormatValue(
                                                 engine::FormatArg(static_cast<int64_t>(value)), format));
                      },
                      static_cast<float>(end), kCountSeconds)
                      ->SetEase(engine::Ease::OutCubic));
    count->Join(engine::Tweens::PunchScale(text, {kCountPunch, kCountPunch}, kCountPunchSeconds,
                                           kCountPunchVibrato, kCountPunchElasticity));
    count->Join(UiTweens::Color(_messageText.Get(), tint, kTintSeconds)->SetEase(engine::Ease::OutQuad));
    count->Insert(
        kTintSeconds,
        UiTweens::Color(_messageText.Get(), startColour, kTintSeconds)->SetEase(engine::Ease::InQuad));
    return engine::Ref<engine::Sequence>(count);
}

}  // namespace cb
