// The rules of the notice list and its detail popup that do not depend on a screen: how a
// notice's age reads, when it counts as new, the newest-first order, and what a click action or a
// link in the body leads to. The place-in-game enumeration is the navigation service's, so the
// route type is a parameter here.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"
#include "engine/values/invariant_text.h"
#include "engine/values/stable_sort.h"
#include "server/services/mail_records.h"

namespace cb {

struct NoticeAge {
    enum class Kind { Today, Yesterday, DaysAgo, Date };
    Kind kind = Kind::Today;
    int32_t days = 0;  // whole days, for DaysAgo
    std::string date;  // "yyyy.MM.dd", for Date
};

struct NoticeRules {
    static constexpr double kNewForDays = 7.0;

    // Below one day today, below two yesterday, below seven "n days ago", the date after that.
    // A date in the future counts as today.
    static NoticeAge AgeOf(engine::DateTime created, engine::DateTime nowUtc);
    static bool IsNew(engine::DateTime created, engine::DateTime nowUtc);
    static std::optional<engine::DateTime> ParseDate(const std::string& text);

    // Only web addresses leave the game, whatever a notice or a link asks for.
    static bool IsWebAddress(std::string_view text);
    static std::vector<std::string_view> SplitAction(std::string_view clickAction);

    // Newest first by createdAt; notices whose date cannot be read go last, in their order.
    template <class Notice>
    static void SortNewestFirst(std::vector<Notice>& notices);
};

// What pressing a notice's action button or one of its links leads to.
template <class Route>
struct NoticeTarget {
    enum class Kind { Nothing, OpenAddress, Navigate };
    Kind kind = Kind::Nothing;
    std::string address;
    Route route{};

    // The action button is shown for any OPEN_URL and for a CUSTOM_ACTION whose place reads in
    // any letter case; the action name itself must match exactly.
    static bool CanPlay(std::string_view clickAction);
    // Pressing: a web address opens, a place named with its exact spelling navigates.
    static NoticeTarget ForClickAction(std::string_view clickAction);
    // A rich-text link id: a declared place other than Default, else a web address.
    static NoticeTarget ForLink(std::string_view linkId, Route defaultRoute);
};

template <class Notice>
void NoticeRules::SortNewestFirst(std::vector<Notice>& notices) {
    engine::StableSort(notices, [](const Notice& a, const Notice& b) {
        auto da = ParseDate(a.createdAt);
        auto db = ParseDate(b.createdAt);
        if (!da || !db) return da.has_value() && !db.has_value();
        return *da > *db;
    });
}

template <class Route>
bool NoticeTarget<Route>::CanPlay(std::string_view clickAction) {
    if (engine::IsBlank(clickAction)) return false;
    auto parts = NoticeRules::SplitAction(clickAction);
    auto action = engine::ParseEnum<ENoticeActionType>(parts[0]);
    if (!action) return false;
    if (*action == ENoticeActionType::OPEN_URL) return true;
    return parts.size() > 1 && engine::ParseEnum<Route>(parts[1], true).has_value();
}

template <class Route>
NoticeTarget<Route> NoticeTarget<Route>::ForClickAction(std::string_view clickAction) {
    NoticeTarget target;
    if (!CanPlay(clickAction)) return target;
    auto parts = NoticeRules::SplitAction(clickAction);
    if (parts.size() < 2) return target;
    auto action = engine::ParseEnum<ENoticeActionType>(parts[0], true);
    if (action == ENoticeActionType::OPEN_URL) {
        if (NoticeRules::IsWebAddress(parts[1])) {
            target.kind = Kind::OpenAddress;
            target.address = std::string(parts[1]);
        }
    } else if (auto route = engine::ParseEnum<Route>(parts[1])) {
        target.kind = Kind::Navigate;
        target.route = *route;
    }
    return target;
}

template <class Route>
NoticeTarget<Route> NoticeTarget<Route>::ForLink(std::string_view linkId, Route defaultRoute) {
    NoticeTarget target;
    std::string_view id = engine::TrimBlanks(linkId);
    if (id.empty()) return target;
    auto route = engine::ParseEnum<Route>(id);
    if (route && engine::IsDefined(*route) && *route != defaultRoute) {
        target.kind = Kind::Navigate;
        target.route = *route;
    } else if (NoticeRules::IsWebAddress(id)) {
        target.kind = Kind::OpenAddress;
        target.address = std::string(id);
    }
    return target;
}

}  // namespace cb
