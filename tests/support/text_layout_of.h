// A text laid out in a label's own rectangle with the label's own settings, as it would be drawn
// (the alignment aside, which moves lines but never breaks or shrinks them).
#pragma once
#include <string_view>

#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace cb::testing {

inline engine::TextLayout LayoutIn(engine::UiText& field, std::string_view text) {
    engine::TextSettings settings;
    settings.size = field.size;
    settings.area = field.GetNode()->GetComponent<engine::RectTransform>()->LocalRect();
    settings.wrap = field.wrap;
    settings.fit = field.fit;
    settings.minSize = field.minSize;
    settings.lineSpacing = field.lineSpacing;
    settings.ellipsis = field.ellipsis;
    settings.rich = !field.literal;
    return engine::TextLayout::Build(engine::FontLibrary::Shared(), text, settings);
}

}  // namespace cb::testing
