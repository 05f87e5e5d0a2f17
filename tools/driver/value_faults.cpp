// Values that cannot be right: a count past the cap it is shown against, "N/A", a price of nothing,
// a countdown of years, a reward cell of nothing or without its picture, and a large number written
// without its thousands marks where the game writes them.
#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <regex>

#include "driver/screen_faults.h"
#include "driver/shown_screen.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/item_display_component.h"

namespace driver {

namespace {

// No countdown of the game runs for longer than a year.
constexpr double kLongestCountdownDays = 366;
// From this many digits a number is written with its thousands marks (or shortened, 12.3K).
constexpr size_t kGroupedDigits = 5;

void Add(std::vector<std::string>& found, const ShownText& text, std::string_view what) {
    found.push_back(
        fmt::format("wrong value: {} shows {} (\"{}\")", text.path, what, QuotedPlain(text.text)));
}

// A number as written: digits with thousands marks, a decimal point and a K, M or B after it.
std::optional<double> ValueOf(const std::string& written) {
    std::string digits;
    for (char c : written)
        if (c != ',') digits += c;
    if (digits.empty()) return std::nullopt;
    double scale = 1;
    switch (digits.back()) {
        case 'K':
            scale = 1e3;
            break;
        case 'M':
            scale = 1e6;
            break;
        case 'B':
            scale = 1e9;
            break;
        default:
            break;
    }
    if (scale != 1) digits.pop_back();
    try {
        return std::stod(digits) * scale;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Counts that may pass the mark they are shown against: what the wallet holds against a price (a cost
// label, "50.0M / 300"), and stamina, which purchases and rewards fill past where recovery stops.
bool MayPassItsMark(const engine::Node& node) {
    for (const engine::Node* up = &node; up; up = up->Parent()) {
        if (up->GetComponent<cb::CostUIComponent>()) return true;
        const std::string& name = up->Name();
        if (name.find("Cost") != std::string::npos || name.find("Stamina") != std::string::npos) return true;
    }
    return false;
}

// "174/100": a count past the goal it is shown against.
void PastGoals(const ShownText& text, const std::string& plain, std::vector<std::string>& found) {
    static const std::regex kFraction(
        R"((^|[^\w.,])([0-9][0-9,]*(?:\.[0-9]+)?[KMB]?)\s*/\s*([0-9][0-9,]*(?:\.[0-9]+)?[KMB]?)(?![\w.,/]))");
    for (std::sregex_iterator it(plain.begin(), plain.end(), kFraction), end; it != end; ++it) {
        const std::optional<double> count = ValueOf((*it)[2]), goal = ValueOf((*it)[3]);
        if (count && goal && *goal > 0 && *count > *goal && !MayPassItsMark(*text.node))
            Add(found, text, "a count past its goal");
    }
}

// A price of nothing ("$0.00"): a free item says that it is free.
void FreePrices(const ShownText& text, const std::string& plain, std::vector<std::string>& found) {
    static const std::regex kNothing(R"((\$|€|£|¥|₩)\s?0(?:[.,]00?)?(?![0-9.,]))");
    if (std::regex_search(plain, kNothing)) Add(found, text, "a price of nothing");
}

// A countdown of more days than any event or offer lasts (a time from the epoch, not from now).
void EndlessCountdowns(const ShownText& text, const std::string& plain, std::vector<std::string>& found) {
    static const std::regex kDays(R"(([0-9][0-9,]*)\s*(d\b|days?\b|일|日|天))");
    for (std::sregex_iterator it(plain.begin(), plain.end(), kDays), end; it != end; ++it)
        if (const std::optional<double> days = ValueOf((*it)[1]); days && *days > kLongestCountdownDays)
            Add(found, text, "a countdown of years");
}

// A number of five digits or more written as a run of bare digits ("2544648" beside "1,500,000").
void UngroupedNumbers(const ShownText& text, const std::string& plain, std::vector<std::string>& found) {
    const auto isWordCharacter = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ',' || c == '_' || c == '#';
    };
    for (size_t i = 0; i < plain.size();) {
        if (!std::isdigit(static_cast<unsigned char>(plain[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < plain.size() && std::isdigit(static_cast<unsigned char>(plain[end]))) ++end;
        const bool alone = (i == 0 || !isWordCharacter(plain[i - 1])) &&
                           (end == plain.size() || !isWordCharacter(plain[end]));
        if (alone && end - i >= kGroupedDigits) {
            Add(found, text, "a number without its thousands marks");
            return;
        }
        i = end;
    }
}

// A reward cell shown with nothing in it: an amount of 0, or no picture.
void EmptyCells(const ShownScreen& screen, std::vector<std::string>& found) {
    for (const ShownCell& shown : screen.cells) {
        if (shown.shown.w <= 0) continue;
        const cb::ItemDisplayComponent& cell = *shown.cell;
        const engine::UiImage* icon = cell._itemIcon.Get();
        const bool pictured = icon && icon->Enabled() && icon->GetNode()->ActiveInHierarchy() &&
                              !icon->sprite.str().empty() && icon->color.a > 0;
        if (!pictured)
            found.push_back(fmt::format("wrong value: the reward cell {} shows no picture", shown.path));
        const engine::UiText* count = cell._itemCountText.Get();
        if (count && count->Enabled() && count->GetNode()->ActiveInHierarchy() && cell.GetAmount() <= 0)
            found.push_back(fmt::format("wrong value: the reward cell {} shows an amount of {}", shown.path,
                                        cell.GetAmount()));
    }
}

}  // namespace

std::vector<std::string> FindWrongValues(const ShownScreen& screen) {
    std::vector<std::string> found;
    for (const ShownText& text : screen.texts) {
        if (text.shown.w <= 0) continue;
        const std::string plain = PlainText(text.text);
        if (plain.find("N/A") != std::string::npos) Add(found, text, "N/A");
        PastGoals(text, plain, found);
        FreePrices(text, plain, found);
        EndlessCountdowns(text, plain, found);
        UngroupedNumbers(text, plain, found);
    }
    EmptyCells(screen, found);
    return found;
}

}  // namespace driver
