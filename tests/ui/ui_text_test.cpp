// Texts filled in for the screens.
#include "ui/framework/ui_text.h"

#include <gtest/gtest.h>

#include "core/text/localization_library.h"
#include "ui_fixture.h"

namespace cb::testing {
namespace {

using UITextTest = UITest;

// A Korean text leaves both forms of a particle after a placeholder; the filled text keeps the one
// the word takes, from a table's text and from one the screen holds alike.
TEST_F(UITextTest, AFilledKoreanTextTakesTheParticleOfItsWord) {
    LocalizationLibrary::Instance().SelectLocale("ko");
    const std::string stage2 = UIText::Format("move_to_stage_format", {"1-2"});
    const std::string stage10 = UIText::Format("move_to_stage_format", {"1-10"});
    const std::string held = UIText::FormatText("{0}이(가) 배치", {"프리즘"});
    LocalizationLibrary::Instance().SelectLocale("en");
    EXPECT_EQ(stage2, "1-2로 이동");
    EXPECT_EQ(stage10, "1-10으로 이동");
    EXPECT_EQ(held, "프리즘이 배치");
}

}  // namespace
}  // namespace cb::testing
