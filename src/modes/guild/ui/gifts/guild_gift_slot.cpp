/*
 * Lets one slot stand for either a box still to be sent or one already sent, not both at once.
 * BindPending and BindSent each begin with ClearBindings, keep a copy of their data, set picture
 * and status, and route the button to OnTapped, which picks the callback by the copy held. The
 * sent state is handed in by the caller and stays as given until the next bind. OnDisable drops
 * the button's handlers, and a new bind connects them again.
 */
#include "modes/guild/ui/gifts/guild_gift_slot.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/ui/guild_utils.h"

namespace cb {

REGISTER_COMPONENT(GuildGiftSlot, "_boxImage", "_statusText", "_slotButton");

namespace {
constexpr const char* kExpiredToast = "GUILD_GIFT_EXPIRED";
}

GuildGiftSlot::GuildGiftSentState GuildGiftSlot::StateOf(const GuildGiftBox& box, engine::DateTime now) {
    // Claimed is tested first, so a box claimed in time still reads as claimed after its expiry.
    if (box.ClaimedByMe) return GuildGiftSentState::Claimed;
    // A default time means the box has no expiry. The end itself counts as past: with expiry at
    // 12:00, a check at exactly 12:00 gives Expired.
    if (box.ExpiresAt != engine::DateTime() && now >= box.ExpiresAt) return GuildGiftSentState::Expired;
    return GuildGiftSentState::UnclaimedActive;
}

void GuildGiftSlot::ClearBindings() {
    // Both kinds are cleared because a slot can be bound again as the other kind, and a leftover
    // _pendingRow would win over the sent box in OnTapped.
    _pendingRow.reset();
    _sentBox.reset();
    _pendingClicked = nullptr;
    _sentClicked = nullptr;
    _sentState = GuildGiftSentState::UnclaimedActive;
}

void GuildGiftSlot::BindPending(const ClanGiftDataData* row, const ClanGiftIconConfigSO* iconConfig,
                                std::function<void(const ClanGiftDataData&)> onClicked) {
    ClearBindings();
    _pendingClicked = std::move(onClicked);
    // Without a row the slot hides itself, and a tap finds no data to pass on.
    if (!row) {
        GetNode()->SetActive(false);
        return;
    }
    _pendingRow = *row;
    GetNode()->SetActive(true);
    SetPicture(iconConfig ? iconConfig->GetClosedSprite(row->grade) : std::string(), NormalColor);
    SetStatus(StatusKeyWait);
    GuildUtils::BindButton(_slotButton, [this] { OnTapped(); });
}

void GuildGiftSlot::BindSent(const GuildGiftBox* box, const ClanGiftIconConfigSO* iconConfig,
                             GuildGiftSentState state, std::function<void(const GuildGiftBox&)> onClicked) {
    ClearBindings();
    _sentClicked = std::move(onClicked);
    _sentState = state;
    if (!box) {
        GetNode()->SetActive(false);
        return;
    }
    _sentBox = *box;
    GetNode()->SetActive(true);
    // The box's grade is mapped by ResolveRelicGrade before the config is asked, while BindPending
    // uses the row's grade as it stands.
    const auto grade = static_cast<int32_t>(GuildUtils::ResolveRelicGrade(box->Grade));
    std::string sprite;
    // Only a claimed box gets the sent sprite; an expired one keeps the closed picture and is told
    // apart by its dim tint and its status.
    if (iconConfig)
        sprite = state == GuildGiftSentState::Claimed ? iconConfig->GetSentSprite(grade)
                                                      : iconConfig->GetClosedSprite(grade);
    SetPicture(sprite, state == GuildGiftSentState::Expired ? DimColor : NormalColor);
    SetStatus(state == GuildGiftSentState::Claimed   ? StatusKeyUsed
              : state == GuildGiftSentState::Expired ? StatusKeyExpired
                                                     : StatusKeyView);
    GuildUtils::BindButton(_slotButton, [this] { OnTapped(); });
}

void GuildGiftSlot::SetPicture(const std::string& sprite, engine::Color tint) {
    if (!_boxImage) return;
    _boxImage->SetSprite(sprite);
    _boxImage->SetEnabled(!sprite.empty());
    _boxImage->color = tint;
}

void GuildGiftSlot::SetStatus(std::string_view key) {
    if (!_statusText) return;
    // An empty key hides the whole text node as well as clearing the text.
    _statusText->GetNode()->SetActive(!key.empty());
    _statusText->SetText(key.empty() ? std::string()
                                     : LocalizationManager::GetLocalizedText(std::string(key)));
}

void GuildGiftSlot::OnTapped() {
    if (_pendingRow) {
        if (_pendingClicked) _pendingClicked(*_pendingRow);
        return;
    }
    if (!_sentBox) return;
    // An expired box answers with a toast alone, while a claimed one still reaches the callback,
    // which receives the box and decides.
    if (_sentState == GuildGiftSentState::Expired) {
        GuildUtils::Toast(kExpiredToast);
        return;
    }
    if (_sentClicked) _sentClicked(*_sentBox);
}

void GuildGiftSlot::OnDisable() {
    if (_slotButton) _slotButton->onClick.Clear();
}

}  // namespace cb
