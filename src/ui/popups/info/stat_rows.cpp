/*
 * Fills the text rows of information screens. StatInfoItem looks its title up as a text key and
 * tidies its value, while the two simple rows write their strings unchanged. Missing labels are
 * skipped.
 */
#include "ui/popups/info/stat_rows.h"

#include <charconv>
#include <optional>

#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(StatInfoItem, "_titleText", "_valueText");
REGISTER_COMPONENT(SimpleStatItem, "statNameText", "statValueText");
REGISTER_COMPONENT(SimpleTitleItem, "titleText");

namespace {
// A number as the invariant culture reads it: blanks around, a sign, a point, an exponent.
std::optional<double> ParseNumber(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    // Blank text ends here, before the substr and the read of trimmed[0], which need at least one
    // character.
    if (begin == std::string::npos) return std::nullopt;
    std::string trimmed = text.substr(begin, end - begin + 1);
    // from_chars ignores the process locale but takes no leading plus.
    if (trimmed[0] == '+') trimmed.erase(0, 1);
    double value = 0;
    auto [stop, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The whole text must be consumed, so "12%" or "3/5" is not a number and TidyValue returns it
    // untouched.
    if (error != std::errc() || stop != trimmed.data() + trimmed.size()) return std::nullopt;
    return value;
}
}  // namespace

// Rounds to at most two decimals and drops trailing zeros: " +12.50 " becomes "12.5" and "3.0"
// becomes "3".
std::string StatInfoItem::TidyValue(const std::string& value) {
    std::optional<double> number = ParseNumber(value);
    return number ? engine::Compose("{0:0.##}", *number) : value;
}

void StatInfoItem::SetData(const std::string& title, const std::string& value) {
    if (_titleText) _titleText->SetText(UIText::Get(title));
    if (_valueText) _valueText->SetText(TidyValue(value));
}

void SimpleStatItem::Initialize(const std::string& statName, const std::string& statValue) {
    if (statNameText) statNameText->SetText(statName);
    if (statValueText) statValueText->SetText(statValue);
}

void SimpleTitleItem::Initialize(const std::string& title) {
    if (titleText) titleText->SetText(title);
}

}  // namespace cb
