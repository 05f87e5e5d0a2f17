// The texts of the game's own cards against their rows and the code that applies them: every
// number a card's description shows is its row's value as the effect's code reads it, or a
// constant of that code, and each language shows the same numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "battle/cards/card_data_so.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/drfrost/blizzard_controller.h"
#include "battle/units/marauder/explosive_projectile_controller.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/marine/marine_projectile_controller.h"
#include "battle/units/templer/storm_projectile_controller.h"
#include "battle/units/templer/templer_controller.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/vessel/moving_vessel_controller.h"
#include "battle/units/vessel/vessel_controller.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/records/record_json.h"

namespace cb {
namespace {

using E = ECardEffectType;

// Effects whose code only switches something on and never reads the number: their rows write 1.
// clang-format off
const std::set<E> kSwitches = {
    E::CommonAddKnockback, E::MarineAddAuxiliaryProjectile, E::MarineIncreaseSteampackDuration,
    E::MarineDecreaseSteampackTrigger, E::MarineIncreaseSteampackEffect, E::MarineChangeDamageToMachine,
    E::TurretAddIgniteEffect, E::TurretAddIgniteOnPath, E::TurretDamageOnPath,
    E::TurretCreateWhirlpoolOnExplosion, E::ArchonAddSlowDebuff, E::ArchonAddParalysisDebuff,
    E::ArchonAddVulnerabilityDebuffPercent, E::DrFrostAddDisruptStack, E::DrFrostBlizzardEndExplosion,
    E::DrFrostArchonLaserBeam, E::DrFrostNinjaComboDoubleExtraAttackLimit,
    E::MarauderAddHighEnergyExplosion, E::MarauderDelayedExplosionOnHit, E::MarauderSpawnVesselOnExplosion,
    E::MarauderAdditionalExplosionOnHit, E::TemplerAddStormPhantom, E::TemplerTriggerMiniStorm,
    E::TemplerAddMaxHealthDamageOnParalysis, E::DragoonStackDamageOnTargetSwitch,
    E::DragoonAddAuxiliaryLaser, E::DragoonTriggerExplosionOnDamage, E::DragoonSpawnBlizzardOnTarget,
    E::VesselAddRadiationTrail, E::VesselTriggerShockwaveOnHit, E::VesselPrioritizeLowestHealth,
    E::CarrierAddPulseWave, E::CarrierAddPulseSlowEffect, E::CarrierStage2PeriodicLaunch,
    E::CarrierAddPulseOnLastAttack, E::NinjaThrowShurikenAfterAttack,
    E::NinjaAddExplosionOnAttack, E::NinjaAddWeaknessDebuff, E::ThorCreateWrathLightningWhileAttacking,
    E::ThorCombineWithSnowball, E::AirManAddDisruptDebuff, E::AirManAddWallReflection,
};
// clang-format on
// Numbers the code reads that a player has no use for: a pull or push force, a place on the field,
// a blast's reach, the stage a split drone starts at.
const std::set<E> kUnshownValues = {E::MarauderAddExplosionPull,       E::DrFrostPullToCenter,
                                    E::DrFrostSpawnAdditionalBlizzard, E::DragoonPullEnemiesWithRefraction,
                                    E::DragoonRefractionExplosion,     E::AirManAddJetStream,
                                    E::CarrierInterceptorSplitOnKill};

// The constants of the code that a card's text may show beside its own numbers.
std::map<E, std::vector<float>> CodeConstants() {
    const float half = 0.5f;  // a half of the main beam or arc: the side beam's and the twin arc's share
    return {
        {E::MarineDecreaseSteampackTrigger,
         {MarineController::kDefaultSteampackTrigger / 2.0f, MarineController::kDefaultSteampackDuration}},
        {E::MarineIncreaseSteampackDuration, {MarineController::kLongSteampackDuration}},
        {E::MarineAddAuxiliaryOnHit, {MarineProjectileController::kSideShotDamageModifier * 100}},
        {E::MarineIncreaseExplosionDamageAndChance, {10}},  // chance points a card adds
        {E::TurretDamageOnPath, {6.25f}},                   // a quarter of the path share of a quarter
        {E::ArchonAddVulnerabilityDebuffPercent, {5}},
        {E::ArchonDebuffBasedDamageIncrease, {300}},
        {E::ArchonAuxiliaryLaserAddDamagePercent, {half * 100}},
        {E::DrFrostAddDisruptStack, {5}},
        {E::DrFrostTriggerDisruptExplosion,
         {BlizzardController::kDisruptStacks, BlizzardController::kExplosionShare * 100}},
        {E::DrFrostBlizzardHitExtendDuration, {3}},
        {E::MarauderDelayedExplosionOnHit, {ExplosiveProjectileController::kDelayedExplosionMs / 1000.0f}},
        {E::MarauderAddBuckshotOnKill, {1}},
        {E::TemplerAddMaxHealthDamageOnParalysis, {StormProjectileController::kParalysisHealthShare * 100}},
        {E::TemplerTriggerMiniLightningOnDamage, {TemplerController::kDamagedStormInterval}},
        {E::DragoonAddAuxiliaryLaser, {half * 100}},
        {E::DragoonRefractionExplosion, {25}},
        {E::VesselIncreaseVesselSpeed, {MovingVesselController::kSpeedBoostAfterSeconds}},
        {E::VesselSpawnVesselOnKillPercent, {VesselController::kSmallVesselsPerLuckyHit}},
        {E::VesselDecreaseCooldownOnKillPercent, {VesselController::kLuckyHitPercent, 5}},
        {E::VesselAddSmallVessel, {3}},
        {E::VesselTriggerShockwaveOnHit, {20}},
        {E::VesselIncreaseDamageOnHit, {20, 20}},
        {E::CarrierAddInterceptorOnReturn, {1, CarrierController::MAX_ADDITIONAL_INTERCEPTORS}},
        {E::CarrierStage2PeriodicLaunch, {2}},
        {E::CarrierStage3PeriodicLaunch, {2}},
        {E::NinjaAddWeaknessDebuff, {25}},
        {E::ThorSameTargetStackDamage, {ThorController::SAME_TARGET_STACK_STEP_PERCENT}},
        {E::ThorIncreaseLightningFieldSizeAndReduceOuterDamage, {2}},
    };
}

// The numbers a card may show for one value: the value, as a percent of a fraction, in hundredths
// or tenths, and the few that the code turns into another number first.
std::vector<float> Readings(E effect, float v, float hammerSize) {
    std::vector<float> shown = {v, v * 100, v / 100, v * 10};
    switch (effect) {
        case E::CommonIncreaseKnockback:
            shown.push_back(1 + v / 100);  // the force it sets
            break;
        case E::ArchonAuxiliaryLaserAddDamagePercent:
            shown.push_back(50 + 50 * std::trunc(v));
            break;
        case E::DrFrostTriggerDisruptExplosion:
            shown.push_back(v < 2 ? 1 : std::trunc(v));
            break;
        case E::ThorIncreaseAttackRadius:
            shown.push_back(std::round(v / hammerSize));  // added to the hammer's size
            break;
        case E::NinjaEnemyHealthBasedDamage:
        case E::AirManMultiplyDistanceFinal:
            shown.push_back(v - 100);  // a factor in percent, shown as what it adds
            break;
        default:
            break;
    }
    return shown;
}

std::vector<float> Numbers(const std::string& text) {
    static const std::regex number(R"(\d+(\.\d+)?)");
    std::vector<float> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        found.push_back(std::stof(it->str()));
    std::sort(found.begin(), found.end());
    return found;
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f * std::max(1.0f, std::fabs(b)); }

// Takes one number near `wanted` out of `numbers`; false when there is none.
bool TakeOne(std::vector<float>& numbers, float wanted) {
    auto it = std::find_if(numbers.begin(), numbers.end(), [&](float n) { return Near(n, wanted); });
    if (it == numbers.end()) return false;
    numbers.erase(it);
    return true;
}

// The Hammerhead's stats row, for the size that its size cards add to.
struct HammerRow {
    float damageRadius = 1;
    FIELDS(damageRadius)
};

class CardTexts : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = engine::Assets::FindRoot();
        ASSERT_TRUE(root);
        engine::Assets assets(*root);
        ASSERT_TRUE(texts_.LoadFolder(assets, "text").empty());
        auto table = engine::ReadJsonText<CardBalanceDataWrapper>(
            assets.Load<engine::TextAsset>("tables/cards/CardData")->text);
        ASSERT_TRUE(table.datas);
        for (const CardBalanceData& row : *table.datas) cards_.push_back(row.ToCardData());
        ASSERT_GT(cards_.size(), 100u);
        const auto thor = assets.LoadFolder<engine::TextAsset>("tables/units/ThorData");
        ASSERT_FALSE(thor.empty());
        hammerSize_ = engine::ReadJsonText<HammerRow>(thor.front().asset->text).damageRadius;
    }
    float hammerSize_ = 1;
    std::string Text(const std::string& key, std::string_view language) const {
        const std::string* text = texts_.Find(key, language);
        return text ? *text : "";
    }
    engine::StringTable texts_;
    std::vector<CardDataSO> cards_;
};

TEST_F(CardTexts, EveryNumberACardShowsIsItsValueOrItsCodesConstantInEveryLanguage) {
    const std::map<E, std::vector<float>> constants = CodeConstants();
    for (const CardDataSO& card : cards_) {
        if (card.cardType == ECardType::Spawn) continue;
        SCOPED_TRACE(card.cardID);
        const std::string english = Text(card.cardDescription, "en");
        ASSERT_FALSE(english.empty());
        const std::vector<float> shown = Numbers(english);
        for (std::string_view language : engine::kTextLanguages)
            EXPECT_EQ(Numbers(Text(card.cardDescription, language)), shown)
                << language << ": " << Text(card.cardDescription, language);

        std::vector<float> left = shown;
        ASSERT_EQ(card.effectTypes.size(), card.effectValues.size());
        for (size_t i = 0; i < card.effectTypes.size(); ++i) {
            const E effect = card.effectTypes[i];
            const float value = card.effectValues[i];
            if (kSwitches.contains(effect)) {
                EXPECT_EQ(value, 1) << engine::EnumName(effect) << " reads no number: its row writes 1";
            } else if (!kUnshownValues.contains(effect)) {
                const std::vector<float> readings = Readings(effect, value, hammerSize_);
                EXPECT_TRUE(
                    std::any_of(readings.begin(), readings.end(), [&](float r) { return TakeOne(left, r); }))
                    << engine::EnumName(effect) << " = " << value << " is not in \"" << english << "\"";
            }
            if (auto found = constants.find(effect); found != constants.end())
                for (float constant : found->second) TakeOne(left, constant);
        }
        EXPECT_TRUE(left.empty()) << "\"" << english << "\" shows " << left.size()
                                  << " number(s) that neither its row nor its code gives";
    }
}

}  // namespace
}  // namespace cb
