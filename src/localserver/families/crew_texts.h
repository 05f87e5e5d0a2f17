// What the crew writes to every player: the welcome mail each new account finds in its box and the
// standing notice, in each of the game's languages. The server sends them; the tour of screens
// shows them as a player of that language reads them.
#pragma once
#include <span>
#include <string_view>

namespace cb::local {

struct CrewText {
    std::string_view language;
    std::string_view title;
    std::string_view content;
};

// The welcome mail's rewards, as the client receives them.
inline constexpr std::string_view kWelcomeMailItems =
    R"([{"item_id":"Gem","item_count":300},{"item_id":"Gold","item_count":5000}])";

// The standing notice's first and last day, as its row holds them: open to any clock. A player
// reads it as posted the day they joined.
inline constexpr std::string_view kStandingNoticeStart = "2020-01-01T00:00:00Z";
inline constexpr std::string_view kStandingNoticeEnd = "2100-01-01T00:00:00Z";

// Every language the crew writes in; English comes first and stands for any other.
std::span<const CrewText> WelcomeMailTexts();
std::span<const CrewText> StandingNoticeTexts();
// A gift the crew mails to one player now and then (a script's operator mail).
std::span<const CrewText> GiftMailTexts();

// The text of these in a language, English for one the crew did not write in.
const CrewText& CrewTextIn(std::span<const CrewText> texts, std::string_view language);

}  // namespace cb::local
