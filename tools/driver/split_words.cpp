// Words split across two lines: a text that wraps and holds a word wider than its line, which the
// layout then breaks where the line ran out ("ラッキーカ" over "プセル", "Challen" over "ge"). A text
// that does not wrap runs out of its rectangle instead, which the cut-text check reports.
#include <fmt/format.h>

#include "driver/screen_faults.h"
#include "driver/shown_screen.h"
#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_settings.h"

namespace driver {

std::vector<std::string> FindSplitWords(const ShownScreen& screen) {
    std::vector<std::string> found;
    for (const ShownText& text : screen.texts) {
        if (text.moving || text.shown.w <= 0) continue;
        const auto* field = text.node->GetComponent<engine::UiText>();
        const auto* rect = text.node->GetComponent<engine::RectTransform>();
        if (!field || !rect) continue;
        const engine::TextLayout layout = engine::TextLayout::Build(
            engine::FontLibrary::Shared(), field->text, engine::SettingsOf(*field, rect->LocalRect()));
        for (size_t line = 0; line + 1 < layout.lines.size(); ++line) {
            if (!layout.lines[line].splitWord) continue;
            found.push_back(fmt::format("split word: {} breaks a word across two lines (\"{}\")", text.path,
                                        QuotedPlain(text.text)));
            break;
        }
    }
    return found;
}

}  // namespace driver
