// The personnel office's order of lenders and what its quiet refresh compares, and the management
// popup's byte limits of a notice.
#include <gtest/gtest.h>

#include "modes/guild/ui/guild_management_popup.h"
#include "modes/guild/ui/guild_personnel_office_presenter.h"
#include "modes/guild/ui/guild_personnel_office_ui.h"

namespace cb {
namespace {

// The nick name is built from c.gamerId because id has already been moved from by then. For "a" it
// gives "na", which the signature test expects to find.
GuildRentalCandidateDoc Candidate(std::string id, int64_t minionPower, int64_t power, bool rented = false) {
    GuildRentalCandidateDoc c;
    c.gamerId = std::move(id);
    c.nick_name = "n" + c.gamerId;
    c.minion_combat_power = minionPower;
    c.combat_power = power;
    c.already_rented = rented;
    return c;
}

// Each lender settles one rule. "z" has the highest powers but is rented, so it goes last; "d"
// leads with 300 minion power; "c" beats "a" and "b" by 70 to 50. Those two tie on everything and
// are listed in reverse, so only the id can put "a" first.
TEST(GuildPersonnelOfficeTest, LendersNotRentedComeFirstThenByMinionPowerPowerAndId) {
    std::vector<GuildRentalCandidateDoc> list = {Candidate("z", 900, 900, true), Candidate("b", 100, 50),
                                                 Candidate("a", 100, 50), Candidate("c", 100, 70),
                                                 Candidate("d", 300, 10)};
    GuildPersonnelOfficeUI::SortCandidates(list);
    std::vector<std::string> order;
    for (const auto& c : list) order.push_back(c.gamerId);
    EXPECT_EQ(order, (std::vector<std::string>{"d", "c", "a", "b", "z"}));
}

TEST(GuildPersonnelOfficeTest, TheSignatureFollowsWhatARowShowsAndNothingElse) {
    GuildRentalListCandidatesResponse listing;
    listing.rental_count = 1;
    listing.rental_limit = 3;
    listing.candidates = {Candidate("a", 100, 50)};
    const std::string before = GuildPersonnelOfficePresenter::BuildListingSignature(listing);
    // The rental count and limit come first, then one group per candidate: id, nick name, combat
    // power 50 and minion power 100, followed by the remaining fields.
    EXPECT_EQ(before, "1/3;a|na|50|100|0|0|0;");
    EXPECT_EQ(GuildPersonnelOfficePresenter::BuildListingSignature(std::nullopt), "");

    // Level, rank and minions stay out of the signature, so a change in them alone looks like no
    // change. A value newly shown in a row has to be added to the signature as well.
    GuildRentalListCandidatesResponse sameRow = listing;
    sameRow.candidates[0].level = 40;
    sameRow.candidates[0].rank = "LEADER";
    sameRow.candidates[0].minions_info.resize(2);
    EXPECT_EQ(GuildPersonnelOfficePresenter::BuildListingSignature(sameRow), before);

    GuildRentalListCandidatesResponse rented = listing;
    rented.candidates[0].already_rented = true;
    EXPECT_NE(GuildPersonnelOfficePresenter::BuildListingSignature(rented), before);
}

TEST(GuildManagementPopupTest, ANoticeIsMeasuredInBytesAndAnEmptyOneIsDroppedInSilence) {
    std::string hangul;
    // 134 is the smallest number of three-byte letters that passes 400 bytes, since 133 make only
    // 399. A check that counted letters would let this text through.
    for (int i = 0; i < 134; ++i) hangul += "\xEA\xB0\x80";  // 402 bytes in 134 letters
    struct Case {
        std::string text;
        bool refused;
    };
    // The limit is inclusive: 400 bytes pass and 401 do not. An empty text returns no problem, so
    // the caller gets no message to show.
    for (const Case& c : {Case{std::string(400, 'a'), false}, Case{std::string(401, 'a'), true},
                          Case{hangul, true}, Case{"", false}})
        EXPECT_EQ(GuildManagementPopup::TextProblem(c.text, 400, "GUILD_INVALID_NOTICE").empty(), !c.refused)
            << c.text.size();
}

}  // namespace
}  // namespace cb
