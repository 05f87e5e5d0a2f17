// The machine's locale as a desktop names it, which the game reads for its language and the local
// server for a new account's country: both must read it alike.
#pragma once
#include <array>
#include <string_view>

namespace engine {

// The variables that may name the locale, in the order that decides: the first one set is the
// locale, and the ones after it are not read.
inline constexpr std::array<const char*, 3> kLocaleVariables = {"LC_ALL", "LC_MESSAGES", "LANG"};

// The first of them that is set ("ko_KR.UTF-8", or "C" on a machine set to no language); empty
// when none is.
std::string_view SystemLocale();

}  // namespace engine
