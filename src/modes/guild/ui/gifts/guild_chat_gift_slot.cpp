/*
 * Shows a gift in the guild chat and lets the player claim it or view its details. OnBind writes
 * the sender, time, name, look by grade and state for one message; Update then runs the countdown
 * until the box expires. The slot is reused for different messages, so each step also resets what
 * an earlier one left behind. Both buttons start a coroutine with the bound gift index, and
 * _isOpening keeps a second one from starting until the first has ended.
 */
#include "modes/guild/ui/gifts/guild_chat_gift_slot.h"

#include <cmath>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/gifts/guild_gift_reward_effect_popup.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/tables/currency_tables.h"
#include "server/server_manager.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(GuildChatGiftSlot, "_profileIconImage", "_profileFrameImage", "_nickText", "_giftNameText",
                   "_sentTimeText", "_expireRemainingText", "_expiredLabel", "_backgroundImage",
                   "_arrowImage", "_dimOverlay", "_claimButton", "_claimedDetailButton");

namespace {
constexpr double kCountdownTickSeconds = 1;

// Accepts a null node and leaves a node alone that is already in the wanted state.
void SetShown(engine::Node* node, bool shown) {
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

// With enableBySprite the image component is switched off while it has no sprite, so that no blank
// rectangle is drawn.
void SetPicture(const engine::Ref<engine::UiImage>& image, const std::string& sprite, bool enableBySprite) {
    if (!image) return;
    image->SetSprite(sprite);
    if (enableBySprite) image->SetEnabled(!sprite.empty());
}

engine::UiImage* ButtonImage(const engine::Ref<engine::Button>& button) {
    return button ? button->GetNode()->GetComponent<engine::UiImage>() : nullptr;
}
}  // namespace

// An unset expiry gives an empty text and one already reached gives zeros. Hours are the total,
// not the hours of the day: 1 day, 2 hours, 3 minutes and 4 seconds is about 26.05 hours, which is
// floored to give 26:03:04.
std::string GuildChatGiftSlot::FormatRemaining(engine::DateTime expiresAtUtc, engine::DateTime nowUtc) {
    if (expiresAtUtc == engine::DateTime()) return {};
    const engine::TimeSpan left = expiresAtUtc - nowUtc;
    if (left <= engine::TimeSpan()) return "<sprite name=icon_time> 00:00:00";
    return engine::Compose("<sprite name=icon_time> {0:00}:{1:00}:{2:00}",
                           static_cast<int64_t>(std::floor(left.TotalHours())), left.Minutes(),
                           left.Seconds());
}

void GuildChatGiftSlot::OnBind(const GuildChatMessage& chat, const std::string& myGamerId) {
    _boundGiftIdx = chat.GiftIdx;
    // Points into the message and is null for a message without a box; it is used only during this
    // call.
    const GuildGiftBox* box = chat.GiftBox ? &*chat.GiftBox : nullptr;
    BindSender(chat, box, myGamerId);
    BindSentTime(chat, box);
    BindGiftName(box);
    BindGradeLook(box);
    BindState(box);
}

// The player's own gift shows the player's own colours and pictures, whatever the line carries.
void GuildChatGiftSlot::BindSender(const GuildChatMessage& chat, const GuildGiftBox* box,
                                   const std::string& myGamerId) {
    // Either the message or its box may name the player as sender. Empty ids are ruled out first,
    // otherwise two missing ids would count as a match.
    const bool mine =
        !myGamerId.empty() && ((!chat.SenderGamerId.empty() && chat.SenderGamerId == myGamerId) ||
                               (box && !box->SenderGamerId.empty() && box->SenderGamerId == myGamerId));
    if (_nickText) {
        _nickText->ShowLiteralText(chat.SenderNickName);
        auto membership = Managers::Find<MembershipManager>();
        // For the player's own gift the pass type comes from the membership manager, or is 0
        // without one; for others it comes from the message.
        const int passType =
            mine ? (membership ? membership->GetAppliedPassType() : 0) : chat.AppliedPassType;
        TextUtility::ApplyNicknameColor(_nickText.Get(), passType);
    }
    int32_t icon = 0;
    int32_t frame = 0;
    if (mine)
        if (auto player = Managers::Find<PlayerDataManager>()) {
            icon = player->EquippedIconIndex;
            frame = player->EquippedFrameIndex;
        }
    // Each picture falls back on its own: with icon 5 and frame 0, the icon is kept and only the
    // frame is taken from the member entry. If nobody is found, the value stays 0.
    if (icon < 1 || frame < 1)
        if (const std::optional<GuildMember> member = FindMember(chat.SenderGamerId)) {
            if (icon < 1) icon = member->ProfileIcon;
            if (frame < 1) frame = member->ProfileBorder;
        }
    if (_profileIconImage) LoadProfileIcon(_profileIconImage, icon);
    if (_profileFrameImage) LoadProfileFrame(_profileFrameImage, frame);
}

void GuildChatGiftSlot::BindSentTime(const GuildChatMessage& chat, const GuildGiftBox* box) {
    if (!_sentTimeText) return;
    // The box's creation time wins when it is set; otherwise the time of the message is used.
    const engine::DateTime at = box && box->CreatedAt != engine::DateTime() ? box->CreatedAt : chat.SentAt;
    _sentTimeText->SetText(FormatRelativeTime(at));
}

void GuildChatGiftSlot::BindGiftName(const GuildGiftBox* box) {
    if (!_giftNameText) return;
    if (!box) {
        _giftNameText->SetText({});
        return;
    }
    const std::string grade = LocalizationManager::GetLocalizedText(
        GuildUtils::GetRelicGradeLocKey(GuildUtils::ResolveRelicGrade(box->Grade)));
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* data = wallet ? wallet->GetCurrencyData(box->CostCurrencyType) : nullptr;
    const std::string name = data && !data->currencyName.empty()
                                 ? LocalizationManager::GetLocalizedText(data->currencyName)
                                 : std::string();
    // Reads as the currency name followed by the grade in brackets, or the grade alone when the
    // currency has no name to show.
    _giftNameText->SetText(name.empty() ? grade : name + "(" + grade + ")");
}

void GuildChatGiftSlot::BindGradeLook(const GuildGiftBox* box) {
    auto guild = Managers::Find<GuildManager>();
    const GuildGiftCatalogModule* catalog = guild ? guild->GiftCatalog() : nullptr;
    // Null when the box, the catalog, its icon config or an entry for the grade is missing; every
    // picture below is then cleared.
    const ClanGiftIconConfigSO::GradeEntry* entry =
        box && catalog && catalog->IconConfig()
            ? catalog->IconConfig()->GetEntry(static_cast<int32_t>(GuildUtils::ResolveRelicGrade(box->Grade)))
            : nullptr;
    SetPicture(_backgroundImage, entry ? entry->slotBackgroundSprite : std::string(), true);
    SetPicture(_arrowImage, entry ? entry->arrowSprite : std::string(), true);
    // The button images only swap their sprite and stay enabled, since BindState governs whether
    // the buttons are shown.
    if (engine::UiImage* claim = ButtonImage(_claimButton))
        claim->SetSprite(entry ? entry->closedSprite : std::string());
    if (engine::UiImage* view = ButtonImage(_claimedDetailButton))
        view->SetSprite(entry ? entry->sentSprite : std::string());
}

void GuildChatGiftSlot::BindState(const GuildGiftBox* box) {
    // Stops the countdown of the message bound before; it is started again below only for a box
    // that can still run out.
    _isCountingDown = false;
    _boundExpiresAtUtc = engine::DateTime();
    engine::Node* remaining = _expireRemainingText ? _expireRemainingText->GetNode() : nullptr;
    if (box) {
        const engine::DateTime now = GetServerNowUtc();
        const bool expires = box->ExpiresAt != engine::DateTime();
        // The moment of expiry itself already counts as expired, as it does in Update and
        // OnClaimClicked.
        const bool expired = expires && now >= box->ExpiresAt;
        _boundExpiresAtUtc = box->ExpiresAt;
        SetShown(_claimedDetailButton ? _claimedDetailButton->GetNode() : nullptr, box->ClaimedByMe);
        // Depends on the claim alone, so an expired, unclaimed box keeps its claim button and the
        // tap is answered by a toast.
        SetShown(_claimButton ? _claimButton->GetNode() : nullptr, !box->ClaimedByMe);
        SetShown(_dimOverlay.Get(), expired);
        SetShown(_expiredLabel.Get(), expired);
        SetShown(remaining, !expired);
        if (_expireRemainingText)
            _expireRemainingText->SetText(expired ? std::string() : FormatRemaining(box->ExpiresAt, now));
        if (!expired && expires) {
            // Zero makes the next Update refresh the text at once instead of waiting out a tick
            // left from an earlier message.
            _nextCountdownUpdate = 0;
            _isCountingDown = true;
        }
    } else {
        SetShown(_dimOverlay.Get(), false);
        SetShown(_expiredLabel.Get(), false);
        if (_expireRemainingText) _expireRemainingText->SetText({});
        SetShown(remaining, false);
        SetShown(_claimedDetailButton ? _claimedDetailButton->GetNode() : nullptr, false);
        // Without box data the gift can still be tried: no expiry is known, so OnClaimClicked
        // leaves the decision to the server's reply.
        SetShown(_claimButton ? _claimButton->GetNode() : nullptr, true);
    }
    GuildUtils::BindButton(_claimButton, [this] { OnClaimClicked(); });
    GuildUtils::BindButton(_claimedDetailButton, [this] { OnViewClicked(); });
}

void GuildChatGiftSlot::Update() {
    if (!_isCountingDown) return;
    // Real time only paces the refresh; whether the box has expired is judged by server time
    // below.
    const double now = engine::Time::RealTime();
    if (now < _nextCountdownUpdate) return;
    // Counted from now and not from the missed deadline, so a long pause is followed by one
    // refresh, not a burst.
    _nextCountdownUpdate = now + kCountdownTickSeconds;
    const engine::DateTime serverNow = GetServerNowUtc();
    if (_boundExpiresAtUtc == engine::DateTime() || serverNow >= _boundExpiresAtUtc) {
        ShowExpired();
        return;
    }
    if (_expireRemainingText) _expireRemainingText->SetText(FormatRemaining(_boundExpiresAtUtc, serverNow));
}

// Gives the same look as the expired case of BindState and ends the ticking, so it runs once per
// bound box.
void GuildChatGiftSlot::ShowExpired() {
    _isCountingDown = false;
    SetShown(_expireRemainingText ? _expireRemainingText->GetNode() : nullptr, false);
    SetShown(_expiredLabel.Get(), true);
    SetShown(_dimOverlay.Get(), true);
}

void GuildChatGiftSlot::OnClaimClicked() {
    // An index below 1 means no gift is bound, and a running claim or view blocks another one.
    if (_isOpening || _boundGiftIdx < 1) return;
    // Checks the clock again at the tap, because up to a second may have passed since the last
    // tick.
    if (_boundExpiresAtUtc != engine::DateTime() && GetServerNowUtc() >= _boundExpiresAtUtc) {
        GuildUtils::Toast(ExpiredToast);
        return;
    }
    ClaimAsync(_boundGiftIdx).Forget();
}

// The flow keeps the box it started for: the list may bind this line to another message meanwhile.
engine::Task<> GuildChatGiftSlot::ClaimAsync(int32_t giftIdx) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    // The slot may be destroyed during any of the waits below, so its own state is written
    // afterwards only through this reference.
    engine::Ref<GuildChatGiftSlot> self(this);
    _isOpening = true;
    std::exception_ptr failure;
    try {
        auto reply = co_await guild->ClaimGiftAsync(giftIdx);
        const bool withBox = reply && reply->data && reply->data->gift;
        if (withBox) {
            // A copy of the box kept by the coroutine, so it is still there after the reward
            // effect has been waited for.
            const GuildGiftBox box =
                GuildConvert::ToModel(*reply->data->gift, ServerManager::CurrentGamerIdOrEmpty());
            // An error or a claimed amount of 0 still opens the detail when the reply has a box,
            // with the toast giving the reason.
            if (reply->hasError || reply->data->claimedAmount < 1) {
                ScreenRegistry::ShowByName("GuildGiftDetailPopup", UIParams{box});
                GuildUtils::ShowGiftClaimErrorToast(reply);
            } else {
                // The reward and detail follow only after the effect has finished.
                co_await GuildGiftRewardEffectPopup::ShowAndWaitAsync(
                    GuildUtils::ResolveRelicGrade(box.Grade));
                GuildUtils::ShowGiftClaimRewardThenDetail(UIManager::Find().Get(), &*reply->data, box);
            }
        } else {
            // For this one code the detail is requested anew before the toast; the manager is
            // looked up again because time has passed since the first lookup.
            if (reply && reply->code == RefetchCode)
                if ((guild = Managers::Find<GuildManager>())) co_await guild->OpenGiftDetailAsync(giftIdx);
            GuildUtils::ShowGiftClaimErrorToast(reply);
        }
    } catch (...) {
        // Held until _isOpening has been cleared, then thrown on; otherwise a failure would leave
        // both buttons blocked for good.
        failure = std::current_exception();
    }
    if (self) _isOpening = false;
    if (failure) std::rethrow_exception(failure);
}

void GuildChatGiftSlot::OnViewClicked() {
    // Has no expiry test, unlike claiming: a gift already claimed can be viewed after it has run
    // out.
    if (_isOpening || _boundGiftIdx <= 0) return;
    ViewAsync(_boundGiftIdx).Forget();
}

engine::Task<> GuildChatGiftSlot::ViewAsync(int32_t giftIdx) {
    engine::Ref<GuildChatGiftSlot> self(this);
    // Shares the flag with ClaimAsync, so viewing and claiming cannot overlap on one slot.
    _isOpening = true;
    std::exception_ptr failure;
    try {
        if (auto guild = Managers::Find<GuildManager>()) co_await guild->OpenGiftDetailAsync(giftIdx);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) _isOpening = false;
    if (failure) std::rethrow_exception(failure);
}

}  // namespace cb
