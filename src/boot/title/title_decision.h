// Where the tap on the title leads, from the first-time tutorial's progress. A player whose first
// battle was started but not finished goes back into it; the tutorial itself only starts afresh.
#pragma once
#include <cstdint>
#include <string_view>

namespace cb {

enum class TitleNextStep { StartTutorial, ResumeFirstBattle, Lobby };

struct TitleDecision {
    static constexpr int32_t kFirstBattleBlock = 1;

    static TitleNextStep Decide(bool tutorialCompleted, int32_t currentBlock, bool firstBlockCompleted) {
        if (tutorialCompleted) return TitleNextStep::Lobby;
        if (currentBlock == 0) return TitleNextStep::StartTutorial;
        if (currentBlock == kFirstBattleBlock && !firstBlockCompleted)
            return TitleNextStep::ResumeFirstBattle;
        return TitleNextStep::Lobby;
    }
};

// The status keys the composition root may report while the managers start.
struct TitleLoadingKeys {
    static constexpr std::string_view kPrefix = "TitleLoadingMessage:";
    static constexpr std::string_view kConnecting = "title_loading_connecting_server";
    static constexpr std::string_view kSyncing = "title_loading_syncing_data";
    static constexpr std::string_view kReady = "title_loading_ready";

    // The key of a "TitleLoadingMessage:" event (exact, case-sensitive prefix), when it is one of
    // the three; empty otherwise.
    static std::string_view Parse(std::string_view message) {
        if (!message.starts_with(kPrefix)) return {};
        std::string_view key = message.substr(kPrefix.size());
        if (key == kConnecting || key == kSyncing || key == kReady) return key;
        return {};
    }
};

}  // namespace cb
