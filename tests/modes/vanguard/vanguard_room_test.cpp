// The room the duel screens' widgets give their words, as their layouts place them. The unit
// detail popup opens over the unit setup, whose currency strip shows through the dim: its own strip
// stands exactly over that one, so that one strip shows, not two a little apart. A socket's label
// keeps clear of its socket's outline: wider, the hero's four "Can't be equipped here" ran into one
// another, then up to their edges. A unit tile's name stands inside the tile's outline (it ran over
// the bottom edge), and the chaos medals of the top tier stand centred where the stars stand,
// however wide a screen makes the medal row (the standing popup's pressed them against its left).
// A chip's effect in a list without tick boxes takes the box's room too (it wrapped to three lines
// beside 220 empty units), and the shop's two chests leave the screen's one yellow button free.
// A bonus card pops up in the middle of the screen, for either side, before it flies to its side's
// half (moved beside the score strip, it no longer started from the middle).
// The standing popup's aura, pulsing at its largest, stays clear of the tier's name under it (it
// swept across the name). A chest's result stands in a panel as tall as its chips (two chips stood
// over 800 of empty panel), and a reroll's chips take the old ones' places at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "battle/cards/card_data_so.h"
#include "engine/app/reset_registry.h"
#include "engine/assets/assets.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "modes/vanguard/battle/vanguard_card_reveal_view.h"
#include "modes/vanguard/screens/vanguard_gacha_result_popup.h"
#include "modes/vanguard/vanguard_chips.h"
#include "support/game_templates.h"
#include "support/text_layout_of.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// The socket sprite's outline and the room a word keeps from it; a tile sprite's outline.
constexpr float kSocketMargin = 24;
constexpr float kOutline = 8;

class VanguardRoomTest : public UITest {
protected:
    VanguardRoomTest() { LoadTemplateFoldersOnce({"chips", "cards", "events", "passes", "vanguard"}); }

    engine::Node* Build(const char* popup) {
        engine::Node* root =
            engine::TemplateLibrary::Main().Instantiate(popup, ui_->LayerCanvas(eUIPosition::Popup));
        EXPECT_NE(root, nullptr) << popup;
        if (root) engine::UiLayout::RebuildNow(root);
        return root;
    }
    static engine::Rect RectOf(const engine::Node* node) {
        return node ? node->GetComponent<engine::RectTransform>()->WorldRect() : engine::Rect{};
    }
    engine::Rect StripOf(const char* popup) {
        engine::Node* root = Build(popup);
        if (!root) return {};
        const engine::Rect rect = RectOf(root->FindDescendant("TopCurrencyBox"));
        root->DestroyImmediate();
        return rect;
    }
};

TEST_F(VanguardRoomTest, TheStripCoversTheSetupsStrip) {
    const engine::Rect setup = StripOf("VanguardUnitSetupPopup");
    const engine::Rect detail = StripOf("VanguardUnitDetailPopup");
    EXPECT_GT(setup.w, 0.0f);
    EXPECT_NEAR(detail.x, setup.x, 0.5f);
    EXPECT_NEAR(detail.y, setup.y, 0.5f);
    EXPECT_NEAR(detail.w, setup.w, 0.5f);
    EXPECT_NEAR(detail.h, setup.h, 0.5f);
}

TEST_F(VanguardRoomTest, ASocketsLabelKeepsClearOfItsOutline) {
    engine::Node* root = Build("VanguardUnitDetailPopup");
    ASSERT_NE(root, nullptr);
    // at rest: the popup pops in from nothing
    root->Find("Container")->SetLocalScale({1, 1});
    engine::UiLayout::RebuildNow(root);
    for (const char* name : {"Socket1", "Socket4"}) {
        const engine::Node* socket = root->FindDescendant(name);
        ASSERT_NE(socket, nullptr) << name;
        const engine::Rect room = RectOf(socket);
        const engine::Rect label = RectOf(socket->Find("Empty/Label"));
        EXPECT_GT(label.w, 0.0f) << name;
        EXPECT_GE(label.x, room.x + kSocketMargin) << name;
        EXPECT_LE(label.x + label.w, room.x + room.w - kSocketMargin) << name;
        EXPECT_GE(label.y, room.y + kSocketMargin / 2) << name;
    }
    root->DestroyImmediate();
}

TEST_F(VanguardRoomTest, AUnitTilesNameStandsInsideItsOutline) {
    engine::Node* tile = Build("VanguardUnitIconSlot");
    ASSERT_NE(tile, nullptr);
    const engine::Rect room = RectOf(tile);
    const engine::Rect name = RectOf(tile->Find("Name"));
    const engine::Rect icon = RectOf(tile->Find("Icon"));
    EXPECT_GE(name.Left(), room.Left() + kOutline);
    EXPECT_LE(name.Right(), room.Right() - kOutline);
    EXPECT_GE(name.Bottom(), room.Bottom() + kOutline);
    EXPECT_GE(icon.Bottom(), name.Top() - 1) << "the picture stands over the name, not behind it";
    tile->DestroyImmediate();
}

TEST_F(VanguardRoomTest, TheChaosMedalsStandCentredInAWideRow) {
    engine::Node* panel = Build("VanguardMedalPanel");
    ASSERT_NE(panel, nullptr);
    panel->GetComponent<engine::RectTransform>()->SetSizeDelta({1100, 80});
    engine::Node* chaos = panel->Find("Chaos");
    ASSERT_NE(chaos, nullptr);
    chaos->SetActive(true);
    panel->FindDescendant("Count")->GetComponent<engine::UiText>()->SetText("x100");
    engine::UiLayout::RebuildNow(panel);
    const engine::Rect row = RectOf(panel);
    const engine::Rect line = RectOf(chaos->Find("Line"));
    EXPECT_GT(line.w, 70.0f) << "the coin and its count";
    EXPECT_NEAR(line.x + line.w / 2, row.x + row.w / 2, 1.0f);
    const engine::Rect count = RectOf(panel->FindDescendant("Count"));
    EXPECT_LE(count.Right(), line.Right() + 0.5f);
    panel->DestroyImmediate();
}

TEST_F(VanguardRoomTest, AChipsEffectTakesTheTickBoxsRoomWhenTheListShowsNone) {
    engine::Node* row = Build("VanguardChipSelectionItemUI");
    ASSERT_NE(row, nullptr);
    engine::Node* box = row->FindDescendant("Box");
    engine::Node* effect = row->FindDescendant("Effect");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(effect, nullptr);
    engine::UiLayout::RebuildNow(row);
    const engine::Rect room = RectOf(row);
    const float withBox = RectOf(effect).Right();
    EXPECT_LE(withBox, RectOf(box).Left()) << "the effect runs under the tick box";
    box->SetActive(false);
    engine::UiLayout::RebuildNow(row);
    const engine::Rect alone = RectOf(effect);
    EXPECT_GE(alone.Right(), withBox + RectOf(box).w) << "the hidden box keeps its room";
    EXPECT_LE(alone.Right(), room.Right() - kSocketMargin);
    EXPECT_GE(alone.Left(), RectOf(row->FindDescendant("Frame")).Right()) << "the effect runs over the chip";
    row->DestroyImmediate();
}

TEST_F(VanguardRoomTest, TheShopsChestsLeaveTheOneYellowButtonFree) {
    engine::Node* popup = Build("VanguardShopPopup");
    ASSERT_NE(popup, nullptr);
    engine::Node* chests = popup->FindDescendant("Shop");  // the tab of the chests
    ASSERT_NE(chests, nullptr);
    std::vector<engine::Button*> buttons;
    chests->GetComponentsInChildren(buttons, true);
    EXPECT_GE(buttons.size(), 4u) << "the chests' buttons";
    int yellow = 0;
    for (const engine::Button* button : buttons) {
        const auto* face = button->GetNode()->GetComponent<engine::UiImage>();
        if (face && face->sprite.str() == "Sprites/UI/Frame/button_primary") ++yellow;
    }
    EXPECT_LE(yellow, 1) << "more than one yellow button on the chests' tab";
    popup->DestroyImmediate();
}

TEST_F(VanguardRoomTest, ABonusCardPopsUpInTheMiddleOfTheScreen) {
    engine::Node* hud = Build("VanguardInGameUI");
    ASSERT_NE(hud, nullptr);
    auto* reveal = hud->FindDescendant("CardReveal")->GetComponent<VanguardCardRevealView>();
    ASSERT_NE(reveal, nullptr);
    const engine::Vec2 middle = RectOf(hud).Center();
    CardDataSO card;
    card.cardType = ECardType::Common;
    for (const bool toOpponent : {true, false}) {
        reveal->Show(&card, toOpponent);
        reveal->_cardAnchor->SetLocalScale({1, 1});  // at the end of its pop-up, before the fly-off
        engine::UiLayout::RebuildNow(hud);
        const engine::Rect shown = RectOf(reveal->_cardAnchor->Children().front());
        EXPECT_GT(shown.h, 0.0f);
        EXPECT_NEAR(shown.Center().x, middle.x, 1.0f) << (toOpponent ? "rival's card" : "player's card");
        EXPECT_NEAR(shown.Center().y, middle.y, 1.0f) << (toOpponent ? "rival's card" : "player's card");
    }
    hud->DestroyImmediate();
}

// The largest scale any tier group's aura clip gives its ring.
float AuraPeakScale() {
    float peak = 0;
    const std::filesystem::path clips = engine::Assets::Current()->Root() / "animation" / "vanguard";
    for (const auto& file : std::filesystem::directory_iterator(clips)) {
        if (!file.path().filename().string().starts_with("tier_aura_")) continue;
        const nlohmann::json clip = nlohmann::json::parse(std::ifstream(file.path()));
        for (const nlohmann::json& track : clip.at("tracks"))
            if (track.at("property") == "scale")
                for (const nlohmann::json& key : track.at("keys"))
                    peak = std::max(peak, key.at(1).get<float>());
    }
    return peak;
}

TEST_F(VanguardRoomTest, TheTierAuraAtItsLargestStaysClearOfTheTiersName) {
    engine::Node* popup = Build("VanguardTierProgressPopup");
    ASSERT_NE(popup, nullptr);
    engine::Node* aura = popup->FindDescendant("Aura");
    engine::Node* title = popup->FindDescendant("Title");
    ASSERT_NE(aura, nullptr);
    ASSERT_NE(title, nullptr);
    for (engine::Node* ring : aura->Children()) ring->SetActive(true);
    engine::UiLayout::RebuildNow(popup);
    auto& name = *title->GetComponent<engine::UiText>();
    const engine::Rect drawn = DrawnRect(name, LayoutIn(name, "Diamond 1"));
    const float peak = AuraPeakScale();
    EXPECT_GT(peak, 1.0f);
    const engine::Rect centre = RectOf(aura);
    for (engine::Node* ring : aura->Children()) {
        const float reach = RectOf(ring).h / 2 * peak;
        EXPECT_LE(drawn.Top(), centre.y - reach) << ring->Name() << "'s aura sweeps over the name";
    }
    popup->DestroyImmediate();
}

TEST_F(VanguardRoomTest, AChestsResultIsAsTallAsItsChips) {
    auto row = [](int32_t id) {
        VanguardUnitChipPoolDataSO chip;
        chip.chipId = id;
        chip.slotType = EUnitType::Turret;
        chip.rarityType = EChipRarityType::Rare;
        chip.targetUnits = {EUnitType::Turret};
        chip.poolWeight = 1;
        return chip;
    };
    VanguardChipPoolTable::Build({row(101), row(102), row(103), row(104)}, {});
    engine::Node* root = Build("VanguardGachaResultPopup");
    ASSERT_NE(root, nullptr);
    auto* popup = root->GetComponent<VanguardGachaResultPopup>();
    ASSERT_NE(popup, nullptr);
    auto chips = [](std::vector<const char*> ids) {
        std::vector<Chip> list;
        for (const char* id : ids)
            list.push_back(*VanguardChipFactory::ToChip(VanguardChipPoolTable::Get(id), 1));
        return list;
    };
    const engine::Rect tallest = RectOf(root->FindDescendant("Panel"));
    popup->DisplayGachaResult(chips({"101", "102"}));
    Frames(30);
    const engine::Rect panel = RectOf(root->FindDescendant("Panel"));
    const std::vector<engine::Node*>& cells = popup->_displayArea->Children();
    ASSERT_EQ(cells.size(), 2u);
    const engine::Rect actions = RectOf(root->FindDescendant("Actions"));
    EXPECT_LT(panel.h, tallest.h - 600) << "a band of empty panel under the chips";
    EXPECT_GT(RectOf(cells.back()).y, actions.Top()) << "the last chip runs into the buttons";
    EXPECT_LT(RectOf(cells.back()).y - actions.Top(), 80) << "a gap between the chips and the buttons";

    // Middles: a new chip starts at no size, to pop in.
    auto middle = [](const engine::Rect& rect) { return rect.y + rect.h / 2; };
    const float firstMiddle = middle(RectOf(cells.front()));
    popup->DisplayGachaResult(chips({"103", "104"}));
    engine::UiLayout::RebuildNow(root);
    EXPECT_NEAR(middle(RectOf(popup->_displayArea->Children().back())), firstMiddle, 0.5f)
        << "the reroll's first chip stands under the old ones";
    root->DestroyImmediate();
    engine::ResetRegistry::ResetAll();
}

}  // namespace
}  // namespace cb::testing
