// The mixer: a tree of named output groups, each with an exposed volume parameter in decibels.
// Loaded from a small text file so that the game names its groups without code:
//
//   mixer
//   group Master param MasterVolume
//   group Music parent Master param MusicVolume
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer {
public:
    static constexpr float kMinDecibels = -80;
    static constexpr float kMaxDecibels = 20;

    struct ParseResult {
        std::shared_ptr<AudioMixer> mixer;  // none when error is set
        std::string error;                  // "line N: what is wrong"
    };
    static ParseResult Parse(std::string_view text, std::string name);

    const std::string& Name() const { return name_; }
    const std::string& GroupName(int group) const { return groups_[size_t(group)].name; }
    // Exact name; -1 when absent.
    int FindGroup(std::string_view name) const;
    // Groups whose name contains `part`, in declaration order.
    std::vector<int> FindMatchingGroups(std::string_view part) const;

    // Exposed parameters: false when no group exposes that name. Values are clamped to the range above.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;

    // Linear gain of a group: its own parameter times every parent's. 1 for -1 (no group).
    float GroupGain(int group) const;

private:
    struct Group {
        std::string name;
        std::string parameter;
        int parent = -1;
        float decibels = 0;
    };
    std::optional<std::string> AddGroup(const std::vector<std::string>& words);

    std::string name_;
    std::vector<Group> groups_;
};

}  // namespace engine
