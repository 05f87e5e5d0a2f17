/*
 * Feeds short marked-up strings to RichText::Parse and checks the elements, styles, link names and
 * sprite names that come back. Tags vanish from the elements, so the tests address text by its
 * position after parsing, and a sprite takes up one position. Each element holds an index into the
 * style table, and a style in turn holds an index into the links. The second argument of Parse
 * selects literal mode, in which nothing is read as markup.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include "engine/values/utf8.h"

namespace engine {
namespace {

// Flattens the elements to one string, with @ for each sprite. An @ in the markup would look the
// same, so the cases use none.
std::u32string Shown(const RichText& text) {
    std::u32string out;
    for (const TextElement& e : text.elements) out += e.sprite >= 0 ? U'@' : e.codepoint;
    return out;
}

// The reference points into the text's own style table, so the RichText must outlive it; a
// temporary must not be passed. The index is not checked.
const TextStyle& StyleAt(const RichText& text, size_t element) {
    return text.styles[text.elements[element].style];
}

TEST(RichText, TagsAreReadAndWhatIsNotATagStaysAsWritten) {
    struct Case {
        const char* markup;
        const char32_t* shown;
    };
    // Text that fails to parse as a tag must come out character for character, brackets included.
    // In "<<b>x" the first bracket is text and the tag after it still counts, which leaves "<x".
    const Case cases[] = {
        {"plain", U"plain"},
        {"<b>bold</b>", U"bold"},
        {"<color=#ff5468>red</color>", U"red"},
        {"<color=yellow>2.50%</color>", U"2.50%"},
        {"<size=60>big</size><size=50%>small</size>", U"bigsmall"},
        {"<link=\"shop\">Shop</link>", U"Shop"},
        {"<sprite name=\"icon_lock\"> 5", U"@ 5"},
        {"<sprite name=Gem> {0}", U"@ {0}"},
        {"<sprite name='gem' tint=1>", U"@"},
        // Unknown tags, broken values and stray brackets are text.
        {"<i>x</i>", U"<i>x</i>"},
        {"<color=reddish>x", U"<color=reddish>x"},
        {"<color=#12345>x", U"<color=#12345>x"},
        {"<size=huge>x", U"<size=huge>x"},
        {"<size=0>x", U"<size=0>x"},
        {"<sprite>", U"<sprite>"},
        {"<sprite name=\"\">", U"<sprite name=\"\">"},
        {"a < b > c", U"a < b > c"},
        {"1 <2 and 3> 2", U"1 <2 and 3> 2"},
        {"<b", U"<b"},
        {"<<b>x", U"<x"},
        // A close with nothing open is markup all the same, and shows nothing.
        {"x</b></color>", U"x"},
        {"line\r\nnext", U"line\nnext"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(RichText::Parse(c.markup, false)), c.shown) << c.markup;
}

TEST(RichText, StylesNestAndCloseIndependently) {
    RichText text = RichText::Parse("<b><color=#4cd964>a</b>b</color>c", false);
    ASSERT_EQ(Shown(text), U"abc");
    EXPECT_TRUE(StyleAt(text, 0).bold);
    EXPECT_EQ(StyleAt(text, 0).color, Color::Parse("#4cd964"));
    // Closing the bold that was opened first leaves the colour open.
    EXPECT_FALSE(StyleAt(text, 1).bold);
    EXPECT_EQ(StyleAt(text, 1).color, Color::Parse("#4cd964"));
    // Comparing the whole style catches any field that a closing tag failed to reset.
    EXPECT_EQ(StyleAt(text, 2), TextStyle{});

    // The inner 50% is not worked out to 30: it sets size to 0 and percent to 0.5. Its close
    // brings back the 60 of the outer tag.
    RichText sizes = RichText::Parse("<size=60>a<size=50%>b</size>c</size>d", false);
    EXPECT_EQ(StyleAt(sizes, 0).size, 60);
    EXPECT_EQ(StyleAt(sizes, 1).size, 0);
    EXPECT_EQ(StyleAt(sizes, 1).percent, 0.5f);
    EXPECT_EQ(StyleAt(sizes, 2).size, 60);
    EXPECT_EQ(StyleAt(sizes, 3), TextStyle{});
}

TEST(RichText, LinksAndSpritesKeepTheirNames) {
    // "Frost " fills elements 0 to 5, the sprite is 6, " and " runs from 7 to 11, and "two" starts
    // at 12.
    RichText text =
        RichText::Parse("<link=\"freeze\">Frost <sprite name=ice></link> and <link=2>two</link>", false);
    ASSERT_EQ(text.links, (std::vector<std::string>{"freeze", "2"}));
    ASSERT_EQ(text.sprites, (std::vector<std::string>{"ice"}));
    EXPECT_EQ(StyleAt(text, 0).link, 0);
    EXPECT_EQ(text.elements[6].sprite, 0);
    EXPECT_EQ(StyleAt(text, 6).link, 0);
    EXPECT_EQ(StyleAt(text, 7).link, -1);
    EXPECT_EQ(StyleAt(text, 12).link, 1);
}

TEST(RichText, LiteralModeShowsMarkupAsTyped) {
    // A player who names himself in markup sees his name, not a red sprite link.
    const char* name = "<color=#ff0000><link=\"x\"><sprite name=\"gem\"></link></color>";
    RichText text = RichText::Parse(name, true);
    EXPECT_EQ(Shown(text), DecodeUtf8(name));
    EXPECT_TRUE(text.links.empty());
    EXPECT_TRUE(text.sprites.empty());
    // Index 0 is the style of untagged text, so no tag in the name took effect.
    for (const TextElement& e : text.elements) EXPECT_EQ(e.style, 0);
}

}  // namespace
}  // namespace engine
