// Values that cannot be right: a count past the cap it is shown against, "N/A", a price of nothing,
// a countdown of years, a reward cell of nothing or without its picture, a chance of nothing named,
// and a large number written in bare digits on a screen that writes others with thousands marks.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <regex>
#include <set>

#include "driver/screen_faults.h"
#include "driver/shown_screen.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/shown_reward.h"

namespace driver {

namespace {

// No countdown of the game runs for longer than a year.
constexpr double kLongestCountdownDays = 366;
// From this many digits a number in bare digits reads apart from one with thousands marks.
constexpr size_t kGroupedDigits = 5;

void Add(std::vector<std::string>& found, const ShownText& text, std::string_view what) {
    found.push_back(
        fmt::format("wrong value: {} shows {} (\"{}\")", text.path, what, QuotedPlain(text.text)));
}

// A number as written: digits with thousands marks, a decimal point and a K (or k), M or B after it.
std::optional<double> ValueOf(const std::string& written) {
    std::string digits;
    for (char c : written)
        if (c != ',') digits += c;
    if (digits.empty()) return std::nullopt;
    double scale = 1;
    switch (digits.back()) {
        case 'K':
        case 'k':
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

// Counts that may pass the mark they are shown against: what the player holds against what a step
// costs (a price, kits, pieces, shards or tickets toward an upgrade or an entry, "50.0M / 300"), the
// tickets held against the day's grant ("5/2"), stamina, which purchases and rewards fill past where
// recovery stops, and a tally of kills against the kills of one step of the enemy book.
constexpr std::string_view kHoldings[] = {"Cost",   "Price",   "Kit",     "Pieces",
                                          "Shards", "Tickets", "Stamina", "KillCount"};

// Whether a node's name says that it holds one: the holding is its first or last word ("Cost",
// "SkinCost", "KitCount"), not a word in its middle, as a screen's name holds one ("SpecialPriceShopUI"
// shows progress toward goals, which no count may pass).
bool NamesHolding(std::string_view name, std::string_view holding) {
    if (name.ends_with(holding)) return true;
    if (!name.starts_with(holding)) return false;
    return name.size() == holding.size() || std::isupper(static_cast<unsigned char>(name[holding.size()]));
}

bool MayPassItsMark(const engine::Node& node) {
    for (const engine::Node* up = &node; up; up = up->Parent()) {
        if (up->GetComponent<cb::CostUIComponent>()) return true;
        for (std::string_view holding : kHoldings)
            if (NamesHolding(up->Name(), holding)) return true;
    }
    return false;
}

// "174/100": a count past the goal it is shown against.
void PastGoals(const ShownText& text, const std::string& plain, std::vector<std::string>& found) {
    static const std::regex kFraction(
        R"((^|[^\w.,])([0-9][0-9,]*(?:\.[0-9]+)?[KkMB]?)\s*/\s*([0-9][0-9,]*(?:\.[0-9]+)?[KkMB]?)(?![\w.,/]))");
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

// Whether the text writes a number of five digits or more as a run of bare digits ("2544648").
bool WritesBareNumber(const std::string& plain) {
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
        if (alone && end - i >= kGroupedDigits) return true;
        i = end;
    }
    return false;
}

bool WritesGroupedNumber(const std::string& plain) {
    static const std::regex kGrouped(R"((^|[^0-9.,])[0-9]{1,3}(,[0-9]{3})+(?![0-9]))");
    return std::regex_search(plain, kGrouped);
}

// Whether the text is a reward cell's amount, which is written in plain digits wherever it stands.
bool IsCellAmount(const ShownScreen& screen, const ShownText& text) {
    return std::any_of(screen.cells.begin(), screen.cells.end(), [&](const ShownCell& cell) {
        const engine::UiText* amount = cell.cell->ShownRewardAmountText();
        return amount && amount->GetNode() == text.node;
    });
}

// One number written two ways on one screen: "2544648" beside "1,500,000".
void MixedNumbers(const ShownScreen& screen, std::vector<std::string>& found) {
    std::set<const engine::Node*> grouped;
    for (const ShownText& text : screen.texts)
        if (text.shown.w > 0 && WritesGroupedNumber(PlainText(text.text))) grouped.insert(text.screen);
    for (const ShownText& text : screen.texts)
        if (text.shown.w > 0 && grouped.contains(text.screen) && WritesBareNumber(PlainText(text.text)) &&
            !IsCellAmount(screen, text))
            Add(found, text, "a number without the thousands marks that its screen writes elsewhere");
}

// A reward cell shown with nothing in it: an amount of 0, or no picture.
void EmptyCells(const ShownScreen& screen, std::vector<std::string>& found) {
    for (const ShownCell& shown : screen.cells) {
        if (shown.shown.w <= 0) continue;
        const cb::ShownReward& cell = *shown.cell;
        const engine::UiImage* icon = cell.ShownRewardPicture();
        const bool pictured = icon && icon->Enabled() && icon->GetNode()->ActiveInHierarchy() &&
                              !icon->sprite.str().empty() && icon->color.a > 0;
        if (!pictured)
            found.push_back(fmt::format("wrong value: the reward cell {} shows no picture", shown.path));
        const engine::UiText* count = cell.ShownRewardAmountText();
        if (count && count->Enabled() && count->GetNode()->ActiveInHierarchy() &&
            cell.ShownRewardAmount() <= 0)
            found.push_back(fmt::format("wrong value: the reward cell {} shows an amount of {}", shown.path,
                                        cell.ShownRewardAmount()));
    }
}

// A chance shown in a row whose name beside it is empty: an odds list that does not say what the
// chance is of ("18.00%" alone).
void NamelessChances(const ShownText& text, const std::string& plain, std::vector<std::string>& found) {
    static const std::regex kChance(R"(\d+(\.\d+)?\s*%)");
    if (!std::regex_match(plain, kChance) || !text.node->Parent()) return;
    for (const engine::Node* sibling : text.node->Parent()->Children()) {
        if (sibling == text.node || !sibling->ActiveInHierarchy()) continue;
        const auto* name = sibling->GetComponent<engine::UiText>();
        if (name && name->Enabled() && PlainText(name->text).empty())
            Add(found, text, "a chance without what it is of");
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
        NamelessChances(text, plain, found);
    }
    MixedNumbers(screen, found);
    EmptyCells(screen, found);
    return found;
}

}  // namespace driver
