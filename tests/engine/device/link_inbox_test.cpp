#include "engine/device/link_inbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/scratch_folder.h"

using engine::LinkInbox;

// Links handed over by later launches arrive whole and in order; with no game reading the folder
// a launch hands nothing over and starts as the first.
TEST(LinkInbox, LinksHandedOverArriveWholeAndOnlyWhileAGameReads) {
    cb::testing::ScratchFolder folder{"device"};
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://before"));
    {
        std::unique_ptr<LinkInbox> inbox = LinkInbox::Open(folder.Path());
        ASSERT_TRUE(inbox);
        struct stat info{};
        ASSERT_EQ(::stat((folder / ".links").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(inbox->TakeArrived().empty());
        EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://applelogin?appleUserId=a"));
        EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://second"));
        // A link that could not come whole, or that would read as two.
        EXPECT_FALSE(LinkInbox::Send(folder.Path(), std::string(LinkInbox::kLongestLink + 1, 'a')));
        EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://a\ncoilbreak://b"));
        EXPECT_FALSE(LinkInbox::Send(folder.Path(), ""));
        EXPECT_EQ(inbox->TakeArrived(),
                  (std::vector<std::string>{"coilbreak://applelogin?appleUserId=a", "coilbreak://second"}));
        EXPECT_TRUE(inbox->TakeArrived().empty());
        EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://third"));
        EXPECT_EQ(inbox->TakeArrived(), (std::vector<std::string>{"coilbreak://third"}));
    }
    // The game that ended took its pipe with it.
    EXPECT_FALSE(std::filesystem::exists(folder / ".links"));
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://after"));
}

// A file of the pipe's name that is no pipe (left there, or planted) is never written to, and the
// next game makes its pipe in its place.
TEST(LinkInbox, AFileInThePipesPlaceIsNeitherWrittenNorKept) {
    cb::testing::ScratchFolder folder{"device"};
    std::ofstream(folder / ".links") << "planted\n";
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://x"));
    std::ifstream planted(folder / ".links");
    std::string text((std::istreambuf_iterator<char>(planted)), {});
    EXPECT_EQ(text, "planted\n");
    std::unique_ptr<LinkInbox> inbox = LinkInbox::Open(folder.Path());
    ASSERT_TRUE(inbox);
    EXPECT_TRUE(inbox->TakeArrived().empty());
    EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://x"));
    EXPECT_EQ(inbox->TakeArrived(), (std::vector<std::string>{"coilbreak://x"}));
}
