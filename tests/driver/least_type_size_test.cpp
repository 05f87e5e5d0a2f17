#include "driver/least_type_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/templates/template_library.h"

namespace driver {
namespace {

constexpr const char* kTheme = R"(<Theme>
  <Value name="type.small" value="38"/>
  <Value name="type.tiny" value="30"/>
  <Style name="tiny" for="Text" size="$type.tiny"/>
</Theme>)";

// A type size or a fitted text's least size under the least size of type is a fault at its own
// line, written directly, through a theme value or through a style; a least size that the text
// never shrinks to is not.
TEST(LeastTypeSizeTest, EachSizeUnderTheLeastIsNamedAtItsLine) {
    constexpr const char* kSample = R"(<Node>
  <Text size="48" fit="true"/>
  <Text size="$type.small" fit="true" minSize="38"/>
  <Text size="34"/>
  <Node>
    <Text size="48" fit="true" minSize="28"/>
  </Node>
  <Text size="48" minSize="28"/>
  <Text size="$type.tiny"/>
  <Text style="tiny"/>
</Node>)";
    engine::TemplateLibrary library;
    engine::TemplateErrors errors;
    library.LoadThemeMarkup(kTheme, "theme.xml", errors);
    library.AddMarkup("Sample", kSample, "Sample.xml", errors);
    std::optional<engine::TemplateElement> expanded = library.Expand("Sample", errors);
    for (const engine::TemplateError& error : errors) ADD_FAILURE() << error.ToString();
    ASSERT_TRUE(expanded);
    const std::vector<std::string> found = FindSmallType(*expanded);
    auto fault = [](int line, const char* field, int size) {
        return "Sample.xml:" + std::to_string(line) + ": " + field + "=\"" + std::to_string(size) +
               "\" is under the least size of type, 38: give the text room or lines";
    };
    EXPECT_EQ(found, (std::vector<std::string>{fault(4, "size", 34), fault(6, "minSize", 28),
                                               fault(9, "size", 30), fault(10, "size", 30)}));
}

}  // namespace
}  // namespace driver
