/*
 * Turns the server's guild documents into the models the client works with. Texts become enums and
 * UTC times through GuildEnumParser, currency codes become ECurrencyType, and nested documents go
 * through their own ToModel overloads. Unreadable texts and unknown currency codes yield a default
 * instead of an error, so one odd field does not cost the whole document. Besides the arguments,
 * two things affect a result: the system clock, which decides whether a member is active, and the
 * gift catalogue reached through GuildManager, which fills in gift boxes announced in chat.
 * Nothing is kept between calls.
 */
#include "modes/guild/guild_models.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/managers/managers.h"
#include "modes/guild/guild_manager.h"
#include "server/services/ranking_records.h"

namespace cb {
namespace {

// A member counts as active for less than this many days since the last activity.
constexpr double kActiveDays = 15;

// Returns a view into the caller's text, so it must not outlive that text. The cast to unsigned
// char is needed because isspace is undefined for negative char values, which bytes of non-English
// text can be.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A member name ignoring case and blanks around it, or a decimal number taken as the value;
// the default otherwise.
template <class E>
E ParseName(std::string_view raw, E fallback) {
    const std::string_view text = Trimmed(raw);
    if (text.empty()) return fallback;
    // Numbers are tried before names and must use up the whole text: "2" gives the value 2, while
    // "2x" goes on to the name search. The number is not checked against the enum's members, so
    // callers can receive a value without a name. One too large for int32 fails here and ends at
    // the fallback.
    int32_t number = 0;
    const char* end = text.data() + text.size();
    if (auto [ptr, error] = std::from_chars(text.data(), end, number); error == std::errc() && ptr == end)
        return static_cast<E>(number);
    for (E value : engine::EnumValues<E>()) {
        const std::string name = engine::EnumName(value);
        // The form of std::equal with both ends also compares lengths, so "mem" does not match
        // MEMBER, while " Member " does after trimming.
        if (std::equal(name.begin(), name.end(), text.begin(), text.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return value;
    }
    return fallback;
}

// A value sent as a text holding a number; 0 for any other text.
float NumberIn(const std::string& text) {
    // Stays 0 when no number can be read at the start. Reading stops at the first character that
    // does not fit, so "12.5%" gives 12.5.
    float number = 0;
    const std::string_view trimmed = Trimmed(text);
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
    return number;
}

// Null when there is no guild manager, and passes on a null catalogue, so callers test the result
// before a lookup.
const GuildGiftCatalogModule* GiftCatalog() {
    auto guild = Managers::Find<GuildManager>();
    return guild ? guild->GiftCatalog() : nullptr;
}

}  // namespace

EGuildJoinType GuildEnumParser::ParseJoinType(std::string_view raw) {
    return ParseName(raw, EGuildJoinType::FREE);
}
EGuildMemberRank GuildEnumParser::ParseMemberRank(std::string_view raw) {
    return ParseName(raw, EGuildMemberRank::MEMBER);
}
EGuildChatMessageType GuildEnumParser::ParseChatType(std::string_view raw) {
    return ParseName(raw, EGuildChatMessageType::MEMBER);
}
EGuildGiftStatus GuildEnumParser::ParseGiftStatus(std::string_view raw) {
    return ParseName(raw, EGuildGiftStatus::OPEN);
}

// The listed codes are settled first and do not depend on the enum's own numbering: 820 gives
// ClanGiftEpic whatever number that member has. Other codes are taken as enum values if defined,
// else None.
ECurrencyType GuildEnumParser::ResolveCurrencyType(int32_t rawCode) {
    switch (rawCode) {
        case 1:
            return ECurrencyType::Gem;
        case 820:
            return ECurrencyType::ClanGiftEpic;
        case 821:
            return ECurrencyType::ClanGiftLegendary;
        case 822:
            return ECurrencyType::ClanGiftMythic;
        case 1128:
            return ECurrencyType::ClanCurrency;
        case 1129:
            return ECurrencyType::ClanContribution;
        default:
            break;
    }
    const auto type = static_cast<ECurrencyType>(rawCode);
    return engine::IsDefined(type) ? type : ECurrencyType::None;
}

// Empty or unreadable text gives MinValue, which serves as "time unknown"; IsActiveSince relies on
// that.
engine::DateTime GuildEnumParser::ParseUtc(std::string_view iso) {
    if (iso.empty()) return engine::DateTime::MinValue();
    auto parsed = engine::DateTime::ParseIso(iso);
    if (!parsed) return engine::DateTime::MinValue();
    // A text without a zone is taken as UTC; one with a zone or an offset is UTC already.
    return parsed->WithKind(engine::DateTimeKind::Utc);
}

// The limit is exclusive: 14.9 days ago is active, exactly 15 is not. An unknown time is inactive.
// A time ahead of this device's clock gives a negative span and so counts as active.
bool GuildEnumParser::IsActiveSince(engine::DateTime lastActiveAt) {
    if (lastActiveAt == engine::DateTime::MinValue()) return false;
    const engine::TimeSpan since = engine::DateTime::SystemUtcNow() - lastActiveAt;
    return since.TotalDays() < kActiveDays;
}

// Maps 1128 alone by hand; other codes must be defined enum values. The codes ResolveCurrencyType
// lists besides it get no special treatment here, so the two functions are not interchangeable.
ECurrencyType GuildShopCurrencyMapper::Resolve(int32_t code) {
    if (code == 1128) return ECurrencyType::ClanCurrency;
    const auto type = static_cast<ECurrencyType>(code);
    return engine::IsDefined(type) ? type : ECurrencyType::None;
}

// Counts bytes, not characters: in UTF-8 ten Hangul syllables take 30. The size is widened to a
// signed type so that a negative limit compares as negative; empty text passes under any limit.
bool TextByteValidator::IsWithinBytes(std::string_view text, int32_t maxBytes) {
    return text.empty() || static_cast<int64_t>(text.size()) <= maxBytes;
}

// Lets a raid entry be used where a general ranking item is expected. The damage is not carried
// over.
RankingItem GuildRaidMemberRank::ToRankingItem() const {
    RankingItem item;
    item.gamerId = GamerId;
    item.nick_name = NickName;
    item.profile_border = ProfileBorder;
    item.profile_icon = ProfileIcon;
    item.equip_weapon = EquipWeapon;
    item.equip_body = EquipBody;
    item.rank = Rank;
    return item;
}

namespace GuildConvert {

GuildMember ToModel(const GuildMemberDoc& doc) {
    GuildMember member;
    member.GamerId = doc.gamerId;
    member.NickName = doc.nick_name;
    member.Level = doc.level;
    member.ProfileBorder = doc.profile_border;
    member.ProfileIcon = doc.profile_icon;
    member.Rank = GuildEnumParser::ParseMemberRank(doc.rank);
    member.LastActiveAt = GuildEnumParser::ParseUtc(doc.last_active_at);
    member.TotalContribution = doc.total_contribution;
    member.CombatPower = doc.combat_power;
    // Worked out once at conversion from the time parsed above, so LastActiveAt must be set first.
    // The flag does not age: a model kept for days still holds the old answer.
    member.IsActive = GuildEnumParser::IsActiveSince(member.LastActiveAt);
    return member;
}

Guild ToModel(const GuildDoc& doc) {
    Guild guild;
    guild.Id = doc._id;
    guild.GuildIdx = doc.guild_idx;
    guild.Name = doc.guild_name;
    guild.Intro = doc.guild_intro;
    guild.Notice = doc.guild_notice;
    guild.IconIndex = doc.guild_icon;
    guild.JoinType = GuildEnumParser::ParseJoinType(doc.join_type);
    guild.LeaderGamerId = doc.leader_gamer_id;
    guild.Level = doc.guild_level;
    guild.TotalContribution = doc.guild_total_contribution;
    guild.Currency = doc.guild_currency;
    guild.MaxMemberCount = doc.max_member_count;
    guild.CountryCode = doc.countryCode;
    guild.Disbanded = doc.disbanded;
    guild.DailyCombatPowerTotal = doc.daily_combat_power_total;
    guild.CreatedAt = GuildEnumParser::ParseUtc(doc.createdAt);
    // Members keep the order in which the server sent them.
    for (const GuildMemberDoc& member : doc.members) guild.Members.push_back(ToModel(member));
    return guild;
}

// The document holds only the leader's id, so the nickname is looked up among the members. It is
// empty when the leader is not in the list.
std::string ResolveLeaderNick(const GuildDoc& doc) {
    for (const GuildMemberDoc& member : doc.members)
        if (member.gamerId == doc.leader_gamer_id) return member.nick_name;
    return {};
}

GuildListEntry ToListEntry(const GuildDoc& doc) {
    GuildListEntry entry;
    entry.GuildIdx = doc.guild_idx;
    entry.Name = doc.guild_name;
    entry.IconIndex = doc.guild_icon;
    entry.Level = doc.guild_level;
    entry.LeaderGamerId = doc.leader_gamer_id;
    entry.LeaderNick = ResolveLeaderNick(doc);
    // Counted from the member list, so a document sent without members shows 0. The rank is left
    // at its default, since a guild document has none.
    entry.MemberCount = static_cast<int32_t>(doc.members.size());
    entry.MaxMemberCount = doc.max_member_count;
    entry.CombatPowerTotal = doc.daily_combat_power_total;
    entry.JoinType = GuildEnumParser::ParseJoinType(doc.join_type);
    entry.HasPendingJoinRequest = doc.has_pending_join_request;
    return entry;
}

// The ranking document supplies no leader, join type or pending request here, so those fields keep
// their defaults. The rank comes from the caller.
GuildListEntry ToListEntry(const GuildRankingItemDoc& doc, int32_t rank) {
    GuildListEntry entry;
    entry.GuildIdx = doc.guild_idx;
    entry.Name = doc.guild_name;
    entry.IconIndex = doc.guild_icon;
    entry.Level = doc.guild_level;
    entry.MemberCount = doc.member_count;
    entry.MaxMemberCount = doc.max_member_count;
    entry.CombatPowerTotal = doc.daily_combat_power_total;
    entry.Rank = rank;
    return entry;
}

GuildBuff ToModel(const GuildBuffDoc& doc) {
    GuildBuff buff;
    buff.GamerId = doc.gamerId;
    buff.GuildIdx = doc.guild_idx;
    buff.DailyKey = doc.daily_key;
    buff.RerollCount = doc.reroll_count;
    buff.UpdatedAt = GuildEnumParser::ParseUtc(doc.updated_at);
    // The effects arrive as loose JSON. Anything but an array gives a buff without effects, and
    // elements that are not objects are skipped one by one, leaving the rest usable.
    if (!doc.buffs.IsArray()) return buff;
    for (const engine::Json& element : doc.buffs.AsArray()) {
        if (!element.IsObject()) continue;
        GuildBuffEffect effect;
        // An id may be a text or a number; Dump turns the number 7 into "7", so both forms compare
        // alike.
        if (const engine::Json* id = element.Find("id"))
            effect.Id = id->IsString() ? id->AsString() : id->Dump();
        // A value may come as 1.5 or "1.5". An object lacking an id or a value is still added,
        // with the defaults of GuildBuffEffect.
        if (const engine::Json* value = element.Find("value"); value && value->IsNumber())
            effect.Value = static_cast<float>(value->AsDouble());
        else if (value && value->IsString())
            effect.Value = NumberIn(value->AsString());
        buff.Effects.push_back(std::move(effect));
    }
    return buff;
}

GuildChatMessage ToModel(const GuildChatMessageDoc& doc) {
    GuildChatMessage chat;
    chat.Id = doc._id;
    chat.GuildIdx = doc.guild_idx;
    chat.Type = GuildEnumParser::ParseChatType(doc.type);
    chat.SenderGamerId = doc.sender_gamer_id;
    chat.SenderNickName = doc.sender_nick_name;
    chat.TargetGamerId = doc.target_gamer_id;
    chat.TargetNickName = doc.target_nick_name;
    chat.Message = doc.message;
    // A missing gift index becomes 0, which the test below treats as no gift.
    chat.GiftIdx = doc.gift_idx.value_or(0);
    chat.SentAt = GuildEnumParser::ParseUtc(doc.sent_at);
    chat.AppliedPassType = doc.applied_pass_type;
    // Only a GIFT message with an index of 1 or more gets a box; other messages leave GiftBox
    // unset.
    if (chat.Type != EGuildChatMessageType::GIFT || chat.GiftIdx < 1) return chat;
    // A preliminary box: the box's own state comes with the box when it is opened.
    GuildGiftBox box;
    box.CostCurrencyType = GuildEnumParser::ResolveCurrencyType(doc.currency_type);
    box.Id = fmt::format("{}", chat.GiftIdx);
    box.GiftIdx = chat.GiftIdx;
    box.GuildIdx = chat.GuildIdx;
    box.ExpiresAt = GuildEnumParser::ParseUtc(doc.expires_at);
    box.SenderGamerId = chat.SenderGamerId;
    box.SenderNickName = chat.SenderNickName;
    box.Status = EGuildGiftStatus::OPEN;
    box.SentAt = chat.SentAt;
    box.CreatedAt = chat.SentAt;
    box.ClaimedByMe = doc.claimed;
    const GuildGiftCatalogModule* catalog = GiftCatalog();
    // The row is found by the cost currency, so that must be resolved first. Without a catalogue
    // or a matching row the grade, reward and totals keep their defaults. The remaining amount and
    // the claims are not filled here at all.
    if (const ClanGiftDataData* row = catalog ? catalog->GetByCostCurrency(box.CostCurrencyType) : nullptr) {
        box.Grade = row->grade;
        box.CurrencyType = row->rewardType;
        box.TotalAmount = row->amount;
        box.MaxClaimers = row->amountCount;
    }
    chat.GiftBox = std::move(box);
    return chat;
}

// These brace lists fill fields by position. A reordered struct could still compile and swap
// values of the same type.
GuildGiftClaim ToModel(const GuildGiftClaimDoc& doc) { return {doc.gamerId, doc.nick_name, doc.amount}; }

GuildGiftBox ToModel(const GuildGiftDoc& doc, std::string_view myGamerId) {
    GuildGiftBox box;
    box.Id = fmt::format("{}", doc.gift_idx);
    box.GiftIdx = doc.gift_idx;
    box.GuildIdx = doc.guild_idx;
    box.Grade = doc.grade;
    box.CurrencyType = GuildEnumParser::ResolveCurrencyType(doc.reward_type);
    box.CostCurrencyType = GuildEnumParser::ResolveCurrencyType(doc.currency_type);
    box.TotalAmount = doc.total_amount;
    box.MaxClaimers = doc.max_recipients;
    box.RemainingAmount = doc.remaining_amount;
    // 10 places with 3 claims leave 7; more claims than places would go negative, so the result
    // stops at 0.
    box.RemainingClaimers = std::max(0, doc.max_recipients - doc.claimed_count);
    box.Status = GuildEnumParser::ParseGiftStatus(doc.status);
    box.ExpiresAt = GuildEnumParser::ParseUtc(doc.expires_at);
    box.SentAt = GuildEnumParser::ParseUtc(doc.sent_at);
    box.CreatedAt = GuildEnumParser::ParseUtc(doc.createdAt);
    box.SenderGamerId = doc.sender_gamer_id;
    box.SenderNickName = doc.sender_nick_name;
    for (const GuildGiftClaimDoc& claim : doc.claims) {
        box.Claims.push_back(ToModel(claim));
        // An empty own id is ruled out first, otherwise it would match a claim with an empty id
        // and mark the box as claimed.
        if (!myGamerId.empty() && claim.gamerId == myGamerId) {
            box.ClaimedByMe = true;
            box.MyClaimedAmount = claim.amount;
        }
    }
    return box;
}

GuildJoinRequest ToModel(const GuildJoinRequestDoc& doc) {
    return {doc.guild_idx,      doc.gamerId,      doc.nick_name, doc.level,
            doc.profile_border, doc.profile_icon, doc.message,   doc.combat_power};
}

GuildRaidStrengthen ToModel(const GuildRaidStrengthenDoc& doc) {
    return {doc.stack, doc.max_stack, GuildEnumParser::ParseUtc(doc.effect_expire),
            GuildEnumParser::ParseUtc(doc.my_cooldown_expire)};
}

GuildRaidMemberRank ToModel(const GuildRaidMemberRankDoc& doc) {
    // The icon comes before the border here, the reverse of the join request above, and the body
    // before the weapon. Keep this order in step with the struct.
    return {doc.rank,           doc.gamer_id, doc.nick_name,  doc.profile_icon,
            doc.profile_border, doc.damage,   doc.equip_body, doc.equip_weapon};
}

GuildRaidGuildRank ToModel(const GuildRaidGuildRankDoc& doc) {
    return {doc.rank, doc.guild_idx, doc.guild_name, doc.guild_icon_index, doc.total_damage};
}

GuildRaidStatus ToModel(const GuildRaidStatusDoc& doc) {
    GuildRaidStatus status;
    status.SeasonId = doc.season_id;
    status.StageId = doc.stage_id;
    status.MyDailyDamage = doc.my_daily_damage;
    status.GuildDailyDamage = doc.guild_daily_damage;
    status.TodayAttemptCount = doc.today_attempt_count;
    // Without a strengthen document the status keeps the model's default.
    if (doc.strengthen) status.Strengthen = ToModel(*doc.strengthen);
    // Null places are dropped, so three entries with an empty second give two. Read a member's
    // place from its Rank, not from its position in Top3.
    for (const auto& member : doc.top3)
        if (member) status.Top3.push_back(ToModel(*member));
    return status;
}

}  // namespace GuildConvert
}  // namespace cb
