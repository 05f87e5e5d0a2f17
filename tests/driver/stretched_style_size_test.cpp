#include "driver/stretched_style_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/templates/template_library.h"

namespace driver {
namespace {

// A library with a button style that carries a size, as the game's yellow and blue buttons do.
std::vector<std::string> FaultsFor(const std::string& markup) {
    engine::TemplateLibrary library;
    engine::TemplateErrors errors;
    library.LoadThemeMarkup(R"(<Theme>
        <Style name="energy" for="Button" size="560 160"/>
        <Style name="label" for="Text" size="42"/>
        <Style name="raised"/>
      </Theme>)",
                            "styles.xml", errors);
    library.AddMarkup("Sample", markup, "Sample.xml", errors);
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    std::vector<std::string> faults;
    CheckStretchedStyleSizes(library, faults);
    return faults;
}

// A stretched widget whose style gives a size grows past its parent along the stretched axes only;
// one that writes its own size, a text, whose size is its type's, and a style without a size are
// as the author meant.
TEST(StretchedStyleSizeTest, AStyleSizeOnAStretchedAxisIsAFault) {
    struct Case {
        const char* element;
        bool fault;
    };
    const Case cases[] = {
        {R"(<Button style="energy" anchors="stretch"/>)", true},
        {R"(<Button style="energy" anchors="top"/>)", true},
        {R"(<Button style="energy" anchors="left"/>)", true},
        {R"(<Button style="energy" anchors="stretch" size="0 0"/>)", false},
        {R"(<Button style="energy" anchors="stretch" RectTransform.size="-40 0"/>)", false},
        {R"(<Button style="energy" anchors="bottom-center"/>)", false},
        {R"(<Text style="label" anchors="stretch"/>)", false},
        {R"(<Image style="raised" anchors="stretch"/>)", false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults =
            FaultsFor(std::string(R"(<Node size="560 170">)") + c.element + "</Node>");
        EXPECT_EQ(faults.size(), c.fault ? 1u : 0u) << c.element;
        if (c.fault && !faults.empty())
            EXPECT_NE(faults[0].find("Sample.xml:1:"), std::string::npos) << faults[0];
    }
}

}  // namespace
}  // namespace driver
