/*
 * Picks the locale from the environment, passing over variables set to empty text.
 */
#include "engine/device/system_locale.h"

#include <cstdlib>

namespace engine {

std::string_view SystemLocale() {
    for (const char* variable : kLocaleVariables)
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

}  // namespace engine
