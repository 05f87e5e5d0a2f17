/*
 * Sends event records through the logger and reads back what the desktop analytics and attribution
 * services wrote down, one line for each event received. The functions that build each
 * destination's data are also called directly, to compare how one record looks in each shape. The
 * server's share is checked only as the object built for it.
 */
#include <gtest/gtest.h>

#include "engine/device/outside_world.h"
#include "services/analytics/analytics_event_logger.h"
#include "services_fixture.h"

namespace cb {
namespace {

using Logger = AnalyticsEventLogger;

class AnalyticsLoggerTest : public testing::ServicesTest {
protected:
    // The cast is to a reference, so it throws std::bad_cast if another implementation is
    // installed, instead of giving a null to read through.
    engine::DesktopAnalytics& analytics() {
        return dynamic_cast<engine::DesktopAnalytics&>(engine::OutsideWorld::Analytics());
    }
    engine::DesktopAttribution& attribution() {
        return dynamic_cast<engine::DesktopAttribution&>(engine::OutsideWorld::Attribution());
    }
};

TEST_F(AnalyticsLoggerTest, ABareEventReachesAnalyticsAndAttributionUnderItsName) {
    Logger::LogEvent(AnalyticsEventParams("first_loading")
                         .WithAttributionAction("AppOpen")
                         .WithAttributionLabel("SplashScreen"));
    // The size is asserted before the first line is read, because an ASSERT ends the test where an
    // EXPECT would go on to index an empty list.
    ASSERT_EQ(analytics().Record().Lines().size(), 1u);
    EXPECT_EQ(analytics().Record().Lines()[0], "first_loading");
    ASSERT_EQ(attribution().Record().Lines().size(), 1u);
    EXPECT_EQ(attribution().Record().Lines()[0],
              R"(event first_loading semantic={"action":"AppOpen","label":"SplashScreen"} custom={})");
}

TEST_F(AnalyticsLoggerTest, EachDestinationGetsItsOwnShape) {
    AnalyticsEventParams record("chest");
    // The keys are chosen to collide: "action" is both a parameter and the attribution action, and
    // "shared" is both a parameter and a custom attribute. The empty label and category test what
    // happens to a text that is set but blank.
    record.WithParameter("opened", true)
        .WithParameter("count", 3)
        .WithParameter("action", std::string("param"))
        .WithParameter("shared", std::string("from parameter"))
        .WithCustomAttribute("shared", std::string("from custom"))
        .WithAttributionAction("Open")
        .WithAttributionLabel("")
        .WithAttributionCategory("");

    auto parameters = Logger::AnalyticsParameters(record);
    // Analytics gets the four parameters in the order they were added, so index 3 is "shared" with
    // its parameter value. Custom attributes stay out of this list, and the bool turns into text.
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_EQ(std::get<std::string>(parameters[0].second), "True");
    EXPECT_EQ(std::get<std::string>(parameters[3].second), "from parameter");

    // An empty category falls back to the event's name.
    EXPECT_EQ(Logger::AttributionCategory(record), "chest");
    engine::Json::Object semantic = Logger::AttributionSemanticAttributes(record);
    EXPECT_EQ(semantic.size(), 1u);  // an empty label is left out
    engine::Json::Object custom = Logger::AttributionCustomAttributes(record);
    // Attribution keeps the bool a bool, unlike the "True" text that analytics gets.
    EXPECT_TRUE(custom.at("opened").IsBool());
    EXPECT_EQ(custom.at("shared").AsString(), "from custom");

    engine::Json server = Logger::ServerObject(record);
    // The server gets everything merged into one object. The later value wins but the key keeps
    // its first place: "action" stays third while "param" gives way to "Open". The empty label and
    // category are absent, with no fallback to the event's name here.
    EXPECT_EQ(server.Dump(), R"({"opened":true,"count":3,"action":"Open","shared":"from custom"})");
}

TEST_F(AnalyticsLoggerTest, PresetsKeepEventsFromTheOtherDestinations) {
    Logger::LogEvent(AnalyticsEventParams("chip_acquire").WithParameter("rarity", 4).ServerOnly());
    Logger::LogEvent(AnalyticsEventParams("snapshot").AttributionOnly());
    Logger::LogEvent(AnalyticsEventParams("screen").AnalyticsOnly());
    Logger::LogEvent(static_cast<const AnalyticsEventParams*>(nullptr));
    // Of the four calls only "screen" may appear here: two events are meant for other
    // destinations, and the null record must be passed over without a line.
    EXPECT_EQ(analytics().Record().Lines(), (std::vector<std::string>{"screen"}));
    ASSERT_EQ(attribution().Record().Lines().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(attribution().Record().Lines()[0].rfind("event snapshot", 0), 0u);
}

}  // namespace
}  // namespace cb
