/*
 * Checks the event record by itself, with no service running: how its setters fill the parameter
 * and custom attribute maps, which destinations its presets switch on, and how a value turns into
 * text or JSON. The setters change the record they are called on and can be chained, and a map
 * handed in by the caller is shared, not copied.
 */
#include <gtest/gtest.h>

#include "services/analytics/analytics_event_params.h"

namespace cb {
namespace {

TEST(AnalyticsEventParams, RepeatedKeysKeepTheirPlaceAndASharedMapStaysShared) {
    auto senderMap = std::make_shared<AnalyticsMap>();
    (*senderMap)["first"] = std::string("a");
    AnalyticsEventParams record("stage_revive");
    // The map goes from {first: a} to {first: a, second: 2} and then {first: b, second: 2}. The
    // repeated key replaces the value where it stands, so the size stays two.
    record.WithParameters(senderMap).WithParameter("second", 2).WithParameter("first", std::string("b"));
    // Compares the pointers, not the contents: later additions to the record show up in the
    // sender's own map.
    EXPECT_EQ(record.Parameters, senderMap);
    ASSERT_EQ(senderMap->size(), 2u);
    EXPECT_EQ(senderMap->begin()->first, "first");
    EXPECT_EQ(std::get<std::string>(senderMap->begin()->second), "b");
}

TEST(AnalyticsEventParams, PresetsChooseTheDestinations) {
    struct Case {
        // A pointer to a member function lets one loop call each preset on a record of its own.
        AnalyticsEventParams& (AnalyticsEventParams::*preset)();
        bool analytics, attribution, server;
    };
    for (Case c : {Case{&AnalyticsEventParams::AnalyticsOnly, true, false, false},
                   Case{&AnalyticsEventParams::AttributionOnly, false, true, false},
                   Case{&AnalyticsEventParams::ServerOnly, false, false, true},
                   Case{&AnalyticsEventParams::WithServerEnabled, true, true, true}}) {
        // A new record for each case, because a preset changes the flags of the record it is
        // called on and would carry over into the next case.
        AnalyticsEventParams record("e");
        (record.*c.preset)();
        EXPECT_EQ(record.SendToAnalytics, c.analytics);
        EXPECT_EQ(record.SendToAttribution, c.attribution);
        EXPECT_EQ(record.SendToServer, c.server);
    }
    AnalyticsEventParams fresh("e");
    // Analytics and attribution are on by default and the server is off, so WithServerEnabled adds
    // the server without taking the others away.
    EXPECT_TRUE(fresh.SendToAnalytics && fresh.SendToAttribution && !fresh.SendToServer);
}

TEST(AnalyticsEventParams, TheAttributionValueIsACustomAttribute) {
    AnalyticsEventParams record("purchase");
    record.WithAttributionValue(4.99);
    // The parameter map stays null until something needs it, so code that reads a record must
    // check the pointer first.
    EXPECT_FALSE(record.Parameters);
    ASSERT_TRUE(record.CustomAttributes);
    EXPECT_EQ(std::get<double>(record.CustomAttributes->at("value")), 4.99);
}

TEST(AnalyticsEventParams, ValuesPrintAsTheAnalyticsServiceExpects) {
    struct Case {
        AnalyticsValue value;
        std::string text;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through double would
    // print a number ending in 992. Likewise 0.1f widened to double is about 0.100000001, so a
    // float has to be printed with its own precision to give "0.1".
    for (const Case& c : {Case{true, "True"}, Case{false, "False"}, Case{int32_t(-12), "-12"},
                          Case{int64_t(9007199254740993), "9007199254740993"}, Case{0.1f, "0.1"},
                          Case{2.5, "2.5"}, Case{std::string("text"), "text"}})
        EXPECT_EQ(analytics_values::PlainText(c.value), c.text);
    EXPECT_TRUE(analytics_values::ToJson(true).IsBool());
    EXPECT_EQ(analytics_values::ToJson(int64_t(9007199254740993)).AsInt(), 9007199254740993);
}

}  // namespace
}  // namespace cb
