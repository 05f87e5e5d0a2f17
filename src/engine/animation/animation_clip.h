// A keyed clip: curves of node properties, sprite flipbooks and named events over a length of
// seconds. Authored as JSON in assets/animation (".anim"):
//
//     {"name": "UI_Marine_Idle", "length": 1.2, "loop": true,
//      "tracks": [{"path": "Body", "property": "scale.y", "keys": [[0, 1], [0.6, 1.04], [1.2, 1]]}],
//      "flipbooks": [{"path": "Body", "fps": 10, "sprites": ["Units/Marine", "Units/Marine_step"]}],
//      "events": [{"time": 0.4, "name": "Fire"}]}
//
// Track properties: position.x, position.y, rotation (degrees), scale, scale.x, scale.y, alpha
// (of the node's sprite), active (on above 0.5). A path names a child from the animated node.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/tween/curve.h"

namespace engine {

class Node;

enum class AnimatedProperty { PositionX, PositionY, Rotation, Scale, ScaleX, ScaleY, Alpha, Active };

struct AnimationTrackData {
    std::string path;
    std::string property;
    // [time, value] or [time, value, inTangent, outTangent]; two numbers give straight lines.
    std::vector<std::vector<float>> keys;
    FIELDS(path, property, keys)
};

struct FlipbookData {
    std::string path;
    float fps = 12;
    std::vector<std::string> sprites;
    FIELDS(path, fps, sprites)
};

struct AnimationEvent {
    float time = 0;
    std::string name;
    std::string text;  // a parameter the listener may read
    float number = 0;
    FIELDS(time, name, text, number)
};

struct AnimationClipData {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrackData> tracks;
    std::vector<FlipbookData> flipbooks;
    std::vector<AnimationEvent> events;
    FIELDS(name, length, loop, tracks, flipbooks, events)
};

// The clip ready to play: properties resolved, curves built, events sorted by time.
class AnimationClip {
public:
    struct Track {
        std::string path;
        AnimatedProperty property;
        Curve curve;
    };
    struct Flipbook {
        std::string path;
        float fps;
        std::vector<std::string> sprites;
    };

    // Throws std::runtime_error naming what is wrong (an unknown property, a key without a value).
    static std::shared_ptr<AnimationClip> Build(const AnimationClipData& data);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loop() const { return loop_; }
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // Puts every animated property of `root`'s tree at `time` seconds into the clip.
    void Sample(Node* root, float time) const;

private:
    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<Track> tracks_;
    std::vector<Flipbook> flipbooks_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
