// The four languages the game offers, in the order of the language popup's buttons. Captions are
// the languages' own names and read the same whatever language is in use.
#pragma once
#include <array>
#include <string_view>

namespace cb {

struct Language {
    std::string_view code;     // the locale code stored under "SelectedLocale"
    std::string_view caption;  // its own name
};

struct Languages {
    static constexpr std::array<Language, 4> kAll{{
        {"ko", "한국어"},
        {"en", "English"},
        {"ja", "日本語"},
        {"zh-TW", "繁體中文"},
    }};

    // The settings screen names an unknown or missing locale as Korean, the game's first language.
    static constexpr std::string_view SettingsName(std::string_view code) {
        for (const Language& l : kAll)
            if (l.code == code) return l.caption;
        return kAll[0].caption;
    }
    // The confirmation popup names an unknown code plainly.
    static constexpr std::string_view ConfirmationName(std::string_view code) {
        for (const Language& l : kAll)
            if (l.code == code) return l.caption;
        return "Unknown";
    }
};

}  // namespace cb
