// The texts that an expanded template shows as written rather than through a text key: they would
// stay in the one language they were written in whatever language the player speaks. Numbers,
// symbols, `{0}` placeholders and markup tags are no words and may stand as they are.
#pragma once
#include <string_view>
#include <vector>

#include "engine/templates/template_element.h"

namespace engine {

// True when the text holds a word of any script once placeholders and markup are taken out; an
// "x" that stands next to a digit ("x2", "3x") is a times sign, not a word.
bool HasWords(std::string_view text);

// Every shown text (a `text` or `hint` attribute, also written `UiText.text` and the like) in the
// tree that holds words and did not come from a text key, each at the place it was written.
std::vector<ContentFault> FindShownLiterals(const TemplateElement& expanded);

}  // namespace engine
