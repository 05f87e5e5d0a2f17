// A guild history line: its text by the event, with the players in it, and its time of day.
#include <gtest/gtest.h>

#include "core/text/localization_manager.h"
#include "modes/guild/ui/guild_history_slot.h"
#include "ui/ui_fixture.h"

namespace cb {
namespace {

class GuildHistorySlotTest : public testing::UITest {};

TEST_F(GuildHistorySlotTest, ALineNamesTheEventWithItsActorAndTarget) {
    GuildHistoryEntry kick;
    kick.Type = EGuildHistoryType::KICK;
    kick.ActorNick = "Ada";
    kick.TargetNick = "Bo";
    const std::string text = GuildHistorySlot::FormatMessage(kick);
    EXPECT_NE(text.find("Ada"), std::string::npos) << text;
    EXPECT_NE(text.find("Bo"), std::string::npos) << text;
    EXPECT_EQ(text.find("{"), std::string::npos) << text;
    EXPECT_EQ(text.find("local_guild_history"), std::string::npos) << text;

    // An event without a text of its own reads as its name.
    GuildHistoryEntry unknown;
    unknown.Type = static_cast<EGuildHistoryType>(42);
    unknown.ActorNick = "Ada";
    EXPECT_EQ(GuildHistorySlot::FormatMessage(unknown), "42");
}

TEST_F(GuildHistorySlotTest, TheTimeIsTheDevicesAndAnUnsetOneIsEmpty) {
    const engine::TimeSpan saved = engine::DateTime::LocalUtcOffset();
    engine::DateTime::SetLocalUtcOffset(engine::TimeSpan::FromHours(9));
    const engine::DateTime utc = engine::DateTime::FromUnixSeconds(1'798'761'600);  // 2027-01-01 00:00 UTC
    EXPECT_EQ(GuildHistorySlot::FormatTime(utc.AddSeconds(16 * 3600 + 5 * 60)), "01-02 01:05");
    EXPECT_EQ(GuildHistorySlot::FormatTime(engine::DateTime()), "");
    engine::DateTime::SetLocalUtcOffset(saved);
}

}  // namespace
}  // namespace cb
