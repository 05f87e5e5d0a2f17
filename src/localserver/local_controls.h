// Switches a developer (and the played scripts) sets on a running local server: a reply delay,
// a moved clock, maintenance, a required or optional update, expired logins. Kept in the store, so a server
// running alone is steered the same way.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace cb::local {

class LocalDatabase;

class LocalControls {
public:
    static int64_t GetInt(LocalDatabase& db, std::string_view key, int64_t fallback = 0);
    static void SetInt(LocalDatabase& db, std::string_view key, int64_t value);
    // Whether `key` names one of the switches below.
    static bool IsKnown(std::string_view key);

    static constexpr std::string_view kReplyDelayMs = "replyDelayMs";
    static constexpr std::string_view kClockOffsetSeconds = "clockOffsetSeconds";
    static constexpr std::string_view kMaintenance = "maintenance";
    static constexpr std::string_view kRequiredUpdate = "requiredUpdate";
    static constexpr std::string_view kOptionalUpdate = "optionalUpdate";
    // Every signed-in request is answered as an expired login.
    static constexpr std::string_view kSessionExpired = "sessionExpired";
    // The horde dungeon's entry is refused while the ended season's ranking is being counted.
    static constexpr std::string_view kHordeRankingAggregating = "hordeRankingAggregating";
    // The Ark's entry answers maintenance while set; the Ark season's bans follow the set picked.
    static constexpr std::string_view kArkMaintenance = "arkMaintenance";
    static constexpr std::string_view kArkBanSet = "arkBanSet";
    // The duel mode: its entry refused with this code (0: answered), the bots of a season, the
    // player's own stored loadout met as an opponent (1), and the season's ban (0: the season's
    // own, -1: none, else that ban id).
    static constexpr std::string_view kVanguardEnterCode = "vanguardEnterCode";
    static constexpr std::string_view kVanguardBotCount = "vanguardBotCount";
    static constexpr std::string_view kVanguardOwnClone = "vanguardOwnClone";
    static constexpr std::string_view kVanguardBanUnitId = "vanguardBanUnitId";
    // The HalfAnniversary edition: running by the clock (-1), off (0) or on (1); a later edition
    // in the same window; kills added to the shared total.
    static constexpr std::string_view kHaActive = "haActive";
    static constexpr std::string_view kHaEditionOffset = "haEditionOffset";
    static constexpr std::string_view kHaExtraKills = "haExtraKills";
    // The days of absence after which a login opens a returning player's window.
    static constexpr std::string_view kReturningAbsenceDays = "returningAbsenceDays";
};

}  // namespace cb::local
