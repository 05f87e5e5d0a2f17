#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/app/random.h"
#include "engine/app/reset_registry.h"
#include "engine/scene/node.h"
#include "engine/tween/target_tweens.h"

namespace engine {

// Declared here, defined with the runner; lets the by-target helpers walk the running tweens.
std::vector<Ref<Tween>>& RunningTweens();

namespace {

constexpr uint64_t kShakeSeed = 0x5eed7ee9ULL;
Random g_shakeRandom(kShakeSeed);
const ResetRegistration kResetShakes("tween shake random", [] { g_shakeRandom = Random(kShakeSeed); });
// Tweens of an ended game stop where they are; their targets are gone with it.
const ResetRegistration kStopTweens("running tweens", [] { Tweens::KillAll(); });

// Offset of a punch at progress t: a sine that loses amplitude as it goes, swinging back past the
// start by `elasticity` of its forward reach.
float PunchWave(float t, int vibrato, float elasticity) {
    if (t >= 1) return 0;
    float swing = std::sin(t * float(std::max(1, vibrato)) * std::numbers::pi_v<float>);
    if (swing < 0) swing *= std::clamp(elasticity, 0.f, 1.f);
    return swing * (1 - t);
}

class PunchTween : public Tween {
public:
    enum class Part { Position, Scale, Rotation };
    PunchTween(Node* node, Vec2 punch, float duration, int vibrato, float elasticity, Part part)
        : Tween(node, duration),
          node_(node),
          punch_(punch),
          vibrato_(vibrato),
          elasticity_(elasticity),
          part_(part) {
        SetEase(Ease::Linear);
    }

private:
    void Startup() override {
        switch (part_) {
            case Part::Position:
                origin_ = node_->LocalPosition();
                break;
            case Part::Scale:
                origin_ = node_->LocalScale();
                break;
            case Part::Rotation:
                origin_ = {node_->LocalRotation(), 0};
                break;
        }
    }
    void Render(float eased, float, int) override {
        if (!node_) return;
        Vec2 value = origin_ + punch_ * PunchWave(eased, vibrato_, elasticity_);
        switch (part_) {
            case Part::Position:
                node_->SetLocalPosition(value);
                break;
            case Part::Scale:
                node_->SetLocalScale(value);
                break;
            case Part::Rotation:
                node_->SetLocalRotation(value.x);
                break;
        }
    }
    void Rewind() override { Render(1, 1, 0); }

    Ref<Node> node_;
    Vec2 punch_, origin_;
    int vibrato_;
    float elasticity_;
    Part part_;
};

class ShakeTween : public Tween {
public:
    ShakeTween(Node* node, float duration, Vec2 strength, int vibrato, bool fadeOut)
        : Tween(node, duration), node_(node) {
        SetEase(Ease::Linear);
        // The jolts are drawn now, so that one seed gives one shake however the frames fall.
        int count = std::max(1, int(std::lround(duration * float(std::max(1, vibrato)))));
        for (int i = 0; i < count; ++i) {
            float fade = fadeOut ? 1 - float(i) / float(count) : 1;
            jolts_.push_back({g_shakeRandom.Range(-strength.x, strength.x) * fade,
                              g_shakeRandom.Range(-strength.y, strength.y) * fade});
        }
        jolts_.push_back({});  // and it comes to rest
    }

private:
    void Startup() override { origin_ = node_->LocalPosition(); }
    void Render(float eased, float, int) override {
        if (!node_) return;
        float at = eased * float(jolts_.size() - 1);
        size_t i = std::min(size_t(at), jolts_.size() - 2);
        Vec2 offset = Vec2::Lerp(i == 0 ? Vec2{} : jolts_[i - 1], jolts_[i], std::min(1.f, at - float(i)));
        if (eased >= 1) offset = {};
        node_->SetLocalPosition(origin_ + offset);
    }
    void Rewind() override { Render(1, 1, 0); }

    Ref<Node> node_;
    std::vector<Vec2> jolts_;
    Vec2 origin_;
};

// A value of a node, read and written through a handle: a tween never writes into a node that has
// gone. The two plain functions keep the tween free of function objects, whose captures of a
// handle would each take a trip to the heap, for every hit's flash and pop.
template <typename T>
class NodeTweener final : public Tweener<T> {
public:
    using Reader = T (*)(const Node&);
    using Writer = void (*)(Node&, const T&);
    NodeTweener(Node* node, Reader read, Writer write, T end, float duration)
        : Tweener<T>(node, end, duration), node_(node), read_(read), write_(write) {}

private:
    T Read() override {
        const Node* node = node_.Get();
        return node ? read_(*node) : T{};
    }
    void Write(const T& value) override {
        if (Node* node = node_.Get()) write_(*node, value);
    }

    Ref<Node> node_;
    Reader read_;
    Writer write_;
};

template <typename T>
Tweener<T>* NodeTween(Node* node, typename NodeTweener<T>::Reader read, typename NodeTweener<T>::Writer write,
                      T end, float duration) {
    return new NodeTweener<T>(node, read, write, end, duration);
}

}  // namespace

Tweener<Vec2>* Tweens::Move(Node* node, Vec2 world, float duration) {
    return NodeTween<Vec2>(
        node, [](const Node& n) { return n.Position(); }, [](Node& n, const Vec2& v) { n.SetPosition(v); },
        world, duration);
}

Tweener<Vec2>* Tweens::MoveLocal(Node* node, Vec2 local, float duration) {
    return NodeTween<Vec2>(
        node, [](const Node& n) { return n.LocalPosition(); },
        [](Node& n, const Vec2& v) { n.SetLocalPosition(v); }, local, duration);
}

Tweener<float>* Tweens::MoveX(Node* node, float worldX, float duration) {
    return NodeTween<float>(
        node, [](const Node& n) { return n.Position().x; },
        [](Node& n, const float& x) { n.SetPosition({x, n.Position().y}); }, worldX, duration);
}

Tweener<float>* Tweens::MoveY(Node* node, float worldY, float duration) {
    return NodeTween<float>(
        node, [](const Node& n) { return n.Position().y; },
        [](Node& n, const float& y) { n.SetPosition({n.Position().x, y}); }, worldY, duration);
}

Tweener<Vec2>* Tweens::ScaleTo(Node* node, Vec2 scale, float duration) {
    return NodeTween<Vec2>(
        node, [](const Node& n) { return n.LocalScale(); },
        [](Node& n, const Vec2& v) { n.SetLocalScale(v); }, scale, duration);
}

Tweener<float>* Tweens::RotateTo(Node* node, float radians, float duration) {
    return NodeTween<float>(
        node, [](const Node& n) { return n.LocalRotation(); },
        [](Node& n, const float& r) { n.SetLocalRotation(r); }, radians, duration);
}

Tween* Tweens::PunchPosition(Node* node, Vec2 punch, float duration, int vibrato, float elasticity) {
    return new PunchTween(node, punch, duration, vibrato, elasticity, PunchTween::Part::Position);
}

Tween* Tweens::PunchScale(Node* node, Vec2 punch, float duration, int vibrato, float elasticity) {
    return new PunchTween(node, punch, duration, vibrato, elasticity, PunchTween::Part::Scale);
}

Tween* Tweens::PunchRotation(Node* node, float radians, float duration, int vibrato, float elasticity) {
    return new PunchTween(node, {radians, 0}, duration, vibrato, elasticity, PunchTween::Part::Rotation);
}

Tween* Tweens::ShakePosition(Node* node, float duration, Vec2 strength, int vibrato, bool fadeOut) {
    return new ShakeTween(node, duration, strength, vibrato, fadeOut);
}

Sequence* Tweens::MakeSequence(const Object* target) { return new Sequence(target); }

namespace {
// Each tween that runs when the walk starts. Killing and completing run callbacks that may make
// tweens: those join the list past its end, and only the tween phase takes entries out, so the
// walk goes by index over the list itself instead of a copy of it.
template <typename Visit>
void ForEachRunning(Visit visit) {
    std::vector<Ref<Tween>>& running = RunningTweens();
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i)
        if (Tween* t = running[i].Get()) visit(t);
}

// Each tween of `target` that runs when the walk starts, oldest first. A living target's tweens
// are found in its own list; a handle of no object or of a dead one is matched against every
// running tween, as it may equal the target of any of them.
template <typename Visit>
void ForEachOf(const Object* target, const RefBase& wanted, Visit visit) {
    auto ofTarget = [&](Tween* t) {
        if (t->IsActive() && !t->InSequence() && t->Target() == wanted) visit(t);
    };
    if (wanted.GetObject())
        TargetTweens::ForEach(*target, ofTarget);
    else
        ForEachRunning(ofTarget);
}

bool AnyUnfinishedOf(const Object* target, bool countEndless) {
    RefBase wanted(target);
    bool found = false;
    ForEachOf(target, wanted,
              [&](Tween* t) { found = found || (!t->IsFinished() && (countEndless || !t->IsEndless())); });
    return found;
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
    RefBase wanted(target);
    int killed = 0;
    ForEachOf(target, wanted, [&](Tween* t) {
        t->Kill(complete);
        ++killed;
    });
    return killed;
}

int Tweens::Complete(const Object* target) {
    RefBase wanted(target);
    int completed = 0;
    ForEachOf(target, wanted, [&](Tween* t) {
        if (t->IsFinished()) return;
        t->Complete();
        ++completed;
    });
    return completed;
}

bool Tweens::IsTweening(const Object* target) { return AnyUnfinishedOf(target, /*countEndless=*/true); }

bool Tweens::IsTweeningToAnEnd(const Object* target) {
    return AnyUnfinishedOf(target, /*countEndless=*/false);
}

int Tweens::RunningCount() {
    int n = 0;
    for (auto& ref : RunningTweens()) n += ref && ref->IsActive() && !ref->InSequence();
    return n;
}

void Tweens::KillAll() {
    ForEachRunning([](Tween* t) {
        if (!t->InSequence()) t->Kill();
    });
}

void Tweens::SetCapacity(int tweens, int sequences) {
    RunningTweens().reserve(static_cast<size_t>(std::max(tweens, 0)) +
                            static_cast<size_t>(std::max(sequences, 0)));
}

}  // namespace engine
