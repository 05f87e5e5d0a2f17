// A fault in a template or the theme is a content fault like any other: told with the file and
// line where it was written, so that whoever broke a screen can find the spot at once.
#pragma once
#include <vector>

#include "engine/assets/content_fault.h"

namespace engine {

using TemplateError = ContentFault;
using TemplateErrors = std::vector<ContentFault>;

}  // namespace engine
