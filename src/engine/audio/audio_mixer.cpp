/*
 * Reads a mixer's text line by line into a flat list of groups, and turns a group's decibels into
 * the linear factor its sounds are multiplied by. Parse cuts each line into words and hands the
 * group lines to AddGroup, which returns what is wrong, if anything. Groups refer to their parent
 * by index, and a parent stands earlier in the list than its children, so GroupGain can walk
 * upwards and is sure to end.
 */
#include "engine/audio/audio_mixer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

// The words of a line of a mixer file, without its comment (from a '#' on).
std::vector<std::string> WordsOf(std::string raw) {
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    return w;
}

}  // namespace

AudioMixer::ParseResult AudioMixer::Parse(std::string_view text, std::string name) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->name_ = std::move(name);
    std::istringstream in{std::string(text)};
    std::string raw;
    int number = 0;
    bool header = false;
    while (std::getline(in, raw)) {
        ++number;
        const std::vector<std::string> w = WordsOf(raw);
        // Blank and comment lines are skipped but still counted, so a fault names the line of the
        // file as written.
        if (w.empty()) continue;
        auto fail = [&](std::string what) {
            return ParseResult{nullptr, fmt::format("line {}: {}", number, what)};
        };
        if (!header) {
            if (w[0] != "mixer") return fail("a mixer file starts with 'mixer'");
            header = true;
            continue;
        }
        if (std::optional<std::string> fault = mixer->AddGroup(w)) return fail(std::move(*fault));
    }
    // An empty text ends up here too, not just one with a lone header.
    if (mixer->groups_.empty()) return {nullptr, "line 1: the mixer declares no group"};
    return {std::move(mixer), {}};
}

// A group's line, "group NAME [parent NAME] [param NAME]", added as the newest group; what is
// wrong with it, or nothing.
std::optional<std::string> AudioMixer::AddGroup(const std::vector<std::string>& w) {
    if (w[0] != "group" || w.size() < 2) return "expected 'group NAME [parent NAME] [param NAME]'";
    // Without a 'param' setting the group's own name is its parameter: 'group Music' answers to
    // SetFloat("Music", ...).
    Group g{w[1], w[1]};
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        if (w[i] == "parent") {
            // The new group is not in the list yet, so it cannot name itself as parent, and no
            // cycle can arise.
            g.parent = FindGroup(w[i + 1]);
            if (g.parent < 0) return fmt::format("parent '{}' is not declared above", w[i + 1]);
        } else if (w[i] == "param") {
            g.parameter = w[i + 1];
        } else {
            return fmt::format("unknown setting '{}'", w[i]);
        }
    }
    // The loop takes settings in pairs and passes over a last lone word: 'group Music parent' has
    // three words and fails here.
    if (w.size() % 2 != 0) return "a setting lacks its value";
    if (FindGroup(g.name) >= 0) return fmt::format("group '{}' is declared twice", g.name);
    groups_.push_back(std::move(g));
    return std::nullopt;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return int(i);
    return -1;
}

// An empty `part` matches every group.
std::vector<int> AudioMixer::FindMatchingGroups(std::string_view part) const {
    std::vector<int> found;
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name.find(part) != std::string::npos) found.push_back(int(i));
    return found;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (auto& g : groups_) {
        if (g.parameter != parameter) continue;
        // std::clamp lets NaN through, and from GroupGain it would spread into the mixed samples;
        // the floor makes it silence.
        g.decibels = std::isnan(decibels) ? kMinDecibels : std::clamp(decibels, kMinDecibels, kMaxDecibels);
        return true;
    }
    return false;
}

// On false, `decibels` keeps what the caller put there.
bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (auto& g : groups_) {
        if (g.parameter != parameter) continue;
        decibels = g.decibels;
        return true;
    }
    return false;
}

// Decibels add up along the chain as factors multiply: -20 under a parent at -20 gives 0.1 * 0.1 =
// 0.01. An index outside the list skips the loop and gives 1.
float AudioMixer::GroupGain(int group) const {
    float gain = 1;
    for (int g = group; g >= 0 && g < int(groups_.size()); g = groups_[size_t(g)].parent) {
        // The floor of the range is silence, not a faint whisper.
        float db = groups_[size_t(g)].decibels;
        gain *= db <= kMinDecibels ? 0.f : std::pow(10.f, db / 20.f);
    }
    return gain;
}

}  // namespace engine
