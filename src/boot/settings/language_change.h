// Applying a language the player confirmed: the locale is selected only when the game offers it
// under exactly that code, and the choice is stored for the next start.
#pragma once
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace cb {

class LocalizationLibrary;

struct LanguageChange {
    static constexpr std::string_view kFailedText = "언어 변경에 실패했습니다.";

    // False, and nothing changed, when no available locale has exactly this code.
    static bool Apply(std::string_view code, LocalizationLibrary& library, engine::KeyValueStore* store);
};

}  // namespace cb
