// The two deck rules over the packed card table: the manager's start check (its parent rule covers
// chain cards only) and the edit popup's (parents of every card, which card may go where), with the
// unit's Ark rank and the units placed in the slots from the real record.
#include <gtest/gtest.h>

#include "battle/cards/card_manager.h"
#include "engine/scene/node.h"
#include "modes/ark/ark_fixture.h"
#include "modes/ark/ui/lobby/ark_unit_edit_popup.h"
#include "ui/framework/ui_text.h"

namespace cb::testing {
namespace {

// Marine cards of the packed table.
constexpr int32_t kCommonA = 201112, kCommonB = 201113, kCommonC = 201115;
// Held apart from kCommonA so that its two copies can be used up while a third normal slot still
// has another owned card to fill it.
constexpr int32_t kTwoCopies = 201111;  // a common card, owned twice below
constexpr int32_t kChainOfC = 201211;   // its parent is kCommonC
// The second has rank 2, which the start check reports when it refuses the card on tier 1; tier 2
// accepts it.
constexpr int32_t kPromotion1 = 201311, kPromotion2 = 201312;
constexpr int32_t kComboTurret2 = 201411;  // asks for a Turret of rank 2
// A Thor combo card that asks for a Templer of rank 2 and lists a parent.
constexpr int32_t kThorComboWithParent = 212411;

class ArkDeckTest : public ArkFixture {
protected:
    ArkDeckTest() : ArkFixture("ark-deck") {
        cards = engine::Ref<CardManager>(root->CreateManager<CardManager>(324, false));
        RunUntilDone(cards->InitializeAsync());
        StartArk();
    }
    // Writes the ids straight into the record, past any equip rule or count of owned copies. The
    // manager is not told, so a test that goes on to ask IsDeckComplete calls a refresh first.
    ArkUnitConfiguration& Deck(EUnitType unit, std::vector<int32_t> ids) {
        ArkUnitConfiguration& config = Record().GetUnitConfiguration(unit);
        config.equippedCardIds = std::move(ids);
        return config;
    }
    // The slot is set before the rank because the loop only rewrites an entry that already stands
    // in unitRanks. For a unit without one the requested rank would be dropped silently.
    void Place(int32_t slot, EUnitType unit, int32_t rank) {
        ark->SetUnitInSlot(slot, static_cast<int32_t>(unit));
        for (ArkUnitRankData& entry : Record().unitRanks)
            if (entry.unitType == static_cast<int32_t>(unit)) entry.rank = rank;
    }
    // Folds the bool and the reason into one string, so that a table row can state either outcome.
    // The configuration is passed by a pointer into the record, and the check may lengthen its
    // deck.
    std::string Verdict(EUnitType unit, int32_t rank) {
        std::string reason;
        ArkUnitConfiguration& config = Record().GetUnitConfiguration(unit);
        return ark->IsUnitDeckCompleteInternalWithReason(&config, rank, cards.Get(), reason) ? "complete"
                                                                                             : reason;
    }

    engine::Ref<CardManager> cards;
};

TEST_F(ArkDeckTest, TheStartCheckNamesTheFirstSlotThatBreaksTheRule) {
    const int32_t C = kCommonA;
    // A deck is a flat list of four entries a tier: three normal slots, then the promotion slot,
    // so tier 2 covers indexes 4 to 7. In {C, C, 0, 0, C} the card at index 4 makes tier 2 the
    // last used one; tier 1 must then be full, and its first gap, index 2, is the one reported.
    // The same card fills several slots without any AddCard call, since this check does not count
    // owned copies.
    struct Case {
        const char* what;
        int32_t rank;
        std::vector<int32_t> deck;
        std::string verdict;
    } cases[] = {
        {"no card at all", 3, {}, "complete"},
        {"the last tier may keep its promotion slot free", 2, {C, C, C}, "complete"},
        {"a tier below the last used one is full", 2, {C, C, 0, 0, C}, "empty slot idx=2"},
        {"its promotion slot too", 2, {C, C, C, 0, C}, "empty slot idx=3"},
        {"a promotion card stands on three normal cards",
         1,
         {C, 0, C, kPromotion1},
         "normal slot empty idx=1"},
        {"of at most its tier's rank", 1, {C, C, C, kPromotion2}, "promo rank too high idx=3 rank=2"},
        {"the same card on tier 2", 2, {C, C, C, kPromotion1, C, C, C, kPromotion2}, "complete"},
        {"no promotion card in a normal slot", 1, {kPromotion1}, "promotion in normal slot idx=0"},
        {"a chain card's parent may stand on another tier",
         2,
         {C, C, C, kPromotion1, kChainOfC, kCommonC},
         "complete"},
        {"a chain card without its parent", 1, {kChainOfC}, "chain/combo unmet idx=0"},
        {"a card the table lacks", 1, {999999}, "card data null id=999999"},
    };
    // Each round assigns the whole deck anew, so entries that the check padded onto the previous
    // case do not reach the next one.
    for (const Case& c : cases) {
        Deck(EUnitType::Marine, c.deck);
        EXPECT_EQ(Verdict(EUnitType::Marine, c.rank), c.verdict) << c.what;
    }
    std::string reason;
    Deck(EUnitType::Marine, {C, C, C, 0, C});
    // Asked about tier 2 directly, the check first goes through the tiers below. Tier 1 lacks
    // index 3, and its own reason comes back behind a prefix with the rank that failed.
    EXPECT_FALSE(ark->IsTierCompleteInternalWithReason(&Record().GetUnitConfiguration(EUnitType::Marine), 2,
                                                       cards.Get(), false, reason));
    EXPECT_EQ(reason, "lowerTierIncomplete(rank 1): empty slot idx=3");
    // The verdict is ignored here; what counts is the side effect. Five ids checked at rank 3
    // leave 3 * 4 = 12 entries in the record.
    Deck(EUnitType::Marine, {C, C, C, C, C});
    Verdict(EUnitType::Marine, 3);
    EXPECT_EQ(Record().GetUnitConfiguration(EUnitType::Marine).equippedCardIds.size(), 12u)
        << "padded to 4 a rank";
}

TEST_F(ArkDeckTest, AComboCardNeedsItsPartnerPlacedAtItsRank) {
    // One enum value packs a unit and a rank. None gives Marine at rank 1 and not an error, so the
    // pair alone does not tell a caller that the card has no condition.
    EXPECT_EQ(ArkManager::ParseCombineCondition(EUnitRankType::Thor3),
              (std::pair<EUnitType, int32_t>{EUnitType::Thor, 3}));
    EXPECT_EQ(ArkManager::ParseCombineCondition(EUnitRankType::None),
              (std::pair<EUnitType, int32_t>{EUnitType::Marine, 1}));
    // The hero's only card sits in a normal slot and no Turret is placed, so the combo condition
    // is the one thing that can fail.
    Deck(EUnitType::Marine, {kComboTurret2});
    ark->RefreshDeckCompletionAll();
    EXPECT_FALSE(ark->IsDeckComplete());
    std::string reason;
    EXPECT_TRUE(ark->TryGetComboUnavailableReason(EUnitType::Marine, reason));
    EXPECT_FALSE(reason.empty());

    Place(1, EUnitType::Turret, 1);
    EXPECT_FALSE(ark->IsDeckComplete()) << "placed, but at rank 1";
    Place(1, EUnitType::Turret, 2);
    // Place writes the rank into the record after it has set the slot, so the verdict is worked
    // out again by hand. The Marine is refreshed although the Turret changed, because the combo
    // card lies in the Marine's deck.
    ark->RefreshDeckCompletionForUnit(EUnitType::Marine);
    EXPECT_TRUE(ark->IsDeckComplete());
    // The string still holds the text of the earlier failure, so this also proves that the call
    // clears it when there is nothing to report.
    EXPECT_FALSE(ark->TryGetComboUnavailableReason(EUnitType::Marine, reason));
    EXPECT_TRUE(reason.empty());

    // Taking the Turret out breaks the hero's deck again; a unit outside the slots changes nothing.
    ark->SetUnitInSlot(1, kArkNoUnit);
    // No refresh comes before this: emptying the slot has to be enough for the answer to change.
    EXPECT_FALSE(ark->IsDeckComplete());
    // The Ninja's deck is broken on purpose, a chain card without its parent, and stays so to the
    // end. The check just below would fail for the Marine's deck anyway; the proof is the last
    // one, where the Marine's deck is emptied and the Ninja's broken deck no longer matters
    // because he stands in no slot.
    Deck(EUnitType::Ninja, {kChainOfC});
    ark->RefreshDeckCompletionForUnit(EUnitType::Ninja);
    EXPECT_FALSE(ark->IsDeckComplete());
    Deck(EUnitType::Marine, {});
    ark->RefreshDeckCompletionAll();
    EXPECT_TRUE(ark->IsDeckComplete()) << "only the hero, with an empty deck";
}

// The popup's rules, on a popup made outside the screen manager.
class ArkEditRulesTest : public ArkDeckTest {
protected:
    // The unit reaches the popup through the UIParams given to Opened, so the rules can be asked
    // only after that call.
    ArkUnitEditPopup& Edit(EUnitType unit) {
        popup_ = engine::Node::Create("edit")->AddComponent<ArkUnitEditPopup>();
        static_cast<UIBase*>(popup_)->Opened(UIParams{unit});
        return *popup_;
    }
    ArkUnitEditPopup* popup_ = nullptr;
};

TEST_F(ArkEditRulesTest, AComboCardWithParentsPassesTheStartButNotThePopup) {
    // The Templer stands at the rank 2 that the card asks for, so its combo condition holds and
    // the absent parent is the only difference left between the two checks.
    Place(1, EUnitType::Thor, 1);
    Place(3, EUnitType::Templer, 2);
    Deck(EUnitType::Thor, {kThorComboWithParent});
    ark->RefreshDeckCompletionAll();
    EXPECT_TRUE(ark->IsDeckComplete()) << "the start checks parents of chain cards only";
    ArkUnitEditPopup& popup = Edit(EUnitType::Thor);
    EXPECT_FALSE(popup.IsDeckComplete()) << "the popup checks the parents of every card";
    std::string reason;
    EXPECT_FALSE(popup.IsChainOrComboSatisfied(cards->GetCardData(kThorComboWithParent), reason));
    EXPECT_EQ(reason, UIText::Get("ARK_CARD_DESC_4"));
}

TEST_F(ArkEditRulesTest, CardsGoWhereTheRulesLetThem) {
    Record().AddCard(kTwoCopies, 2);
    Record().AddCard(kCommonA, 1);
    Record().AddCard(kPromotion1, 1);
    Record().AddCard(kChainOfC, 1);
    // Unit type 0 is the Marine. Rank 3 unlocks three tiers of four slots, hence the 12 below, and
    // is set before the popup opens.
    for (ArkUnitRankData& entry : Record().unitRanks)
        if (entry.unitType == 0) entry.rank = 3;
    Deck(EUnitType::Marine, {});
    ArkUnitEditPopup& popup = Edit(EUnitType::Marine);
    EXPECT_EQ(popup.GetMaxSlotCount(), 12);
    std::string reason;
    int32_t slot = -1;

    // Three refusals with three causes. The promotion card is owned but has no tier with its
    // normal cards, the chain card is owned but its parent is not in the deck, and kCommonB was
    // never added to the record.
    EXPECT_FALSE(popup.IsEquippable(cards->GetCardData(kPromotion1), reason));
    EXPECT_EQ(reason, UIText::Get("ARK_CARD_DESC_5")) << "no tier has its normal cards";
    EXPECT_FALSE(popup.IsEquippable(cards->GetCardData(kChainOfC), reason));
    EXPECT_EQ(reason, UIText::Get("ARK_CARD_DESC_4"));
    EXPECT_FALSE(popup.IsEquippable(cards->GetCardData(kCommonB), reason));
    EXPECT_EQ(reason, UIText::Get("ark_card_list_not_owned"));

    // A card owned twice goes in twice, then no more.
    ArkUnitConfiguration& deck = Record().GetUnitConfiguration(EUnitType::Marine);
    // The popup only names a slot; the test puts the card there itself. The deck was assigned
    // empty, so the write by index relies on the popup having lengthened it by now. Slots come
    // lowest first: 0, then 1.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(popup.IsEquippable(cards->GetCardData(kTwoCopies), reason)) << reason;
        ASSERT_TRUE(popup.TryFindEmptySlotIndex(cards->GetCardData(kTwoCopies), slot));
        deck.equippedCardIds[static_cast<size_t>(slot)] = kTwoCopies;
    }
    EXPECT_EQ(slot, 1);
    EXPECT_FALSE(popup.IsEquippable(cards->GetCardData(kTwoCopies), reason));
    EXPECT_EQ(popup.SuggestedNextSlot(), 2);
    // Fills the last normal slot of tier 1. Index 3 is still empty, so the tier is not fully
    // equipped, yet the suggestion passes over that promotion slot to index 4, the first normal
    // slot of tier 2.
    deck.equippedCardIds[2] = kCommonA;
    EXPECT_FALSE(popup.IsRankFullyEquipped(1, cards.Get()));
    EXPECT_EQ(popup.SuggestedNextSlot(), 4) << "normal slots first, on any unlocked tier";
    // The same card was refused above. Indexes 0 to 2 are now filled, which opens tier 1's
    // promotion slot at index 3.
    ASSERT_TRUE(popup.IsEquippable(cards->GetCardData(kPromotion1), reason)) << reason;
    ASSERT_TRUE(popup.TryFindEmptySlotIndex(cards->GetCardData(kPromotion1), slot));
    EXPECT_EQ(slot, 3);
    deck.equippedCardIds[3] = kPromotion1;
    EXPECT_TRUE(popup.IsRankFullyEquipped(1, cards.Get()));
    EXPECT_TRUE(popup.HasPromotionCardForRank(1, cards.Get()));
    // Tiers 2 and 3 are unlocked but empty, and that does not make the deck incomplete.
    EXPECT_TRUE(popup.IsDeckComplete());
    // The reason differs from the one for a deck without any full set of normal cards: here one
    // tier has them, but its promotion slot is in use.
    EXPECT_FALSE(popup.HasEligiblePromotionSlot(reason));
    EXPECT_EQ(reason, UIText::Get("ARK_CARD_DESC_3")) << "tier 1 is filled, its promotion slot taken";
}

}  // namespace
}  // namespace cb::testing
