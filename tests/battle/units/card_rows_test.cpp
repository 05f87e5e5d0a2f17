// The game's own card table against the units that take its cards: every effect of every card
// reaches a rule of its unit's effect processor on the real unit, only a live unit of that kind
// takes it, and no card carries an effect whose code never acts in a battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/cards/card_data_so.h"
#include "battle/units/airman/airman_controller.h"
#include "battle/units/archon/archon_controller.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/ninja/ninja_controller.h"
#include "battle/units/templer/templer_controller.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/turret/turret_controller.h"
#include "battle/units/vessel/vessel_controller.h"
#include "engine/assets/asset_types.h"
#include "engine/records/record_json.h"
#include "unit_field_fixture.h"

namespace cb {
namespace {

using E = ECardEffectType;

// Effects that a processor takes but whose code never changes a battle: the Hammerhead's charged
// throw that the battle loop never starts, fields that nothing reads, a blast no missile carries,
// a mine no strike places, a stats boost that only a relic's kill stacks feed, a blast bonus the
// damage calculator always overrides, a small Drifter's damage that the small Drifter works out
// afresh.
const std::set<E> kIdle = {
    E::ThorIncreaseHammerBounceCount,
    E::ThorIncreaseChargingTime,
    E::ThorChargingTimeBasedExplosionRadius,
    E::ThorCreateWrathLightningWhileCharging,
    E::ThorCreateRefractionLaserWhileCharging,
    E::ThorCreateMiniLightningOnAttack,
    E::ArchonIncreaseLaserReflection,
    E::DrFrostIncreaseSlowEffect,
    E::TemplerIncreaseStormSpeed,
    E::TemplerModifyMiniLightningDamage,
    E::CarrierIncreasePulseRadius,
    E::TurretAddExplosionOnHit,
    E::TurretTriggerLightningOnKill,
    E::NinjaPlaceFloatingMineOnAttack,
    E::DragoonIncreaseStatsOnDamage,
    E::MarauderHitCountBasedDamage,
    E::VesselIncreaseSmallVesselDamage,
};

// Effects whose rule sets the unit's value to the card's number instead of adding to it: a second
// pick of the same card would change nothing.
const std::set<E> kReplacing = {
    E::VesselAddIgniteOnHit,
    E::VesselAddSmallVessel,
    E::DragoonAddVulnerabilityOnHit,
    E::DragoonStackDamageOnSameTarget,
    E::NinjaIncreaseCriticalChance,
    E::NinjaIncreaseExplosionDamage,
    E::ThorCreateLightningFieldAfterExplosion,
};

// A unit kind with the controller that plays it.
template <EUnitType Kind, class Unit>
struct UnitKind {
    static constexpr EUnitType kType = Kind;
    using Controller = Unit;
};

// The twelve kinds, each handed to `visit` in this order.
template <class... Kinds>
struct UnitKinds {
    template <class Visit>
    static void Each(Visit&& visit) {
        (visit(Kinds{}), ...);
    }
};
using EveryUnitKind =
    UnitKinds<UnitKind<EUnitType::Marine, MarineController>, UnitKind<EUnitType::Turret, TurretController>,
              UnitKind<EUnitType::Archon, ArchonController>, UnitKind<EUnitType::DrFrost, DrFrostController>,
              UnitKind<EUnitType::Marauder, MarauderController>,
              UnitKind<EUnitType::Templer, TemplerController>,
              UnitKind<EUnitType::Dragoon, DragoonController>, UnitKind<EUnitType::Vessel, VesselController>,
              UnitKind<EUnitType::Carrier, CarrierController>, UnitKind<EUnitType::Ninja, NinjaController>,
              UnitKind<EUnitType::Thor, ThorController>, UnitKind<EUnitType::AirMan, AirManController>>;

std::vector<CardDataSO> GameCards() {
    auto root = engine::Assets::FindRoot();
    if (!root) return {};
    engine::Assets assets(*root);
    auto table = engine::ReadJsonText<CardBalanceDataWrapper>(
        assets.Load<engine::TextAsset>("tables/cards/CardData")->text);
    std::vector<CardDataSO> cards;
    for (const CardBalanceData& row : table.datas.value_or(std::vector<CardBalanceData>{}))
        cards.push_back(row.ToCardData());
    return cards;
}

class CardRowsTest : public testing::UnitFieldTest {
protected:
    CardRowsTest() : UnitFieldTest(true) {}

    template <class Unit>
    void ExpectEveryCardReaches(EUnitType type) {
        SCOPED_TRACE(engine::EnumName(type));
        Unit* unit = Place<Unit>(type);
        ASSERT_NE(unit, nullptr);
        Seconds(0.5);
        ASSERT_TRUE(unit->IsAlive());
        int applied = 0;
        for (const CardDataSO& card : cards_) {
            if (card.targetUnit != type || card.cardType == ECardType::Spawn) continue;
            for (size_t i = 0; i < card.effectTypes.size(); ++i) {
                const E effect = card.effectTypes[i];
                EXPECT_FALSE(kIdle.contains(effect))
                    << card.cardID << " carries " << engine::EnumName(effect);
                EXPECT_TRUE(Apply(unit, effect, card.effectValues[i]))
                    << card.cardID << ": " << engine::EnumName(effect) << " reaches no rule of its unit";
                ++applied;
            }
        }
        EXPECT_GE(applied, 12) << "every unit has cards to take";
    }

    std::vector<CardDataSO> cards_ = GameCards();
};

TEST_F(CardRowsTest, EveryEffectOnACardReachesItsUnitAndNoneIsIdle) {
    ASSERT_GT(cards_.size(), 100u);
    EveryUnitKind::Each(
        [this]<class Kind>(Kind) { ExpectEveryCardReaches<typename Kind::Controller>(Kind::kType); });
}

// Each processor takes a card's effect only on a live unit of its own kind: an effect of one unit's
// cards is refused on each of the eleven other kinds, on no unit, on its own unit once dead and once
// destroyed.
TEST_F(CardRowsTest, AProcessorTakesOnlyALiveUnitOfItsOwnKind) {
    std::vector<std::pair<EUnitType, UnitController*>> units;
    EveryUnitKind::Each([&]<class Kind>(Kind) {
        units.emplace_back(Kind::kType, Place<typename Kind::Controller>(Kind::kType));
    });
    Seconds(0.5);
    std::vector<std::tuple<ICardEffectProcessor*, CardEffectData, UnitController*>> asked;
    for (auto [kind, own] : units) {
        SCOPED_TRACE(engine::EnumName(kind));
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(own->IsAlive());
        const auto card = std::ranges::find_if(cards_, [kind](const CardDataSO& row) {
            return row.targetUnit == kind && row.cardType != ECardType::Spawn && !row.effectTypes.empty();
        });
        ASSERT_NE(card, cards_.end());
        const CardEffectData effect(card->cardID, card->effectTypes[0], card->effectValues[0], card->cardType,
                                    kind, "");
        ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(kind);
        ASSERT_NE(processor, nullptr);
        for (auto [other, unit] : units) {
            EXPECT_EQ(processor->CanApplyEffect(effect, unit), other == kind)
                << "on " << engine::EnumName(other);
            if (other != kind)
                EXPECT_FALSE(processor->ProcessCardEffect(effect, unit)) << "on " << engine::EnumName(other);
        }
        EXPECT_FALSE(processor->CanApplyEffect(effect, nullptr));
        own->CurrentState = EUnitState::Dead;
        EXPECT_FALSE(processor->CanApplyEffect(effect, own)) << "dead";
        own->CurrentState = EUnitState::Idle;
        asked.emplace_back(processor, effect, own);
    }
    // Destroyed last, each held in memory, so that no kind is asked of a unit already freed.
    std::vector<engine::ObjectPin> kept;
    for (auto& [processor, effect, own] : asked) {
        kept.emplace_back(own);
        own->GetNode()->DestroyImmediate();
        EXPECT_FALSE(processor->CanApplyEffect(effect, own))
            << engine::EnumName(own->UnitType()) << " destroyed";
    }
}

// A card that sets a value is taken once, and of two cards of a unit that set the same value the
// lower one is the parent of the higher: no pick lowers what an earlier pick set.
TEST_F(CardRowsTest, NoPickUndoesAValueThatAnEarlierCardSet) {
    std::map<std::pair<EUnitType, E>, std::vector<std::pair<const CardDataSO*, float>>> setters;
    for (const CardDataSO& card : cards_)
        for (size_t i = 0; i < card.effectTypes.size(); ++i)
            if (kReplacing.contains(card.effectTypes[i])) {
                EXPECT_EQ(card.maxCount, 1)
                    << card.cardID << " sets " << engine::EnumName(card.effectTypes[i])
                    << ": a second pick would change nothing";
                setters[{card.targetUnit, card.effectTypes[i]}].push_back({&card, card.effectValues[i]});
            }
    for (const auto& [key, cards] : setters)
        for (const auto& [lower, low] : cards)
            for (const auto& [higher, high] : cards) {
                if (lower == higher) continue;
                EXPECT_NE(low, high) << lower->cardID << " and " << higher->cardID << " set "
                                     << engine::EnumName(key.second) << " alike";
                if (low < high)
                    EXPECT_TRUE(std::ranges::find(higher->parentCardIDs, lower->cardID) !=
                                higher->parentCardIDs.end())
                        << lower->cardID << " (" << low << ") can follow " << higher->cardID << " (" << high
                        << ") and lower its " << engine::EnumName(key.second);
            }
}

}  // namespace
}  // namespace cb
