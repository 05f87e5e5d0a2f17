/*
 * Feeds links to a DeepLinkManager and collects the login events it sends through EventManager.
 * The listener is a plain function, so it reaches the running test's list through a global
 * pointer. Links count only between BeginSignIn and EndSignIn, and the Link helper makes those
 * calls around each one.
 */
#include <gtest/gtest.h>

#include "core/data/deep_link_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"

namespace cb {
namespace {

std::vector<AppleLoginEventData>* g_heard = nullptr;
void OnLogin(const AppleLoginEventData& data) { g_heard->push_back(data); }

class DeepLinkTest : public engine::testing::FrameTest {
protected:
    DeepLinkTest() {
        g_heard = &heard;
        EventManager::Subscribe<AppleLoginEventData>(GameEventType::AppleLoginDeepLink, &OnLogin);
        links = engine::Node::Create("links")->AddComponent<DeepLinkManager>();
    }
    ~DeepLinkTest() override {
        // The listener has to go before the pointer is cleared, since OnLogin dereferences it
        // unchecked.
        EventManager::Unsubscribe<AppleLoginEventData>(GameEventType::AppleLoginDeepLink, &OnLogin);
        g_heard = nullptr;
    }
    void Link(std::string_view url) {
        links->BeginSignIn();
        links->OnDeepLinkActivated(url);
        links->EndSignIn();
    }
    std::vector<AppleLoginEventData> heard;
    DeepLinkManager* links = nullptr;
};

TEST_F(DeepLinkTest, ASignInReturnBecomesAnEvent) {
    Link("coilbreak://AppleLogin?appleUserId=abc");
    // Scheme and host match in any case, but the parameter's name does not, so this link yields an
    // error event.
    Link("coilbreak://applelogin?appleuserid=abc");
    Link("coilbreak://applelogin?appleUserId=a%2Bb");
    // A second "=" in the value makes the return a failure instead of the id "a=b".
    Link("coilbreak://applelogin?appleUserId=a=b");
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_TRUE(heard[0].IsSuccess);
    EXPECT_EQ(heard[0].AppleUserId, "abc");
    EXPECT_EQ(heard[1].ErrorMessage, "appleUserId parameter not found");
    EXPECT_EQ(heard[2].AppleUserId, "a+b");
    EXPECT_FALSE(heard[3].IsSuccess);
}

TEST_F(DeepLinkTest, OtherLinksAndUnaskedReturnsAreIgnored) {
    Link("https://applelogin?appleUserId=abc");
    Link("coilbreak://shop?appleUserId=abc");
    links->OnDeepLinkActivated("coilbreak://applelogin?appleUserId=intruder");  // nobody asked
    EXPECT_TRUE(heard.empty());
    // During a sign-in, text that cannot be parsed is reported as a failure, while a well-formed
    // link to somewhere else is ignored.
    Link("not a link at all");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].IsSuccess);
    EXPECT_FALSE(heard[0].ErrorMessage.empty());
}

}  // namespace
}  // namespace cb
