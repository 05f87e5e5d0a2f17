/*
 * Picks the row template for a chat line and fills the recycled rows that the list shows.
 * ResolveKind turns a message and the player's id into a kind, and Of turns that kind into a
 * template name. Bind on the base class keeps a copy of the message, switches the node on and
 * hands over to the row's own OnBind, which writes texts and pictures. Member rows also draw on
 * the cached guild, the player's data and the membership. The date separator stands apart: it has
 * no message and takes a date directly.
 */
#include "modes/guild/ui/guild_chat_slots.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/profile/player_data_manager.h"
#include "shop/membership/membership_manager.h"

namespace cb {

// Only the concrete rows are registered; the base and the member row leave Kind() pure virtual, so
// neither can be instantiated.
REGISTER_COMPONENT(GuildChatMineSlot);
REGISTER_COMPONENT(GuildChatOtherSlot);
REGISTER_COMPONENT(GuildChatLeaderDmSlot);
REGISTER_COMPONENT(GuildChatSystemSlot);
REGISTER_COMPONENT(GuildChatDateSeparatorSlot);

std::string_view GuildChatSlotTemplates::Of(EGuildChatSlotKind kind) {
    switch (kind) {
        case EGuildChatSlotKind::MineMember:
            return "GuildChatSlot_Mine";
        case EGuildChatSlotKind::OtherMember:
            return "GuildChatSlot_Other";
        case EGuildChatSlotKind::System:
            return "GuildChatSlot_System";
        case EGuildChatSlotKind::LeaderDm:
            return "GuildChatSlot_LeaderDm";
        case EGuildChatSlotKind::MineGift:
            return "GuildChatSlot_Gift_Mine";
        case EGuildChatSlotKind::OtherGift:
            return "GuildChatSlot_Gift_Other";
        case EGuildChatSlotKind::DateSeparator:
            return "GuildChatSlot_Date";
    }
    // Reached only by a value outside the enum, for instance a cast integer; the caller then gets
    // an empty name.
    return {};
}

// An empty player id never matches, so before the id is known a line counts as another member's,
// even if its sender id is empty too.
EGuildChatSlotKind GuildChatSlotTemplates::ResolveKind(const GuildChatMessage* chat, const std::string& me) {
    if (!chat) return EGuildChatSlotKind::System;
    switch (chat->Type) {
        case EGuildChatMessageType::MEMBER:
            return !me.empty() && chat->SenderGamerId == me ? EGuildChatSlotKind::MineMember
                                                            : EGuildChatSlotKind::OtherMember;
        // The sender is not compared here, so the leader's own message gets this row as well.
        case EGuildChatMessageType::LEADER_DM:
            return EGuildChatSlotKind::LeaderDm;
        case EGuildChatMessageType::GIFT: {
            // Either sender id is enough: with me = "B", a gift line sent by "A" whose box names
            // "B" resolves to MineGift.
            const bool mine = !me.empty() && (chat->SenderGamerId == me ||
                                              (chat->GiftBox && chat->GiftBox->SenderGamerId == me));
            return mine ? EGuildChatSlotKind::MineGift : EGuildChatSlotKind::OtherGift;
        }
        default:
            return EGuildChatSlotKind::System;
    }
}

// ---------------------------------------------------------------- the base

void GuildChatSlotBase::Bind(const GuildChatMessage* chat, const std::string& myGamerId) {
    // A null message clears the held copy and hides the row without calling OnBind. Otherwise the
    // copy is set and the node active before OnBind runs, so an override can rely on both.
    ++_bindToken;
    if (!chat) {
        _chat.reset();
        GetNode()->SetActive(false);
        return;
    }
    _chat = *chat;
    GetNode()->SetActive(true);
    OnBind(*chat, myGamerId);
}

std::string GuildChatSlotBase::FormatRelativeTime(engine::DateTime sentAtUtc) {
    return GuildUtils::FormatRelativeTimeFromUtc(sentAtUtc, 0);
}

engine::DateTime GuildChatSlotBase::GetServerNowUtc() { return GuildManager::NowUtcOrFallback(); }

// Scans the cached guild and returns a copy, so the result outlives a change of the cache. Without
// a manager, a cached guild, an id or a match it returns nullopt, and callers must cope with that.
std::optional<GuildMember> GuildChatSlotBase::FindMember(const std::string& gamerId) {
    auto guild = Managers::Find<GuildManager>();
    const Guild* mine = guild ? guild->CachedMyGuild() : nullptr;
    if (gamerId.empty() || !mine) return std::nullopt;
    for (const GuildMember& member : mine->Members)
        if (member.GamerId == gamerId) return member;
    return std::nullopt;
}

// The catalogues hold each picture by path, which an image draws once it has it.
void GuildChatSlotBase::LoadProfileIcon(const engine::Ref<engine::UiImage>& image, int32_t index) {
    if (!image) return;
    // An index without a sprite leaves the image's current picture untouched.
    if (auto sprite = RankingUIHelper::ProfileIconSprite(index)) image->SetSprite(sprite->path);
}

void GuildChatSlotBase::LoadProfileFrame(const engine::Ref<engine::UiImage>& image, int32_t index) {
    if (!image) return;
    if (auto sprite = RankingUIHelper::ProfileFrameSprite(index)) image->SetSprite(sprite->path);
}

// ---------------------------------------------------------------- the rows

void GuildChatMemberSlot::OnBind(const GuildChatMessage& chat, const std::string&) {
    // Starts from the pass type carried by the message, which stands for other members; the
    // player's own row replaces it with the current membership's, or 0 without a manager.
    int32_t passType = chat.AppliedPassType;
    int32_t icon = 0;
    int32_t frame = 0;
    const std::optional<GuildMember> sender = FindMember(chat.SenderGamerId);
    if (IsMine()) {
        auto membership = Managers::Find<MembershipManager>();
        passType = membership ? membership->GetAppliedPassType() : 0;
        if (auto player = Managers::Find<PlayerDataManager>()) {
            icon = player->EquippedIconIndex;
            frame = player->EquippedFrameIndex;
        }
        // An index below 1 counts as not set, and each is filled in separately from the guild's
        // member record. With icon 0 and frame 7 equipped and a record holding icon 3 and frame 5,
        // the row shows icon 3 and frame 7.
        if ((icon < 1 || frame < 1) && sender) {
            if (icon < 1) icon = sender->ProfileIcon;
            if (frame < 1) frame = sender->ProfileBorder;
        }
    } else if (sender) {
        icon = sender->ProfileIcon;
        frame = sender->ProfileBorder;
    }
    if (_nickText) {
        _nickText->ShowLiteralText(chat.SenderNickName);
        TextUtility::ApplyNicknameColor(_nickText.Get(), passType);
    }
    if (_messageText) _messageText->ShowLiteralText(chat.Message);
    if (_relativeTimeText) _relativeTimeText->SetText(FormatRelativeTime(chat.SentAt));
    LoadProfileIcon(_profileIconImage, icon);
    LoadProfileFrame(_profileFrameImage, frame);
}

void GuildChatSystemSlot::OnBind(const GuildChatMessage& chat, const std::string&) {
    // The nicknames in a system line are other players' text: the line shows literally.
    if (_text)
        _text->ShowTextHolding(GuildUtils::FormatChatSystemText(&chat),
                               {chat.SenderNickName, chat.TargetNickName});
}

// Expects a date already in local time, as no conversion happens here. If formatting yields no
// value, the localized pattern itself is shown.
void GuildChatDateSeparatorSlot::Bind(engine::DateTime localDate) {
    GetNode()->SetActive(true);
    if (!_dateText) return;
    const std::string pattern = LocalizationManager::GetLocalizedText(DateFormatKey);
    _dateText->SetText(localDate.Format(pattern).value_or(pattern));
}

}  // namespace cb
