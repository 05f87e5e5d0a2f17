/*
 * Starts a configuration manager on a chosen source text and checks the values it answers with.
 * Start sets the source on the shared service, adds the manager to a node, begins its
 * initialisation and runs one frame, so each test reads a settled state. The cases cover an empty
 * object, the packed configuration, a maintenance notice and text that cannot be parsed.
 */
#include <gtest/gtest.h>

#include "core/data/remote_config_manager.h"
#include "core/data/remote_config_service.h"
#include "core/events/event_manager.h"
#include "core_fixture.h"
#include "engine/scene/node.h"

namespace cb {
namespace {

class RemoteConfigTest : public testing::CoreTest {
protected:
    RemoteConfigManager* Start(std::optional<std::string> source) {
        // The source must be in place before initialisation reads it. No value selects the packed
        // configuration, while "{}" is a real source that happens to set nothing.
        RemoteConfigService::Instance().UseSourceText(std::move(source));
        auto* config = engine::Node::Create("config")->AddComponent<RemoteConfigManager>();
        config->InitializeAsync().Forget();
        Frames(1);
        return config;
    }
    static void OnSystem(const std::string& text) { s_seen.push_back(text); }
    static inline std::vector<std::string> s_seen;
};

TEST_F(RemoteConfigTest, AnEmptyConfigurationAnswersTheServiceDefaults) {
    RemoteConfigManager* config = Start("{}");
    EXPECT_TRUE(config->IsRemoteConfigFetched());
    EXPECT_FALSE(config->IsMaintenance());
    EXPECT_TRUE(config->IsVanguardEnabled());
    EXPECT_FALSE(config->IsHordeRankingAggregating());
    EXPECT_FALSE(config->UserRankDetailPopupEnable());
    EXPECT_EQ(config->MaintenanceMessage(), "maintenance_message");
    EXPECT_EQ(config->GetServerUrl(), RemoteConfigManager::BuiltInServerUrl());
}

TEST_F(RemoteConfigTest, ThePackedConfigurationOpensTheSwitchedFeatures) {
    RemoteConfigManager* config = Start(std::nullopt);
    EXPECT_TRUE(config->UserRankDetailPopupEnable());
    EXPECT_TRUE(config->EquipmentPackageIos());
    // A key absent from the configuration returns the caller's default.
    EXPECT_EQ(config->GetLong("missing", 4), 4);
}

TEST_F(RemoteConfigTest, MaintenanceIsAnnounced) {
    s_seen.clear();
    // Subscribed before Start because the announcement is sent during initialisation and would
    // otherwise be missed.
    EventManager::Subscribe<std::string>(GameEventType::SystemEvent, &RemoteConfigTest::OnSystem);
    RemoteConfigManager* config = Start(R"({"is_maintenance":true,"maintenance_message":"Back at noon"})");
    EventManager::Unsubscribe<std::string>(GameEventType::SystemEvent, &RemoteConfigTest::OnSystem);
    EXPECT_TRUE(config->IsMaintenance());
    EXPECT_EQ(config->MaintenanceMessage(), "Back at noon");
    EXPECT_EQ(s_seen, std::vector<std::string>{"MaintenanceModeDetected"});
}

TEST_F(RemoteConfigTest, AnUnreadableSourceFallsBack) {
    RemoteConfigManager* config = Start("not json");
    // Initialisation completes even though nothing was fetched, so being initialised does not
    // imply having a configuration.
    EXPECT_TRUE(config->IsInitialized());
    EXPECT_FALSE(config->IsRemoteConfigFetched());
    EXPECT_TRUE(config->IsRaceTowerEnabled());
    // Without a fetch the caller's default wins, so this key reads false here, although the named
    // getter answers true for a fetched empty configuration.
    EXPECT_EQ(config->GetBool("is_vanguard_enabled", false), false);  // nothing fetched: the default
}

}  // namespace
}  // namespace cb
