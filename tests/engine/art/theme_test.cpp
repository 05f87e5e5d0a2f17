// The shipped theme as the templates read it: every style builds on the widget it is for, and
// every sprite a style names is drawn.
#include <gtest/gtest.h>

#include <regex>

#include "engine/app/frame_fixture.h"
#include "engine/art/art_fixture.h"
#include "engine/art/sprite_manifest.h"
#include "engine/device/atomic_file.h"
#include "engine/templates/template_library.h"

namespace engine {
namespace {

// The style names of the theme's files, in the order they are written.
std::vector<std::string> StyleNames() {
    std::vector<std::string> names;
    // The pattern finds a style only where its name is the first attribute, one space after the
    // tag. The raw string has its own delimiter because the pattern holds a closing bracket
    // followed by a quote.
    static const std::regex kStyle(R"re(<Style name="([^"]+)")re");
    for (const auto& entry : std::filesystem::directory_iterator(art_test::AssetsRoot() / "theme")) {
        // The text is kept in a variable because the regex iterators point into it for the whole
        // loop.
        const std::string all = engine::ReadWholeFile(entry.path()).value_or("");
        for (std::sregex_iterator it(all.begin(), all.end(), kStyle), end; it != end; ++it)
            names.push_back((*it)[1]);
    }
    return names;
}

using ShippedTheme = testing::FrameTest;

// The fixture adds a check of its own: an error logged while the widgets are built fails the test,
// even if it never reaches the errors list.
TEST_F(ShippedTheme, EveryStyleBuildsOnItsWidget) {
    TemplateLibrary library;
    TemplateErrors errors;
    library.LoadTheme(art_test::AssetsRoot() / "theme", errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    std::string markup = "<Canvas>\n";
    std::vector<std::string> names = StyleNames();
    ASSERT_GT(names.size(), 40u);
    for (const std::string& name : names) {
        const Theme::Style* style = library.GetTheme().FindStyle(name);
        ASSERT_TRUE(style) << name;
        // A style that names no tag is tried on an Image. The result is a single canvas with one
        // child for each style.
        std::string tag = style->forTag.empty() ? "Image" : style->forTag;
        markup += fmt::format("  <{} style=\"{}\"/>\n", tag, name);
    }
    markup += "</Canvas>";
    library.AddMarkup("Styles", markup, "Styles.xml", errors);
    // Adding the markup is not enough for this test; instantiating it is what asks for the widgets
    // with their styles.
    EXPECT_NE(library.Instantiate("Styles", nullptr, errors), nullptr);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

TEST_F(ShippedTheme, EveryStyleSpriteIsDrawnAndSizesKeepTheRules) {
    TemplateLibrary library;
    TemplateErrors errors;
    library.LoadTheme(art_test::AssetsRoot() / "theme", errors);
    auto manifest = SpriteManifest::Load(art_test::AssetsRoot());
    for (const std::string& name : StyleNames()) {
        for (const auto& attribute : library.GetTheme().FindStyle(name)->attributes) {
            if (attribute.name == "sprite")
                EXPECT_TRUE(manifest->Has(attribute.value)) << name << ": " << attribute.value;
            // A size may refer to a theme value instead of holding a number, so it is substituted
            // before it is parsed. The least size of 38 is asked only of styles made for Text.
            if (attribute.name == "size" && library.GetTheme().FindStyle(name)->forTag == "Text")
                EXPECT_GE(std::stof(library.GetTheme().Substitute(attribute.value, {}, errors)), 38) << name;
        }
    }
    const std::string* touch = library.GetTheme().FindValue("space.touch");
    // Stops here if the value is missing, since the next line reads through the pointer.
    ASSERT_TRUE(touch);
    EXPECT_GE(std::stoi(*touch), 130);
}

}  // namespace
}  // namespace engine
