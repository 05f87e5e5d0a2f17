// The rules of the ranking widgets that need no screen: a reward band's label and a unit skin's
// rarity read from its id.
#include <gtest/gtest.h>

#include "meta/rankings/ui/ranking_owned_skin_icon_ui.h"
#include "meta/rankings/ui/ranking_ui_helper.h"

namespace cb {
namespace {

TEST(RankingWidgetsTest, ARankBandReadsOpenSingleOrARange) {
    struct Case {
        int current, next;
        const char* text;
    };
    for (Case c : {Case{101, 0, "101+"}, Case{3, 4, "3"}, Case{4, 11, "4-10"}, Case{1, 2, "1"},
                   Case{10, 100, "10-99"}})
        EXPECT_EQ(RankingUIHelper::GetRankRangeText(c.current, c.next), c.text) << c.current << " " << c.next;
}

TEST(RankingWidgetsTest, AUnitSkinsRarityComesFromItsIdAnyCase) {
    struct Case {
        const char* id;
        ESkinRarity rarity;
    };
    for (Case c :
         {Case{"", ESkinRarity::Legendary}, Case{"turret_legendary_a", ESkinRarity::Legendary},
          Case{"carrier_mythic_a", ESkinRarity::Mythic}, Case{"Archon_TRANSCEND_a", ESkinRarity::Transcend},
          Case{"mythic_transcend", ESkinRarity::Mythic}})
        EXPECT_EQ(RankingOwnedSkinIconUI::ParseRarityFromUnitSkinId(c.id), c.rarity) << c.id;
}

}  // namespace
}  // namespace cb
