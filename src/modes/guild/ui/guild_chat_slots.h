// The rows of the guild chat: a member's line (the player's own, another member's, the leader's
// direct message), a system line, and the separator of a day. The list recycles them and binds a
// row anew for each line it shows; what other players typed is shown as typed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "modes/guild/guild_models.h"
#include "ui/framework/loop_grid_view_item.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

CB_ENUM(EGuildChatSlotKind, int32_t, MineMember = 0, OtherMember = 1, System = 2, LeaderDm = 3, MineGift = 4,
        OtherGift = 5, DateSeparator = 6)

struct GuildChatSlotTemplates {
    // The row template of each kind; empty for none.
    static std::string_view Of(EGuildChatSlotKind kind);
    static EGuildChatSlotKind ResolveKind(const GuildChatMessage* chat, const std::string& myGamerId);
};

class GuildChatSlotBase : public LoopGridViewItem {
public:
    const std::optional<GuildChatMessage>& Chat() const { return _chat; }
    virtual EGuildChatSlotKind Kind() const = 0;
    void Bind(const GuildChatMessage* chat, const std::string& myGamerId);

    static std::string FormatRelativeTime(engine::DateTime sentAtUtc);
    static engine::DateTime GetServerNowUtc();
    static std::optional<GuildMember> FindMember(const std::string& gamerId);

protected:
    virtual void OnBind(const GuildChatMessage& chat, const std::string& myGamerId) = 0;
    void LoadProfileIcon(const engine::Ref<engine::UiImage>& image, int32_t index);
    void LoadProfileFrame(const engine::Ref<engine::UiImage>& image, int32_t index);

    std::optional<GuildChatMessage> _chat;
    int32_t _bindToken = 0;
};

// A member's line: nickname in the sender's membership colour, the line, how long ago, profile.
class GuildChatMemberSlot : public GuildChatSlotBase {
public:
    engine::Ref<engine::UiImage> _profileIconImage;
    engine::Ref<engine::UiImage> _profileFrameImage;
    engine::Ref<engine::UiText> _nickText;
    engine::Ref<engine::UiText> _messageText;
    engine::Ref<engine::UiText> _relativeTimeText;
    FIELDS(_profileIconImage, _profileFrameImage, _nickText, _messageText, _relativeTimeText)

protected:
    void OnBind(const GuildChatMessage& chat, const std::string& myGamerId) override;
    virtual bool IsMine() const { return false; }
};

class GuildChatMineSlot : public GuildChatMemberSlot {
public:
    EGuildChatSlotKind Kind() const override { return EGuildChatSlotKind::MineMember; }

protected:
    bool IsMine() const override { return true; }
};

class GuildChatOtherSlot : public GuildChatMemberSlot {
public:
    EGuildChatSlotKind Kind() const override { return EGuildChatSlotKind::OtherMember; }
};

class GuildChatLeaderDmSlot : public GuildChatMemberSlot {
public:
    EGuildChatSlotKind Kind() const override { return EGuildChatSlotKind::LeaderDm; }
};

class GuildChatSystemSlot : public GuildChatSlotBase {
public:
    engine::Ref<engine::UiText> _text;
    FIELDS(_text)

    EGuildChatSlotKind Kind() const override { return EGuildChatSlotKind::System; }

protected:
    void OnBind(const GuildChatMessage& chat, const std::string& myGamerId) override;
};

class GuildChatDateSeparatorSlot : public LoopGridViewItem {
public:
    static constexpr const char* DateFormatKey = "chat_date_separator_format";

    engine::Ref<engine::UiText> _dateText;
    FIELDS(_dateText)

    void Bind(engine::DateTime localDate);
};

}  // namespace cb
