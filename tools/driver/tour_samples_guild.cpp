// The guild's screens as a member meets them: the discount as the lobby's button opens it, which
// asks the server for the day's bundle as it shows; the join requests only for an officer, the one
// whose management popup offers them; the guild ranking with the ranking that the hall fetched.
#include <optional>

#include "core/managers/managers.h"
#include "driver/tour_samples.h"
#include "modes/guild/guild_discount_module.h"
#include "modes/guild/guild_manager.h"
#include "ui/framework/ui_base.h"

namespace driver {

namespace {

std::optional<cb::UIParams> GuildDiscount() {
    auto guild = cb::Managers::Find<cb::GuildManager>();
    if (!guild || !guild->HasGuild() || !guild->Discount()) return std::nullopt;
    return cb::UIParams{};
}

void AskTheDaysBundle(cb::UIBase&) {
    if (auto guild = cb::Managers::Find<cb::GuildManager>(); guild && guild->Discount())
        guild->Discount()->RefreshTodayAsync(false).Forget();
}

std::optional<cb::UIParams> JoinRequests() {
    auto guild = cb::Managers::Find<cb::GuildManager>();
    if (!guild || !guild->HasGuild() || !guild->CanManageJoinRequests()) return std::nullopt;
    return cb::UIParams{};
}

// The hall opens the ranking only once it holds one from the server.
std::optional<cb::UIParams> GuildRanking() {
    auto guild = cb::Managers::Find<cb::GuildManager>();
    if (!guild || !guild->CachedRanking()) return std::nullopt;
    return cb::UIParams{*guild->CachedRanking()};
}

const TourSampleRegistration kDiscount("GuildDiscountPopup", &GuildDiscount, &AskTheDaysBundle);
const TourSampleRegistration kJoinRequests("GuildJoinRequestManagementPopup", &JoinRequests);
const TourSampleRegistration kRanking("GuildRankingPopup", &GuildRanking);

}  // namespace

}  // namespace driver
