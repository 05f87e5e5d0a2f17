/*
 * Starts endless tweens when the page is enabled and undoes them when it is disabled. Each tween
 * is tied to a target object, and OnDisable kills by that same target, so a tween added here needs
 * its kill and its reset there. The starting positions are read from the objects at each showing,
 * which is why the resets matter.
 */
#include "app/gallery/tween_demo.h"

#include <numbers>
#include <sstream>

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace coilbreak {

REGISTER_COMPONENT(GalleryTweenDemo);

namespace {

constexpr float kCoinRise = 220;
constexpr float kCoinGrowth = 1.5f;
constexpr float kPause = 0.4f;

// Reads through AnchoredPosition but writes to the spec, the same field that OnDisable resets.
engine::Tweener<engine::Vec2>* MoveAnchored(engine::RectTransform* rect, engine::Vec2 to, float seconds) {
    return engine::Tweens::To<engine::Vec2>(
        rect, [rect] { return rect->AnchoredPosition(); },
        [rect](const engine::Vec2& at) { rect->spec.anchoredPosition = at; }, to, seconds);
}

}  // namespace

void GalleryTweenDemo::Awake() { _punch->OnClick(this, &GalleryTweenDemo::Punch); }

void GalleryTweenDemo::OnEnable() {
    StartBalls();
    // One full clockwise turn per loop, so the end of a loop looks the same as its start and the
    // spin has no visible jump.
    engine::Tweens::RotateTo(_spinner.Get(), -2 * std::numbers::pi_v<float>, seconds)
        ->SetLoops(-1, engine::LoopType::Incremental);
    engine::UiImage* bar = _bar.Get();
    // The fill runs from the current amount, so it is emptied first; OnDisable leaves the bar as
    // it stopped.
    bar->fillAmount = 0;
    engine::Tweens::To<float>(
        bar, [bar] { return bar->fillAmount; }, [bar](const float& amount) { bar->fillAmount = amount; }, 1.f,
        seconds * 2)
        ->SetEase(engine::Ease::InOutCubic)
        ->SetLoops(-1, engine::LoopType::Yoyo);
    StartSequence();
}

void GalleryTweenDemo::OnDisable() {
    // Back to where the layout put everything, so the next showing starts alike.
    for (engine::Ref<engine::RectTransform>& ball : _balls) {
        // The kill comes before the reset, or a tween still running would write over it. Without
        // the reset a ball stopped at x = 300 would next run to 1200 instead of 900, since the
        // travel is added to where it stands.
        engine::Tweens::Kill(ball.Get());
        ball->spec.anchoredPosition.x = 0;
    }
    engine::Tweens::Kill(_spinner.Get());
    _spinner->SetLocalRotation(0);
    engine::Tweens::Kill(_bar.Get());
    // The coin's sequence was made with this component as its target, so it is killed through it
    // and not through the coin.
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(_coin.Get());
    _coin->spec.anchoredPosition = {};
    _coin->GetNode()->SetLocalScale(1);
    // Ends a punch cut short by the page being hidden, so that the button does not come back at a
    // swollen scale.
    engine::Tweens::Kill(_punch->GetNode());
    _punch->GetNode()->SetLocalScale(1);
}

void GalleryTweenDemo::StartBalls() {
    std::istringstream names(eases);
    std::string name;
    for (size_t i = 0; names >> name && i < _balls.size(); ++i) {
        std::optional<engine::Ease> ease = engine::ParseEase(name);
        if (!ease) {
            engine::Log::Error("No ease is called {}", name);
            // The ball of an unknown ease stands still, and the next name still goes to the next
            // ball.
            continue;
        }
        engine::RectTransform* ball = _balls[i].Get();
        engine::Vec2 at = ball->AnchoredPosition();
        MoveAnchored(ball, {at.x + travel, at.y}, seconds)
            ->SetEase(*ease)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// Append starts a step after the one before, and Join runs beside the step just appended. With
// seconds at 1.4, a loop takes 0.7 rising, 0.4 waiting, 0.7 falling and 0.4 waiting: 2.2 seconds.
void GalleryTweenDemo::StartSequence() {
    engine::RectTransform* coin = _coin.Get();
    engine::Node* node = coin->GetNode();
    engine::Vec2 rest = coin->AnchoredPosition();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->Append(
        MoveAnchored(coin, {rest.x, rest.y + kCoinRise}, seconds / 2)->SetEase(engine::Ease::OutQuad));
    sequence->Join(engine::Tweens::ScaleTo(node, {kCoinGrowth, kCoinGrowth}, seconds / 2));
    sequence->AppendInterval(kPause);
    sequence->Append(MoveAnchored(coin, rest, seconds / 2)->SetEase(engine::Ease::OutBounce));
    sequence->Join(engine::Tweens::ScaleTo(node, {1, 1}, seconds / 2));
    sequence->AppendInterval(kPause);
    sequence->SetLoops(-1);
}

void GalleryTweenDemo::Punch() {
    engine::Node* node = _punch->GetNode();
    // Finishes a punch still running, so that a quick second tap starts from the resting scale and
    // not from the middle of a swing.
    engine::Tweens::Complete(node);
    engine::Tweens::PunchScale(node, {0.25f, 0.25f}, 0.45f);
}

}  // namespace coilbreak
