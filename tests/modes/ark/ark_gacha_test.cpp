// The Ark draw over the packed card, module and price tables (a normal draw 300 Ark gold plus 100
// a paid draw, a special draw 50 gems plus 25): prices and their counters, what a draw may lay
// out, keeping a result, and the shown draw kept across a restart.
#include <gtest/gtest.h>

#include "battle/cards/card_manager.h"
#include "core/assets/resource_manager.h"
#include "engine/app/random.h"
#include "modes/ark/ark_data_service.h"
#include "modes/ark/ark_fixture.h"
#include "modes/ark/ark_gacha_service.h"

namespace cb::testing {
namespace {

// Also kept out of the search for a one-copy card further down, where a refusal of this card would
// prove nothing about the copy limit.
constexpr int32_t kNeverOffered = 201114;

class ArkGachaTest : public ArkFixture {
protected:
    ArkGachaTest() : ArkFixture("ark-gacha") {
        cards = engine::Ref<CardManager>(root->CreateManager<CardManager>(324, false));
        RunUntilDone(cards->InitializeAsync());
        StartArk();
        // A fixed seed lets a failing draw be repeated. It is set after the managers have started,
        // so random numbers used up by their start do not shift the draws.
        engine::Random::SeedGlobal(7);
    }
    // A service of the test's own, with a ban on Thor.
    std::unique_ptr<ArkGachaService> ThorBanned() {
        // The links are callbacks that read the fixture's managers at the time of each call, and
        // dataService points at the fixture's own member, so the service must not outlive the
        // test. The save link does nothing and isModuleOwned stays unset.
        ArkGachaService::Links links;
        links.getSaveData = [this] { return ark->MutableSaveData(); };
        links.save = [] {};
        links.dataService = &data;
        links.getCardManager = [this] { return cards.Get(); };
        links.isUnitBanned = [](EUnitType unit) { return unit == EUnitType::Thor; };
        links.getCardOwnedCount = [this](int32_t id) { return ark->GetCardOwnedCount(id); };
        return std::make_unique<ArkGachaService>(std::move(links));
    }

    engine::Ref<CardManager> cards;
    // The resource manager is looked up when the service asks for it, not when this member is
    // built.
    ArkDataService data{[] { return Managers::Find<ResourceManager>(); }};
};

TEST_F(ArkGachaTest, PaidDrawsRaiseTheirKindsPriceAndKeysDoNot) {
    // The first argument is the kind of draw, 1 normal and 2 special. The price depends on kind
    // and currency together, and a pair that does not exist costs 0, so a price of 0 is no proof
    // that a draw may be had for nothing.
    EXPECT_EQ(ark->GetGachaCost(1, ECurrencyType::ArkGold), 300);
    EXPECT_EQ(ark->GetGachaCost(2, ECurrencyType::ArkGem), 50);
    EXPECT_EQ(ark->GetGachaCost(1, ECurrencyType::ArkRareGachaKey), 1);
    EXPECT_EQ(ark->GetGachaCost(1, ECurrencyType::ArkGem), 0) << "no such pairing";
    EXPECT_EQ(ark->ArkGacha(1, ECurrencyType::ArkGold, false), nullptr) << "nothing to pay with";
    // A draw refused for lack of funds must leave the counter alone, or the price would rise
    // without a purchase.
    EXPECT_EQ(Record().normalGachaRefreshCount, 0);

    Record().arkGold = 1000;
    Record().arkRareKey = 1;
    // The first paid draw takes 300 of the 1000 gold and raises the counter to 1, so the next
    // price is 300 + 1 * 100 = 400. The key and the free draw that follow must leave that 400 as
    // it is.
    ASSERT_NE(ark->ArkGacha(1, ECurrencyType::ArkGold, false), nullptr);
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGold), 700);
    EXPECT_EQ(ark->GetGachaCost(1, ECurrencyType::ArkGold), 400);
    ASSERT_NE(ark->ArkGacha(1, ECurrencyType::ArkRareGachaKey, false), nullptr);
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkRareGachaKey), 0);
    ASSERT_NE(ark->ArkGacha(1, ECurrencyType::ArkGold, true), nullptr) << "a free draw";
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGold), 700);
    EXPECT_EQ(ark->GetGachaCost(1, ECurrencyType::ArkGold), 400) << "neither a key nor a free draw counts";
    EXPECT_EQ(ark->GetGachaCost(2, ECurrencyType::ArkGem), 50) << "the special draw keeps its own count";
}

TEST_F(ArkGachaTest, ADrawLaysOutThreeDifferentResultsOfWhatMayBeOffered) {
    std::unique_ptr<ArkGachaService> service = ThorBanned();
    for (int draw = 0; draw < 40; ++draw) {
        // The last argument makes the draw free, so forty of them run without any gems in the
        // record.
        std::unique_ptr<ArkGachaResults> results = service->ArkGacha(2, ECurrencyType::ArkGem, true);
        ASSERT_NE(results, nullptr);
        ASSERT_EQ(results->size(), 3u);
        std::set<int32_t> seen;
        for (const auto& result : *results) {
            ASSERT_NE(result, nullptr);
            // Cards and modules are numbered apart and could share a number. Negating the module's
            // id keeps both kinds in one set without a false repeat.
            const int32_t id = result->IsCard ? result->CardData->cardID : -result->ModuleData->moduleId;
            EXPECT_TRUE(seen.insert(id).second) << "repeated in one draw: " << id;
            EXPECT_FALSE(result->IsAquired);
            // The checks after this read CardData, so a module result stops here.
            if (!result->IsCard) continue;
            EXPECT_NE(result->CardData->cardID, kNeverOffered);
            EXPECT_NE(result->CardData->targetUnit, EUnitType::Thor) << "a banned unit's card";
            EXPECT_NE(result->CardData->cardType, ECardType::Spawn);
        }
    }
    // A combo card naming a banned partner, and a card whose parent is a banned unit's, are left out.
    const CardDataSO* comboWithThor = nullptr;
    // The card must belong to a unit other than Thor, or it would be refused for its own unit and
    // not for its partner. The range test relies on Thor1 to Thor4 standing together in the enum.
    for (const CardDataSO* card : cards->AllCards())
        if (card->cardType == ECardType::Combo && card->targetUnit != EUnitType::Thor &&
            card->combineCondition >= EUnitRankType::Thor1 && card->combineCondition <= EUnitRankType::Thor4)
            comboWithThor = card;
    ASSERT_NE(comboWithThor, nullptr);
    EXPECT_FALSE(service->IsCardAllowedForArkGacha(comboWithThor, cards.Get()));
    // Starts as a different unit, so the comparison with AirMan shows that the call really wrote
    // its result.
    EUnitType unit = EUnitType::Marine;
    EXPECT_TRUE(ArkGachaService::TryParseCombineConditionUnit(EUnitRankType::AirMan4, unit));
    EXPECT_EQ(unit, EUnitType::AirMan);
}

TEST_F(ArkGachaTest, KeepingACardAddsACopyUpToItsLimitAndLightsItsUnitsBadge) {
    const CardDataSO* once = nullptr;
    // A limit of one copy puts the second keep past it at once. The Ninja is not the banned unit
    // of ThorBanned, so the refusal at the end can only come from the copies owned.
    for (const CardDataSO* card : cards->AllCards())
        if (card->maxCount == 1 && card->cardType == ECardType::Common &&
            card->targetUnit == EUnitType::Ninja && card->cardID != kNeverOffered)
            once = card;
    ASSERT_NE(once, nullptr);
    ArkGachaResult kept{true, once, nullptr, false};
    // The first keep takes the count from 0 to 1, and the second leaves it there. The badge list
    // names the unit once, not once a keep.
    ark->AcquireGachaResult(kept);
    ark->AcquireGachaResult(kept);
    EXPECT_EQ(ark->GetCardOwnedCount(once->cardID), 1) << "a card owned to its limit takes no more";
    EXPECT_EQ(Record().newCardUnits, std::vector<int32_t>{static_cast<int32_t>(EUnitType::Ninja)});
    EXPECT_FALSE(ThorBanned()->IsCardAllowedForArkGacha(once, cards.Get())) << "owned to its limit";
}

TEST_F(ArkGachaTest, TheShownDrawComesBackUntilAResultIsKept) {
    std::unique_ptr<ArkGachaResults> drawn = ark->ArkGacha(1, ECurrencyType::ArkGold, true);
    ASSERT_NE(drawn, nullptr);
    // Four entries go in and three are stored, so a null in the list is skipped and does not end
    // the copying.
    drawn->push_back(nullptr);  // an empty entry is not kept
    ark->SetPendingGacha(*drawn, true);
    EXPECT_EQ(Record().pendingGachaResults.size(), 3u);
    ArkGachaResults restored;
    bool toLobby = false;
    ASSERT_TRUE(ark->TryGetPendingGacha(restored, toLobby));
    EXPECT_TRUE(toLobby);
    ASSERT_EQ(restored.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(restored[i]->IsCard, (*drawn)[i]->IsCard);
        // Pointers are compared, not contents: the restored draw must lead back to the same table
        // rows, not to copies of them.
        EXPECT_EQ(restored[i]->CardData, (*drawn)[i]->CardData);
        EXPECT_EQ(restored[i]->ModuleData, (*drawn)[i]->ModuleData);
    }
    ark->AcquireGachaResult(*restored[0]);
    // Two of the three results were never kept. Clearing drops the whole draw all the same, and
    // nothing is offered again.
    ark->ClearPendingGacha();
    EXPECT_FALSE(ark->TryGetPendingGacha(restored, toLobby));
}

// The shop and the result ask before a draw: with every module owned and every unit but the one
// let through banned, only that unit's cards are left; with none let through, nothing is.
TEST_F(ArkGachaTest, NothingIsLeftToDrawOnceEveryModuleIsOwnedAndEveryUnitBanned) {
    // The ban callback holds this by reference, so changing it alters the answer of the service
    // already built. Once it is reset, an empty optional differs from each unit it is compared
    // with, and so every unit counts as banned.
    std::optional<EUnitType> allowed = EUnitType::Thor;
    ArkGachaService::Links links;
    links.getSaveData = [this] { return ark->MutableSaveData(); };
    links.save = [] {};
    links.dataService = &data;
    links.getCardManager = [this] { return cards.Get(); };
    links.isUnitBanned = [&allowed](EUnitType unit) { return unit != allowed; };
    links.isModuleOwned = [](int32_t) { return true; };
    links.getCardOwnedCount = [this](int32_t id) { return ark->GetCardOwnedCount(id); };
    ArkGachaService gacha(std::move(links));
    EXPECT_TRUE(gacha.HasAvailableGachaItems());
    allowed.reset();
    EXPECT_FALSE(gacha.HasAvailableGachaItems());
}

}  // namespace
}  // namespace cb::testing
