/*
 * Fills one row of the guild hall from a member record and passes taps on it to whoever bound it.
 * Bind copies the record, draws the parts whose controls exist, and lets ApplyOnlineStatus correct
 * the last-seen text for a member who is online. Binding null hides the row, so the same slot can
 * be bound again later.
 */
#include "modes/guild/ui/guild_member_slot.h"

#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(GuildMemberSlot);

namespace {
// An empty sprite name leaves the picture that is already there.
void ApplySprite(const engine::Ref<engine::UiImage>& image, const std::string& sprite) {
    if (image && !sprite.empty()) image->SetSprite(sprite);
}
}  // namespace

bool GuildMemberSlot::IsOnline(engine::DateTime lastActiveAt, engine::DateTime nowUtc) {
    if (lastActiveAt.Ticks() == 0) return false;
    // The limit itself still counts: seen at 12:00:00, a member is online at 12:05:00 and offline
    // at 12:05:01.
    return (nowUtc - lastActiveAt).TotalMinutes() <= OnlineThresholdMinutes;
}

engine::Node* GuildMemberSlot::PanelAnchor() const {
    if (_panelAnchor) return _panelAnchor.Get();
    return _profileBorderImage ? _profileBorderImage->GetNode() : nullptr;
}

void GuildMemberSlot::OnDestroy() { GuildUtils::BindButton(_slotButton, nullptr); }

void GuildMemberSlot::Bind(const GuildMember* member, const std::string& myGamerId,
                           std::function<void(GuildMemberSlot*)> onClicked) {
    _onClicked = std::move(onClicked);
    ++_bindToken;
    _hasMember = member != nullptr;
    if (!member) {
        GetNode()->SetActive(false);
        return;
    }
    // The slot keeps its own copy, so Member() does not depend on the caller's record after this
    // call.
    _member = *member;
    GetNode()->SetActive(true);
    if (auto icon = RankingUIHelper::ProfileIconSprite(member->ProfileIcon))
        ApplySprite(_profileIconImage, icon->path);
    if (auto frame = RankingUIHelper::ProfileFrameSprite(member->ProfileBorder))
        ApplySprite(_profileBorderImage, frame->path);
    // An empty own id matches nobody, not even a record whose id is empty too.
    const bool isMe = !myGamerId.empty() && myGamerId == member->GamerId;
    ApplySprite(_backgroundImage, isMe ? _mySelfBackgroundSprite : _normalBackgroundSprite);
    if (_leaderIcon) _leaderIcon->SetActive(member->Rank == EGuildMemberRank::LEADER);
    if (_nickText) {
        _nickText->ShowLiteralText(member->NickName);
        _nickText->color = engine::Color::White();
    }
    if (_levelText) _levelText->SetText(std::to_string(member->Level));
    if (_combatPowerText) _combatPowerText->SetText(GuildUtils::FormatCombatPower(member->CombatPower));
    if (_lastActiveText)
        _lastActiveText->SetText(
            GuildUtils::FormatRelativeTimeFromUtc(member->LastActiveAt, LastActiveMaxDays));
    // Has to follow the relative time above, since it overwrites that text for an online member.
    ApplyOnlineStatus();
    // The callback is looked up at the tap, and a slot emptied since then ignores it.
    GuildUtils::BindButton(_slotButton, [this] {
        if (_hasMember && _onClicked) _onClicked(this);
    });
}

void GuildMemberSlot::ApplyOnlineStatus() {
    if (!IsOnline(_member.LastActiveAt, ServerTimeManager::NowOrSystemTime())) {
        ApplySprite(_onlineStatusImage, _offlineSprite);
        return;
    }
    ApplySprite(_onlineStatusImage, _onlineSprite);
    if (_lastActiveText) _lastActiveText->SetText(UIText::Get("guild_member_active"));
}

}  // namespace cb
