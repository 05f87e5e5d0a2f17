#pragma once
// No text is drawn under the least size of type: a label whose type size, or whose least size when
// it shrinks to fit, lies under it needs more room or more lines, not smaller type.

#include <string>
#include <vector>

namespace engine {
struct TemplateElement;
}

namespace driver {

inline constexpr float kLeastTypeSize = 38;

// One fault, at its file and line, for each size under the least that a text of the expanded
// template sets (its theme values and styles already written in).
std::vector<std::string> FindSmallType(const engine::TemplateElement& expanded);

}  // namespace driver
