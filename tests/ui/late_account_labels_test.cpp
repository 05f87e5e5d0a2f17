// Labels that a player who holds much, or a long name, fills to the brim stay inside their boxes at
// no less than the least size of type: a rank-up price "50.0M / 1" ran past its 120-wide box, a
// balance "50.0M" past its box on the narrowed pills along the top of a screen, and "Horde Breaker"
// took two lines in a name box of one.
#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/managers.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/device/atomic_file.h"
#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "lobby/player_info_hud.h"
#include "player/currency/currency_manager.h"
#include "player/profile/screens/profile_icon_frame_item_ui.h"
#include "support/text_layout_of.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/top_currency_box_component.h"
#include "ui_fixture.h"

namespace cb {
namespace {

constexpr float kLeastTypeSize = 38;
constexpr int32_t kLateHolding = 50'000'000;
// The most a wallet holds of one currency: 2147.5M, the widest balance a pill shows.
constexpr int64_t kMostHeld = std::numeric_limits<int32_t>::max();

engine::Rect WorldRectOf(const engine::Node& node) {
    return node.GetComponent<engine::RectTransform>()->WorldRect();
}

// However wide a pill is placed, the amount's box keeps clear of the currency's icon over its left
// end and of the plus at its right (shown: hidden, it is not laid out): a box widened to fit
// "50.0M" may not run under either.
void ExpectTheAmountClearOfItsIcons(const CostUIComponent& pill, const char* screen) {
    const engine::Rect amount = WorldRectOf(*pill._costText->GetNode());
    EXPECT_FALSE(amount.Overlaps(WorldRectOf(*pill._costIcon->GetNode()))) << screen << ": under the icon";
    EXPECT_FALSE(amount.Overlaps(WorldRectOf(*pill._plusIcon))) << screen << ": under the plus";
}

class LateAccountLabelsTest : public testing::UITest {
protected:
    LateAccountLabelsTest() { testing::LoadTemplateFoldersOnce({"skins", "bunker", "profile"}); }

    engine::Node* Place(const std::string& name) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(name, ui_->LayerCanvas(eUIPosition::HUD));
        for (engine::Node* part = node; part; part = part->Parent()) part->SetActive(true);
        return node;
    }
};

// Every price on the skins' rank-up popups and unlock rows, holding 50M against a price of one and
// against four digits, and the most a wallet holds against four digits, reads on one line within
// its box; on an unlock row the pill keeps clear of the button beside it. The unlock rows are parts
// of the upgrade screens, checked there.
TEST_F(LateAccountLabelsTest, EveryPriceHoldsALargeHoldingOnOneLine) {
    testing::LoadTemplateFoldersOnce({"upgrades"});
    const std::pair<const char*, bool> screens[] = {
        {"UnitSkinRankUpPopupUI", false}, {"WeaponSkinRankUpPopup", false},
        {"HeroSkinRankUpPopup", false},   {"BunkerSkinRankUpPopupUI", false},
        {"HeroUpgradeUI", true},          {"UnitUpgradeDetailPopupUI", true},
        {"BunkerUpgradeUI", true}};
    for (auto [screen, unlockRowsOnly] : screens) {
        engine::Node* root = Place(screen);
        ASSERT_NE(root, nullptr) << screen;
        // Some prices show only for a skin not yet owned or a payment chosen: show them all.
        std::vector<CostUIComponent*> found, prices;
        root->GetComponentsInChildren(found, /*includeInactive=*/true);
        for (CostUIComponent* price : found) {
            if (unlockRowsOnly && price->GetNode()->Parent()->Name() != "UnlockBox") continue;
            prices.push_back(price);
            price->_plusIcon->SetActive(true);
            for (engine::Node* part = price->GetNode(); part != root; part = part->Parent())
                part->SetActive(true);
        }
        Frames(1);
        engine::UiLayout::RebuildNow(root);
        ASSERT_FALSE(prices.empty()) << screen;
        for (CostUIComponent* price : prices) {
            ExpectTheAmountClearOfItsIcons(*price, screen);
            for (auto [cost, holding] : {std::pair{1, kLateHolding}, std::pair{9999, kLateHolding},
                                         std::pair{9999, static_cast<int32_t>(kMostHeld)}}) {
                price->UpdateCost(cost, holding);
                const engine::TextLayout layout =
                    testing::LayoutIn(*price->_costText, price->_costText->text);
                EXPECT_TRUE(layout.fits && layout.lines.size() == 1 && layout.size >= kLeastTypeSize)
                    << screen << ": " << price->_costText->text << " at " << layout.size << " in "
                    << layout.lines.size() << " lines";
            }
            if (!unlockRowsOnly) continue;
            engine::Node* unlock = price->GetNode()->Parent()->FindChild("Unlock");
            ASSERT_NE(unlock, nullptr) << screen;
            const engine::Rect pill =
                price->_currencyButton->GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
            const engine::Rect button = unlock->GetComponent<engine::RectTransform>()->WorldRect();
            EXPECT_FALSE(pill.Overlaps(button)) << screen << ": the price runs under the unlock button";
        }
        root->Destroy();
        Frames(1);
    }
}

// Each balance on the strip along the top of a screen, all four pills shown and each holding a
// late account's amount, 999.9M or the most a wallet holds (2147.5M, the widest), reads on one line
// within its box.
TEST_F(LateAccountLabelsTest, EveryBalanceOnTheTopStripHoldsALargeAmountOnOneLine) {
    testing::LoadTemplateFoldersOnce({"lobby", "minions", "upgrades", "patrol"});
    for (const char* screen :
         {"HeadquarterUI", "MinionMainUI", "UnitUpgradeUI", "PatrolUI", "BunkerUpgradeUI"}) {
        engine::Node* root = Place(screen);
        ASSERT_NE(root, nullptr) << screen;
        std::vector<TopCurrencyBoxComponent*> strips;
        root->GetComponentsInChildren(strips, /*includeInactive=*/true);
        ASSERT_EQ(strips.size(), 1u) << screen;
        for (const engine::Ref<CostUIComponent>& slot : strips[0]->_slots) {
            slot->Show();
            slot->_plusIcon->SetActive(true);
        }
        Frames(1);
        engine::UiLayout::RebuildNow(root);
        for (const engine::Ref<CostUIComponent>& slot : strips[0]->_slots) {
            ExpectTheAmountClearOfItsIcons(*slot, screen);
            for (int64_t holding : {int64_t{kLateHolding}, int64_t{999'900'000}, int64_t{kMostHeld}}) {
                slot->SetAmount(holding);
                const engine::TextLayout layout = testing::LayoutIn(*slot->_costText, slot->_costText->text);
                EXPECT_TRUE(layout.fits && layout.lines.size() == 1 && layout.size >= kLeastTypeSize)
                    << screen << ": " << slot->_costText->text << " at " << layout.size << " in "
                    << layout.lines.size() << " lines";
            }
        }
        root->Destroy();
        Frames(1);
    }
}

// The lobby's header holds the most a wallet holds of gold and the most stamina a player can gain,
// the overflow limit, on one line each. Only a save written outside the game holds more stamina:
// "1000.0M/30" parts after its slash, in the pill still.
TEST_F(LateAccountLabelsTest, TheLobbyHeaderHoldsTheMostAPlayerGainsOnOneLine) {
    testing::LoadTemplateFoldersOnce({"lobby"});
    auto wallet = Managers::Find<CurrencyManager>();
    ASSERT_TRUE(wallet);
    engine::Node* root = Place("PlayerInfoHUD");
    ASSERT_NE(root, nullptr);
    auto* hud = root->GetComponent<PlayerInfoHUD>();
    ASSERT_NE(hud, nullptr);
    Frames(1);
    engine::UiLayout::RebuildNow(root);
    const auto most = static_cast<int32_t>(kMostHeld);
    hud->UpdatePlayerInfo(1, 0, 1, most, 0, wallet->GetStaminaOverflowLimit(), wallet->MaxStamina());
    for (engine::UiText* amount : {hud->_staminaText.Get(), hud->_goldText.Get()}) {
        const engine::TextLayout layout = testing::LayoutIn(*amount, amount->text);
        EXPECT_TRUE(layout.fits && layout.lines.size() == 1 && layout.size >= kLeastTypeSize)
            << amount->text << " at " << layout.size << " in " << layout.lines.size() << " lines";
    }
    root->Destroy();
    Frames(1);
}

std::vector<std::string> NameKeys(const engine::Assets& assets, const std::string& table,
                                  const std::string& field) {
    const std::string json = engine::ReadWholeFile(assets.Root() / "tables" / "core" / table).value_or("");
    const std::regex entry("\"" + field + "\": \"([a-z_0-9]+)\"");
    std::vector<std::string> keys;
    for (std::sregex_iterator it(json.begin(), json.end(), entry), end; it != end; ++it)
        keys.push_back((*it)[1]);
    return keys;
}

// Each icon's and frame's name fits the box under its picture in every language.
TEST_F(LateAccountLabelsTest, EveryIconAndFrameNameFitsUnderItsPicture) {
    engine::Node* root = Place("ProfileIconFrameItem");
    auto* item = root->GetComponent<ProfileIconFrameItemUI>();
    ASSERT_TRUE(item && item->iconNameText);
    Frames(1);
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    texts.LoadFolder(assets, "text");
    std::vector<std::string> keys = NameKeys(assets, "profile_icons.json", "iconNameKey");
    const std::vector<std::string> frames = NameKeys(assets, "profile_frames.json", "frameNameKey");
    keys.insert(keys.end(), frames.begin(), frames.end());
    ASSERT_GT(keys.size(), frames.size());
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    for (const std::string& key : keys) {
        for (std::string_view language : engine::kTextLanguages) {
            fonts.SetLanguage(language);
            const std::string* name = texts.Find(key, language);
            ASSERT_TRUE(name) << key << " in " << language;
            const engine::TextLayout layout = testing::LayoutIn(*item->iconNameText, *name);
            EXPECT_TRUE(layout.fits && layout.size >= kLeastTypeSize)
                << language << ": " << *name << " at " << layout.size << " in " << layout.lines.size()
                << " lines";
        }
    }
    fonts.SetLanguage("en");
}

}  // namespace
}  // namespace cb
