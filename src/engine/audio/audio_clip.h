// A decoded sound: mono float samples at the engine's mixing rate. Immutable once made, so any
// number of voices can play one clip; held by shared_ptr.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 48000;

struct AudioClip {
    std::string name;  // the file name without folder and extension, e.g. "ButtonClick"
    std::vector<float> samples;
    bool seamlessLoop = false;  // made to repeat without a click (music)

    double Length() const { return double(samples.size()) / kAudioSampleRate; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
