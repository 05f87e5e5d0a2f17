/*
 * Interprets the text and dates the server sends with a notice: it cuts a click action into its
 * parts, tells web addresses from other text and turns a creation date into an age in days that
 * picks the label and the "new" mark.
 */
#include "boot/settings/notice_rules.h"

#include "engine/values/invariant_text.h"

namespace cb {

namespace {
constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

double AgeInDays(engine::DateTime created, engine::DateTime nowUtc) { return (nowUtc - created).TotalDays(); }
}  // namespace

// Empty parts are kept, so "a||b" gives three, and an empty text gives one empty part: parts[0]
// exists for every input. The parts are views into clickAction and must not outlive it.
std::vector<std::string_view> NoticeRules::SplitAction(std::string_view clickAction) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t bar = clickAction.find('|', start);
        // At the last part bar is npos; the huge length is cut by substr to what remains.
        parts.push_back(clickAction.substr(start, bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return parts;
}

bool NoticeRules::IsWebAddress(std::string_view text) {
    return engine::StartsWithIgnoreCase(text, kHttp) || engine::StartsWithIgnoreCase(text, kHttps);
}

std::optional<engine::DateTime> NoticeRules::ParseDate(const std::string& text) {
    auto parsed = engine::DateTime::Parse(text);
    if (!parsed) return std::nullopt;
    // The server writes UTC; an unmarked date is read as UTC too.
    return parsed->WithKind(engine::DateTimeKind::Utc);
}

NoticeAge NoticeRules::AgeOf(engine::DateTime created, engine::DateTime nowUtc) {
    double age = AgeInDays(created, nowUtc);
    NoticeAge out;
    if (age < 1) {
        out.kind = NoticeAge::Kind::Today;
    } else if (age < 2) {
        out.kind = NoticeAge::Kind::Yesterday;
    } else if (age < kNewForDays) {
        out.kind = NoticeAge::Kind::DaysAgo;
        // The cast drops the fraction: an age of 2.9 days gives 2, so days runs from 2 to 6.
        out.days = static_cast<int32_t>(age);
    } else {
        out.kind = NoticeAge::Kind::Date;
        out.date = created.Format("yyyy.MM.dd").value_or("");
    }
    return out;
}

bool NoticeRules::IsNew(engine::DateTime created, engine::DateTime nowUtc) {
    return AgeInDays(created, nowUtc) <= kNewForDays;
}

}  // namespace cb
