/*
 * Turns authored clip data into a playable clip and poses a node tree from it. Build does the
 * checking once: it resolves property names, makes the curves, refuses unusable flipbooks and
 * sorts the events, so that Sample can rely on them. Sample finds its nodes by path on each call
 * and keeps nothing between calls, so one clip can pose several trees. It does not fire events;
 * they are only handed out through Events.
 */
#include "engine/animation/animation_clip.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/math/angles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/values/stable_sort.h"

namespace engine {

namespace {

AnimatedProperty ParseProperty(const std::string& name) {
    static const std::pair<const char*, AnimatedProperty> kProperties[] = {
        {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
        {"rotation", AnimatedProperty::Rotation},    {"scale", AnimatedProperty::Scale},
        {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
        {"alpha", AnimatedProperty::Alpha},          {"active", AnimatedProperty::Active},
    };
    for (auto& [text, property] : kProperties)
        if (name == text) return property;
    throw std::runtime_error(fmt::format("unknown property '{}'", name));
}

Curve BuildCurve(const AnimationTrackData& track) {
    std::vector<CurveKey> keys;
    bool tangents = false;
    for (const auto& k : track.keys) {
        if (k.size() != 2 && k.size() != 4)
            throw std::runtime_error(
                fmt::format("a key of '{}' needs [time, value] or four numbers", track.property));
        // A single key of four numbers switches the whole track to tangents, and its keys of two
        // numbers then get tangents of 0, which are flat, instead of straight lines.
        tangents |= k.size() == 4;
        keys.push_back({k[0], k[1], k.size() == 4 ? k[2] : 0, k.size() == 4 ? k[3] : 0});
    }
    return tangents ? Curve(std::move(keys)) : Curve::Linear(std::move(keys));
}

Node* Resolve(Node* root, const std::string& path) { return path.empty() ? root : root->Find(path); }

// A widget stands where its anchors and anchored position put it, and the layout puts it back
// there every frame: a key of its position moves the anchored position.
void SetPositionAlong(Node* node, int axis, float value) {
    if (auto* rect = node->GetComponent<RectTransform>()) {
        Vec2 at = rect->AnchoredPosition();
        (axis == 0 ? at.x : at.y) = value;
        rect->SetAnchoredPosition(at);
        rect->Apply();
        return;
    }
    Vec2 at = node->LocalPosition();
    (axis == 0 ? at.x : at.y) = value;
    node->SetLocalPosition(at);
}

void Apply(Node* node, AnimatedProperty property, float value) {
    switch (property) {
        case AnimatedProperty::PositionX:
            SetPositionAlong(node, 0, value);
            break;
        case AnimatedProperty::PositionY:
            SetPositionAlong(node, 1, value);
            break;
        case AnimatedProperty::Rotation:
            node->SetLocalRotation(RadiansOf(value));
            break;
        case AnimatedProperty::Scale:
            node->SetLocalScale(value);
            break;
        case AnimatedProperty::ScaleX:
            // The other axis is read back from the node, so scale.x and scale.y tracks can work
            // side by side. A scale track sets both, and the later track in the clip wins.
            node->SetLocalScale({value, node->LocalScale().y});
            break;
        case AnimatedProperty::ScaleY:
            node->SetLocalScale({node->LocalScale().x, value});
            break;
        case AnimatedProperty::Alpha:
            if (auto* sprite = node->GetComponent<SpriteRenderer>()) sprite->color.a = value;
            break;
        case AnimatedProperty::Active:
            // Curves blend between keys, so a straight line from 0 to 1 switches the node on just
            // after its middle.
            node->SetActive(value > 0.5f);
            break;
    }
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Build(const AnimationClipData& data) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = data.name;
    clip->loop_ = data.loop;
    clip->length_ = data.length;
    for (const auto& track : data.tracks) {
        clip->tracks_.push_back({track.path, ParseProperty(track.property), BuildCurve(track)});
        // The authored length is a minimum that later content extends: with length 1, twelve
        // sprites at 10 frames a second make it 1.2. The last key listed is taken as the latest,
        // so keys belong in time order.
        if (!track.keys.empty()) clip->length_ = std::max(clip->length_, track.keys.back()[0]);
    }
    for (const auto& book : data.flipbooks) {
        // Written as a negated comparison so that NaN is refused too. An empty sprite list would
        // make Sample take a remainder by 0.
        if (book.sprites.empty() || !(book.fps > 0))
            throw std::runtime_error("a flipbook needs sprites and a frame rate above 0");
        clip->flipbooks_.push_back({book.path, book.fps, book.sprites});
        clip->length_ = std::max(clip->length_, float(book.sprites.size()) / book.fps);
    }
    clip->events_ = data.events;
    // The stable sort keeps events of equal time in their authored order.
    StableSort(clip->events_,
               [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

void AnimationClip::Sample(Node* root, float time) const {
    if (!root) return;
    // A path that finds no node is skipped, so a clip can play on a tree that lacks some of its
    // children.
    for (const auto& track : tracks_)
        if (Node* node = Resolve(root, track.path)) Apply(node, track.property, track.curve.Evaluate(time));
    for (const auto& book : flipbooks_) {
        Node* node = Resolve(root, book.path);
        auto* sprite = node ? node->GetComponent<SpriteRenderer>() : nullptr;
        if (!sprite) continue;
        // Negative times are held at 0, because converting a negative float to an unsigned type is
        // undefined.
        size_t frame = size_t(std::max(0.f, time) * book.fps);
        // With four sprites at 10 frames a second, 0.65 seconds gives frame 6: a looping clip
        // shows sprite 2, any other stays on the last, 3. A short flipbook thus repeats within a
        // longer looping clip.
        frame = loop_ ? frame % book.sprites.size() : std::min(frame, book.sprites.size() - 1);
        sprite->sprite = book.sprites[frame];
    }
}

}  // namespace engine
