// The bonus banner of an elite offer comes in between the offer's title and its cards: neither of
// its two bands touches the title's letters in any language, where laid over it the title's ends
// stuck out beside the bands. (The guide under the title fades while a banner stands over it.)
#include <string>

#include "battle/cardscreens/card_screens_fixture.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/text/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "support/text_layout_of.h"

namespace cb::testing {
namespace {

// Maps the layout's bounds from the label's local space to world space by their offset from the
// box's lower left corner. With a local width of 400 and a world width of 200 the scale is 0.5, so
// letters starting 50 inside the box start 25 inside it in the world.
engine::Rect WorldLetters(engine::UiText& label, const engine::TextLayout& layout) {
    auto* box = label.GetNode()->GetComponent<engine::RectTransform>();
    const engine::Rect world = box->WorldRect(), local = box->LocalRect();
    // Taken from the widths and used for heights too, so it holds for a box scaled evenly and not
    // rotated; the local width must not be zero.
    const float scale = world.w / local.w;
    return {world.Left() + (layout.bounds.Left() - local.Left()) * scale,
            world.Bottom() + (layout.bounds.Bottom() - local.Bottom()) * scale, layout.bounds.w * scale,
            layout.bounds.h * scale};
}

TEST_F(CardScreensTest, TheBonusBannerLiesClearOfTheOffersTitleInEveryLanguage) {
    Battle(2003, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    Cards().IsCardSelectionActive = true;
    UIManager::Find()->Show<CardSelectionUI>({EliteOffer(Cards().GetEliteRewardSettings(1), 3)});
    ASSERT_TRUE(WaitForPick());
    // Widget 3 is the first card of a three-card offer, so this picks the second.
    Tap(4);
    CardSelectionUI& screen = *Screen();
    ASSERT_TRUE(screen._toastMessagePanel && screen._toastTitleBackground && screen._toastContentBackground &&
                screen._titleText && screen._guideText);
    ASSERT_GE(FramesUntil([&] { return screen._toastMessagePanel->ActiveInHierarchy(); }), 0)
        << "the first try wins a bonus pick, which the banner announces";
    Frames(30);  // the banner has popped in
    auto bandOf = [](engine::UiImage& image) {
        return image.GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
    };
    // Copied once, after the pop-in, and compared with every language.
    const engine::Rect bands[] = {bandOf(*screen._toastTitleBackground),
                                  bandOf(*screen._toastContentBackground)};
    // Two rectangles overlap only if they do so on both axes, so a gap on one is enough. The
    // comparisons are strict: letters whose bottom is at 100 are clear of a band whose top is at
    // 100.
    auto clear = [&](const engine::Rect& letters) {
        for (const engine::Rect& band : bands)
            if (letters.Left() < band.Right() && letters.Right() > band.Left() &&
                letters.Bottom() < band.Top() && letters.Top() > band.Bottom())
                return false;
        return true;
    };

    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    engine::UiText& title = *screen._titleText;
    for (std::string_view language : engine::kTextLanguages) {
        // Set before the layout, so each text is measured under its own language. The label's box
        // stays the same; only the text laid out in it changes.
        fonts.SetLanguage(language);
        const std::string text = *texts.Find("additional_chance", language);
        const engine::Rect letters = WorldLetters(title, testing::LayoutIn(title, text));
        EXPECT_TRUE(clear(letters)) << language << ": " << text << " spans " << letters.Left() << ".."
                                    << letters.Right() << " across, " << letters.Bottom() << ".."
                                    << letters.Top() << " up, under one of the banner's bands";
    }
    // The library is shared by the whole process, so the language goes back for later tests. The
    // loop uses non-fatal expectations, so a failing language doesn't skip this or the remaining
    // languages.
    fonts.SetLanguage(shownLanguage);
}

}  // namespace
}  // namespace cb::testing
