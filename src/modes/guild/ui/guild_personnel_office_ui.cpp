/*
 * Draws the rental office and turns taps into calls on its presenter, which answers through the
 * Render methods and SetLoadingVisible. Each opening gets a new presenter and each closing
 * destroys it along with the rows. A full drawing rebuilds all rows in sorted order, while a
 * change of choice only moves the mark on the rows already there. The dimming over the lobby
 * button follows the chosen id in both cases.
 */
#include "modes/guild/ui/guild_personnel_office_ui.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_lobby_ui.h"
#include "modes/guild/ui/guild_personnel_office_presenter.h"
#include "modes/guild/ui/guild_rental_candidate_slot.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildPersonnelOfficeUI);

void GuildPersonnelOfficeUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void GuildPersonnelOfficeUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // A presenter left from an earlier opening goes first, so that two never draw on one screen.
    if (_presenter) _presenter->Destroy();
    _presenter = engine::Ref<GuildPersonnelOfficePresenter>(new GuildPersonnelOfficePresenter(this));
    GuildUtils::BindButton(_closeButton, [this] { OnCloseClicked(); });
    GuildUtils::BindButton(_moveToLobbyButton, [this] { OnMoveToLobbyClicked(); });
    GuildUtils::BindButton(_refreshButton, [this] { OnRefreshClicked(); });
    EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildPersonnelOfficeUI::OnGuildLeft);
    // Comes last, when the presenter is stored and the buttons and the event are connected.
    _presenter->RefreshOnEnter();
}

void GuildPersonnelOfficeUI::Closed(const UIParams& params) {
    for (const auto* button : {&_closeButton, &_moveToLobbyButton, &_refreshButton})
        GuildUtils::BindButton(*button, nullptr);
    EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildPersonnelOfficeUI::OnGuildLeft);
    // The rows hold callbacks into this screen, so they go when it closes.
    ClearSlots();
    if (_presenter) _presenter->Destroy();
    _presenter = {};
    // Sent after the cleanup, so listeners find the office already without rows and presenter.
    EventManager::Dispatch(GameEventType::GuildPersonnelOfficeClosed, GuildPersonnelOfficeClosedMessage{});
    UIBase::Closed(params);
}

void GuildPersonnelOfficeUI::OnDestroy() {
    // Repeats what Closed does, for a screen destroyed while open.
    EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildPersonnelOfficeUI::OnGuildLeft);
    // A game that quits with the office open never closes it: the presenter goes with the screen.
    if (_presenter) _presenter->DestroyImmediate();
    _presenter = {};
}

// ---------------------------------------------------------------- drawing

void GuildPersonnelOfficeUI::SortCandidates(std::vector<GuildRentalCandidateDoc>& candidates) {
    // Free candidates come first, then the higher minion power, then the higher combat power. With
    // A rented at minion power 900, and B and C free at 300 with combat powers 50 and 80, the
    // order is C, B, A. The id settles full ties, since std::sort does not keep equal elements in
    // their order.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a.already_rented != b.already_rented) return !a.already_rented;
        if (a.minion_combat_power != b.minion_combat_power)
            return a.minion_combat_power > b.minion_combat_power;
        if (a.combat_power != b.combat_power) return a.combat_power > b.combat_power;
        return a.gamerId < b.gamerId;
    });
}

void GuildPersonnelOfficeUI::ClearSlots() {
    // A slot may already be gone with its node, so each reference is tested.
    for (auto& slot : _spawnedSlots)
        if (slot) slot->GetNode()->Destroy();
    _spawnedSlots.clear();
}

void GuildPersonnelOfficeUI::RenderCandidates(const std::vector<GuildRentalCandidateDoc>& candidates,
                                              const std::string& chosenGamerId) {
    ClearSlots();
    // Done before the early returns, so the button is right even when no row can be drawn.
    UpdateMoveToLobbyDim(chosenGamerId);
    if (!_slotContent || _slotTemplate.empty()) return;
    if (candidates.empty()) {
        SetEmptyVisible(true);
        return;
    }
    SetEmptyVisible(false);
    // Sorting works on a copy; the list passed in belongs to the cached listing and keeps its
    // order.
    std::vector<GuildRentalCandidateDoc> ordered = candidates;
    SortCandidates(ordered);
    for (const GuildRentalCandidateDoc& candidate : ordered) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_slotTemplate, _slotContent.Get());
        auto* slot = node ? node->GetComponent<GuildRentalCandidateSlot>() : nullptr;
        if (!slot) continue;
        slot->Bind(&candidate, [this](const GuildRentalCandidateDoc& picked) { OnCandidateClicked(picked); });
        // The test for an empty id keeps a candidate without an id from being marked when nobody
        // is chosen.
        slot->SetSelected(!chosenGamerId.empty() && candidate.gamerId == chosenGamerId);
        _spawnedSlots.emplace_back(slot);
    }
}

void GuildPersonnelOfficeUI::RenderSelection(const std::string& chosenGamerId) {
    // Rows are neither rebuilt nor sorted again, so they stay in place under the player's finger.
    for (auto& slot : _spawnedSlots)
        if (slot) slot->SetSelected(!chosenGamerId.empty() && slot->GamerId() == chosenGamerId);
    UpdateMoveToLobbyDim(chosenGamerId);
}

void GuildPersonnelOfficeUI::RenderRentalCount(int32_t count, int32_t limit) {
    if (!_rentalCountText) return;
    // Shows what is left, not what is used: 1 of 3 gives 2 and 3. A count above the limit, such as
    // 4 of 3, gives 0 instead of -1.
    _rentalCountText->SetText(
        "<sprite name=icon_minion> " +
        LocalizationManager::GetLocalizedTextFormat(RentalCountFormatKey, std::max(0, limit - count), limit));
}

void GuildPersonnelOfficeUI::SetLoadingVisible(bool visible) {
    if (_loadingIndicator) _loadingIndicator->SetActive(visible);
    // The empty label must not stand beside the indicator. Ending the load does not bring it back;
    // RenderCandidates decides that.
    if (visible) SetEmptyVisible(false);
}

void GuildPersonnelOfficeUI::SetEmptyVisible(bool visible) {
    if (_emptyLabel) _emptyLabel->SetActive(visible);
}

void GuildPersonnelOfficeUI::UpdateMoveToLobbyDim(const std::string& chosenGamerId) {
    // The overlay lies over the button as long as no lender is chosen.
    if (_moveToLobbyDimOverlay) _moveToLobbyDimOverlay->SetActive(chosenGamerId.empty());
}

// ---------------------------------------------------------------- taps

void GuildPersonnelOfficeUI::OnCandidateClicked(const GuildRentalCandidateDoc& candidate) {
    // After closing there is no presenter, and a late tap does nothing.
    if (_presenter) _presenter->OnCandidateSelected(candidate);
}

void GuildPersonnelOfficeUI::OnRefreshClicked() {
    if (_presenter) _presenter->Reroll();
}

void GuildPersonnelOfficeUI::OnCloseClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildPersonnelOfficeUI>();
}

// The listing belongs to the guild just left, so the office closes as if by its button.
void GuildPersonnelOfficeUI::OnGuildLeft(const GuildLeftMessage&) { OnCloseClicked(); }

void GuildPersonnelOfficeUI::OnMoveToLobbyClicked() {
    auto ui = UIManager::Find();
    if (!ui) return;
    // Both guild screens are hidden before the return to the main lobby.
    ui->Hide<GuildPersonnelOfficeUI>();
    ui->Hide<GuildLobbyUI>();
    GuildUtils::ReturnToMainLobby();
}

}  // namespace cb
