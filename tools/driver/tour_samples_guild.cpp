// The guild's screens as a member meets them: the discount as the lobby's button opens it, which
// asks the server for the day's bundle as it shows; the join requests only for an officer, the one
// whose management popup offers them; the guild ranking with the ranking that the hall fetched;
// the gift box over the lobby, whose chat brings the boxes the members sent; a sent box's details,
// with its claims, as a tap on it opens them; and the sending of a box the player holds, as the
// gift box offers it.
#include <optional>

#include "core/managers/managers.h"
#include "driver/tour_samples.h"
#include "modes/guild/guild_discount_module.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_tables.h"
#include "player/currency/currency_manager.h"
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

constexpr const char* kLobby = "GuildLobbyUI";
constexpr const char* kGiftBox = "GuildGiftBoxPopup";

std::optional<cb::UIParams> Member() {
    auto guild = cb::Managers::Find<cb::GuildManager>();
    if (!guild || !guild->HasGuild()) return std::nullopt;
    return cb::UIParams{};
}

// The newest box of the chat that the lobby brought in.
std::optional<cb::UIParams> SentGift() {
    auto guild = cb::Managers::Find<cb::GuildManager>();
    if (!guild || !guild->HasGuild()) return std::nullopt;
    const auto& chats = guild->RecentChats();
    for (auto line = chats.rbegin(); line != chats.rend(); ++line)
        if (line->GiftBox) return cb::UIParams{*line->GiftBox};
    return std::nullopt;
}

// A tap on a sent box asks the server for its claims and shows them.
void AskTheGiftsClaims(cb::UIBase&) {
    auto guild = cb::Managers::Find<cb::GuildManager>();
    std::optional<cb::UIParams> sent = SentGift();
    const auto* box = sent ? sent->Get<cb::GuildGiftBox>(0) : nullptr;
    if (guild && box) guild->OpenGiftDetailAsync(box->GiftIdx).Forget();
}

// The brightest box the player holds, as the gift box lists it first.
std::optional<cb::UIParams> GiftToSend() {
    auto guild = cb::Managers::Find<cb::GuildManager>();
    auto wallet = cb::Managers::Find<cb::CurrencyManager>();
    const cb::GuildGiftCatalogModule* catalog = guild ? guild->GiftCatalog() : nullptr;
    if (!catalog || !wallet || !guild->HasGuild()) return std::nullopt;
    const cb::ClanGiftDataData* brightest = nullptr;
    for (const cb::ClanGiftDataData* row : catalog->All())
        if (row && wallet->GetCurrency(row->currencyType) > 0 &&
            (!brightest || row->grade > brightest->grade))
            brightest = row;
    if (!brightest) return std::nullopt;
    return cb::UIParams{*brightest};
}

const TourSampleRegistration kGiftBoxSample(kGiftBox, kLobby, &Member);
const TourSampleRegistration kGiftDetail("GuildGiftDetailPopup", kLobby, &SentGift, &AskTheGiftsClaims);
const TourSampleRegistration kGiftSend("GuildGiftSendConfirmPopup", kGiftBox, &GiftToSend);
const TourSampleRegistration kDiscount("GuildDiscountPopup", &GuildDiscount, &AskTheDaysBundle);
const TourSampleRegistration kJoinRequests("GuildJoinRequestManagementPopup", &JoinRequests);
const TourSampleRegistration kRanking("GuildRankingPopup", &GuildRanking);

}  // namespace

}  // namespace driver
