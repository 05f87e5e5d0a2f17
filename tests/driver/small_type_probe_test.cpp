#include "driver/small_type_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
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

}  // namespace
}  // namespace driver
