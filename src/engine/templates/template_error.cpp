#include "engine/templates/template_error.h"

#include "engine/assets/content_fault.h"

namespace engine {

// Written as every other content fault is, so the content check reads as one list.
std::string TemplateError::ToString() const {
    return ContentFault{place.file, place.line, message}.ToString();
}

}  // namespace engine
