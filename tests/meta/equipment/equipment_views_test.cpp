// The equipment views of the attack overview and another player's profile, built from their real
// templates: what a snapshot becomes, the read-only detail's tabs and lines.
#include <gtest/gtest.h>

#include "engine/templates/template_library.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_slot_widgets.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/ui/equipment_refine_result_payload.h"
#include "meta/equipment/ui/equipment_refine_result_popup.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "meta/equipment/ui/equipment_slot.h"
#include "meta/equipment/ui/ranking_equipment_detail_popup.h"
#include "meta/equipment/ui/ranking_equipment_slot.h"
#include "server/services/ranking_records.h"
#include "support/game_templates.h"
#include "support/game_texts.h"
#include "support/text_layout_of.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_text.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class EquipmentViewsTest : public UITest {
protected:
    EquipmentViewsTest() { LoadTemplateFoldersOnce({"chips", "equipment"}); }
};

RankingEquippedChipPayload ChipAt(int32_t socket, std::string id) {
    return {static_cast<int32_t>(EquipmentType::Weapon), socket, RankingChipPayload{std::move(id), 7, 3}};
}

TEST_F(EquipmentViewsTest, ASnapshotSlotBuildsItsItemAndKeepsTheLaterChipOfASocket) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate("RankingEquipmentSlot", nullptr);
    auto* slot = node->GetComponent<RankingEquipmentSlot>();
    ASSERT_NE(slot, nullptr);
    slot->Initialize(EquipmentType::Weapon);

    // No item, but its chips still show.
    RankingEquippedEquipmentPayload empty{static_cast<int32_t>(EquipmentType::Weapon), std::nullopt};
    slot->SetEquipmentData(&empty, 0, {ChipAt(2, "first"), ChipAt(2, "second"), ChipAt(4, "other")});
    EXPECT_EQ(slot->GetEquipment(), nullptr);
    ASSERT_EQ(slot->EquippedChips().size(), 2u);
    EXPECT_EQ(slot->EquippedChips().at(2)->chipId, "second");
    EXPECT_EQ(slot->EquippedChips().at(2)->rarity, EChipRarityType::Epic);

    RankingEquipmentPayload item{"id-1", 4, 3, 6, 250, 13, 12.5f, 0, 0};
    RankingEquippedEquipmentPayload filled{3, item};
    slot->SetEquipmentData(&filled, 0, {});
    ASSERT_NE(slot->GetEquipment(), nullptr);
    EXPECT_EQ(slot->GetEquipment()->rarity, EquipmentRarity::Legendary);
    EXPECT_EQ(slot->GetEquipment()->bonusType(), EquipmentBonusType::HumanAttack);
    EXPECT_EQ(slot->GetEquipment()->secondaryBonusType(), EquipmentBonusType::None);
    EXPECT_TRUE(slot->EquippedChips().empty());
}

// The chip of socket 0 shows with its picture and effect line; the other sockets stay empty.
TEST_F(EquipmentViewsTest, TheReadOnlyDetailShowsLevelZeroWhenNoneIsGivenTheChipsAndSwitchesTabs) {
    auto item = std::make_shared<Equipment>(EquipmentRarity::Epic, EquipmentType::Armor, EquipmentTier::Tier3,
                                            EquipmentBonusType::ThorAttack);
    item->SetBonusValue(8);
    item->attackPower = 1234;
    RankingEquipmentDetailPopup::ChipMap chips;
    chips[0] = std::make_shared<Chip>(1, EChipRarityType::Epic, EquipmentType::Armor,
                                      std::vector<EUnitType>{}, EChipEffectType::AttackPowerFlat, 5, 0, "");
    auto* popup = dynamic_cast<RankingEquipmentDetailPopup*>(
        ScreenRegistry::ShowByName("RankingEquipmentDetailPopup", UIParams{item, chips}));
    ASSERT_NE(popup, nullptr);
    Frames(2);
    EXPECT_EQ(popup->CurrentTab(), RankingEquipmentDetailPopup::TabType::Chip);
    EXPECT_EQ(popup->_enhancementLevelText->text, "");
    EXPECT_FALSE(popup->_enhancementAttackPowerText->GetNode()->ActiveSelf());
    EXPECT_EQ(popup->_baseAttackPowerText->text, "1,234");
    EXPECT_EQ(popup->_firstBonusValueText->text, "+8.0%");
    EXPECT_FALSE(popup->_secondBonusStatText->GetNode()->ActiveSelf());
    EXPECT_FALSE(popup->_equipmentStatContent->ActiveSelf());
    ASSERT_EQ(popup->_chipSlotDisplays.size(), 6u);
    const ChipSlotDisplay& socket = *popup->_chipSlotDisplays[0];
    EXPECT_EQ(socket.State(), EChipSlotState::CantUnequip);
    ASSERT_TRUE(socket._chipIcon && socket._effectText);
    EXPECT_TRUE(socket._chipIcon->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(socket._effectText->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(popup->_chipSlotDisplays[1]->State(), EChipSlotState::Empty);
    popup->SelectTab(RankingEquipmentDetailPopup::TabType::Equipment);
    EXPECT_TRUE(popup->_equipmentStatContent->ActiveSelf());
    EXPECT_EQ(popup->_chipTabCanvasGroup->alpha, popup->_fadedAlpha);
}

// A socket that can be bought keeps its price inside itself on one line, at no less than the
// smallest type, in the longest of the four languages' prices.
TEST_F(EquipmentViewsTest, ALockedSocketsPriceStaysInsideTheSocketOnOneLine) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate("ChipSlotDisplay", nullptr);
    ASSERT_NE(node, nullptr);
    auto* socket = node->GetComponent<ChipSlotDisplay>();
    ASSERT_NE(socket, nullptr);
    socket->SetState(EChipSlotState::Unlockable, nullptr);
    engine::UiLayout::RebuildNow(node);
    engine::Node* row = socket->_unlockableOverlay->FindDescendant("Row");
    ASSERT_NE(row, nullptr);
    auto* price = row->GetComponentInChildren<engine::UiText>();
    ASSERT_NE(price, nullptr);
    const engine::Rect socketRect = node->GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Rect priceRect = price->GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_GE(priceRect.x, socketRect.x);
    EXPECT_LE(priceRect.x + priceRect.w, socketRect.x + socketRect.w);

    engine::FontLibrary::Shared().SetLanguage("ja");
    const engine::TextLayout layout = LayoutIn(*price, "ジェム1000個");
    engine::FontLibrary::Shared().SetLanguage("en");
    EXPECT_TRUE(layout.fits);
    EXPECT_EQ(layout.lines.size(), 1u);
    node->DestroyImmediate();
}

// Every equipment tile writes its tier on a small badge in its corner: the longest tier's text
// stays inside the badge in every language, shrinking where it must.
TEST_F(EquipmentViewsTest, EveryTilesTierFitsItsBadgeInEveryLanguage) {
    const engine::StringTable texts = GameTexts();
    for (const char* tile :
         {"EquipmentInventoryItem", "EquipmentDismantleItem", "EquipmentSlot", "RankingEquipmentSlot"}) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(tile, nullptr);
        ASSERT_NE(node, nullptr) << tile;
        engine::Node* tier = node->FindDescendant("Tier");
        ASSERT_NE(tier, nullptr) << tile;
        engine::UiLayout::RebuildNow(node);
        for (std::string_view language : engine::kTextLanguages) {
            std::string text = *texts.Find("equipment_tier", language);
            text.replace(text.find("{0}"), 3, "6");
            engine::FontLibrary::Shared().SetLanguage(language);
            EXPECT_TRUE(LayoutIn(*tier->GetComponent<engine::UiText>(), text).fits) << tile << " " << text;
        }
        engine::FontLibrary::Shared().SetLanguage("en");
        node->DestroyImmediate();
    }
}

// The chip sockets' pips under a slot, and the lock of a socket that can be bought, stand within
// the sides of the slot's cell: the row ran a few units past both.
TEST_F(EquipmentViewsTest, TheSocketPipsStandWithinTheSidesOfTheirSlotsCell) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate("EquipmentSlot", nullptr);
    auto* slot = node->GetComponent<EquipmentSlot>();
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->_chipSlotIndicators.size(), 6u);
    for (const auto& pip : slot->_chipSlotIndicators) pip->_unlockableOverlay->SetActive(true);
    engine::UiLayout::RebuildNow(node);
    auto rectOf = [](const engine::Node& n) { return n.GetComponent<engine::RectTransform>()->WorldRect(); };
    const engine::Rect cell = rectOf(*slot->_slotButton->GetNode());
    for (size_t i = 0; i < slot->_chipSlotIndicators.size(); ++i)
        for (const engine::Node* part : {slot->_chipSlotIndicators[i]->GetNode(),
                                         slot->_chipSlotIndicators[i]->_unlockableOverlay.Get()}) {
            EXPECT_GE(rectOf(*part).Left(), cell.Left()) << "socket " << i;
            EXPECT_LE(rectOf(*part).Right(), cell.Right()) << "socket " << i;
        }
}

// An empty slot holds a placeholder item: it stays the slot's item (a tap opens its detail), with
// no tier or attack line of its own.
TEST_F(EquipmentViewsTest, ALiveSlotKeepsTheEmptySlotsPlaceholderWithoutTierOrAttack) {
    engine::TemplateErrors errors;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate("EquipmentSlot", nullptr, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_NE(node, nullptr);
    auto* slot = node->GetComponent<EquipmentSlot>();
    ASSERT_NE(slot, nullptr);
    slot->Initialize(EquipmentType::Weapon);

    auto worn = std::make_shared<Equipment>(EquipmentRarity::Rare, EquipmentType::Weapon,
                                            EquipmentTier::Tier2, EquipmentBonusType::None);
    slot->SetEquipment(worn, 0, true);
    EXPECT_EQ(slot->CurrentEquipment(), worn);
    EXPECT_EQ(slot->_tierText->text, UIText::Format("equipment_tier", {"2"}));
    ASSERT_TRUE(slot->_tierBadge);
    EXPECT_TRUE(slot->_tierBadge->GetNode()->ActiveSelf());
    EXPECT_TRUE(slot->_enhancementLevelText->GetNode()->ActiveSelf());

    auto placeholder = std::make_shared<Equipment>(EquipmentRarity::Common, EquipmentType::Weapon,
                                                   EquipmentTier::Tier0, EquipmentBonusType::None);
    slot->SetEquipment(placeholder, 0, true);
    EXPECT_EQ(slot->CurrentEquipment(), placeholder);
    EXPECT_EQ(slot->_tierText->text, "");
    EXPECT_FALSE(slot->_tierBadge->GetNode()->ActiveSelf()) << "an empty badge stands on the tile";
    EXPECT_FALSE(slot->_enhancementLevelText->GetNode()->ActiveSelf());
}

// The result of a refinement run stands in a panel as tall as its rows: a run that changed one line
// stood over 500 of empty panel, while two lines and a replaced special effect fill it.
TEST_F(EquipmentViewsTest, ARefinementsResultIsAsTallAsItsRows) {
    auto rect = [](const engine::Node* node) {
        return node->GetComponent<engine::RectTransform>()->WorldRect();
    };
    float panelOfOne = 0;
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        auto payload = std::make_shared<EquipmentRefineResultPayload>();
        payload->PowerBefore = 100;
        payload->PowerAfter = 120;
        payload->Stats.push_back(
            {EquipmentBonusType::ThorAttack, EquipmentBonusType::ThorAttack, "", "", 4, 6});
        if (full) {
            payload->Stats.push_back(
                {EquipmentBonusType::MarineAttack, EquipmentBonusType::MarineAttack, "", "", 2, 3});
            payload->EffectChanged = true;
            payload->EffectBefore = "Damage +5%";
            payload->EffectAfter = "Damage +8%";
        }
        auto* popup = dynamic_cast<EquipmentRefineResultPopup*>(
            ScreenRegistry::ShowByName("EquipmentRefineResultPopup", UIParams{payload}));
        ASSERT_NE(popup, nullptr);
        Frames(40);
        const engine::Rect panel = popup->_mainPanel->WorldRect();
        const std::vector<engine::Node*>& rows = popup->_resultStatSlotContainer->Children();
        ASSERT_EQ(rows.size(), full ? 3u : 1u);
        // Under the last row: the hint to close, then the panel's margin.
        const engine::Rect hint = rect(popup->GetNode()->FindDescendant("TapToClose"));
        EXPECT_GT(rect(rows.back()).y, hint.Top()) << "the last row runs into the hint";
        EXPECT_GE(hint.y, panel.y) << "the hint stands in the panel";
        EXPECT_LT(rect(rows.back()).y - panel.y, 260) << "a band of empty panel under the rows";
        if (full)
            EXPECT_GT(panel.h, panelOfOne + 200);
        else
            panelOfOne = panel.h;
        ui_->Hide(popup);
        Frames(10);
    }
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

// One item's attack reads the same on every sheet: whole, as the reward popups show it.
TEST_F(EquipmentViewsTest, AnItemsAttackReadsWholeOnEverySheet) {
    Equipment armour;
    armour.equipmentType = EquipmentType::Armor;
    armour.attackPower = 16.8f;
    EXPECT_EQ(EquipmentScreens::AttackLine(armour), UIText::Format("attack_power_format", {"17"}));
    armour.attackPower = 16.2f;
    EXPECT_EQ(EquipmentScreens::AttackLine(armour), UIText::Format("attack_power_format", {"16"}));
    // A worn slot adds its enhancement's whole attack: the loadout's and another player's slots.
    EXPECT_EQ(EquipmentScreens::SlotAttackText(16.8f + 25), UIText::Get("ui_attack") + " + 42");
}

}  // namespace
}  // namespace cb::testing
