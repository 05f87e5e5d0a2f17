// What the guild chat holds: each line once whichever way it came, pages in time order, the sent
// line swapped for the server's, the trim after an append, the day separators and the device's ids.
#include <gtest/gtest.h>

#include <regex>

#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "modes/guild/ui/guild_chat_panel.h"
#include "modes/guild/ui/guild_chat_slots.h"

namespace cb {
namespace {

class GuildChatPanelTest : public engine::testing::FrameTest {
protected:
    GuildChatPanel* panel = engine::Node::Create("Chat")->AddComponent<GuildChatPanel>();

    // Makes a line whose place in time is set by its minute alone, so a test can choose ids and
    // order independently.
    static GuildChatMessage Line(std::string id, int minute) {
        GuildChatMessage line;
        line.Id = std::move(id);
        line.SentAt = engine::DateTime::FromUnixSeconds(1'767'600'000 + 60 * minute);
        return line;
    }
    // Reads the ids in the order the panel holds them, which lets one comparison check order,
    // duplicates and losses together.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& line : panel->Messages()) ids.push_back(line.Id);
        return ids;
    }
};

// The id decides whether a line is already held, and inserting a page returns how many lines were
// new. The first page brings three, of which c is known, so 2; the second brings z and the known
// b, so 1. The held order is oldest first, whatever order a page arrives in.
TEST_F(GuildChatPanelTest, PagesGoInTimeOrderAndEachLineIsHeldOnce) {
    panel->AppendChat(Line("c", 30));
    EXPECT_FALSE(panel->AppendChat(Line("c", 30)));
    EXPECT_FALSE(panel->AppendChat(Line("", 31)));
    // A first page comes newest first and holds the line already announced.
    EXPECT_EQ(panel->InsertOlderPage({Line("c", 30), Line("b", 20), Line("a", 10)}), 2);
    EXPECT_EQ(panel->InsertOlderPage({Line("z", 5), Line("b", 20)}), 1);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"z", "a", "b", "c"}));
    // A page of known lines adds nothing and returns 0, so a caller can tell that it brought no
    // new messages.
    EXPECT_EQ(panel->InsertOlderPage({Line("a", 10)}), 0);
}

// The server's line must appear exactly once. If it isn't held yet, it takes the place of the
// pending one. If it was announced before the reply, the pending line is just dropped, since
// replacing it would show the message twice. Removing a pending line leaves the others alone.
TEST_F(GuildChatPanelTest, TheSentLineGivesWayToTheServersWhicheverCameFirst) {
    panel->AppendChat(Line("pending", 1));
    panel->ReplacePendingChat("pending", Line("server", 1));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"server"}));

    panel->AppendChat(Line("pending2", 2));
    panel->AppendChat(Line("server2", 2));  // announced before the reply
    panel->ReplacePendingChat("pending2", Line("server2", 2));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"server", "server2"}));

    panel->AppendChat(Line("pending3", 3));
    panel->RemovePendingChat("pending3");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"server", "server2"}));
}

TEST_F(GuildChatPanelTest, AnAppendBeyondAThousandDropsTheOldest) {
    // The lines l0 to l1000 are one more than the limit, so the last append pushes out l0 and l1
    // becomes the front.
    for (int i = 0; i < 1001; ++i) panel->AppendChat(Line("l" + std::to_string(i), i));
    EXPECT_EQ(panel->Messages().size(), GuildChatPanel::MaxRetainedMessages);
    EXPECT_EQ(panel->Messages().front().Id, "l1");
}

TEST(GuildChatViewTest, EachDeviceDayGetsOneSeparatorAndAnUndatedLineNone) {
    // Separators follow the device's local day. A zero offset makes that day equal to the UTC day,
    // so the result doesn't depend on the time zone of the machine running the test.
    engine::DateTime::SetLocalUtcOffset(engine::TimeSpan());
    GuildChatMessage morning, evening, nextDay, undated;
    morning.Id = "m";
    morning.SentAt = engine::DateTime::FromUnixSeconds(1'767'571'200 + 3600);  // a UTC midnight, plus an hour
    evening = morning;
    evening.Id = "e";
    // The hours are chosen around midnight: 01:00 + 20 is 21:00 of the same day and shares its
    // separator, while 01:00 + 24 is 01:00 of the next day and starts a new one.
    evening.SentAt = morning.SentAt.AddHours(20);
    nextDay = morning;
    nextDay.Id = "n";
    nextDay.SentAt = morning.SentAt.AddHours(24);
    // SentAt stays unset. Such a line gets no separator of its own and doesn't disturb the day
    // being tracked, so only nextDay brings the second one.
    undated.Id = "u";
    const std::vector<ChatViewItem> items =
        GuildChatPanel::BuildViewItems({morning, evening, undated, nextDay});
    std::vector<std::string> shape;
    for (const ChatViewItem& item : items) shape.push_back(item.IsDateSeparator ? "|" : item.Chat->Id);
    EXPECT_EQ(shape, (std::vector<std::string>{"|", "m", "e", "u", "|", "n"}));
}

// The two prefixes tell a line waiting for the server from a notice made on the device. The
// pending form has 32 hex digits in one run and the system form has the same number in dashed
// groups. Two calls must differ, because lines are held and replaced by id.
TEST(GuildChatViewTest, TheDevicesLinesCarryIdsOfTheirOwnForm) {
    EXPECT_TRUE(std::regex_match(GuildChatPanel::NewPendingId(), std::regex("local-pending-[0-9a-f]{32}")));
    EXPECT_TRUE(std::regex_match(
        GuildChatPanel::NewSystemId(),
        std::regex("local-sys-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    EXPECT_NE(GuildChatPanel::NewPendingId(), GuildChatPanel::NewPendingId());
}

// For a gift line either sender is enough: the line comes from "other", but the box comes from
// "me", so it is mine.
TEST(GuildChatViewTest, AGiftLineIsMineWhenIEitherSentTheLineOrTheBox) {
    GuildChatMessage gift;
    gift.Type = EGuildChatMessageType::GIFT;
    gift.SenderGamerId = "other";
    gift.GiftBox = GuildGiftBox{};
    gift.GiftBox->SenderGamerId = "me";
    EXPECT_EQ(GuildChatSlotTemplates::ResolveKind(&gift, "me"), EGuildChatSlotKind::MineGift);
    EXPECT_EQ(GuildChatSlotTemplates::ResolveKind(&gift, ""), EGuildChatSlotKind::OtherGift);
    // The box is still attached, but for a member line only the line's own sender counts. A null
    // message resolves to the system kind and isn't dereferenced.
    gift.Type = EGuildChatMessageType::MEMBER;
    EXPECT_EQ(GuildChatSlotTemplates::ResolveKind(&gift, "other"), EGuildChatSlotKind::MineMember);
    EXPECT_EQ(GuildChatSlotTemplates::ResolveKind(nullptr, "me"), EGuildChatSlotKind::System);
}

}  // namespace
}  // namespace cb
