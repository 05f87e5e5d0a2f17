// The general page's material section and quantity popup, the skin choice of a selection box and
// the chip draw's presentation, over the real templates and tables: the section's height, the
// picker's stored pick, and what the presentation leaves behind when it closes.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "meta/chips/chip.h"
#include "shop/gacha/screens/gacha_effect_popup.h"
#include "shop/gem/screens/gem_shop_popup.h"
#include "shop/material/material_shop_manager.h"
#include "shop/material/material_shop_purchase_popup_ui.h"
#include "shop/material/screens/material_shop_ui.h"
#include "shop/selection/screens/skin_selection_popup.h"
#include "shop/shop_manager.h"
#include "support/game_templates.h"
#include "support/scratch_folder.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

// Builds the shop's screens from their real templates over the bound material and shop managers,
// and drives them by showing a popup, running frames and emitting button clicks. Results are read
// from the nodes, the stored pick, the popup's task or the engine clock. Two things outlive a
// single step and need care: the time scale and fixed step, which the chip presentation changes
// and the fixture's destructor restores, and this counter, which a test must zero before it
// subscribes.
int gPopupsClosed = 0;
// A plain function, so that the same address can be given to Subscribe and later to Unsubscribe;
// with no captures, it has to count in a global.
void CountPopupClosed(const SimpleEventData&) { ++gPopupsClosed; }

class ShopSectionsTest : public UITest {
protected:
    ShopSectionsTest()
        : UITest({{"MaterialShopManager", 328, "Lobby", true, true, BindManager<MaterialShopManager>()},
                  {"ShopManager", 329, "Lobby", true, true, BindManager<ShopManager>()}}) {
        // The templates have to be in the library before a test instantiates a section or shows a
        // popup by type.
        LoadTemplateFoldersOnce({"shop", "chips"});
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        EXPECT_TRUE(device_) << error;
    }
    // A failed ASSERT leaves the test body at once, possibly in the middle of slow motion. The
    // destructor still runs, so the next test starts at normal speed.
    ~ShopSectionsTest() override {
        engine::Time::SetScale(1);
        engine::Time::SetFixedDelta(fixedStep_);
    }
    // The section is created under root_, which keeps it for the test. A missing template or
    // component gives null, so callers assert on the result first.
    MaterialShopUI* MaterialSection() {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate("MaterialShopUI", root_.Get());
        return node ? node->GetComponent<MaterialShopUI>() : nullptr;
    }
    // Reads the height set on the node's rect, and needs a node that has a RectTransform.
    static float Height(engine::Node* node) {
        return node->GetComponent<engine::RectTransform>()->spec.sizeDelta.y;
    }
    // Runs two frames after showing, so the popup has had time to set itself up before a test
    // reads its box image or starts an effect. The result may be null and is asserted by the
    // callers.
    GachaEffectPopup* Presentation(EGachaType box) {
        GachaEffectPopup* popup = ui_->Show<GachaEffectPopup>(UIParams{box});
        Frames(2);
        return popup;
    }
    static GachaEffectPopup::Chips ChipsOf(std::initializer_list<EChipRarityType> rarities) {
        GachaEffectPopup::Chips chips;
        for (EChipRarityType rarity : rarities) {
            chips.push_back(std::make_shared<Chip>());
            chips.back()->rarity = rarity;
        }
        return chips;
    }

    // Read while the fixture is being built, before any presentation can scale it, so it is the
    // step to go back to.
    const float fixedStep_ = engine::Time::FixedDelta();
    engine::Ref<engine::Node> root_{engine::Node::Create("Page")};
    ScratchFolder folder_{"shop-sections", ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
};

TEST_F(ShopSectionsTest, TheMaterialSectionGrowsByItsRowsAndKeepsItsHeightWithoutACard) {
    MaterialShopUI* section = MaterialSection();
    ASSERT_NE(section, nullptr);
    section->Initialize();
    ASSERT_EQ(section->Cards().size(), 7u) << "the bunker's row waits for its content";
    EXPECT_FLOAT_EQ(Height(section->_contentParent.Get()), 1870);
    // The section stands 220 taller than its content: 2090 over 1870 here, and 260 over 40 once
    // the list is empty.
    EXPECT_FLOAT_EQ(Height(section->GetNode()), 2090);

    // With neither rows nor a card template, initializing again removes the seven old cards but
    // leaves the height unreckoned.
    Managers::Find<MaterialShopManager>()->SetRows({});
    section->_itemTemplate.clear();
    section->Initialize();
    EXPECT_TRUE(section->Cards().empty());
    EXPECT_FLOAT_EQ(Height(section->GetNode()), 2090) << "no card can be made: the height stays";

    // With the template named again, an empty list is a valid result: the height is worked out
    // anew and the content shrinks to 40.
    section->_itemTemplate = "MaterialShopItemUI";
    section->Initialize();
    EXPECT_TRUE(section->Cards().empty());
    EXPECT_FLOAT_EQ(Height(section->_contentParent.Get()), 40);
    EXPECT_FLOAT_EQ(Height(section->GetNode()), 260);
    section->Cleanup();
}

TEST_F(ShopSectionsTest, AMaterialRequestWithoutItsCallbackBuysNothingAndOpensNothing) {
    const std::vector<MaterialShopDataSO> rows = Managers::Find<MaterialShopManager>()->GetAllItems(false);
    ASSERT_FALSE(rows.empty());
    // With nothing of the row's own currency, a purchase could not be paid. That is the situation
    // in which the gem shop might be offered, so its absence below means something.
    Managers::Find<CurrencyManager>()->SetCurrency(rows.front().costType, 0);
    // The parameters are a row, an empty icon map and a number; none of them is a callback that
    // could carry out the purchase.
    auto* popup = ui_->Show<MaterialShopPurchasePopupUI>(
        UIParams{rows.front(), MaterialShopPurchasePopupUI::IconMap{}, 42});
    Frames(2);
    ASSERT_NE(popup, nullptr);
    popup->_purchaseButton->onClick.Emit();
    Frames(2);
    EXPECT_EQ(ui_->IsOpened<GemShopPopup>(), nullptr) << "too little to pay, but nothing would be bought";
}

TEST_F(ShopSectionsTest, TheStoredPickIsMarkedWhenInTheBoxAndGivenBackOnABareConfirm) {
    struct Case {
        const char* stored;
        std::optional<C> confirmed;
        bool marked;
    };
    // Two separate questions are tested: whether the text names a token decides what a bare
    // confirm returns, and whether that token is in the box decides the tick. archon_legendary_a
    // passes the first and fails the second, so it is returned unmarked.
    const Case cases[] = {
        {"marine_legendary_b", C::marine_legendary_b, true},
        {"archon_legendary_a", C::archon_legendary_a, false},  // not in the box, kept all the same
        {"not_a_token", std::nullopt, false},
        {"142", std::nullopt, false},  // a number names no token
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before the popup opens, under a key that ends in the 77 passed to
        // ShowAndGetSelectionAsync; with another number the popup would not find this pick.
        engine::Device::CurrentSettings()->SetString("eventshop_77", c.stored);
        SkinSelectionPopup* popup = ui_->Show<SkinSelectionPopup>();
        ASSERT_NE(popup, nullptr);
        engine::Task<std::optional<C>> pick = popup->ShowAndGetSelectionAsync(1, 77);
        Frames(3);
        engine::Node* entries = popup->_contentRoot.Get();
        ASSERT_EQ(entries->ChildCount(), 3u);
        EXPECT_EQ(entries->Child(0)->Name(), "marine_legendary_a") << "listed by the token's value";
        EXPECT_EQ(
            entries->FindChild("marine_legendary_b")->FindChild("Choice")->FindChild("Tick")->ActiveSelf(),
            c.marked);
        // No entry is tapped before confirming, so whatever comes back can only be the stored
        // pick.
        popup->_confirmButton->onClick.Emit();
        Frames(3);
        ASSERT_TRUE(pick.IsDone());
        EXPECT_EQ(pick.Result(), c.confirmed);
    }
}

TEST_F(ShopSectionsTest, ClosingTheFinishUnderSlowMotionGivesTheClockBackAndTellsNoPopupListener) {
    gPopupsClosed = 0;
    EventManager::Subscribe(GameEventType::RewardPopupClosed, &CountPopupClosed);
    const float fixedStep = engine::Time::FixedDelta();
    // A Common chip of the Rare box needs no tap: the finish follows the start hold.
    GachaEffectPopup* popup = Presentation(EGachaType::Rare);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(std::string(popup->boxImage->sprite), "Sprites/UI/Gacha/box_Rare");
    popup->Initialize(ChipsOf({EChipRarityType::Common}));
    // FramesUntil gives a negative number when the condition is not met within the limit, here 120
    // frames.
    ASSERT_GE(FramesUntil([] { return engine::Time::Scale() < 1; }, 120), 0);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0.2f);
    // The fixed step shrinks with the time scale, so both have to be put back on closing;
    // restoring only the scale would leave the fixed step at a fifth of its length.
    EXPECT_FLOAT_EQ(engine::Time::FixedDelta(), fixedStep * 0.2f);
    ui_->Hide<GachaEffectPopup>();
    Frames(5);
    EXPECT_EQ(ui_->IsOpened<GachaEffectPopup>(), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::FixedDelta(), fixedStep);
    EXPECT_EQ(gPopupsClosed, 0);
    EventManager::Unsubscribe(GameEventType::RewardPopupClosed, &CountPopupClosed);
}

TEST_F(ShopSectionsTest, TheTimedRevealOfARarityOffTheLadderClimbsItAll) {
    GachaEffectPopup* popup = Presentation(EGachaType::Epic);
    ASSERT_NE(popup, nullptr);
    // Short effects and no hold between upgrades let the whole climb finish within the 400 frames
    // allowed below.
    popup->effectDuration = 0.7f;
    popup->upgradeHoldDuration = 0;
    bool done = false;
    auto chip = std::make_shared<Chip>();
    // A value that matches no step of the ladder, so the climb finds no rarity to stop at and ends
    // on the transcend effect with the common one switched off.
    chip->rarity = static_cast<EChipRarityType>(9);
    popup->ShowGachaEffect(chip, [&] { done = true; });
    ASSERT_GE(FramesUntil([&] { return done; }, 400), 0);
    EXPECT_TRUE(popup->transcendVFX->ActiveSelf());
    EXPECT_FALSE(popup->commonVFX->ActiveSelf());
}

}  // namespace
}  // namespace cb::testing
