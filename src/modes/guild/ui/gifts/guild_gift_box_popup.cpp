/*
 * Shows a player's gift boxes in two lists, unsent ones counted from the wallet and sent ones read
 * from the guild's recent chat, and claims sent boxes singly or in bulk. Opening subscribes to
 * events and builds both lists; later events rebuild the list they touch, put the player's new
 * gift in front, or close the popup. A successful claim runs as a coroutine through request,
 * reward effect and reward popup to a rebuild of the sent list. Two flags stop a second claim of
 * the same kind, and coroutines check that the popup still exists before touching it again.
 */
#include "modes/guild/ui/gifts/guild_gift_box_popup.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/gifts/guild_gift_reward_effect_popup.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

REGISTER_SCREEN(GuildGiftBoxPopup, "_pendingRoot", "_sentRoot", "_sendSlotEmpty", "_claimAllButton",
                "_closeButton", "_backgroundButton", "_resetTimerText", "_resetTimerInfoButton");

namespace {
constexpr const char* kSendConfirmScreen = "GuildGiftSendConfirmPopup";
constexpr const char* kDetailScreen = "GuildGiftDetailPopup";
constexpr const char* kNoBoxToast = "guild_gift_no_box";
constexpr const char* kClaimAllEmptyToast = "guild_gift_claim_all_empty";
constexpr const char* kLoadingKey = "guild_loading";
constexpr float kResetTimerTickSeconds = 1;

// Sort key for the sent list, where a lower rank is shown earlier. A value outside the three named
// states gets 3 and so lands after the expired boxes.
int StateRank(GuildGiftSlot::GuildGiftSentState state) {
    switch (state) {
        case GuildGiftSlot::GuildGiftSentState::UnclaimedActive:
            return 0;
        case GuildGiftSlot::GuildGiftSentState::Claimed:
            return 1;
        case GuildGiftSlot::GuildGiftSentState::Expired:
            return 2;
    }
    return 3;
}

// Destroys the nodes behind a slot list and then empties it. A reference whose slot is already
// gone is skipped, so the list may hold dead entries when this runs.
template <class Slots>
void DestroySlots(Slots& slots) {
    for (const auto& slot : slots)
        if (slot) slot->GetNode()->Destroy();
    slots.clear();
}
}  // namespace

// ---------------------------------------------------------------- opening and closing

void GuildGiftBoxPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_backgroundButton, [this] { Close(); });
    GuildUtils::BindButton(_claimAllButton, [this] { OnClaimAllClicked(); });
    GuildUtils::BindButton(_resetTimerInfoButton, [this] { ShowResetInfo(); });
}

// Subscribing belongs here and not in OnShowWhileOpen, because a popup shown again while open
// still has its subscriptions. Clearing the accumulator makes the next countdown tick come a full
// second after the refresh done here.
void GuildGiftBoxPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    WireEvents(true);
    RefreshPending();
    RefreshSent();
    RefreshResetTimer();
    _resetTimerAccumulator = 0;
}

void GuildGiftBoxPopup::OnShowWhileOpen(const UIParams& params) {
    UIBase::OnShowWhileOpen(params);
    RefreshPending();
    RefreshSent();
    RefreshResetTimer();
    _resetTimerAccumulator = 0;
}

// Events are cut off before the slots go, so that no handler can rebuild a list that has just been
// emptied.
void GuildGiftBoxPopup::Closed(const UIParams& params) {
    WireEvents(false);
    DestroySlots(_pendingSlots);
    DestroySlots(_sentSlots);
    UIBase::Closed(params);
}

// Covers a popup destroyed without passing through Closed, since the subscriptions are made with
// this object's own pointer. After a normal close it unsubscribes a second time.
void GuildGiftBoxPopup::OnDestroy() { WireEvents(false); }

// The two branches must list the same events and handlers: one added to the first branch alone
// would stay subscribed after the popup closes.
void GuildGiftBoxPopup::WireEvents(bool subscribe) {
    if (subscribe) {
        EventManager::Subscribe(GameEventType::CurrencyChanged, this, &GuildGiftBoxPopup::OnCurrencyChanged);
        EventManager::Subscribe(GameEventType::GuildChatReceived, this, &GuildGiftBoxPopup::OnChatReceived);
        EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildGiftBoxPopup::OnGuildLeft);
        EventManager::Subscribe(GameEventType::GuildGiftSeasonExpired, this,
                                &GuildGiftBoxPopup::OnSeasonExpired);
        EventManager::Subscribe(GameEventType::GuildGiftClaimStateChanged, this,
                                &GuildGiftBoxPopup::OnClaimStateChanged);
    } else {
        EventManager::Unsubscribe(GameEventType::CurrencyChanged, this,
                                  &GuildGiftBoxPopup::OnCurrencyChanged);
        EventManager::Unsubscribe(GameEventType::GuildChatReceived, this, &GuildGiftBoxPopup::OnChatReceived);
        EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildGiftBoxPopup::OnGuildLeft);
        EventManager::Unsubscribe(GameEventType::GuildGiftSeasonExpired, this,
                                  &GuildGiftBoxPopup::OnSeasonExpired);
        EventManager::Unsubscribe(GameEventType::GuildGiftClaimStateChanged, this,
                                  &GuildGiftBoxPopup::OnClaimStateChanged);
    }
}

void GuildGiftBoxPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildGiftBoxPopup>();
}

void GuildGiftBoxPopup::Update() {
    // Unscaled time keeps the countdown moving when the game's time scale is changed or set to
    // zero.
    _resetTimerAccumulator += engine::Time::UnscaledDelta();
    if (_resetTimerAccumulator < kResetTimerTickSeconds) return;
    // The excess over one second is dropped, not carried over. That costs no accuracy, because the
    // text is worked out afresh from the clock at each tick.
    _resetTimerAccumulator = 0;
    RefreshResetTimer();
}

void GuildGiftBoxPopup::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    auto guild = Managers::Find<GuildManager>();
    const GuildGiftCatalogModule* catalog = guild ? guild->GiftCatalog() : nullptr;
    // Rebuilds the unsent list just for currencies that some gift in the catalog costs, as other
    // balance changes cannot alter the number of boxes.
    if (catalog && catalog->GetByCostCurrency(data.CurrencyType)) RefreshPending();
}

void GuildGiftBoxPopup::OnChatReceived(const GuildChatReceivedMessage& message) {
    const GuildChatMessage& chat = message.Chat;
    // Picks out gift messages sent by this player that carry a box. The empty check matters: with
    // no player id known, a message without a sender id would otherwise count as the player's own.
    const std::string me = ServerManager::CurrentGamerIdOrEmpty();
    if (chat.Type != EGuildChatMessageType::GIFT || me.empty() || chat.SenderGamerId != me || !chat.GiftBox)
        return;
    PrependOwnGift(*chat.GiftBox);
}

void GuildGiftBoxPopup::OnGuildLeft(const GuildLeftMessage&) { Close(); }
void GuildGiftBoxPopup::OnSeasonExpired(const GuildGiftSeasonExpiredMessage&) { Close(); }
void GuildGiftBoxPopup::OnClaimStateChanged(const GuildGiftClaimStateChangedMessage&) { RefreshSent(); }

// Gives a null pointer when the guild manager, its catalog or the icon config is absent, and the
// slots are bound with that null as it is.
const ClanGiftIconConfigSO* GuildGiftBoxPopup::IconConfig() {
    auto guild = Managers::Find<GuildManager>();
    const GuildGiftCatalogModule* catalog = guild ? guild->GiftCatalog() : nullptr;
    return catalog && catalog->IconConfig() ? &*catalog->IconConfig() : nullptr;
}

// Falls back to the device's UTC clock when there is no server time manager, so callers always get
// a time to compare with.
engine::DateTime GuildGiftBoxPopup::ServerNow() {
    auto clock = Managers::Find<ServerTimeManager>();
    return clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow();
}

// ---------------------------------------------------------------- the two areas

// A slot for every box the wallet holds, the brightest grade first.
void GuildGiftBoxPopup::RefreshPending() {
    auto guild = Managers::Find<GuildManager>();
    const GuildGiftCatalogModule* catalog = guild ? guild->GiftCatalog() : nullptr;
    // Leaving here keeps the slots already on screen, because nothing has been destroyed yet. A
    // missing wallet further down leaves the list empty instead.
    if (!catalog || !_pendingRoot || !engine::TemplateLibrary::Main().Has(_pendingSlotTemplate)) return;
    DestroySlots(_pendingSlots);
    std::vector<const ClanGiftDataData*> rows;
    for (const ClanGiftDataData* row : catalog->All())
        if (row) rows.push_back(row);
    // The index breaks ties between equal grades, which gives a fixed order that std::sort alone
    // does not promise. Grades 3, 5, 3 with indexes 1, 2, 4 come out as indexes 2, 1, 4.
    std::sort(rows.begin(), rows.end(), [](const ClanGiftDataData* a, const ClanGiftDataData* b) {
        return a->grade != b->grade ? a->grade > b->grade : a->index < b->index;
    });
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return;
    const ClanGiftIconConfigSO* icons = IconConfig();
    for (const ClanGiftDataData* row : rows) {
        const int32_t owned = wallet->GetCurrency(row->currencyType);
        // The balance of a gift's currency is its number of unsent boxes, so a balance of 3 makes
        // three equal slots and a balance of zero or less makes none.
        for (int32_t n = 0; n < owned; ++n) {
            engine::Node* node =
                engine::TemplateLibrary::Main().Instantiate(_pendingSlotTemplate, _pendingRoot.Get());
            auto* slot = node ? node->GetComponent<GuildGiftSlot>() : nullptr;
            if (!slot) continue;
            slot->BindPending(row, icons,
                              [this](const ClanGiftDataData& tapped) { OnPendingClicked(tapped); });
            _pendingSlots.emplace_back(slot);
        }
    }
}

void GuildGiftBoxPopup::OnPendingClicked(const ClanGiftDataData& row) {
    auto wallet = Managers::Find<CurrencyManager>();
    // The balance is read again at the tap, since the slot shows the wallet as it was when the
    // list was last built.
    if (!wallet || wallet->GetCurrency(row.currencyType) < 1) {
        GuildUtils::Toast(kNoBoxToast);
        return;
    }
    ScreenRegistry::ShowByName(kSendConfirmScreen, UIParams{row});
}

GuildGiftSlot* GuildGiftBoxPopup::SpawnSentSlot(GuildGiftSlot::GuildGiftSentState state) {
    const engine::TemplateLibrary& templates = engine::TemplateLibrary::Main();
    // An expired box uses the unclaimed template too, as just the claimed state has a look of its
    // own.
    std::string name = state == GuildGiftSlot::GuildGiftSentState::Claimed ? _claimedSentSlotTemplate
                                                                           : _unclaimedSentSlotTemplate;
    // When the wanted template is missing the other one stands in, so one template is enough to
    // fill the list. Null comes back if neither exists, if there is no root, or if the new node
    // has no slot component.
    if (!templates.Has(name))
        name = name == _claimedSentSlotTemplate ? _unclaimedSentSlotTemplate : _claimedSentSlotTemplate;
    if (!_sentRoot || !templates.Has(name)) return nullptr;
    engine::Node* node = templates.Instantiate(name, _sentRoot.Get());
    return node ? node->GetComponent<GuildGiftSlot>() : nullptr;
}

// The newest message of each gift number stands for it; claimable boxes first, newest first, then
// claimed, then expired. Expiry is judged by the device's clock here.
void GuildGiftBoxPopup::RefreshSent() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild || !_sentRoot) return;
    const engine::TemplateLibrary& templates = engine::TemplateLibrary::Main();
    if (!templates.Has(_claimedSentSlotTemplate) && !templates.Has(_unclaimedSentSlotTemplate)) return;
    DestroySlots(_sentSlots);
    const std::vector<GuildChatMessage>& chats = guild->RecentChats();
    // The box pointer refers into the guild's chat list and is not a copy. It holds here because
    // the records are used up within this call, with no wait in between; do not keep them longer.
    struct Record {
        const GuildGiftBox* box;
        GuildGiftSlot::GuildGiftSentState state;
        int order;
    };
    std::vector<Record> records;
    std::set<int32_t> seen;
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
    // Walks backwards because the newest message is at the end of the list.
    for (auto it = chats.rbegin(); it != chats.rend(); ++it) {
        if (it->Type != EGuildChatMessageType::GIFT || it->GiftIdx <= 0) continue;
        // The number is marked as seen before the box is checked. If the newest message of a gift
        // has no box, the gift is left out even when an older message carries one.
        if (!seen.insert(it->GiftIdx).second) continue;
        if (!it->GiftBox) continue;
        // The record count at this moment serves as the order, so 0 is the newest box kept and
        // larger numbers are older.
        records.push_back(
            {&*it->GiftBox, GuildGiftSlot::StateOf(*it->GiftBox, now), static_cast<int>(records.size())});
    }
    // Sorts by state and then by age. Boxes found as claimed (order 0), unclaimed (1), expired
    // (2), unclaimed (3) end up as orders 1, 3, 0, 2.
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        const int ra = StateRank(a.state), rb = StateRank(b.state);
        return ra != rb ? ra < rb : a.order < b.order;
    });
    const ClanGiftIconConfigSO* icons = IconConfig();
    for (const Record& record : records) {
        // The limit applies after sorting, so the boxes cut off are those ranked last. It counts
        // slots really made, and a record whose slot could not be created uses up no place.
        if (static_cast<int>(_sentSlots.size()) >= MaxSentSlotsShown) break;
        GuildGiftSlot* slot = SpawnSentSlot(record.state);
        if (!slot) continue;
        slot->BindSent(record.box, icons, record.state,
                       [this](const GuildGiftBox& box) { OnSentClicked(box); });
        _sentSlots.emplace_back(slot);
    }
    if (_sendSlotEmpty) _sendSlotEmpty->SetActive(_sentSlots.empty());
}

// The player's own new gift goes first at once, judged by the server's clock.
void GuildGiftBoxPopup::PrependOwnGift(const GuildGiftBox& box) {
    if (!_sentRoot) return;
    const GuildGiftSlot::GuildGiftSentState state = GuildGiftSlot::StateOf(box, ServerNow());
    GuildGiftSlot* slot = SpawnSentSlot(state);
    if (!slot) return;
    // The node's place among its siblings and the slot's place in the list are set separately, and
    // both must be first for the screen and the list to agree.
    slot->GetNode()->SetAsFirstSibling();
    slot->BindSent(&box, IconConfig(), state, [this](const GuildGiftBox& tapped) { OnSentClicked(tapped); });
    _sentSlots.insert(_sentSlots.begin(), engine::Ref<GuildGiftSlot>(slot));
    if (_sendSlotEmpty) _sendSlotEmpty->SetActive(false);
    // With 20 slots already shown, the new one makes 21 and the last is destroyed. The list is
    // trimmed from the back, where the lowest ranked boxes of the last rebuild stand.
    while (static_cast<int>(_sentSlots.size()) > MaxSentSlotsShown) {
        if (_sentSlots.back()) _sentSlots.back()->GetNode()->Destroy();
        _sentSlots.pop_back();
    }
}

// ---------------------------------------------------------------- claiming one box

void GuildGiftBoxPopup::OnSentClicked(const GuildGiftBox& box) {
    // One single claim at a time: taps are ignored while the request of an earlier one is still
    // running.
    if (_isSentClaiming) return;
    if (!Managers::Find<GuildManager>()) return;
    ClaimOneAsync(box).Forget();
}

// The box is taken by value because the coroutine outlives the tap. A claim state event can
// rebuild the sent list during the wait, and the fallbacks below still need the box.
engine::Task<> GuildGiftBoxPopup::ClaimOneAsync(GuildGiftBox box) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    engine::Ref<GuildGiftBoxPopup> self(this);
    _isSentClaiming = true;
    ServerReply<GuildClaimGiftResponse> reply;
    try {
        reply = co_await guild->ClaimGiftAsync(box.GiftIdx);
    } catch (...) {
        // The flag is cleared on failure as well, or no sent box could be tapped again on this
        // popup. It covers the request alone, not the reward effect and popups that follow.
        if (self) _isSentClaiming = false;
        throw;
    }
    if (self) _isSentClaiming = false;
    if (!reply || !reply->data || !reply->data->gift) {
        // A reply without a gift leaves nothing to show, so the detail is opened by gift number
        // instead. The manager is looked up again because it may have gone during the wait.
        if ((guild = Managers::Find<GuildManager>())) co_await guild->OpenGiftDetailAsync(box.GiftIdx);
        co_return;
    }
    GuildGiftBox rebuilt = GuildConvert::ToModel(*reply->data->gift, ServerManager::CurrentGamerIdOrEmpty());
    // If the reply's gift has no usable number, the tapped box is shown in its place.
    if (rebuilt.GiftIdx <= 0) rebuilt = box;
    // An error, or a claim that brought less than 1, goes straight to the detail with no reward
    // effect.
    if (reply->hasError || reply->data->claimedAmount < 1) {
        ScreenRegistry::ShowByName(kDetailScreen, UIParams{rebuilt});
        co_return;
    }
    co_await GuildGiftRewardEffectPopup::ShowAndWaitAsync(GuildUtils::ResolveRelicGrade(rebuilt.Grade));
    GuildUtils::ShowGiftClaimRewardThenDetail(UIManager::Find().Get(), &*reply->data, rebuilt);
    if (self) RefreshSent();
}

// ---------------------------------------------------------------- claiming them all

std::vector<int32_t> GuildGiftBoxPopup::CollectClaimableGiftIdxs(const std::vector<GuildChatMessage>& chats,
                                                                 const std::vector<int32_t>& ownSent) {
    std::vector<int32_t> collected;
    std::set<int32_t> excluded;
    std::set<int32_t> taken;
    // Skips numbers that are not positive, already excluded or already taken. With chat gifts 5
    // (open), 6 (claimed), 5 again, and own gifts 6 and 8, the result is 5, 8.
    auto add = [&](int32_t giftIdx) {
        if (giftIdx > 0 && !excluded.count(giftIdx) && taken.insert(giftIdx).second)
            collected.push_back(giftIdx);
    };
    for (const GuildChatMessage& chat : chats) {
        if (static_cast<int>(collected.size()) >= ClaimGiftMultiMax) break;
        if (chat.Type != EGuildChatMessageType::GIFT || chat.GiftIdx <= 0) continue;
        // Excluding the number, and not just skipping the message, also keeps it from coming back
        // through the player's own sent list. A message without a box does not reach this test and
        // is added, as nothing marks it claimed or closed.
        if (chat.GiftBox && (chat.GiftBox->ClaimedByMe || chat.GiftBox->Status != EGuildGiftStatus::OPEN)) {
            excluded.insert(chat.GiftIdx);
            continue;
        }
        add(chat.GiftIdx);
    }
    for (int32_t giftIdx : ownSent) {
        if (static_cast<int>(collected.size()) >= ClaimGiftMultiMax) break;
        add(giftIdx);
    }
    return collected;
}

ERelicGrade GuildGiftBoxPopup::ResolveHighestGrade(const GuildClaimGiftMultiResponse& data) {
    int32_t highest = -1;
    bool any = false;
    for (const GuildClaimGiftMultiResult& result : data.results)
        if (result.success && result.gift) {
            // Failed results and those without a gift do not count. Successful grades 2 and 4
            // beside a failed 5 give 4, and a highest grade below zero falls back to Epic.
            highest = any ? std::max(highest, result.gift->grade) : result.gift->grade;
            any = true;
        }
    if (!any || highest < 0) return ERelicGrade::Epic;
    return GuildUtils::ResolveRelicGrade(highest);
}

void GuildGiftBoxPopup::OnClaimAllClicked() {
    if (_isClaimingAll || !Managers::Find<GuildManager>()) return;
    ClaimAllAsync().Forget();
}

// However it ends, the loading popup goes, and the button works again.
engine::Task<> GuildGiftBoxPopup::ClaimAllAsync() {
    engine::Ref<GuildGiftBoxPopup> self(this);
    _isClaimingAll = true;
    if (_claimAllButton) _claimAllButton->interactable = false;
    ServerLoadingPopupUI::Show(LocalizationManager::GetLocalizedText(kLoadingKey));
    // The tally is shared with the claim request, which receives it as an argument; shared
    // ownership keeps the map alive across the waits.
    auto tally = std::make_shared<std::map<ECurrencyType, int32_t>>();
    std::exception_ptr failure;
    try {
        co_await ClaimAllCoreAsync(tally);
    } catch (...) {
        // The exception is held back so that success and failure pass through the same cleanup,
        // and it is thrown again at the end.
        failure = std::current_exception();
    }
    // Hidden whether or not this popup still exists, since the loading popup is separate from it.
    // Unlike the single claim, the flag below stays set until the reward effect has finished too.
    ServerLoadingPopupUI::Hide();
    if (self) {
        _isClaimingAll = false;
        if (_claimAllButton) _claimAllButton->interactable = true;
    }
    if (failure) std::rethrow_exception(failure);
}

engine::Task<> GuildGiftBoxPopup::ClaimAllCoreAsync(std::shared_ptr<std::map<ECurrencyType, int32_t>> tally) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    engine::Ref<GuildGiftBoxPopup> self(this);
    const std::vector<int32_t> giftIdxs =
        CollectClaimableGiftIdxs(guild->RecentChats(), guild->CopySelfPendingClaimGiftIdxs());
    // With nothing to claim, no request is sent.
    if (giftIdxs.empty()) {
        GuildUtils::Toast(kClaimAllEmptyToast);
        co_return;
    }
    auto reply = co_await guild->ClaimGiftMultiAsync(giftIdxs, tally);
    if (!reply || reply->hasError || !reply->data) {
        GuildUtils::ShowErrorToast(reply);
        co_return;
    }
    // A reply without error can still have brought nothing, and it then gets the same message as
    // an empty list.
    if (tally->empty()) {
        GuildUtils::Toast(kClaimAllEmptyToast);
        co_return;
    }
    const ERelicGrade grade = ResolveHighestGrade(*reply->data);
    // The loading popup goes before the effect starts; otherwise it would stay up until the effect
    // ended, as the caller hides it after this coroutine returns.
    ServerLoadingPopupUI::Hide();
    co_await GuildGiftRewardEffectPopup::ShowAndWaitAsync(grade);
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>()) {
            RewardClaimPopupUI::Rewards rewards;
            for (const auto& [currency, amount] : *tally) rewards[currency] += amount;
            popup->ShowAlreadyClaimedRewards(
                rewards, LocalizationManager::GetLocalizedText("congratulations"), "", nullptr);
        }
    if (self) RefreshSent();
}

// ---------------------------------------------------------------- the season's countdown

GuildGiftBoxPopup::Countdown GuildGiftBoxPopup::SeasonCountdown(engine::TimeSpan remaining) {
    const auto days = static_cast<int64_t>(std::floor(remaining.TotalDays()));
    // From one day on the seconds are dropped: 1 day 02:05:40 gives 1, 2, 5. Below a day the same
    // fields hold hours, minutes and seconds, so 23:59:30 gives 23, 59, 30, and the key tells the
    // two apart.
    if (days >= 1) return {ExpiresInDaysKey, days, remaining.Hours(), remaining.Minutes()};
    return {ExpiresInTimeKey, static_cast<int64_t>(std::floor(remaining.TotalHours())), remaining.Minutes(),
            remaining.Seconds()};
}

std::string GuildGiftBoxPopup::FormatRemaining(engine::TimeSpan remaining) {
    const Countdown parts = SeasonCountdown(remaining);
    return LocalizationManager::GetLocalizedTextFormat(parts.key, parts.first, parts.second, parts.third);
}

void GuildGiftBoxPopup::RefreshResetTimer() {
    if (!_resetTimerText) return;
    const engine::DateTime now = ServerNow();
    auto guild = Managers::Find<GuildManager>();
    GuildGiftSeasonModule* season = guild ? guild->GiftSeason() : nullptr;
    const engine::DateTime end = season ? season->GetActiveSeasonEndUtc(now) : engine::DateTime::MinValue();
    // Without a season the end is the minimum date, so this one test hides the text both for no
    // season and for one that is over. The formatting below therefore gets a positive span.
    if (end <= now) {
        _resetTimerText->GetNode()->SetActive(false);
        return;
    }
    _resetTimerText->GetNode()->SetActive(true);
    _resetTimerText->SetText(FormatRemaining(end - now));
}

void GuildGiftBoxPopup::ShowResetInfo() {
    // The order of the parameters matters: the title comes first, then the content.
    ScreenRegistry::ShowByName("DescriptionPopup",
                               UIParams{LocalizationManager::GetLocalizedText(ResetTimerInfoTitleKey),
                                        LocalizationManager::GetLocalizedText(ResetTimerInfoContentKey)});
}

}  // namespace cb
