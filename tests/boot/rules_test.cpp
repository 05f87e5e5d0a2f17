/*
 * Checks small rules that turn values into text or sort them into groups: coupon codes, account
 * numbers and dates, the sign-in address, language names and stage id ranges. Each is a plain call
 * from input to result with no set-up or shared state, so the tests can run in any order. Most
 * cases sit at the edges, where a changed comparison or rounding shows first.
 */
#include <gtest/gtest.h>

#include "boot/account/account_text.h"
#include "boot/scenes/scene_names.h"
#include "boot/settings/coupon_code.h"
#include "boot/settings/languages.h"
#include "engine/values/invariant_text.h"

namespace cb {
namespace {

TEST(CouponCode, CleansToUpperCaseAsciiOfTwentyAtMost) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Characters other than ASCII letters and digits are dropped, and the rest is raised to
    // capitals. The second case types 30 letters and keeps the first 20, up to T. An input with
    // nothing usable becomes empty.
    for (Case c : {Case{"ab-12 cd", "AB12CD"}, Case{"abcdefghijklmnopqrstuvwxyzabcd", "ABCDEFGHIJKLMNOPQRST"},
                   Case{"--  !!", ""}, Case{"쿠폰x1", "X1"}, Case{"", ""}})
        EXPECT_EQ(CouponCode::Sanitize(c.typed), c.kept) << c.typed;
    // A blank code is not sent.
    EXPECT_TRUE(engine::IsBlank("  \t"));
    EXPECT_FALSE(engine::IsBlank(" A "));
}

TEST(AccountText, CompactNumbersDatesAndStageNumbers) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // The unit is chosen from the value before rounding: 999999 is below a million, so it is
    // divided by 1000 and 999.999 rounds to "1000.0K". For 1250, 1.25 rounds up to 1.3.
    for (Case c : {Case{999999, "1000.0K"}, Case{1000000, "1.0M"}, Case{999, "999"}, Case{1000, "1.0K"},
                   Case{1250, "1.3K"}})
        EXPECT_EQ(AccountText::FormatNumber(c.value), c.text) << c.value;
    // An empty date shows a dash, and a text that is not a date is returned unchanged.
    EXPECT_EQ(AccountText::FormatDateTime(""), "-");
    EXPECT_EQ(AccountText::FormatDateTime("soon"), "soon");
    EXPECT_EQ(AccountText::FormatDateTime("2026-03-04T10:20:30"), "26.03.04");
    EXPECT_EQ(AccountText::StageNumber(1999), 0);
    EXPECT_EQ(AccountText::StageNumber(3001), 0);
    // Within the 2000 range the number is the id less 2000, so 2999 gives 999. Ids outside it give
    // 0.
    EXPECT_EQ(AccountText::StageNumber(2999), 999);
    EXPECT_EQ(AccountText::StageNumber(2015), 15);
}

TEST(AccountText, GamerIdStaysOneQueryValue) {
    EXPECT_EQ(AccountText::AppleSignInAddress("http://127.0.0.1:8080", "g-42_x"),
              "http://127.0.0.1:8080/appleAuth/start?gamerId=g-42_x");
    // Encoding &, =, the space and # keeps the whole id inside gamerId. Left as they are, & would
    // begin a second parameter and # would cut off the rest.
    EXPECT_EQ(AccountText::AppleSignInAddress("https://h", "a&admin=1 #x"),
              "https://h/appleAuth/start?gamerId=a%26admin%3D1%20%23x");
}

TEST(Languages, NamesForSettingsAndConfirmation) {
    EXPECT_EQ(Languages::SettingsName("ja"), "日本語");
    // An unknown or empty code falls back to Korean in the settings, while the confirmation says
    // "Unknown".
    EXPECT_EQ(Languages::SettingsName("fr"), "한국어");
    EXPECT_EQ(Languages::SettingsName(""), "한국어");
    EXPECT_EQ(Languages::ConfirmationName("zh-TW"), "繁體中文");
    EXPECT_EQ(Languages::ConfirmationName("fr"), "Unknown");
}

TEST(SceneNames, GameplayScenesAndDungeonRanges) {
    EXPECT_TRUE(scenes::IsInGameplayScene("GameScene"));
    EXPECT_TRUE(scenes::IsInGameplayScene("GuildBossScene"));
    EXPECT_FALSE(scenes::IsInGameplayScene("LobbyScene"));
    // The ids are the ends of the dungeon ranges, which are inclusive: 5999 and 11000 belong,
    // while 3999 and 11001 just outside do not.
    for (int32_t id : {4000, 5999, 7000, 7999, 10000, 11000}) EXPECT_TRUE(stages::IsDungeonStage(id)) << id;
    // 6001 and up belong to the seasonal ladder; 9001 is the guild raid.
    for (int32_t id : {3999, 6001, 6999, 8000, 9001, 9999, 11001})
        EXPECT_FALSE(stages::IsDungeonStage(id)) << id;
}

}  // namespace
}  // namespace cb
