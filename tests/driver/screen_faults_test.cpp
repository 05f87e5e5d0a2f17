#include "driver/screen_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/shade_faults.h"
#include "driver/shown_screen.h"
#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_mask.h"
#include "engine/ui/ui_sprites.h"
#include "engine/ui/ui_text.h"
#include "ui/badges/red_dot_component.h"
#include "ui/widgets/shown_reward.h"

namespace driver {
namespace {

// Planted screens: each part stands where a broken screen put it, beside one that stands right.
class ScreenFaultsTest : public engine::testing::FrameTest {
protected:
    ScreenFaultsTest() {
        canvas_ = engine::Node::Create("Canvas");
        canvas_->AddComponent<engine::Canvas>();
        canvas_->AddComponent<engine::RectTransform>()->SetSizeDelta({1440, 3040});
    }

    // A node of this size whose centre stands this far from its parent's.
    engine::Node* Box(const std::string& name, engine::Node* parent, engine::Vec2 at, engine::Vec2 size) {
        engine::Node* node = engine::Node::Create(name);
        node->SetParent(parent ? parent : canvas_);
        auto* rect = node->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        return node;
    }
    engine::Node* Panel(const std::string& name, engine::Node* parent, engine::Vec2 at, engine::Vec2 size,
                        const std::string& sprite = "Sprites/UI/Frame/panel") {
        engine::Node* node = Box(name, parent, at, size);
        node->AddComponent<engine::UiImage>()->SetSprite(sprite);
        return node;
    }
    engine::Node* Label(const std::string& name, engine::Node* parent, engine::Vec2 at,
                        const std::string& text, engine::Vec2 size = {600, 80}) {
        engine::Node* node = Box(name, parent, at, size);
        auto* label = node->AddComponent<engine::UiText>();
        label->text = text;
        label->size = 48;
        return node;
    }

    std::vector<std::string> Found(std::vector<std::string> (*find)(const ShownScreen&)) {
        Frames(2);
        return find(ReadShownScreen());
    }

    engine::Node* canvas_ = nullptr;
};

bool Names(const std::vector<std::string>& found, const std::string& path) {
    for (const std::string& line : found)
        if (line.find(" " + path + " ") != std::string::npos) return true;
    return false;
}

std::string All(const std::vector<std::string>& found) {
    std::string all;
    for (const std::string& line : found) all += line + "\n";
    return all;
}

// Out of frame: a number whose mask clips its last digit, words that a fixed mask cuts at the bottom
// and loose words below their panel are named, and so is a picture more than half off its panel and
// a badge over a label's letters; a row cut at the bottom edge of a list that scrolls up and down,
// a title on a ribbon over the panel's top edge, a close button on its corner and a badge beside its
// label are not.
TEST_F(ScreenFaultsTest, NamesWhatStandsOutOfItsFrame) {
    engine::Node* panel = Panel("Panel", nullptr, {0, 0}, {1200, 1600});
    engine::Node* strip = Box("Strip", panel, {0, 600}, {400, 100});
    strip->AddComponent<engine::UiMask>();
    Label("Clipped", strip, {200, 0}, "100", {200, 80});
    Label("Whole", strip, {-100, 0}, "60", {150, 80});
    engine::Node* ticker = Box("Ticker", panel, {0, 400}, {1000, 60});
    ticker->AddComponent<engine::UiMask>();
    Label("Halved", ticker, {0, -30}, "Nettle won a prize", {1000, 80});
    engine::Node* list = Box("List", panel, {0, -100}, {1000, 400});
    list->AddComponent<engine::ScrollView>()->vertical = true;
    engine::Node* viewport = Box("Viewport", list, {0, 0}, {1000, 400});
    viewport->AddComponent<engine::UiMask>();
    Label("Scrolled", viewport, {0, -200}, "A row at the edge", {1000, 80});
    engine::Node* well = Panel("Well", panel, {0, -500}, {1000, 400});
    Label("Below", well, {0, -600}, "A paragraph below the popup");
    Label("Inside", well, {0, 0}, "A paragraph in its well");
    engine::Node* ribbon = Panel("Ribbon", panel, {0, 800}, {700, 150});
    Label("Title", ribbon, {0, 0}, "Events");
    Panel("Close", panel, {600, 800}, {130, 130});
    Panel("Fallen", panel, {0, -900}, {300, 300});
    engine::Node* claim = Panel("Claim", panel, {300, 200}, {300, 110});
    Label("Label", claim, {0, 0}, "Claim", {280, 100});
    Panel("RedDot", claim, {50, 20}, {80, 80}, std::string(cb::RedDotComponent::kDotSprite));
    engine::Node* tab = Panel("Tab", panel, {-300, 200}, {300, 110});
    Label("Name", tab, {0, 0}, "Tab", {200, 100});
    Panel("RedDot", tab, {150, 55}, {60, 60}, std::string(cb::RedDotComponent::kDotSprite));

    const std::vector<std::string> found = Found(&FindOutOfFrame);
    for (const char* flaw : {"Panel/Strip/Clipped", "Panel/Ticker/Halved", "Panel/Well/Below", "Panel/Fallen",
                             "Panel/Claim/RedDot"})
        EXPECT_TRUE(Names(found, flaw)) << flaw << "\n" << All(found);
    EXPECT_EQ(found.size(), 5u) << All(found);
}

// Words on a narrow ribbon whose rectangle holds them but whose round ends do not are named cut by
// the ribbon; short words in the middle of a wide one, a caption hung below its icon and words on a
// square-cornered picture are not.
TEST_F(ScreenFaultsTest, NamesWordsPastTheRoundEndsOfTheirPill) {
    // Every picture is a capsule 96 x 72 with borders of 32, as the count badge is drawn.
    engine::UiSprites::SetLookup([](std::string_view path, engine::Vec2) -> std::optional<engine::UiSprite> {
        if (path != "Sprites/UI/Badge/count") return std::nullopt;
        return engine::UiSprite{{}, {32, 32, 32, 32}, 1, {96, 72}};
    });
    auto pill = [&](const std::string& name, engine::Vec2 at, engine::Vec2 size, bool round) {
        engine::Node* node = Panel(name, canvas_, at, size, round ? "Sprites/UI/Badge/count" : "");
        node->GetComponent<engine::UiImage>()->mode = engine::SpriteMode::Sliced;
        return node;
    };
    Label("Text", pill("Narrow", {0, 800}, {190, 66}, true), {0, 0}, "First x2", {174, 66})
        ->GetComponent<engine::UiText>()
        ->fit = true;
    Label("Text", pill("Wide", {0, 400}, {400, 66}, true), {0, 0}, "x2", {380, 66});
    Label("Caption", pill("Icon", {0, 0}, {190, 66}, true), {0, -80}, "Cards and more", {400, 66});
    Label("Text", pill("Square", {0, -400}, {190, 66}, false), {0, 0}, "First x2", {190, 66})
        ->GetComponent<engine::UiText>()
        ->fit = true;

    const std::vector<std::string> found = Found(&FindTextsPastTheirPills);
    engine::UiSprites::SetLookup(nullptr);
    EXPECT_TRUE(Names(found, "Narrow/Text")) << All(found);
    EXPECT_EQ(found.size(), 1u) << All(found);
}

// Wrong values, as a table of what a label shows: each flaw is named once, each sound value not.
TEST_F(ScreenFaultsTest, NamesValuesThatCannotBeRight) {
    struct Case {
        const char* text;
        bool wrong;
    };
    const Case cases[] = {
        {"50000000/2", true},     {"174/100", true},          {"Entries 5/3", true},
        {"2/2", false},           {"1.2K/5K", false},         {"N/A", true},
        {"$0.00", true},          {"$10.00", false},          {"Free", false},
        {"27023d 3h left", true}, {"6d 14h 57m left", false}, {"2544648", true},
        {"1,500,000", false},     {"12.3K", false},           {"Player91024a", false},
        {"1234", false},          {"3.4k/2k", true},          {"1.2k/2k", false},
    };
    engine::Node* panel = Panel("Panel", nullptr, {0, 0}, {1400, 3000});
    for (size_t i = 0; i < std::size(cases); ++i)
        Label("Case" + std::to_string(i), panel, {0, 1400 - 170.0f * static_cast<float>(i)}, cases[i].text);
    // What the wallet holds against a price, and stamina over its cap, may pass their marks.
    Label("Cost", panel, {0, -1400}, "50.0M / 300");
    Label("Stamina", panel, {300, -1400}, "10.0K/30", {300, 80});
    // A screen whose name holds such a word in its middle shows goals like any other.
    Label("Points", Box("SpecialPriceShopUI", panel, {-400, -1400}, {400, 100}), {0, 0}, "174/100",
          {300, 80});

    const std::vector<std::string> found = Found(&FindWrongValues);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Names(found, "Panel/Case" + std::to_string(i)), cases[i].wrong) << cases[i].text << "\n"
                                                                                  << All(found);
    EXPECT_FALSE(Names(found, "Panel/Cost")) << All(found);
    EXPECT_FALSE(Names(found, "Panel/Stamina")) << All(found);
    EXPECT_TRUE(Names(found, "Panel/SpecialPriceShopUI/Points")) << All(found);
}

// An odds list's rows: a chance beside an empty name is named; one beside its prize, and a chance
// that stands alone in its row, are not.
TEST_F(ScreenFaultsTest, NamesChancesOfNothingNamed) {
    engine::Node* panel = Panel("Panel", nullptr, {0, 0}, {1200, 1600});
    const auto row = [&](const std::string& name, float y, const std::string& prize) {
        engine::Node* node = Box(name, panel, {0, y}, {1000, 112});
        if (prize != "-") Label("Name", node, {-200, 0}, prize);
        Label("Value", node, {380, 0}, "18.00%", {200, 72});
    };
    row("Nameless", 400, "");
    row("Named", 0, "Curtain tickets x2");
    row("Alone", -400, "-");

    const std::vector<std::string> found = Found(&FindWrongValues);
    EXPECT_TRUE(Names(found, "Panel/Nameless/Value")) << All(found);
    EXPECT_FALSE(Names(found, "Panel/Named/Value")) << All(found);
    EXPECT_FALSE(Names(found, "Panel/Alone/Value")) << All(found);
}

// A reward cell drawn by a screen's own component, as a pass track draws its cells.
class OwnRewardCell : public engine::Component, public cb::ShownReward {
public:
    int64_t amount = 0;
    engine::UiImage* picture = nullptr;
    engine::UiText* count = nullptr;
    int64_t ShownRewardAmount() const override { return amount; }
    const engine::UiImage* ShownRewardPicture() const override { return picture; }
    const engine::UiText* ShownRewardAmountText() const override { return count; }
};

// Reward cells of nothing, whichever component draws them: an amount of 0 and a cell without its
// picture are named, a cell of five with its picture is not.
TEST_F(ScreenFaultsTest, NamesRewardCellsOfNothing) {
    engine::Node* panel = Panel("Panel", nullptr, {0, 0}, {1200, 1600});
    const auto cell = [&](const std::string& name, float y, int64_t amount, const std::string& sprite) {
        engine::Node* node = Box(name, panel, {0, y}, {200, 200});
        auto* own = node->AddComponent<OwnRewardCell>();
        own->amount = amount;
        own->picture = Panel("Icon", node, {0, 0}, {160, 160}, sprite)->GetComponent<engine::UiImage>();
        own->count =
            Label("Count", node, {0, -70}, std::to_string(amount), {180, 60})->GetComponent<engine::UiText>();
    };
    cell("Nothing", 400, 0, "Sprites/Currency/Gem_Icon");
    cell("Unpictured", 0, 5, "");
    cell("Five", -400, 5, "Sprites/Currency/Gem_Icon");

    const std::vector<std::string> found = Found(&FindWrongValues);
    EXPECT_TRUE(Names(found, "Panel/Nothing")) << All(found);
    EXPECT_TRUE(Names(found, "Panel/Unpictured")) << All(found);
    EXPECT_FALSE(Names(found, "Panel/Five")) << All(found);
}

// Idle panels: an empty list in its box and a ribbon without words are named; a list in its box
// that says it has no entries yet, an empty list that no box marks out and a ribbon whose title is
// written over it by another text are not.
TEST_F(ScreenFaultsTest, NamesPanelsThatWaitForNothing) {
    engine::Node* panel = Panel("Panel", nullptr, {0, 0}, {1200, 2400});
    engine::Node* buffs = Box("Buffs", Panel("Box", panel, {0, 600}, {1000, 800}), {0, 0}, {1000, 700});
    buffs->AddComponent<engine::LinearLayout>();
    engine::Node* rows = Box("Rows", Panel("Ranks", panel, {0, -300}, {1000, 800}), {0, 0}, {1000, 700});
    rows->AddComponent<engine::LinearLayout>();
    Label("Empty", rows->Parent(), {0, 0}, "No entries yet");
    Box("Offers", panel, {0, -900}, {400, 400})->AddComponent<engine::LinearLayout>();
    engine::Node* bar = Panel("TitleBar", panel, {0, 1100}, {700, 150});
    Label("Title", bar, {0, 0}, "");
    engine::Node* written = Panel("Ribbon", panel, {0, -1100}, {700, 150});
    Label("Title", written, {0, 0}, "");
    Label("Heading", panel, {0, -1100}, "How it works");

    const std::vector<std::string> found = Found(&FindIdlePanels);
    EXPECT_TRUE(Names(found, "Panel/Box/Buffs")) << All(found);
    EXPECT_TRUE(Names(found, "Panel/TitleBar/Title")) << All(found);
    EXPECT_EQ(found.size(), 2u) << All(found);
}

// Square shades: a claimed tile's cover that fills it and a row's shade that stops short of its
// left end but meets its right corners are named; a rounded cover, a cover well inside its tile, a
// plain mark in a tile's middle, a touch catcher that no one sees and the screen's dim over
// everything are not.
TEST_F(ScreenFaultsTest, NamesSquareShadesOverRoundFrames) {
    // No sprite draws a plain rectangle of the colour.
    auto shade = [&](const std::string& name, engine::Node* parent, engine::Vec2 size, float alpha,
                     const std::string& sprite = "", engine::Vec2 at = {0, 0}) {
        auto* image = Box(name, parent, at, size)->AddComponent<engine::UiImage>();
        if (!sprite.empty()) image->SetSprite(sprite);
        image->color = {0.04f, 0.05f, 0.12f, alpha};
    };
    engine::Node* panel = Panel("Panel", nullptr, {0, 0}, {1200, 2000});
    shade("Cover",
          Panel("Claimed", panel, {-300, 600}, {180, 180}, "Sprites/UI/ItemFrame/UI_frame_item_Epic"),
          {170, 170}, 0.67f);
    engine::Node* row = Panel("Row", panel, {0, 200}, {1100, 240}, "Sprites/UI/Frame/list_row");
    shade("NotReached", row, {920, 230}, 0.4f, "", {90, 0});
    shade("Cover", Panel("Rounded", panel, {0, 600}, {180, 180}, "Sprites/UI/ItemFrame/UI_frame_item_Rare"),
          {180, 180}, 0.67f, "Sprites/UI/Frame/tint_round");
    shade("Cover", Panel("Inset", panel, {300, 600}, {180, 180}, "Sprites/UI/ItemFrame/UI_frame_item_Rare"),
          {120, 120}, 0.67f);
    shade("Mark", Panel("Marked", panel, {0, -300}, {180, 180}, "Sprites/UI/ItemFrame/UI_frame_item_Common"),
          {40, 40}, 1);
    shade("Catcher", Panel("Card", panel, {0, -700}, {1000, 300}, "Sprites/UI/Frame/panel_raised"),
          {1000, 300}, 1.0f / 255);
    shade("Dim", nullptr, {1440, 3040}, 0.8f);

    const std::vector<std::string> found = Found(&FindSquareShades);
    EXPECT_TRUE(Names(found, "Panel/Claimed/Cover")) << All(found);
    EXPECT_TRUE(Names(found, "Panel/Row/NotReached")) << All(found);
    EXPECT_EQ(found.size(), 2u) << All(found);
}

// Split words: a wrapping label too narrow for its word breaks it where the line ran out, in English
// and in a Japanese katakana name; one that wraps at its space, one whose name breaks where it holds
// a zero-width space, and one that fits are not named.
TEST_F(ScreenFaultsTest, NamesWordsSplitAcrossTwoLines) {
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string language = fonts.Language();
    fonts.SetLanguage("ja");
    engine::Node* panel = Panel("Panel", nullptr, {0, 0}, {1200, 2400});
    const engine::Vec2 narrow{200, 200};
    Label("Split", panel, {0, 900}, "Challenging", narrow);
    Label("Spaced", panel, {0, 600}, "Draw Again", narrow);
    Label("Katakana", panel, {0, 300}, "ラッキーカプセル", narrow);
    Label("Parted", panel, {0, 0}, "ラッキー\u200bカプセル", narrow);
    Label("Fits", panel, {0, -300}, "Challenging");

    const std::vector<std::string> found = Found(&FindSplitWords);
    fonts.SetLanguage(language);
    EXPECT_TRUE(Names(found, "Panel/Split")) << All(found);
    EXPECT_TRUE(Names(found, "Panel/Katakana")) << All(found);
    EXPECT_EQ(found.size(), 2u) << All(found);
}

}  // namespace
}  // namespace driver
