// A composition root with the save service, the wallet and the profile, over a server stand-in
// that records every batch and answers loads from documents the test sets.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/app/frame_fixture.h"
#include "engine/records/json.h"
#include "engine/scene/node.h"
#include "engine/tasks/completion_source.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"

namespace cb::testing {

class FakeSaveServer : public SaveServerLink {
public:
    enum class Reply { Ok, Error, None };

    bool loggedIn = true;
    bool newAccount = false;
    Reply saveReply = Reply::Ok;
    Reply loadReply = Reply::Ok;
    std::vector<GameDataItem> documents;
    std::vector<engine::Json> batches;
    int loadRequests = 0;
    // Held open until released, so a test can act while an upload is in flight.
    bool holdUploads = false;
    std::vector<engine::CompletionSource<ServerReply<>>> held;

    bool Exists() const override { return true; }
    bool IsLoggedIn() const override { return loggedIn; }
    bool IsNewAccount() const override { return newAccount; }
    std::string CurrentGamerId() const override { return "gamer-1"; }
    engine::Task<ServerReply<>> SaveAll(engine::Json allData) override;
    engine::Task<ServerReply<std::vector<GameDataItem>>> LoadAll() override;
    engine::Task<> WaitForNetwork() override { return engine::Task<>::Completed(); }

    void ReleaseUploads();
    // The record texts of batch `index`, by key.
    std::vector<std::pair<std::string, std::string>> Batch(size_t index) const;
    void SetDocument(std::string key, std::string json);
};

class PlayerTest : public engine::testing::FrameTest {
protected:
    PlayerTest();
    ~PlayerTest() override;

    // Initialises the save service (which loads everything), then the wallet and the profile;
    // `profileInit` is left with the profile's finished start.
    void StartUp();
    // A new account's start, after the resource manager that the features' tables load through.
    void StartNewAccount();
    // Runs frames until the task is done, at most `limit`.
    template <typename T>
    void RunUntilDone(const engine::Task<T>& task, int limit = 600) {
        for (int i = 0; i < limit && !task.IsDone(); ++i) Frames(1);
        ASSERT_TRUE(task.IsDone());
    }

    std::shared_ptr<FakeSaveServer> server = std::make_shared<FakeSaveServer>();
    std::vector<ManagerDefinition> rows;
    Managers* root = nullptr;
    engine::Ref<SaveDataManager> saves;
    engine::Ref<CurrencyManager> wallet;
    engine::Ref<PlayerDataManager> profile;
    engine::Ref<ServerTimeManager> clock;
    engine::Task<> profileInit;
};

}  // namespace cb::testing
