// A tween a designer places on a template: it moves, scales, fades or turns its own node from where
// the template put it to a set end, with a delay, an ease and loops. It plays by itself when first
// shown (autoPlay), and the auto-play components drive it on events:
//
//     <Node component="TweenAnimation TweenAutoPlayOnLobbyOpen" kind="Scale" to="1.1 1.1" loops="2"
//     yoyo="true"/>
//
// The tween runs over a progress from 0 (rest) to 1 (end), so it can also be played backwards,
// rewound, paused and completed from wherever it stands.
#pragma once
#include <string>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/values/enum_names.h"

namespace engine {
class Tween;
}

namespace cb {

// Move: `to` is an offset from the rest position. Scale: `to` multiplies the rest scale. Fade: `to.x`
// is the end opacity (of the node's group, else its graphic). Rotate: `to.x` is a turn in degrees.
CB_ENUM(TweenAnimationKind, int32_t, Move = 0, Scale = 1, Fade = 2, Rotate = 3)

class TweenAnimation : public engine::Component {
public:
    TweenAnimationKind kind = TweenAnimationKind::Scale;
    engine::Vec2 to{1, 1};
    float duration = 1;
    float delay = 0;
    std::string ease = "OutQuad";  // an easing curve by its name
    int loops = 1;                 // -1: endless
    bool yoyo = false;             // loops go back and forth rather than restarting
    bool autoPlay = true;
    // An effect shown again to play again: auto-play restarts it at every showing, not the first only.
    bool replayOnShow = false;
    bool isActive = true;  // switched off, the auto-play components leave it alone
    bool unscaledTime = true;
    FIELDS(kind, to, duration, delay, ease, loops, yoyo, autoPlay, replayOnShow, isActive, unscaledTime)

    void DORestart();
    void DOPlay();
    void DOPlayForward();
    void DOPlayBackwards();
    void DORewind();
    void DOPause();
    void DOTogglePause();
    void DOComplete();

    float Progress() const { return _progress; }
    bool IsPlaying() const;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Run(float target, bool fromStart);
    void Kill();
    void Apply();

    engine::Ref<engine::Tween> _tween;
    float _progress = 0;
    bool _played = false;
    engine::Vec2 _restPosition, _restScale{1, 1};
    float _restAlpha = 1, _restRotation = 0;
};

}  // namespace cb
