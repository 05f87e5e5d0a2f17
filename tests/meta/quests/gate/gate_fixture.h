// The player's save service, wallet and profile with the packed content and the content gate on
// top, started as the game starts them: the gate exists while the saved state is applied, and
// initialises after the profile. Every ContentUnlocked is written down.
#pragma once
#include <string>
#include <vector>

#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "engine/app/reset_registry.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {

inline std::vector<std::string>& OpenedJournal() {
    static std::vector<std::string> journal;
    return journal;
}

inline void NoteOpened(const ContentUnlockEventData& data) {
    OpenedJournal().push_back(engine::EnumName(data.ContentType) + "@" + std::to_string(data.PlayerLevel));
}

class GateTest : public PlayerTest {
protected:
    static constexpr int32_t kTopLevel = 100;
    static constexpr int32_t kExpPerLevel = 10;

    GateTest() {
        root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget();
        gate = engine::Ref<ContentUnlockManager>(root->CreateManager<ContentUnlockManager>(321, false));
        OpenedJournal().clear();
        EventManager::Subscribe<ContentUnlockEventData>(GameEventType::ContentUnlocked, &NoteOpened);
    }
    ~GateTest() override {
        EventManager::Unsubscribe<ContentUnlockEventData>(GameEventType::ContentUnlocked, &NoteOpened);
        engine::ResetRegistry::ResetAll();
    }

    // The save service, wallet and profile start, then the gate.
    void Start() {
        StartUp();
        std::vector<PlayerLevelDataSO> levels;
        for (int32_t level = 2; level <= kTopLevel; ++level) levels.push_back({level, kExpPerLevel, 0, 0});
        profile->SetLevelTable(std::move(levels));
        RunUntilDone(gate->InitializeAsync());
        Frames(1);
    }
    // One grant for the whole climb, as a large reward gives it.
    void ReachLevel(int32_t level) {
        profile->AddExp((level - profile->CurrentLevel) * kExpPerLevel - profile->CurrentExp);
        Frames(1);
    }
    std::vector<std::string> Opened() {
        std::vector<std::string> journal = OpenedJournal();
        OpenedJournal().clear();
        return journal;
    }

    engine::Ref<ContentUnlockManager> gate;
};

}  // namespace cb::testing
