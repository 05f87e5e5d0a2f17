#pragma once
// A widget stretched over its parent takes `size` as how much larger than the parent it grows. A
// style that gives its buttons or tiles a size for the usual pinned anchors (a yellow button of
// 560 x 160) then grows a stretched one past its parent by that much: the horde's "Draw Again",
// stretched over a 560 x 170 place, stood 1120 x 330 and hung below its popup. A widget that
// stretches writes its own size (size="0 0" to fill its parent).

#include <string>
#include <vector>

namespace engine {
class TemplateLibrary;
}

namespace driver {

// One fault for each element of the library's templates that stretches along an axis on which the
// size of its style grows it, naming its file and line.
void CheckStretchedStyleSizes(const engine::TemplateLibrary& library, std::vector<std::string>& faults);

}  // namespace driver
