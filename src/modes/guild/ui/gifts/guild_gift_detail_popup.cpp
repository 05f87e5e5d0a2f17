/*
 * Shows one gift box in full: its grade picture, its sender, what the player got from it, how much
 * has been claimed, and a line for each claim. The box arrives as the first parameter, both on
 * opening and when shown again while open, and without one the popup closes itself. Binding
 * replaces the earlier claim lines, and closing destroys them.
 */
#include "modes/guild/ui/gifts/guild_gift_detail_popup.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildGiftDetailPopup, "_gradeBoxImage", "_senderIconImage", "_senderFrameImage",
                "_senderNickText", "_myClaimedAmountText", "_claimersProgressText", "_amountProgressText",
                "_claimerRoot", "_closeButton", "_backgroundButton");
REGISTER_COMPONENT(GuildGiftClaimerSlot, "_profileIconImage", "_profileBorderImage", "_nickText",
                   "_amountText");

// A null claim hides the line and leaves its texts alone; a real one shows it again. The claim is
// read during this call and its pointer is not kept.
void GuildGiftClaimerSlot::Bind(const GuildGiftClaim* claim) {
    GetNode()->SetActive(claim != nullptr);
    if (!claim) return;
    // Another member's nickname, shown as typed.
    if (_nickText) _nickText->ShowLiteralText(claim->NickName);
    if (_amountText) _amountText->SetText(engine::Compose("{0}", claim->Amount));
}

void GuildGiftDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_backgroundButton, [this] { Close(); });
}

void GuildGiftDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    BindOrClose(params);
}

void GuildGiftDetailPopup::OnShowWhileOpen(const UIParams& params) {
    UIBase::OnShowWhileOpen(params);
    BindOrClose(params);
}

void GuildGiftDetailPopup::Closed(const UIParams& params) {
    ClearClaimers();
    UIBase::Closed(params);
}

// Both ways of showing the popup come through here, so a second box replaces the first without
// closing in between.
void GuildGiftDetailPopup::BindOrClose(const UIParams& params) {
    if (const auto* box = params.Get<GuildGiftBox>(0)) {
        Bind(*box);
        return;
    }
    Close();
}

void GuildGiftDetailPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildGiftDetailPopup>();
}

void GuildGiftDetailPopup::ClearClaimers() {
    for (const auto& slot : _claimerSlots)
        if (slot) slot->GetNode()->Destroy();
    _claimerSlots.clear();
}

void GuildGiftDetailPopup::Bind(const GuildGiftBox& box) {
    if (_gradeBoxImage) {
        const ERelicGrade grade = GuildUtils::ResolveRelicGrade(box.Grade);
        // A grade other than Mythic or Legendary uses the epic picture. If the chosen sprite name
        // is empty, the image is switched off.
        const std::string& sprite = grade == ERelicGrade::Mythic      ? _mythicBoxSprite
                                    : grade == ERelicGrade::Legendary ? _legendaryBoxSprite
                                                                      : _epicBoxSprite;
        _gradeBoxImage->SetSprite(sprite);
        _gradeBoxImage->SetEnabled(!sprite.empty());
    }
    BindSender(box);
    if (_myClaimedAmountText) {
        _myClaimedAmountText->GetNode()->SetActive(box.ClaimedByMe);
        _myClaimedAmountText->SetText(engine::Compose(MyClaimedFormat, box.MyClaimedAmount));
    }
    if (_claimersProgressText)
        _claimersProgressText->SetText(engine::Compose(
            ClaimersFormat, std::max(0, box.MaxClaimers - box.RemainingClaimers), box.MaxClaimers));
    if (_amountProgressText)
        _amountProgressText->SetText(engine::Compose(
            AmountFormat, std::max(0, box.TotalAmount - box.RemainingAmount), box.TotalAmount));
    // The old lines go before the template check, so a missing root or template leaves an empty
    // list and not the previous box's claims.
    ClearClaimers();
    if (!_claimerRoot || !engine::TemplateLibrary::Main().Has(_claimerTemplate)) return;
    for (const GuildGiftClaim& claim : box.Claims) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_claimerTemplate, _claimerRoot.Get());
        auto* slot = node ? node->GetComponent<GuildGiftClaimerSlot>() : nullptr;
        if (!slot) continue;
        slot->Bind(&claim);
        _claimerSlots.emplace_back(slot);
    }
}

// The player's own box shows the player's own colours and pictures; another member's come from the
// guild's member list.
void GuildGiftDetailPopup::BindSender(const GuildGiftBox& box) {
    ++_profileToken;
    const std::string me = ServerManager::CurrentGamerIdOrEmpty();
    // An unknown player id must not match a box without a sender id, hence the empty check.
    const bool mine = !me.empty() && me == box.SenderGamerId;
    if (_senderNickText) {
        _senderNickText->ShowLiteralText(box.SenderNickName);
        auto membership = Managers::Find<MembershipManager>();
        // Colour type 0 is passed for other members, and for the player when there is no
        // membership manager.
        TextUtility::ApplyNicknameColor(_senderNickText.Get(),
                                        mine && membership ? membership->GetAppliedPassType() : 0);
    }
    int32_t icon = 0;
    int32_t frame = 0;
    if (mine)
        if (auto player = Managers::Find<PlayerDataManager>()) {
            icon = player->EquippedIconIndex;
            frame = player->EquippedFrameIndex;
        }
    // An index below 1 counts as unset, and each of the two is filled in separately. A player with
    // icon 5 and frame 0 keeps icon 5 and takes just the frame from the member list.
    if (icon < 1 || frame < 1) {
        auto guild = Managers::Find<GuildManager>();
        const Guild* cached = guild ? guild->CachedMyGuild() : nullptr;
        if (cached && !box.SenderGamerId.empty())
            for (const GuildMember& member : cached->Members)
                if (member.GamerId == box.SenderGamerId) {
                    if (icon < 1) icon = member.ProfileIcon;
                    if (frame < 1) frame = member.ProfileBorder;
                    // The first member with the sender's id settles it, even if that member's own
                    // indexes are below 1.
                    break;
                }
    }
    // When no sprite is found for the index, or its path is empty, the image keeps what it showed
    // before. The frame follows the same rule.
    if (_senderIconImage)
        if (auto sprite = RankingUIHelper::ProfileIconSprite(icon); sprite && !sprite->path.empty())
            _senderIconImage->SetSprite(sprite->path);
    if (_senderFrameImage)
        if (auto sprite = RankingUIHelper::ProfileFrameSprite(frame); sprite && !sprite->path.empty())
            _senderFrameImage->SetSprite(sprite->path);
}

}  // namespace cb
