/*
 * Checks which server replies the desktop sign-in takes as a link back to the app, and which user
 * it signs in before and after it is configured.
 */
#include "engine/device/social_sign_in.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Only a redirect to the app's own scheme is a way back; any other reply, or a redirect to a web
// page, brings nothing.
TEST(SocialSignInTest, OnlyARedirectToTheAppIsAnAppLink) {
    struct Case {
        int status;
        const char* location;
        const char* link;
    };
    for (Case c :
         {Case{302, "coilbreak://applelogin?appleUserId=u", "coilbreak://applelogin?appleUserId=u"},
          Case{303, "coilbreak://applelogin", "coilbreak://applelogin"},
          Case{200, "coilbreak://applelogin?appleUserId=u", ""}, Case{302, "https://coilbreak.example/", ""},
          Case{302, "coilbreakx://applelogin", ""}, Case{302, "coilbreak:", ""}, Case{302, "", ""}})
        EXPECT_EQ(DesktopSocialSignIn::AppLinkOf(c.status, c.location, "coilbreak"), c.link)
            << c.status << " " << c.location;
}

TEST(SocialSignInTest, TheDesktopSignsInAsTheMachineUserOnceConfigured) {
    DesktopSocialSignIn signIn;
    // Before Configure the task still completes, but with no user.
    EXPECT_FALSE(signIn.SignInAsync().Result());
    signIn.Configure(SignInConfig{});
    std::optional<SignedInUser> user = signIn.SignInAsync().Result();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId, DesktopSocialSignIn::MachineUserId());
    EXPECT_TRUE(user->userId.starts_with(DesktopSocialSignIn::kUserPrefix));
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // may hold.
    for (char c : user->userId)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')
            << user->userId;
}

}  // namespace
}  // namespace engine
