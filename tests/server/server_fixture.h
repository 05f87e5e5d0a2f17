// A real launch of the server client against a real local server on loopback: a data folder of
// its own, frames on a stepped clock that wait for every reply, and popups that answer as the
// test tells them and count what was shown.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/clock.h"
#include "engine/device/device.h"
#include "engine/net/http_client.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "localserver/local_server.h"
#include "server/network_prompts.h"
#include "server/request_queue.h"
#include "server/server_dialogs.h"
#include "server/server_manager.h"
#include "server/server_settings.h"
#include "server/server_stops.h"
#include "support/scratch_folder.h"

namespace cb::testing {

inline constexpr const char* kTestKey = "T3stKey-16chars!";

struct ShownPopups {
    std::vector<std::string> prompts;  // message keys of the retry-or-exit prompts
    std::vector<std::string> stops;    // "update", "maintenance", "expired", "banned"
    int loadingShown = 0;
    int loadingHidden = 0;
    int quits = 0;
};

// Popups as the screen layer would show them; a prompt is answered by the next scripted answer
// (retry when the script is empty), after a few frames, as a player would.
class ScriptedDialogs : public ServerDialogs {
public:
    ScriptedDialogs(ShownPopups* shown, std::deque<bool>* answers) : shown_(shown), answers_(answers) {}
    bool CanShowPopups() override { return true; }
    engine::Task<bool> AskRetryOrExit(std::string message, std::string, std::string) override {
        shown_->prompts.push_back(message);
        bool retry = true;
        if (!answers_->empty()) {
            retry = answers_->front();
            answers_->pop_front();
        }
        return Answer(retry, beforeAnswer);
    }
    void ShowUpdatePopup(bool) override { shown_->stops.push_back("update"); }
    void ShowMaintenancePopup(std::string, std::string, std::string) override {
        shown_->stops.push_back("maintenance");
    }
    void ShowSessionExpiredPopup(std::string) override { shown_->stops.push_back("expired"); }
    void ShowBannedUserPopup(std::string, std::string) override { shown_->stops.push_back("banned"); }
    void ShowLoading(std::string, float) override { ++shown_->loadingShown; }
    void HideLoading() override { ++shown_->loadingHidden; }
    void QuitApplication() override { ++shown_->quits; }

    // Runs before a prompt is answered (a test restarts the server there).
    static inline std::function<void()> beforeAnswer;

private:
    static engine::Task<bool> Answer(bool retry, std::function<void()> before) {
        co_await engine::Frames(3);
        if (before) before();
        co_return retry;
    }
    ShownPopups* shown_;
    std::deque<bool>* answers_;
};

class ServerTest : public ::testing::Test {
protected:
    ServerTest() {
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        EXPECT_TRUE(device_) << error;
        app_ = std::make_unique<engine::App>(
            engine::AppSetup{.clock = &clock_, .seed = 3, .device = device_.get()});
        app_->Frame();  // start-up work runs on the first frame
        engine::HttpClient::SetWaitForReplies(true);
        StartServer();
        RequestQueue::Init();
        ServerStops::ResetGuards();
        NetworkPrompts::Reset();
        ServerDialogs::Install(std::make_unique<ScriptedDialogs>(&shown_, &answers_));
    }
    ~ServerTest() override {
        ScriptedDialogs::beforeAnswer = nullptr;
        ServerDialogs::Install(nullptr);
        app_.reset();
        server_.reset();
        device_.reset();
        engine::HttpClient::SetWaitForReplies(false);
        ServerManager::DebugGamerId.clear();
    }

    void StartServer(int port = 0) {
        server_ = std::make_unique<local::LocalServer>(
            local::LocalServerOptions{.databaseFile = (folder_ / "server.sqlite3").string(),
                                      .port = port,
                                      .encryptKey = kTestKey,
                                      .developmentSwitch = true});
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        PointClientAt(server_->BaseUrl());
    }
    static void PointClientAt(std::string baseUrl) {
        ServerSettings::Override({.baseUrl = std::move(baseUrl),
                                  .encryptKey = kTestKey,
                                  .appVersion = "1.0.0",
                                  .supportMail = "support@example.com",
                                  .storePage = "https://example.com"});
    }
    void StopServer() {
        if (server_) lastPort_ = server_->Port();
        server_.reset();
    }
    void RestartServer() {
        int port = server_ ? server_->Port() : lastPort_;
        StopServer();
        StartServer(port);
    }

    template <typename T>
    decltype(auto) Await(engine::Task<T> task, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && !task.IsDone(); ++i) app_->Frame();
        EXPECT_TRUE(task.IsDone()) << "the task did not finish";
        return task.Result();
    }
    // A fresh ServerManager on a node of its own, initialised (logged in) like a launch.
    ServerManager* Launch() {
        engine::Node* node = engine::Node::Create("ServerManager");
        ServerManager* manager = node->AddComponent<ServerManager>();
        Await(manager->InitializeAsync());
        return manager;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->Frame();
    }

    ScratchFolder folder_{"server", ScratchFolder::Made::Later};
    engine::SteppedClock clock_{1.0 / 60.0};
    std::unique_ptr<engine::Device> device_;
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<local::LocalServer> server_;
    int lastPort_ = 0;
    ShownPopups shown_;
    std::deque<bool> answers_;
};

}  // namespace cb::testing
