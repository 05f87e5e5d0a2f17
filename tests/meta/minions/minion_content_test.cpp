// The packed minion tables as the game reads them, the rules their content keeps, the table
// reading itself, and the recruit over the packed drops.
#include <gtest/gtest.h>

#include <set>

#include "battle/enemies/base_enemy_controller.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/values/invariant_text.h"
#include "meta/minions/minion_gacha_service.h"
#include "meta/minions/screens/minion_gacha_effect_panel.h"
#include "minions_fixture.h"
#include "support/game_texts.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using R = EMinionRarity;

class MinionContentTest : public MinionsTest {
protected:
    MinionContentTest() { EXPECT_TRUE(StartMinions()); }
};

TEST_F(MinionContentTest, TheTenMinionsKeepTheRulesOfTheirTables) {
    const auto rows = minions->GetAllMinionData();
    ASSERT_EQ(rows.size(), 10u);
    std::set<R> startRarities;
    for (const MinionDataSO* row : rows) {
        SCOPED_TRACE(row->id);
        startRarities.insert(row->minionRarity);
        EXPECT_GT(row->range, 0);
        EXPECT_EQ(engine::EnumName(row->rankupCurrencyType), "MinionPiece_" + std::to_string(row->id));
        // Pieces stand one rarity above their minion on the wallet's scale.
        const CurrencyDataSO* pieces = wallet->GetCurrencyData(row->rankupCurrencyType);
        ASSERT_TRUE(pieces);
        EXPECT_EQ(static_cast<int32_t>(pieces->rarity), static_cast<int32_t>(row->minionRarity) + 1);
        // The recruit's reveal plays the piece effects for the pieces of every minion.
        EXPECT_TRUE(MinionGachaEffectPanel::IsFragment(row->rankupCurrencyType));
        EXPECT_EQ(MinionGachaEffectPanel::GetRarityFromCurrencyType(row->rankupCurrencyType),
                  row->minionRarity);
        // Six skill rows, the base attack first; the skill box needs one icon per row.
        const auto skills = minions->GetUnlockedSkillData(row->skillType, R::Mythic);
        ASSERT_EQ(skills.size(), 6u);
        EXPECT_TRUE(skills[0]->isBaseAttack);
        for (size_t i = 1; i < skills.size(); ++i) {
            EXPECT_GT(skills[i]->id, skills[i - 1]->id);
            EXPECT_EQ(static_cast<size_t>(skills[i]->skillRarity), i - 1);
        }
        // Every step from the start rarity to the top of Mythic costs something.
        for (int32_t rarity = static_cast<int32_t>(row->minionRarity); rarity <= 4; ++rarity)
            for (int32_t rank = minions->GetMinRankForRarity(R::Uncommon);
                 rank <= minions->GetMaxRankForRarity(R::Uncommon); ++rank)
                EXPECT_GT(minions->GetRequiredFragmentsByStartRarity(row->id, static_cast<R>(rarity), rank),
                          0);
    }
    EXPECT_EQ(startRarities, (std::set<R>{R::Uncommon, R::Rare, R::Epic}));
    EXPECT_EQ(minions->GetMinRankForRarity(R::Rare), 0);
    EXPECT_EQ(minions->GetMaxRankForRarity(R::Rare), 3);
    // Levels run from 1 without gaps and each level costs two currencies.
    const auto& levels = minions->Tables().Levels();
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].level, static_cast<int32_t>(i) + 1);
        if (i > 0) EXPECT_NE(levels[i].currencyType, levels[i].fragment);
    }
}

// A skill's text writes its row's numbers: {0}..{6} stand for arg1..arg7, and every number a text
// shows, in every language, is one the row sets (the skills read only arguments above 0).
TEST_F(MinionContentTest, EverySkillTextShowsNumbersItsRowSets) {
    const engine::StringTable texts = GameTexts();
    for (const MinionDataSO* minion : minions->GetAllMinionData())
        for (const MinionSkillDataSO* row : minions->GetUnlockedSkillData(minion->skillType, R::Mythic)) {
            SCOPED_TRACE(row->id);
            ASSERT_TRUE(texts.Contains(row->skillName));
            const engine::StringTable::Entry* description = texts.FindEntry(row->skllDesc);
            ASSERT_TRUE(description);
            const float args[] = {row->arg1, row->arg2, row->arg3, row->arg4,
                                  row->arg5, row->arg6, row->arg7};
            for (const std::string& text : description->texts)
                for (int n : NumberedPlaceholders(text)) {
                    ASSERT_LT(n, 7) << text;
                    EXPECT_GT(args[n], 0) << text << " shows {" << n << "}, which the row leaves 0";
                }
        }
}

// A buff's text names every unit the battle gives it to, in every language: Overdrive and its
// damage step reach the fire units, Pep Talk's damage, speed and critical chance the energy units
// (its critical chance the hero as well).
TEST_F(MinionContentTest, EveryBuffTextNamesTheUnitsItReaches) {
    const engine::StringTable texts = GameTexts();
    const engine::EnumNames& all = engine::NamesOf<EUnitType>();
    const std::pair<const char*, bool (*)(EUnitType)> buffs[] = {
        {"minion_skill_desc_22021", &BaseEnemyController::IsFireTypeUnit},
        {"minion_skill_desc_21011", &BaseEnemyController::IsEnergyTypeUnit},
        {"minion_skill_desc_21014", &BaseEnemyController::IsEnergyTypeUnit},
    };
    for (const auto& [key, reaches] : buffs) {
        const engine::StringTable::Entry* description = texts.FindEntry(key);
        ASSERT_TRUE(description) << key;
        for (size_t i = 0; i < all.Count(); ++i) {
            const auto unit = static_cast<EUnitType>(all.ValueAt(i));
            if (!reaches(unit)) continue;
            const std::string nameKey = "unit_name_" + engine::AsciiLower(engine::EnumName(unit));
            const engine::StringTable::Entry* name = texts.FindEntry(nameKey);
            ASSERT_TRUE(name) << nameKey;
            for (size_t language = 0; language < engine::kTextLanguages.size(); ++language)
                EXPECT_NE(description->texts[language].find(name->texts[language]), std::string::npos)
                    << key << " in " << engine::kTextLanguages[language] << " leaves out " << nameKey;
        }
    }
}

TEST_F(MinionContentTest, ATableTextThatBreaksOffKeepsTheRowsBeforeIt) {
    const auto rows = MinionTables::ReadUpgradeRows(
        R"({"datas": [{"level": 1, "atkInc": 5}, {"level": 2, "atkInc": 9}, {"level": "two"}, {"level": 4}]})");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].atkInc, 9);
    EXPECT_TRUE(MinionTables::ReadSkillRows("not json").empty());
    EXPECT_TRUE(MinionTables::ReadSkillRows(R"({"rows": []})").empty());
    const auto skills = MinionTables::ReadSkillRows(R"({"datas": [{"id": 7, "skillRarity": 9}]})");
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(skills[0].skillRarity), 9);  // kept as read
    EXPECT_EQ(skills[0].skllDesc, "");
}

TEST_F(MinionContentTest, TenTicketsGiveTenDrawsAndOneEventWithTheCountAsked) {
    wallet->SetCurrency(C::MinionGachaCurrency, 10);
    int drawn = 0;
    struct Listener : engine::Component {
        int* into = nullptr;
        void On(const GachaDrawEventData& e) { *into += e.DrawCount; }
    };
    auto* listener = engine::Node::Create("listener")->AddComponent<Listener>();
    listener->into = &drawn;
    EventManager::Subscribe<GachaDrawEventData>(GameEventType::MinionGachaDrawn, listener, &Listener::On);

    MinionGachaService* gacha = minions->GachaService();
    ASSERT_TRUE(gacha);
    EXPECT_FALSE(gacha->CanPullTicket(11));
    auto [draws, obtained] = Await(gacha->PullTicketAsync(10));
    EXPECT_EQ(draws.size(), 10u);
    EXPECT_EQ(wallet->GetCurrency(C::MinionGachaCurrency), 0);
    EXPECT_EQ(drawn, 10);
    // Random piece tokens arrive as pieces of real minions, never as the token.
    for (const auto& [type, amount] : obtained) {
        EXPECT_FALSE(type >= C::RandomMinionUncommonPiece && type <= C::RandomMinionEpicPiece);
        if (type != C::Gold) EXPECT_EQ(wallet->GetCurrency(type), amount) << engine::EnumName(type);
    }
    // Too few tickets: nothing is spent or drawn.
    auto [none, nothing] = Await(gacha->PullTicketAsync(1));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(drawn, 10);
}

TEST_F(MinionContentTest, WeightsDecideTheDrawAndARowOfWeightZeroIsNeverDrawn) {
    const std::vector<MinionDropDataSO> rows = {
        {1, C::Gold, 1, 1}, {2, C::Gem, 1, 0}, {3, C::MinionUpgradeCurrency, 1, 3}};
    int gold = 0;
    for (int i = 0; i < 400; ++i) {
        const MinionGachaResult draw = MinionGachaService::GetWeightedResult(rows, 4);
        EXPECT_NE(draw.currencyType, C::Gem);
        gold += draw.currencyType == C::Gold;
    }
    EXPECT_GT(gold, 50);
    EXPECT_LT(gold, 150);
    // All weights 0: the last row.
    EXPECT_EQ(MinionGachaService::GetWeightedResult({{1, C::Gold, 1, 0}, {2, C::Gem, 2, 0}}, 0).currencyType,
              C::Gem);
}

TEST_F(MinionContentTest, RandomPiecesOfARarityBecomePiecesOfMinionsStartingThere) {
    CurrencyManager::CurrencyMap granted;
    ASSERT_TRUE(wallet->ModifyCurrency(C::RandomMinionRarePiece, 30, granted, false, false));
    int32_t total = 0;
    for (const auto& [type, amount] : granted) {
        const std::string name(engine::EnumName(type));
        ASSERT_TRUE(name.starts_with("MinionPiece_")) << name;
        EXPECT_EQ(minions->GetMinionData(std::stoi(name.substr(12)))->minionRarity, R::Rare);
        total += amount;
    }
    EXPECT_EQ(total, 30);
}

}  // namespace
}  // namespace cb::testing
