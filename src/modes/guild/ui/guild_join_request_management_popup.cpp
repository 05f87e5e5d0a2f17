/*
 * Shows pending join requests and sends the decisions on them. Opened takes the guild manager's
 * cached list while it is fresh and otherwise fetches it; both ways fill _cachedRequests, and
 * Render builds the rows from that copy alone. A decision first removes the request here and
 * redraws, then tells the manager, so the list does not wait for the server. Any change to
 * _cachedRequests has to be followed by Render to reach the screen.
 */
#include "modes/guild/ui/guild_join_request_management_popup.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_join_request_review_slot.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildJoinRequestManagementPopup);

namespace {
// A decision is sent and forgotten: the guild manager updates the count and announces a joiner.
void SendDecision(const std::string& gamerId, bool accept) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) return;
    // Removed from the manager's cache before sending, so reopening the popup while that cache is
    // fresh does not bring a decided request back.
    guild->ForgetCachedJoinRequest(gamerId);
    if (accept)
        guild->AcceptJoinRequestAsync(gamerId).Forget();
    else
        guild->RejectJoinRequestAsync(gamerId).Forget();
}
}  // namespace

void GuildJoinRequestManagementPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void GuildJoinRequestManagementPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    GuildUtils::BindButton(_acceptAllButton, [this] { DecideAll(true); });
    GuildUtils::BindButton(_rejectAllButton, [this] { DecideAll(false); });
    GuildUtils::BindButton(_backgroundCloseButton, [this] { Close(); });
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    EventManager::Subscribe(GameEventType::GuildJoinTypeChanged, this,
                            &GuildJoinRequestManagementPopup::OnJoinTypeChanged);
    EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildJoinRequestManagementPopup::OnGuildLeft);
    auto guild = Managers::Find<GuildManager>();
    // A fresh cache is shown without a request or a loading popup.
    if (guild && guild->IsJoinRequestsFresh()) {
        Load(guild->CachedJoinRequests());
        Render();
        return;
    }
    FetchAsync().Forget();
}

// Undoes what Opened set up. The local copy goes too, so the next opening starts from the
// manager's list.
void GuildJoinRequestManagementPopup::Closed(const UIParams& params) {
    EventManager::Unsubscribe(GameEventType::GuildJoinTypeChanged, this,
                              &GuildJoinRequestManagementPopup::OnJoinTypeChanged);
    EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildJoinRequestManagementPopup::OnGuildLeft);
    for (const auto* button : {&_acceptAllButton, &_rejectAllButton, &_backgroundCloseButton, &_closeButton})
        GuildUtils::BindButton(*button, nullptr);
    ClearSlots();
    _cachedRequests.clear();
    UIBase::Closed(params);
}

void GuildJoinRequestManagementPopup::Load(const std::optional<GuildJoinRequestListResponse>& list) {
    _cachedRequests.clear();
    // Clearing came first, so a missing list leaves no requests rather than the former ones.
    if (!list) return;
    for (const GuildJoinRequestDoc& doc : list->requests)
        _cachedRequests.push_back(GuildConvert::ToModel(doc));
}

engine::Task<> GuildJoinRequestManagementPopup::FetchAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    co_await GuildUtils::WithLoadingPopup(guild->RefreshPendingJoinRequestsAsync(),
                                          LocalizationManager::GetLocalizedText(LoadingLocalizeKey));
    // Tested again because the manager may have gone away during the wait.
    if (!guild) co_return;
    // Success is read from the manager's cache, not from what the awaited call returns. Without a
    // cached list the popup shows a general error and an empty list.
    if (guild->CachedJoinRequests()) {
        Load(guild->CachedJoinRequests());
    } else {
        _cachedRequests.clear();
        GuildUtils::Toast(GuildErrorMessage::Resolve(std::nullopt));
    }
    Render();
}

void GuildJoinRequestManagementPopup::ClearSlots() {
    for (auto& slot : _spawnedSlots)
        if (slot) slot->GetNode()->Destroy();
    _spawnedSlots.clear();
}

void GuildJoinRequestManagementPopup::Render() {
    // Rows are rebuilt from scratch each time, so no row can outlast its request.
    ClearSlots();
    // Set before the early return, so the label appears for an empty list and is hidden again once
    // there are requests.
    if (_emptyLabel) _emptyLabel->SetActive(_cachedRequests.empty());
    if (_cachedRequests.empty() || !_slotContent || _slotTemplate.empty()) return;
    for (const GuildJoinRequest& request : _cachedRequests) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_slotTemplate, _slotContent.Get());
        auto* slot = node ? node->GetComponent<GuildJoinRequestReviewSlot>() : nullptr;
        if (!slot) continue;
        slot->Bind(
            &request, [this](const GuildJoinRequest& r) { Decide(r, true); },
            [this](const GuildJoinRequest& r) { Decide(r, false); });
        _spawnedSlots.emplace_back(slot);
    }
}

void GuildJoinRequestManagementPopup::Decide(const GuildJoinRequest& request, bool accept) {
    // Copied because the request may refer to an element of the list changed next. With A and B in
    // the list and A decided, erasing moves B into A's place, and the reference would then name
    // the wrong applicant.
    const std::string gamerId = request.GamerId;
    std::erase_if(_cachedRequests, [&](const GuildJoinRequest& r) { return r.GamerId == gamerId; });
    Render();
    SendDecision(gamerId, accept);
}

void GuildJoinRequestManagementPopup::DecideAll(bool accept) {
    if (_cachedRequests.empty()) return;
    // Takes the whole list into a local, so the loop below does not depend on the member while
    // decisions go out. The clear that follows makes the member surely empty, which a move alone
    // does not promise for every type.
    const std::vector<GuildJoinRequest> decided = std::move(_cachedRequests);
    _cachedRequests.clear();
    Render();
    // Sends one decision per applicant, so three requests make three separate calls, each able to
    // succeed or fail by itself.
    for (const GuildJoinRequest& request : decided) SendDecision(request.GamerId, accept);
}

void GuildJoinRequestManagementPopup::OnJoinTypeChanged(const GuildJoinTypeChangedMessage& message) {
    // Only a change to FREE reads the list again, and it goes to the server even if the cache is
    // fresh; other join types leave the rows alone.
    if (message.JoinType == EGuildJoinType::FREE) FetchAsync().Forget();
}

// Without the guild there is nothing left to decide, so the popup closes itself.
void GuildJoinRequestManagementPopup::OnGuildLeft(const GuildLeftMessage&) { Close(); }

void GuildJoinRequestManagementPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildJoinRequestManagementPopup>();
}

}  // namespace cb
