// What the personnel office does: it loads the day's rental candidates (drawing a fresh listing at
// once and checking it quietly), keeps the chosen lender in the rental module, and rerolls the
// candidates. The view only draws and forwards taps.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "server/services/guild_records.h"

namespace cb {

class GuildPersonnelOfficeUI;
class GuildRentalModule;

class GuildPersonnelOfficePresenter : public engine::Object {
public:
    static constexpr const char* RerollFailedKey = "guild_rental_reroll_failed";
    static constexpr const char* LoadFailedKey = "guild_rental_load_failed";
    static constexpr const char* RentLimitReachedKey = "GUILD_RENTAL_LIMIT_EXCEEDED";
    static constexpr const char* NotInGuildKey = "guild_rental_not_in_guild";

    explicit GuildPersonnelOfficePresenter(GuildPersonnelOfficeUI* view) : _view(view) {}

    void RefreshOnEnter();
    void Reroll();
    void OnCandidateSelected(const GuildRentalCandidateDoc& candidate);

    // What a quiet refresh compares: the counts and, per candidate, what its row shows.
    static std::string BuildListingSignature(const std::optional<GuildRentalListCandidatesResponse>& listing);
    // The ids a reroll leaves out: the cached candidates', none without any.
    static std::optional<std::vector<std::string>> CollectCurrentCandidateIds(
        const GuildRentalModule& rental);

private:
    static GuildRentalModule* ResolveRental();
    void RenderAll(const GuildRentalModule& rental);
    void FinishLoading();
    // Awaits a load with the indicator up, and takes it down however the load ends.
    engine::Task<bool> WithLoadingAsync(engine::Task<bool> load);
    engine::Task<> RefreshOnEnterAsync();
    engine::Task<> BackgroundRevalidateAsync();
    engine::Task<> RerollAsync();

    engine::Ref<GuildPersonnelOfficeUI> _view;
};

}  // namespace cb
