/*
 * Carries the office's state between the guild's rental module and the view. Listing, counts and
 * chosen lender live in the module, and the presenter reads them back for each drawing, so it
 * holds no copy of its own. Loads run as coroutines that may outlast the presenter, the view or
 * the module, which is why all three are tested again after a wait before anything is drawn.
 */
#include "modes/guild/ui/guild_personnel_office_presenter.h"

#include "core/managers/managers.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/guild_personnel_office_ui.h"
#include "modes/guild/ui/guild_utils.h"

namespace cb {

// Tells the player himself when there is no module, so callers just return on null.
GuildRentalModule* GuildPersonnelOfficePresenter::ResolveRental() {
    auto guild = Managers::Find<GuildManager>();
    GuildRentalModule* rental = guild ? guild->Rental() : nullptr;
    if (!rental) GuildUtils::Toast(NotInGuildKey);
    return rental;
}

void GuildPersonnelOfficePresenter::RefreshOnEnter() { RefreshOnEnterAsync().Forget(); }

void GuildPersonnelOfficePresenter::Reroll() { RerollAsync().Forget(); }

void GuildPersonnelOfficePresenter::RenderAll(const GuildRentalModule& rental) {
    if (!_view) return;
    // Without a listing the view gets an empty list, which makes it show its empty label.
    static const std::vector<GuildRentalCandidateDoc> kNone;
    _view->RenderCandidates(rental.CachedListing() ? rental.CachedListing()->candidates : kNone,
                            rental.SelectedLenderGamerId());
    _view->RenderRentalCount(rental.RentalCount(), rental.RentalLimit());
}

void GuildPersonnelOfficePresenter::FinishLoading() {
    if (_view) _view->SetLoadingVisible(false);
}

engine::Task<bool> GuildPersonnelOfficePresenter::WithLoadingAsync(engine::Task<bool> load) {
    // The presenter may be destroyed during the load; self shows whether the view can still be
    // reached through it.
    engine::Ref<GuildPersonnelOfficePresenter> self(this);
    if (_view) _view->SetLoadingVisible(true);
    try {
        const bool loaded = co_await std::move(load);
        if (self) FinishLoading();
        co_return loaded;
    } catch (...) {
        if (self) FinishLoading();
        // Passed on after the indicator is down, so the awaiting caller still sees the failure.
        throw;
    }
}

engine::Task<> GuildPersonnelOfficePresenter::RefreshOnEnterAsync() {
    engine::Ref<GuildRentalModule> rental(ResolveRental());
    if (!rental) co_return;
    // A fresh cache is drawn without the loading indicator, then compared with the server in the
    // background.
    if (rental->IsCacheFresh()) {
        RenderAll(*rental);
        BackgroundRevalidateAsync().Forget();
        co_return;
    }
    engine::Ref<GuildPersonnelOfficePresenter> self(this);
    const bool loaded = co_await WithLoadingAsync(rental->EnsureFreshAsync(false));
    if (!self || !_view || !rental) co_return;
    if (loaded)
        RenderAll(*rental);
    else
        GuildUtils::Toast(LoadFailedKey);
}

std::string GuildPersonnelOfficePresenter::BuildListingSignature(
    const std::optional<GuildRentalListCandidatesResponse>& listing) {
    // No listing gives an empty text, which differs even from a listing without candidates, such
    // as "0/3;".
    if (!listing) return {};
    std::string signature =
        std::to_string(listing->rental_count) + "/" + std::to_string(listing->rental_limit) + ";";
    // One of three rentals used and a free candidate "a" named Bo with powers 500 and 200, icon 3
    // and border 1 read "1/3;a|Bo|500|200|3|1|0;". Order counts too: the same candidates in
    // another order make another signature.
    for (const GuildRentalCandidateDoc& c : listing->candidates) {
        for (const std::string& part :
             {c.gamerId, c.nick_name, std::to_string(c.combat_power), std::to_string(c.minion_combat_power),
              std::to_string(c.profile_icon), std::to_string(c.profile_border)})
            signature += part + "|";
        signature += c.already_rented ? "1;" : "0;";
    }
    return signature;
}

engine::Task<> GuildPersonnelOfficePresenter::BackgroundRevalidateAsync() {
    engine::Ref<GuildRentalModule> rental(ResolveRental());
    if (!rental) co_return;
    engine::Ref<GuildPersonnelOfficePresenter> self(this);
    // Taken before the wait, because the refresh may replace the cached listing.
    const std::string before = BuildListingSignature(rental->CachedListing());
    const bool refreshed = co_await rental->RefreshCandidatesAsync({}, false);
    // A failed refresh is silent, as the cached listing is already on screen. With a lender chosen
    // by now the rows are left as they are.
    if (!self || !refreshed || !_view || !rental || rental->HasSelectedLender()) co_return;
    // A listing that reads the same is not drawn again.
    if (BuildListingSignature(rental->CachedListing()) != before) RenderAll(*rental);
}

void GuildPersonnelOfficePresenter::OnCandidateSelected(const GuildRentalCandidateDoc& candidate) {
    GuildRentalModule* rental = ResolveRental();
    if (!rental) return;
    // A tap on the chosen lender takes the choice back. This is tested before CanRent, so it works
    // at the rental limit too, while moving to another lender needs CanRent.
    if (rental->HasSelectedLender() && rental->SelectedLenderGamerId() == candidate.gamerId) {
        rental->ClearSelection();
    } else if (rental->CanRent()) {
        rental->SelectLender(candidate);
    } else {
        GuildUtils::Toast(RentLimitReachedKey);
        // Nothing has changed in the module, so the marks are not redrawn.
        return;
    }
    if (_view) _view->RenderSelection(rental->SelectedLenderGamerId());
}

std::optional<std::vector<std::string>> GuildPersonnelOfficePresenter::CollectCurrentCandidateIds(
    const GuildRentalModule& rental) {
    if (!rental.CachedListing()) return std::nullopt;
    std::vector<std::string> ids;
    for (const GuildRentalCandidateDoc& candidate : rental.CachedListing()->candidates)
        if (!candidate.gamerId.empty()) ids.push_back(candidate.gamerId);
    // A listing whose ids are all empty counts as having none to leave out.
    if (ids.empty()) return std::nullopt;
    return ids;
}

engine::Task<> GuildPersonnelOfficePresenter::RerollAsync() {
    engine::Ref<GuildRentalModule> rental(ResolveRental());
    if (!rental) co_return;
    engine::Ref<GuildPersonnelOfficePresenter> self(this);
    // With nothing to leave out the reroll sends an empty list, as the background check does.
    std::vector<std::string> excluded =
        CollectCurrentCandidateIds(*rental).value_or(std::vector<std::string>());
    const bool refreshed =
        co_await WithLoadingAsync(rental->RefreshCandidatesAsync(std::move(excluded), false));
    if (!self || !_view || !rental) co_return;
    // A failed reroll keeps the choice and the rows on screen.
    if (!refreshed) {
        GuildUtils::Toast(RerollFailedKey);
        co_return;
    }
    // Cleared before drawing, because RenderAll reads the chosen lender back from the module.
    rental->ClearSelection();
    RenderAll(*rental);
}

}  // namespace cb
