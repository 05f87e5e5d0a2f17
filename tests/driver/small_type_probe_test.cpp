#include "driver/small_type_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_mask.h"
#include "engine/ui/ui_text.h"

namespace driver {
namespace {

class SmallTypeProbeTest : public engine::testing::FrameTest {
protected:
    engine::Node* Holder(const std::string& name, engine::Node* parent, float scale) {
        engine::Node* node = engine::Node::Create(name);
        node->SetParent(parent);
        node->AddComponent<engine::RectTransform>()->SetSizeDelta({1200, 200});
        node->SetLocalScale(scale);
        return node;
    }
    engine::UiText* Label(const std::string& name, engine::Node* parent, const std::string& text,
                          float size) {
        engine::Node* node = engine::Node::Create(name);
        node->SetParent(parent);
        auto* rect = node->AddComponent<engine::RectTransform>();
        auto* label = node->AddComponent<engine::UiText>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({1200, 200});
        label->text = text;
        label->size = size;
        return label;
    }
};

bool Names(const std::vector<std::string>& found, const std::string& path) {
    for (const std::string& line : found)
        if (line.starts_with(path + " at ")) return true;
    return false;
}

// A shown text is named when a glyph of it is drawn under the least, in canvas units: by its own
// size, a smaller size inside its rich text, a parent's scale, or a fit that shrinks it with the
// text it holds; a canvas drawn larger or smaller keeps its units; a hidden text, one faded out with
// its group, one scaled away to nothing and one just at the least are not named.
TEST_F(SmallTypeProbeTest, NamesEachShownTextDrawnUnderTheLeast) {
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    canvas->SetLocalScale(0.25f);
    Label("Body", canvas, "Body", 48);
    Label("Small", canvas, "Small", 34);
    Label("Rich", canvas, "Body and <size=30>small</size>", 48);
    Label("AtScale", Holder("Row", canvas, 0.8f), "Reads", 48);
    Label("Under", Holder("Flight", canvas, 0.5f), "Flies", 48);
    Label("Gone", Holder("Popped", canvas, 0), "Not yet", 48);
    engine::Node* faded = Holder("Queued", canvas, 1);
    faded->AddComponent<engine::UiGroup>()->alpha = 0;
    Label("Waiting", faded, "Waiting", 20);
    engine::UiText* hidden = Label("Hidden", canvas, "Hidden", 20);
    hidden->GetNode()->SetActive(false);
    engine::UiText* fitted =
        Label("Fitted", canvas, "A long line of words that its narrow box cannot hold", 48);
    fitted->GetNode()->GetComponent<engine::RectTransform>()->SetSizeDelta({300, 60});
    fitted->fit = true;
    fitted->minSize = 20;
    fitted->wrap = false;
    Frames(2);

    const std::vector<std::string> found = FindSmallTypeShown();
    std::string all;
    for (const std::string& line : found) all += line + "\n";
    EXPECT_TRUE(Names(found, "Small")) << all;
    EXPECT_TRUE(Names(found, "Rich")) << all;
    EXPECT_TRUE(Names(found, "Flight/Under")) << all;
    EXPECT_TRUE(Names(found, "Fitted")) << all;
    EXPECT_EQ(found.size(), 4u) << all;
}

bool NamesCut(const std::vector<std::string>& found, const std::string& path, const std::string& how) {
    for (const std::string& line : found)
        if (line.starts_with(path + " " + how)) return true;
    return false;
}

// A shown text is named as cut when an ellipsis ends it, a line of it runs out of its rectangle's
// sides or its lines stand taller than it; one that fits, one that a fit shrinks into its box, a
// single line standing taller than a low box and a hidden one are not.
TEST_F(SmallTypeProbeTest, NamesEachShownTextThatItsRectangleCannotHold) {
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    const std::string words = "A long line of words that its narrow box cannot hold";
    auto boxed = [&](const std::string& name, float width, float height) {
        engine::UiText* label = Label(name, canvas, words, 48);
        label->GetNode()->GetComponent<engine::RectTransform>()->SetSizeDelta({width, height});
        return label;
    };
    Label("Fits", canvas, "Reads whole", 48);
    boxed("Cut", 300, 120)->ellipsis = true;
    boxed("Wide", 300, 120)->wrap = false;
    boxed("Tall", 600, 90);  // five lines where one stands
    // Hung from the top, its lines run out below alone; stood on the bottom, above alone.
    boxed("Hung", 600, 90)->align = engine::ChildAlignment::UpperCenter;
    boxed("Stood", 600, 90)->align = engine::ChildAlignment::LowerCenter;
    engine::UiText* shrunk = boxed("Shrunk", 300, 60);
    shrunk->wrap = false;
    shrunk->fit = true;
    shrunk->minSize = 10;
    Label("Low", canvas, "One line", 48)
        ->GetNode()
        ->GetComponent<engine::RectTransform>()
        ->SetSizeDelta({1200, 20});
    engine::UiText* hidden = boxed("Hidden", 300, 120);
    hidden->wrap = false;
    hidden->GetNode()->SetActive(false);
    Frames(2);

    const std::vector<std::string> found = FindCutTextShown();
    std::string all;
    for (const std::string& line : found) all += line + "\n";
    EXPECT_TRUE(NamesCut(found, "Cut", "ends in an ellipsis")) << all;
    EXPECT_TRUE(NamesCut(found, "Wide", "runs out of its sides")) << all;
    for (const char* tall : {"Tall", "Hung", "Stood"})
        EXPECT_TRUE(NamesCut(found, tall, "runs out of its top or bottom")) << tall << "\n" << all;
    EXPECT_EQ(found.size(), 5u) << all;
}

// A named text shows whole only where it shows at all and its rectangle holds it in one piece: a
// name too wide for a line, split in two inside a box tall enough for both pieces, is cut as surely
// as one that runs out of its box; words that wrap at their spaces are whole, unless they take more
// lines than the step asks for.
TEST_F(SmallTypeProbeTest, TellsHowANamedTextFailsToShowWhole) {
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    struct Case {
        const char* name;
        const char* text;
        bool wrap;
        bool shown;
        const char* cut;
        size_t maxLines = 0;  // none: any number of lines
    };
    const Case cases[] = {
        {"Whole", "Reads whole", true, true, ""},
        {"Wrapped", "Twelve wide letters", true, true, ""},
        {"Split", "WWWWWWWWWWWW", true, true, "splits a word across its lines"},
        {"Wide", "WWWWWWWWWWWW", false, true, "runs out of its sides"},
        {"Hidden", "Reads whole", true, false, "shows no text"},
        {"Empty", "", true, true, "shows no text"},
        {"OneLine", "Reads whole", true, true, "", 1},
        {"WrappedOnce", "Reads whole twice", true, true, "takes 2 lines", 1},
        {"WrappedTwice", "Reads whole twice", true, true, "", 2},
    };
    for (const Case& c : cases) {
        engine::UiText* label = Label(c.name, canvas, c.text, 48);
        label->GetNode()->GetComponent<engine::RectTransform>()->SetSizeDelta({300, 400});
        label->wrap = c.wrap;
        label->fit = true;
        label->GetNode()->SetActive(c.shown);
    }
    Frames(2);

    for (const Case& c : cases) {
        const engine::Node* node = canvas->FindChild(c.name);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(CutOf(*node, c.maxLines), c.cut) << c.name;
    }
}

// A node of the given size, centred at `at` in its parent.
engine::Node* Placed(const std::string& name, engine::Node* parent, engine::Vec2 size, engine::Vec2 at) {
    engine::Node* node = engine::Node::Create(name);
    node->SetParent(parent);
    auto* rect = node->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return node;
}

engine::UiText* Words(const std::string& name, engine::Node* parent, const std::string& text,
                      engine::Vec2 at) {
    auto* label = Placed(name, parent, {600, 80}, at)->AddComponent<engine::UiText>();
    label->text = text;
    label->wrap = false;
    return label;
}

// The overlaps found on the screens shown now are these lines, in any order, and no others.
void ExpectOverlapsNamed(std::vector<std::string> wanted) {
    std::vector<std::string> found = FindTextOverButtonsShown();
    std::sort(found.begin(), found.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(found, wanted);
}

// A shown text is named when its words run over the edge of a button of its screen that they are
// no part of: a title under a close button. Its own button's label, words laid on a button (a
// count on its cell), a screen's backdrop, another screen's button, a list row scrolled out of its
// mask, a button under a cover that takes its touches, to the cover's own words (a closed row's
// level over its rewards), and a badge's words that its image holds (a ribbon across a tile's
// corner) are not.
TEST_F(SmallTypeProbeTest, NamesEachShownTextThatRunsOverTheEdgeOfAButton) {
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    engine::Node* layer = Placed("Layer", canvas, {1440, 3040}, {0, 0});
    engine::Node* screen = Placed("Popup", layer, {1440, 3040}, {0, 0});
    Placed("Dim", screen, {1440, 3040}, {0, 0})->AddComponent<engine::Button>();
    Words("Title", screen, "A long title that runs on", {0, 1000});
    Placed("Close", screen, {130, 130}, {300, 1000})->AddComponent<engine::Button>();
    engine::Node* cell = Placed("Cell", screen, {400, 200}, {0, 600});
    cell->AddComponent<engine::Button>();
    Words("Count", screen, "12", {0, 600});
    engine::Node* action = Placed("Action", screen, {700, 160}, {0, 200});
    action->AddComponent<engine::Button>();
    Words("Label", action, "A label that fills it whole", {0, 0});
    Words("Note", screen, "A note that runs long", {0, -500});
    engine::Node* list = Placed("List", screen, {700, 200}, {0, -900});
    list->AddComponent<engine::UiMask>();
    Words("Hidden", list, "A row out of view", {0, -400});
    Placed("Below", list, {130, 130}, {0, -400})->AddComponent<engine::Button>();
    engine::Node* lobby = Placed("Lobby", layer, {1440, 3040}, {0, 0});
    Placed("SideButton", lobby, {200, 200}, {250, -500})->AddComponent<engine::Button>();
    engine::Node* row = Placed("Row", screen, {1200, 300}, {0, -1300});
    row->AddComponent<engine::Button>();
    Placed("Reward", row, {130, 130}, {-300, -50})->AddComponent<engine::Button>();
    engine::Node* lock = Placed("Lock", row, {1200, 300}, {0, 0});
    lock->AddComponent<engine::UiImage>();
    Words("Level", lock, "Opens at player level 35", {-100, -50});
    // A badge over a button's middle alone leaves the rest of it to touches that its words run over.
    engine::Node* shelf = Placed("Shelf", screen, {1200, 300}, {0, 1350});
    shelf->AddComponent<engine::Button>();
    engine::Node* prize = Placed("Prize", shelf, {130, 130}, {-300, -50});
    prize->AddComponent<engine::UiImage>();
    prize->AddComponent<engine::Button>();
    engine::Node* seal = Placed("Seal", shelf, {40, 40}, {-300, -50});
    seal->AddComponent<engine::UiImage>();
    Words("Sealed", seal, "Opens at player level 35", {200, 0});
    // A ribbon across a tile's corner holds its words: a badge on the tile.
    Placed("Tile", screen, {210, 210}, {-400, -1900})->AddComponent<engine::Button>();
    engine::Node* ribbon = Placed("Ribbon", screen, {260, 66}, {-260, -1810});
    ribbon->AddComponent<engine::UiImage>()->raycastTarget = false;
    Words("Bonus", ribbon, "+20 gems", {0, 0})
        ->GetNode()
        ->GetComponent<engine::RectTransform>()
        ->SetSizeDelta({240, 60});
    Frames(2);

    ExpectOverlapsNamed({"Layer/Popup/Title runs over the button Layer/Popup/Close",
                         "Layer/Popup/Shelf/Seal/Sealed runs over the button Layer/Popup/Shelf/Prize"});
}

// A shown text is named when its words meet another text's: on one screen (a tag over a subtitle),
// or on a screen drawn over another with nothing between (a pill of a screen over a title of the
// one beneath). A text laid twice (its shadow), a text under another screen's dimmed backdrop and
// one under the panel that the other text stands on, as its child or drawn after it beside it (a
// toast's pill and its words), are not.
TEST_F(SmallTypeProbeTest, NamesEachShownTextThatMeetsAnother) {
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    engine::Node* layer = Placed("Layer", canvas, {1440, 3040}, {0, 0});
    engine::Node* lobby = Placed("Lobby", layer, {1440, 3040}, {0, 0});
    Words("Title", lobby, "Outpost Gate", {0, 1200});
    Words("TitleShadow", lobby, "Outpost Gate", {4, 1196});
    Words("Subtitle", lobby, "Stage cleared", {0, 1100});
    Words("Tag", lobby, "Chain", {100, 1090});
    Words("Record", lobby, "Best: 62%", {0, 800});
    Words("Label", lobby, "Quests", {0, 400});
    engine::Node* hud = Placed("Hud", layer, {1440, 3040}, {0, 0});
    Words("Pill", hud, "30/30", {50, 1210});
    engine::Node* panelled = Placed("Sheet", layer, {1440, 3040}, {0, 0});
    engine::Node* panel = Placed("Panel", panelled, {800, 300}, {0, 800});
    panel->AddComponent<engine::UiImage>();
    Words("Heading", panel, "Patrol", {0, 0});
    engine::Node* toast = Placed("Toast", layer, {1440, 3040}, {0, 0});
    Placed("Pill", toast, {700, 160}, {0, 1100})->AddComponent<engine::UiImage>();
    Words("Message", toast, "Daily tickets + 3", {0, 1100});
    engine::Node* popup = Placed("Popup", layer, {1440, 3040}, {0, 0});
    Placed("Dim", popup, {1440, 3040}, {0, 0})->AddComponent<engine::UiImage>()->color = {0, 0, 0, 0.7f};
    Words("Note", popup, "A note over the dim", {0, 400});
    Frames(2);

    ExpectOverlapsNamed({"Layer/Lobby/Subtitle overlaps the text Layer/Lobby/Tag",
                         "Layer/Hud/Pill stands over the text Layer/Lobby/Title",
                         "Layer/Hud/Pill stands over the text Layer/Lobby/TitleShadow"});
}

// A shot's text faults are led by their kind: type under the least size, a text that runs out of
// its rectangle and texts that meet. A name that an ellipsis shortens is no fault, and neither are
// a card that a tween still grows in, the words it crosses on its way, words that a bubble drawn
// later hides whole, nor the bubble's words over a button whose edge it hides; words that it hides
// in part show cut at its edge.
TEST_F(SmallTypeProbeTest, NamesATextFaultByItsKindLeavingOutWhatATweenCarries) {
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    engine::Node* layer = Placed("Layer", canvas, {1440, 3040}, {0, 0});
    engine::Node* screen = Placed("Popup", layer, {1440, 3040}, {0, 0});
    Words("Small", screen, "Fine print", {0, 1200})->size = 30;
    engine::UiText* wide =
        Words("Wide", screen, "A long line of words that its narrow box cannot hold", {0, 800});
    wide->wrap = false;
    wide->GetNode()->GetComponent<engine::RectTransform>()->SetSizeDelta({300, 120});
    engine::UiText* shortened = Words("Name", screen, "A long name that an ellipsis ends", {0, 400});
    shortened->ellipsis = true;
    shortened->GetNode()->GetComponent<engine::RectTransform>()->SetSizeDelta({300, 120});
    Words("Title", screen, "Pick a card", {0, 0});
    Words("Tag", screen, "New", {60, -10});
    engine::Node* flight = Placed("Flight", screen, {1440, 600}, {0, -800});
    flight->SetLocalScale(0.6f);
    engine::Tweens::ScaleTo(flight, {1, 1}, 1);
    Words("Card", flight, "Rocket Tower", {0, 0});
    Words("Crossed", screen, "Your cards", {0, -800});
    Words("Season", screen, "Season 3", {0, -1340});
    Words("Rivals", screen, "Next rivals", {0, -1410});
    Placed("Gauge", screen, {300, 60}, {-300, -1370})->AddComponent<engine::Button>();
    engine::Node* bubble = Placed("Bubble", screen, {700, 300}, {0, -1260});
    bubble->AddComponent<engine::UiImage>();
    Words("Tip", bubble, "Resists Nature units", {0, -110});
    Frames(2);

    std::vector<std::string> found = FindTextFaultsShown();
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 4u) << ::testing::PrintToString(found);
    EXPECT_TRUE(found[0].starts_with("cut text: Layer/Popup/Wide runs out of its sides")) << found[0];
    EXPECT_EQ(found[1], "overlap: Layer/Popup/Rivals overlaps the text Layer/Popup/Bubble/Tip");
    EXPECT_EQ(found[2], "overlap: Layer/Popup/Title overlaps the text Layer/Popup/Tag");
    EXPECT_TRUE(found[3].starts_with("small type: Layer/Popup/Small at 30.0")) << found[3];
}

}  // namespace
}  // namespace driver
