#include "engine/templates/template_error.h"

#include <fmt/format.h>

namespace engine {

std::string TemplateError::ToString() const {
    return fmt::format("{}:{}: {}", place.file, place.line, message);
}

}  // namespace engine
