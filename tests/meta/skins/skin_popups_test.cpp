// The skin popups and slot screens over the real skin services: where a pressed skill goes, which
// cost a rank-up pays, which row and level the detail popups show for a token and a rank, the skin
// box's chances, the unit filter, and the hero preview's rig.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <regex>

#include "core/data/skin_rows.h"
#include "core/text/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"
#include "meta/skins/skill_slot_packing.h"
#include "meta/skins/ui/skill_unit_filter.h"
#include "meta/skins/ui/skin_box_detail_popup.h"
#include "meta/skins/ui/skin_detail_popups.h"
#include "meta/skins/ui/skin_rank_up_popups.h"
#include "meta/skins/ui/skin_skill_equip_popup.h"
#include "meta/skins/ui/skin_tab_ui.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "meta/skins/ui/unit_skin_detail_panel.h"
#include "meta/skins/ui/unit_skin_popups.h"
#include "player/tables/currency_tables.h"
#include "skins_fixture.h"
#include "ui/widgets/filter/filter_buttons.h"

namespace cb::testing {
namespace {

// Three slots, each serving a unit (or none) and holding a number of skills.
struct FakeSlots {
    // An empty optional marks a slot that serves no unit yet. ChooseSlotFor reads just the two
    // calls below, so its rule can be tested on plain data with no skin service or save behind it.
    std::array<std::optional<EUnitType>, 3> units;
    std::array<int32_t, 3> counts{};
    // The slot is cast and used as an index with no range check, so callers must keep it within 0
    // to 2.
    std::optional<EUnitType> GetSlotTargetUnit(int32_t slot) const {
        return units[static_cast<size_t>(slot)];
    }
    int32_t GetEquippedCountInSlot(int32_t slot) const { return counts[static_cast<size_t>(slot)]; }
};

TEST(SkillSlotChoiceTest, ASkillGoesToItsUnitsSlotWhileItHasRoomElseToTheFirstEmptySlot) {
    const auto T = EUnitType::Thor, C = EUnitType::Carrier, A = EUnitType::Archon;
    // The first case has an empty slot 2 as well, so answer 1 shows that the unit's own slot wins
    // over a free one. In the second, Thor's slot 0 holds three skills and counts as full, and
    // slot 1 is taken before the equally empty slot 2.
    struct Case {
        FakeSlots slots;
        std::optional<int32_t> expected;
    } cases[] = {
        {{{C, T, std::nullopt}, {1, 1, 0}}, 1},                  // its unit's slot
        {{{T, std::nullopt, std::nullopt}, {3, 0, 0}}, 1},       // its slot is full: the first empty one
        {{{C, A, EUnitType::Turret}, {1, 1, 1}}, std::nullopt},  // no room anywhere
        {{{std::nullopt, std::nullopt, std::nullopt}, {0, 0, 0}}, 0},  // all empty
    };
    for (const Case& c : cases) EXPECT_EQ(skill_slots::ChooseSlotFor(c.slots, T), c.expected);

    // The middle entry has sub-index 2 while the final one has 1, so the last placed skill is
    // found by its highest sub-index and not by its position in the list.
    const std::vector<EquippedSkillData> slot = {{1, 1, 0, 0}, {2, 1, 0, 2}, {3, 1, 0, 1}};
    EXPECT_EQ(skill_slots::LastPlaced(slot)->subIndex, 2);
    EXPECT_FALSE(skill_slots::LastPlaced(std::vector<EquippedSkillData>{}).has_value());
}

TEST(SkinBoxTest, ASlotCountsOnlyWithASkinAndAWeight) {
    // Slot 2 has a weight but no skin, slot 4 a skin but no weight, and slot 3 keeps its defaults.
    // Just slots 0 and 1 may come through, in slot order and with their weights unchanged.
    SkinDropDataSO row;
    row.slots[0] = {ECurrencyType::marine_legendary_a, 50};
    row.slots[1] = {ECurrencyType::marine_legendary_b, 30};
    row.slots[2] = {ECurrencyType::None, 10};
    row.slots[4] = {ECurrencyType::marine_legendary_c, 0};
    const auto pairs = SkinBoxDetailPopupUI::CollectSkinWeightPairs(row);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], std::make_pair(ECurrencyType::marine_legendary_a, 50));
    EXPECT_EQ(pairs[1], std::make_pair(ECurrencyType::marine_legendary_b, 30));
}

class SkinPopupsTest : public SkinsTest {
protected:
    // The base constructor runs first, so both skin services are up before the texts load. The
    // load is driven to its end here because the test bodies compare finished texts as soon as a
    // popup opens.
    SkinPopupsTest() {
        auto texts = LocalizationManager::EnsureLocalizationInitializedAsync();
        RunUntilDone(texts);
    }
    // Each text gets a child node of its own, so a popup can hide one text through its node
    // without hiding the root or the other text.
    static engine::UiText* AddText(engine::Node* parent, const char* name) {
        return parent->AddChild(name)->AddComponent<engine::UiText>();
    }
    // The token has to be in the wallet before the unlock, which spends it. The helper returns
    // void because ASSERT_TRUE needs that, and a failed assert leaves this helper but not the
    // calling test.
    void UnlockHero(int32_t id) {
        Give(skins->GetSkinData(id)->UnlockCurrencyType());
        ASSERT_TRUE(Await(skins->UnlockSkinAsync(id)));
    }
};

// "turret_legendary_a": rows 3001..3005; its token is its first cost, its material the second.
TEST_F(SkinPopupsTest, TheUnitRankUpPopupPaysTheTokenFirstThenTheMaterialAndNeverBoth) {
    UnlockUnit("turret_legendary_a");
    const UnitSkinDataSO* row = unitSkins->GetSkinData(3001);
    const ECurrencyType token = row->costType1, material = row->costType2;
    auto* popup = engine::Node::Create("popup")->AddComponent<UnitSkinRankUpPopupUI>();
    // The popup is opened once, with the rank-1 row, and is not reopened between the payments. It
    // therefore has to work out the current rank itself on each call, or the second rank-up would
    // not reach rank 3.
    popup->Opened({row});
    // Both currencies are in hand before the first rank-up, since the order of preference shows
    // only when either could pay. The wallet then goes from token 1, material 1 to 0 and 1, and
    // after the second call to 0 and 0.
    Give(token);
    Give(material);
    Await(popup->RankUpSkinAsync());
    EXPECT_EQ(unitSkins->GetUnlockedSkinRank(std::string("turret_legendary_a")), 2);
    EXPECT_EQ(wallet->GetCurrency(token), 0);
    EXPECT_EQ(wallet->GetCurrency(material), 1);
    Await(popup->RankUpSkinAsync());
    EXPECT_EQ(unitSkins->GetUnlockedSkinRank(std::string("turret_legendary_a")), 3);
    EXPECT_EQ(wallet->GetCurrency(material), 0);
    Await(popup->RankUpSkinAsync());  // nothing left to pay with
    EXPECT_EQ(unitSkins->GetUnlockedSkinRank(std::string("turret_legendary_a")), 3);
}

// The tab opens every time the unit popup shows it; its handlers must not pile up with each opening.
TEST_F(SkinPopupsTest, TheUnitSkinTabListensOnceHoweverOftenItOpensAndFollowsAnUnlock) {
    // Something else already listens for unlocks, so that count is taken before the panel exists
    // and compared as a difference. The other three events have no other listener and are checked
    // against a plain 1.
    const size_t others = unitSkins->OnSkinUnlocked.ListenerCount();
    engine::Node* node = engine::Node::Create("tab");
    auto* panel = node->AddComponent<UnitSkinDetailPanel>();
    panel->_skinIconContainer = engine::Ref<engine::Node>(node->AddChild("Cells"));
    engine::Node* cell = node->AddChild("Cell");
    cell->AddComponent<UnitSkinIconUI>();
    cell->SetActive(false);
    panel->_skinIconTemplate = engine::Ref<engine::Node>(cell);
    // The openings switch unit and come back, which covers both a changed and a repeated unit.
    // Turret must be the last one, because the unlock below is of a Turret skin and has to concern
    // the unit on show.
    panel->Open(EUnitType::Turret);
    panel->Open(EUnitType::Archon);
    panel->Open(EUnitType::Turret);
    EXPECT_EQ(unitSkins->OnSkinUnlocked.ListenerCount(), others + 1);
    EXPECT_EQ(unitSkins->OnSkinRankUp.ListenerCount(), 1u);
    EXPECT_EQ(unitSkins->OnSkinEquipped.ListenerCount(), 1u);
    EXPECT_EQ(unitSkins->OnSkinUnequipped.ListenerCount(), 1u);
    UnlockUnit("turret_transcend_a");  // listed after the first Turret skin: the unlock selects it
    ASSERT_TRUE(panel->CurrentSkinData());
    EXPECT_EQ(panel->CurrentSkinData()->unitSkinId, "turret_transcend_a");
    node->Destroy();
    // A frame is run between Destroy and the count, so the test does not demand that the listener
    // is gone within the Destroy call itself.
    Frames(1);
    EXPECT_EQ(unitSkins->OnSkinUnlocked.ListenerCount(), others);
}

TEST_F(SkinPopupsTest, TheUnitDetailPopupShowsTheAskedRanksRowAndLevel) {
    UnlockUnit("turret_legendary_a");
    for (int i = 0; i < 3; ++i) {
        // The material is read from the next rank's row before every step. Three steps from rank 1
        // leave the skin at rank 4, which the first case below relies on.
        const ECurrencyType material =
            unitSkins->GetNextSkinData(std::string("turret_legendary_a"))->costType2;
        Give(material);
        ASSERT_TRUE(Await(unitSkins->RankUpSkinAsync(std::string("turret_legendary_a"), material)));
    }
    engine::Node* root = engine::Node::Create("popup");
    auto* popup = root->AddComponent<UnitSkinDetailPopup>();
    popup->_skillLevelText = engine::Ref<engine::UiText>(AddText(root, "level"));
    popup->_skillDescriptionText = engine::Ref<engine::UiText>(AddText(root, "skill"));
    // FindRow goes by the row's own id. GetSkinData with the skin's name would give the row of the
    // owned rank, here rank 4.
    const ECurrencyType token = unitSkins->FindRow(3001)->costType1;
    // Rank 0 asks for no rank in particular: the level is the owned 4, yet the description is that
    // of row 3001. Rank 3 takes both from its own rank, row 3003. Rank 9 is beyond the five rows,
    // so the level still reads 9 while the description falls back to row 3001.
    struct Case {
        int32_t rank;
        int32_t describedRow;
        const char* level;
    } cases[] = {{0, 3001, "Lv.4"}, {3, 3003, "Lv.3"}, {9, 3001, "Lv.9"}};
    for (const Case& c : cases) {
        // The same popup is reopened for each case, so texts left over from the previous opening
        // would fail the comparison.
        popup->Opened({token, c.rank});
        ASSERT_NE(popup->CurrentSkinData(), nullptr);
        EXPECT_EQ(popup->CurrentSkinData()->id, 3001) << c.rank;  // the rank-1 row of the token's skin
        EXPECT_EQ(popup->_skillLevelText->text, c.level) << c.rank;
        EXPECT_EQ(popup->_skillDescriptionText->text,
                  unitSkins->GetEffectDescription(unitSkins->FindRow(c.describedRow)))
            << c.rank;
    }
}

// "marine_legendary_a": hero rows 1001..1005, its Turret skill on each.
TEST_F(SkinPopupsTest, TheHeroRankUpPanelStaysHiddenAtTheTopRankAndPaysTheTokenFirst) {
    UnlockHero(1001);
    engine::Node* root = engine::Node::Create("popup");
    auto* popup = root->AddComponent<HeroSkinRankUpPopup>();
    popup->popupPanel = engine::Ref<engine::Node>(root->AddChild("panel"));
    // The panel is switched off first, so that finding it active proves ShowPopup turned it on.
    popup->popupPanel->SetActive(false);
    popup->ShowPopup(skins->GetSkinData(1001));
    EXPECT_TRUE(popup->popupPanel->ActiveSelf());
    Give(ECurrencyType::marine_legendary_a);
    Give(ECurrencyType::rankup_marine_legendary);
    Await(popup->RankUpSkinAsync());
    // Each hero rank has an id of its own, so reaching rank 2 shows as row 1002 being unlocked.
    EXPECT_TRUE(skins->IsSkinUnlocked(1002));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::marine_legendary_a), 0);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::rankup_marine_legendary), 1);

    // RankUpSkinAsync takes the id of the rank being left: 1002, 1003, then 1004. The last step
    // reaches 1005, the top row, which has no next rank to offer.
    for (int32_t id = 1002; id < 1005; ++id) {
        Give(ECurrencyType::rankup_marine_legendary);
        ASSERT_TRUE(Await(skins->RankUpSkinAsync(id, ECurrencyType::rankup_marine_legendary)));
    }
    // The first ShowPopup left the panel on. It is switched off again so that the check below asks
    // whether ShowPopup keeps it hidden, not whether it hides an open one.
    popup->popupPanel->SetActive(false);
    popup->ShowPopup(skins->GetSkinData(1005));
    EXPECT_FALSE(popup->popupPanel->ActiveSelf());
}

TEST_F(SkinPopupsTest, TheHeroDetailPopupNamesTheAskedRankAndHidesTheSkillOfAnAllUnitsSkin) {
    engine::Node* root = engine::Node::Create("popup");
    auto* popup = root->AddComponent<HeroSkinDetailPopup>();
    popup->_skillLevelText = engine::Ref<engine::UiText>(AddText(root, "level"));
    popup->_skillDescriptionText = engine::Ref<engine::UiText>(AddText(root, "skill"));
    // The skin is not owned yet, so the 3 can come only from the rank asked for, while the current
    // row stays the rank-1 row 1001.
    popup->Opened({ECurrencyType::marine_legendary_a, 3});
    ASSERT_NE(popup->CurrentSkinData(), nullptr);
    EXPECT_EQ(popup->CurrentSkinData()->SkinID(), 1001);
    EXPECT_EQ(popup->_skillLevelText->text, "LV. 3");
    UnlockHero(1001);
    popup->Opened({ECurrencyType::marine_legendary_a});
    EXPECT_EQ(popup->_skillLevelText->text, "LV. 1");
    // The text is seen active here, so its being hidden further down is the work of the last
    // opening.
    EXPECT_TRUE(popup->_skillLevelText->GetNode()->ActiveSelf());

    const SkinDataSO* allUnits = nullptr;
    // There is no break, so the last matching row is kept. Any hero row that targets all units
    // would serve.
    for (const SkinDataSO* row : skins->GetAllSkinsData(ESkinType::Hero))
        if (row->TargetUnitType() == kAllUnits) allUnits = row;
    ASSERT_NE(allUnits, nullptr);
    popup->Opened({allUnits->RankUpCurrencyType()});
    EXPECT_FALSE(popup->_skillLevelText->GetNode()->ActiveSelf());
    EXPECT_FALSE(popup->_skillDescriptionText->GetNode()->ActiveSelf());
}

TEST_F(SkinPopupsTest, TheWeaponDetailPopupValuesTheAskedRankAndFallsBackOnTheFirstListedSkin) {
    engine::Node* root = engine::Node::Create("popup");
    auto* popup = root->AddComponent<WeaponSkinDetailPopup>();
    popup->_heroDamageBonusValue = engine::Ref<engine::UiText>(AddText(root, "value"));
    popup->_heroDamageBonusDesc = engine::Ref<engine::UiText>(AddText(root, "label"));
    popup->Opened({ECurrencyType::weapon_legendary_a, 4});
    ASSERT_NE(popup->CurrentSkinData(), nullptr);
    EXPECT_EQ(popup->CurrentSkinData()->SkinID(), 2001);
    // Rank 4 of the skin that starts at row 2001 is row 2004.
    const SkinDataSO* rankFour = skins->GetSkinData(2004);
    // The number is searched for within the text, so wording or signs around it do not matter. The
    // format writes at most two decimals and drops trailing zeros.
    EXPECT_NE(popup->_heroDamageBonusValue->text.find(
                  engine::FormatValue(rankFour->GetWeaponFinalDamageBonus(4), "0.##")),
              std::string::npos)
        << popup->_heroDamageBonusValue->text;
    popup->Opened({ECurrencyType::Gold});  // no weapon skin is ranked up with gold
    ASSERT_NE(popup->CurrentSkinData(), nullptr);
    EXPECT_EQ(popup->CurrentSkinData(), skins->GetPickedSkinsFromGroups(ESkinType::Weapon).front());
}

TEST_F(SkinPopupsTest, APressedSkillComesOutWhereItSitsAndASlotGivesUpItsLastSkill) {
    UnlockHero(1001);  // its Turret skill takes slot 0 by itself
    // The skill already sits in a slot, so pressing it yields a removal from that slot, not a
    // second placement.
    const auto remove = SkillEquipBoard::ChooseForSkill(*skins, 1001);
    ASSERT_TRUE(remove.has_value());
    EXPECT_TRUE(remove->remove);
    EXPECT_EQ(remove->slotIndex, 0);
    EXPECT_TRUE(SkillEquipBoard::ChooseForSlot(*skins, 0).has_value());
    EXPECT_FALSE(SkillEquipBoard::ChooseForSlot(*skins, 1).has_value());
    UnlockHero(1006);  // an Archon skill: the next empty slot
    // Unlocking 1006 placed it in slot 1 at once. Taking it out leaves a skill that is owned but
    // not placed, and this is what makes the next choice a placement. Slot 0 serves Turret, so the
    // Archon skill goes back to slot 1.
    ASSERT_TRUE(Await(skins->UnequipSkillAsync(1)));
    const auto place = SkillEquipBoard::ChooseForSkill(*skins, 1006);
    ASSERT_TRUE(place.has_value());
    EXPECT_FALSE(place->remove);
    EXPECT_EQ(place->slotIndex, 1);
}

TEST_F(SkinPopupsTest, TheUnitFilterShowsPresentUnitsAndAnEmptySelectionShowsEverything) {
    // Buttons and units are matched by index, so both lists must keep the same order and length.
    std::vector<engine::Ref<UnitFilterButton>> buttons;
    const std::vector<EUnitType> units = {EUnitType::Archon, EUnitType::Thor, EUnitType::Turret};
    for (size_t i = 0; i < units.size(); ++i)
        buttons.emplace_back(engine::Node::Create("filter")->AddComponent<UnitFilterButton>());
    SkillUnitFilter filter;
    // Archon is listed twice and Bunker has no button, yet the active count is 2, for Archon and
    // Thor. Turret has a button but is not among the present units, so its button is hidden.
    filter.SetUp(
        buttons, units, nullptr, {EUnitType::Archon, EUnitType::Thor, EUnitType::Archon, EUnitType::Bunker},
        [](EUnitType, bool) {}, [] {});
    EXPECT_EQ(filter.ActiveCount(), 2u);
    EXPECT_FALSE(buttons[2]->GetNode()->ActiveSelf());
    EXPECT_TRUE(filter.Shows(EUnitType::Archon));
    EXPECT_FALSE(filter.Shows(EUnitType::Bunker));  // no button of its own
    filter.OnUnitChanged(EUnitType::Archon, false);
    EXPECT_FALSE(filter.Shows(EUnitType::Archon));
    // Thor alone is still selected at this point. Bunker was hidden while units were selected, so
    // its showing now proves that the toggle emptied the selection and did not fill it.
    filter.ToggleAll();  // "all" off: nothing selected, everything shown
    EXPECT_TRUE(filter.Shows(EUnitType::Bunker));
    EXPECT_TRUE(filter.Shows(EUnitType::Archon));
}

// The Seeker's bodies carry one look per skin, keyed by the skin's id: each must name a Seeker skin of
// the table, and every Seeker skin must have one.
TEST_F(SkinPopupsTest, EveryLookOfTheVesselsBodiesIsKeyedOnAVesselSkinOfTheTable) {
    const auto root = engine::Assets::FindRoot();
    ASSERT_TRUE(root.has_value());
    const size_t vesselSkins = unitSkins->GetSkinGroupKeysForUnit(EUnitType::Vessel).size();
    // With no Vessel skin in the table, an empty list of looks would match the count below and the
    // test would prove nothing.
    ASSERT_GT(vesselSkins, 0u);
    for (const char* body : {"Units_VesselMoving.xml", "Units_VesselSmall.xml"}) {
        std::ifstream file(*root / "templates" / "battle" / "units" / body);
        // A file that cannot be opened gives an empty string, and the search below then fails with
        // the body's name.
        const std::string markup((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::smatch list;
        // The pattern captures what stands between the brackets of the attribute. A value of
        // ["a","b"] leaves "a","b", from which the quoted pattern then draws a and b, and keyed
        // ends at 2.
        ASSERT_TRUE(std::regex_search(markup, list, std::regex(R"(_skinVisualIds='\[([^\]]*)\]')"))) << body;
        // The captured part is copied into a named string because the regex iterator keeps
        // pointing into it throughout the loop.
        const std::string ids = list[1].str();
        size_t keyed = 0;
        const std::regex quoted("\"([^\"]+)\"");
        for (std::sregex_iterator it(ids.begin(), ids.end(), quoted), end; it != end; ++it) {
            const std::string id = (*it)[1].str();
            const UnitSkinDataSO* row = unitSkins->GetSkinData(id);
            ASSERT_NE(row, nullptr) << body << ": " << id;
            EXPECT_EQ(row->targetUnit, EUnitType::Vessel) << body << ": " << id;
            ++keyed;
        }
        // The loop proves that each listed id belongs to a Vessel skin. This count catches the
        // opposite gap, a skin of the table for which the body lists no look.
        EXPECT_EQ(keyed, vesselSkins) << body;
    }
}

// The display finds its rig only when it first plays; the skin tab must not wait for that.
TEST_F(SkinPopupsTest, ThePreviewIsTheDisplaysRigEvenBeforeTheDisplayPlays) {
    engine::Node* root = engine::Node::Create("tab");
    engine::Node* display = root->AddChild("Preview");
    display->AddComponent<UIHeroSkinDisplay>();
    // No frame is run after the rig is added, so FindPreviewAnimator has to find it through the
    // nodes and cannot rely on anything the display sets up when it plays.
    auto* rig = display->AddChild("Rig")->AddComponent<engine::Animator>();
    EXPECT_EQ(FindPreviewAnimator(root), rig);
    // A tree without a display gives null, so callers have to check the result before using it.
    EXPECT_EQ(FindPreviewAnimator(engine::Node::Create("bare")), nullptr);
}

}  // namespace
}  // namespace cb::testing
