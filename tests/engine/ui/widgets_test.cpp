// Widgets built from markup on real frames: layout, touches through the canvases, and the
// lifetime cases (a widget destroyed inside its own handler).
#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/platform/letterbox.h"
#include "engine/records/fields.h"
#include "engine/render/camera_view.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_space.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

class Widgets : public testing::FrameTest {
protected:
    Widgets() { EventSystem::Get().Reset(); }
    ~Widgets() override { EventSystem::Get().Reset(); }

    Node* Build(const std::string& name, const std::string& markup) {
        TemplateErrors errors;
        library_.AddMarkup(name, markup, name + ".xml", errors);
        Node* node = library_.Instantiate(name, nullptr, errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        Frames(1);  // wakes and lays out
        return node;
    }
    static Rect RectOf(Node* node) { return node->GetComponent<RectTransform>()->WorldRect(); }
    void Send(InputEventType type, Vec2 at, bool pressed = false) {
        InputEvent e;
        e.type = type;
        e.canvas = at;
        e.pressed = pressed;
        EventSystem::Get().Handle(e);
    }
    void Tap(Vec2 at) {
        Send(InputEventType::PointerDown, at);
        Send(InputEventType::PointerUp, at);
    }
    void Drag(Vec2 from, Vec2 to, int steps) {
        Send(InputEventType::PointerDown, from);
        for (int i = 1; i <= steps; ++i) {
            Send(InputEventType::PointerMove, Vec2::Lerp(from, to, float(i) / steps), true);
            Frames(1);
        }
        Send(InputEventType::PointerUp, to);
    }
    Button* ButtonAt(Node* root, std::string_view path) { return root->Find(path)->GetComponent<Button>(); }

    TemplateLibrary library_;
};

// Counts clicks; the owner of the listener.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
};

::testing::AssertionResult Near(const Rect& a, const Rect& b) {
    auto close = [](float x, float y) { return std::fabs(x - y) < 0.01f; };
    if (close(a.x, b.x) && close(a.y, b.y) && close(a.w, b.w) && close(a.h, b.h))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "{" << a.x << ", " << a.y << ", " << a.w << ", " << a.h << "}";
}

}  // namespace

TEST_F(Widgets, LayoutsFitThemselvesToChildrenAndChildrenToThem) {
    Node* canvas = Build("Layouts", R"(<Canvas>
  <Column name="List" anchors="top" fitHeight="true" gap="24" padding="48">
    <Node name="A" component="LayoutElement" preferredHeight="100"/>
    <Node name="B" component="LayoutElement" preferredHeight="200"/>
  </Column>
  <Row name="Bar" anchors="bottom" size="0 200" pos="0 48">
    <Node name="X" component="LayoutElement" flexibleWidth="1"/>
    <Node name="Y" component="LayoutElement" flexibleWidth="2"/>
    <Image name="Badge" component="LayoutElement" ignoreLayout="true" anchors="top-right" size="60 60"/>
  </Row>
  <Image name="Panel" anchors="center" size="1000 600" pos="0 -400">
    <Button name="Close" anchors="top-right" size="130 130" pos="-24 -24">
      <Image name="Icon" size="-20 -20" anchors="stretch"/>
    </Button>
  </Image>
</Canvas>)");
    ASSERT_NE(canvas, nullptr);
    // The column takes its children's height, from the top of the canvas down.
    EXPECT_TRUE(Near(RectOf(canvas->Find("List")), {0, 3040 - 420, 1440, 420}));
    EXPECT_TRUE(Near(RectOf(canvas->Find("List/A")), {48, 3040 - 48 - 100, 1344, 100}));
    EXPECT_TRUE(Near(RectOf(canvas->Find("List/B")), {48, 3040 - 48 - 100 - 24 - 200, 1344, 200}));
    // The row shares its width by flexibility and stretches its children over its height; the
    // badge stays out of the layout.
    EXPECT_TRUE(Near(RectOf(canvas->Find("Bar/X")), {0, 48, 480, 200}));
    EXPECT_TRUE(Near(RectOf(canvas->Find("Bar/Y")), {480, 48, 960, 200}));
    EXPECT_TRUE(Near(RectOf(canvas->Find("Bar/Badge")), {1380, 188, 60, 60}));
    // Nested anchors: the close button in the panel's corner, its icon inset inside it.
    EXPECT_TRUE(
        Near(RectOf(canvas->Find("Panel/Close")), {220 + 1000 - 24 - 130, 820 + 600 - 24 - 130, 130, 130}));
    EXPECT_TRUE(Near(RectOf(canvas->Find("Panel/Close/Icon")), {1076, 1276, 110, 110}));

    // Adding a row grows the column at the next layout, or at once on request.
    Node* extra = canvas->Find("List")->AddChild("C");
    extra->AddComponent<RectTransform>();
    extra->AddComponent<LayoutElement>()->preferredHeight = 76;
    UiLayout::RebuildNow(canvas->Find("List"));
    EXPECT_FLOAT_EQ(RectOf(canvas->Find("List")).h, 420 + 24 + 76);
}

// A rectangle that a layout resizes takes the plain children inside it along in the same frame,
// however deep they sit: a dot pinned to the top-right corner of a column's row and of a box that
// fits its own height.
TEST_F(Widgets, WhatALayoutResizesTakesItsChildrenAlongInTheSameFrame) {
    Node* canvas = Build("Resized", R"(<Canvas>
  <Column name="List" anchors="top" fitHeight="true">
    <Node name="Row" component="LayoutElement" preferredHeight="100">
      <Node name="Inner" anchors="stretch">
        <Image name="Dot" anchors="top-right" size="10 10"/>
      </Node>
    </Node>
  </Column>
  <Node name="Box" anchors="bottom" size="400 0" component="LayoutElement" preferredHeight="100">
    <Node name="Inner" anchors="stretch">
      <Image name="Dot" anchors="top-right" size="10 10"/>
    </Node>
  </Node>
</Canvas>)");
    ASSERT_NE(canvas, nullptr);
    auto* fitter = canvas->Find("Box")->AddComponent<SizeFitter>();
    fitter->vertical = SizeFitter::Fit::Preferred;
    Frames(1);
    struct Case {
        const char* what;
        const char* sized;
        const char* dot;
    };
    for (const Case& c : {Case{"a column's row", "List/Row", "List/Row/Inner/Dot"},
                          Case{"a box fitting itself", "Box", "Box/Inner/Dot"}}) {
        Node* sized = canvas->Find(c.sized);
        for (float height : {100.f, 260.f, 40.f}) {
            sized->GetComponent<LayoutElement>()->preferredHeight = height;
            Frames(1);
            const Rect box = RectOf(sized), dot = RectOf(canvas->Find(c.dot));
            EXPECT_FLOAT_EQ(box.h, height) << c.what;
            EXPECT_TRUE(Near(dot, {box.Right() - 10, box.Top() - 10, 10, 10})) << c.what << " at " << height;
        }
    }
}

TEST_F(Widgets, TouchesStopAtABlockingLayerAndPassAThroughOne) {
    Node* screen = Build("Screen", R"(<Canvas>
  <Button name="Play" size="400 200"/>
  <Button name="Off" size="400 200" pos="0 -400" interactable="false"/>
</Canvas>)");
    Node* popup = Build("Overlay", R"(<Canvas sortOrder="10">
  <Group name="Toast" anchors="stretch">
    <Image name="Dim" color="#00000080"/>
  </Group>
</Canvas>)");
    auto* counter = screen->AddComponent<ClickCounter>();
    ButtonAt(screen, "Play")->OnClick(counter, &ClickCounter::Count);
    ButtonAt(screen, "Off")->OnClick(counter, &ClickCounter::Count);
    Vec2 play = RectOf(screen->Find("Play")).Center();

    Tap(play);
    EXPECT_EQ(counter->clicks, 0);
    EventSystem::TapCheck covered = EventSystem::Get().CheckTap(screen->Find("Play"));
    EXPECT_FALSE(covered.tappable);
    EXPECT_EQ(covered.reason, "it is covered by " + NodePath(popup->Find("Toast/Dim")));

    // A layer that does not block (a toast) lets the touch through to the button.
    popup->Find("Toast")->GetComponent<UiGroup>()->blocksRaycasts = false;
    EXPECT_TRUE(EventSystem::Get().CheckTap(screen->Find("Play")).tappable);
    Tap(play);
    EXPECT_EQ(counter->clicks, 1);

    // Held, a button shows its pressed picture; let go, its own again.
    auto* playImage = screen->Find("Play")->GetComponent<UiImage>();
    ButtonAt(screen, "Play")->pressedSprite = "Sprites/UI/Frame/button_primary_pressed";
    Send(InputEventType::PointerDown, play);
    EXPECT_EQ(playImage->stateSprite, "Sprites/UI/Frame/button_primary_pressed");
    Send(InputEventType::PointerUp, play);
    EXPECT_EQ(playImage->stateSprite, "");
    EXPECT_EQ(counter->clicks, 2);

    // A disabled button is reachable but does nothing, and neither does one in a disabled group.
    EXPECT_TRUE(EventSystem::Get().CheckTap(screen->Find("Off")).tappable);
    Tap(RectOf(screen->Find("Off")).Center());
    EXPECT_EQ(counter->clicks, 2);
    screen->AddComponent<UiGroup>()->interactable = false;
    Tap(play);
    EXPECT_EQ(counter->clicks, 2);

    // A release away from the pressed button is no click; a hidden button is not tappable.
    screen->GetComponent<UiGroup>()->interactable = true;
    Send(InputEventType::PointerDown, play);
    Send(InputEventType::PointerUp, {50, 50});
    EXPECT_EQ(counter->clicks, 2);
    screen->Find("Play")->SetActive(false);
    EXPECT_EQ(EventSystem::Get().CheckTap(screen->Find("Play")).reason, "it is hidden (inactive)");
}

// A player's tap lasts a few frames, and the button may move under the still finger: a popup
// growing in from its centre carries it outward, and a button's press feedback shrinks it. The
// release where the button stood when pressed is its click, unless another screen now lies there.
TEST_F(Widgets, AButtonThatMovesUnderAStillFingerTakesItsTap) {
    Node* screen = Build("Growing", R"(<Canvas>
  <Image name="Panel" size="800 800">
    <Button name="Close" size="100 100" pos="300 300"/>
    <Button name="Other" size="100 100" pos="150 150"/>
  </Image>
</Canvas>)");
    auto* counter = screen->AddComponent<ClickCounter>();
    ButtonAt(screen, "Panel/Close")->OnClick(counter, &ClickCounter::Count);
    auto* other = screen->AddComponent<ClickCounter>();
    ButtonAt(screen, "Panel/Other")->OnClick(other, &ClickCounter::Count);
    Node* panel = screen->Find("Panel");
    auto grownFrom = [&](float scale) {
        panel->SetLocalScale(scale);
        Frames(1);
        return RectOf(screen->Find("Panel/Close")).Center();
    };

    // Pressed part grown, released a moment later: the button has moved off the finger, onto the
    // panel's background.
    Vec2 at = grownFrom(0.7f);
    Send(InputEventType::PointerDown, at);
    grownFrom(1.0f);
    ASSERT_FALSE(RectOf(screen->Find("Panel/Close")).Contains(at));
    Send(InputEventType::PointerUp, at);
    EXPECT_EQ(counter->clicks, 1);

    // Pressed at its edge, released after its press feedback shrank it.
    Rect rest = RectOf(screen->Find("Panel/Close"));
    Vec2 edge{rest.x + 2, rest.y + 2};
    Send(InputEventType::PointerDown, edge);
    screen->Find("Panel/Close")->SetLocalScale(0.9f);
    Frames(1);
    Send(InputEventType::PointerUp, edge);
    EXPECT_EQ(counter->clicks, 2);
    screen->Find("Panel/Close")->SetLocalScale(1.0f);
    Frames(1);

    // The finger leaves where the button stood: no click.
    at = RectOf(screen->Find("Panel/Close")).Center();
    Send(InputEventType::PointerDown, at);
    Send(InputEventType::PointerUp, at + Vec2{0, -200});
    EXPECT_EQ(counter->clicks, 2);

    // Another button carried under the finger (a list unfolding) leaves the click to the pressed one.
    at = grownFrom(1.0f);
    Send(InputEventType::PointerDown, at);
    grownFrom(2.0f);
    ASSERT_TRUE(RectOf(screen->Find("Panel/Other")).Contains(at));
    Send(InputEventType::PointerUp, at);
    EXPECT_EQ(other->clicks, 0);
    EXPECT_EQ(counter->clicks, 3);

    // A button hidden between press and release takes nothing.
    at = grownFrom(1.0f);
    Send(InputEventType::PointerDown, at);
    screen->Find("Panel/Close")->SetActive(false);
    Send(InputEventType::PointerUp, at);
    EXPECT_EQ(counter->clicks, 3);
    screen->Find("Panel/Close")->SetActive(true);

    // A layer shown over it between press and release takes the release.
    at = grownFrom(1.0f);
    Send(InputEventType::PointerDown, at);
    Build("Cover", R"(<Canvas sortOrder="10"><Image name="Dim" anchors="stretch"/></Canvas>)");
    Send(InputEventType::PointerUp, at);
    EXPECT_EQ(counter->clicks, 3);
}

// A close button that destroys its own screen, at once, from inside its click.
class SelfClosing : public Component {
public:
    Ref<Button> _close;
    int closes = 0;
    FIELDS(_close)
    void Close() {
        ++closes;
        GetNode()->DestroyImmediate();
    }

private:
    void Awake() override { _close->OnClick(this, &SelfClosing::Close); }
};
REGISTER_COMPONENT(SelfClosing);

TEST_F(Widgets, AScreenDestroyedInsideItsOwnClickLeavesNothingDangling) {
    Node* screen = Build("Closing", R"(<Canvas component="SelfClosing">
  <Button ref="_close" name="Close" size="200 200"/>
</Canvas>)");
    Ref<Node> held(screen);
    Vec2 at = RectOf(screen->Find("Close")).Center();
    Tap(at);
    EXPECT_FALSE(held);
    Tap(at);  // nothing there any more
    Frames(2);
}

TEST_F(Widgets, AScrollViewDragsFlingsAndSpringsBackAndADragIsNoClick) {
    std::string rows;
    for (int i = 0; i < 20; ++i)
        rows += "<Button name=\"Row" + std::to_string(i) +
                "\" component=\"LayoutElement\" preferredHeight=\"200\"/>";
    Node* canvas = Build("Scroll", R"(<Canvas>
  <ScrollView name="List" anchors="center" size="1200 1000">
    <Mask ref="viewport" name="Viewport">
      <Column ref="content" name="Content" anchors="top" fitHeight="true">)" +
                                       rows + R"(</Column>
    </Mask>
  </ScrollView>
</Canvas>)");
    auto* scroll = canvas->Find("List")->GetComponent<ScrollView>();
    auto* counter = canvas->AddComponent<ClickCounter>();
    ButtonAt(canvas, "List/Viewport/Content/Row2")->OnClick(counter, &ClickCounter::Count);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1);

    Vec2 row2 = RectOf(canvas->Find("List/Viewport/Content/Row2")).Center();
    Drag(row2, row2 + Vec2{0, 600}, 10);
    EXPECT_EQ(counter->clicks, 0);
    float moved = scroll->content->AnchoredPosition().y;
    EXPECT_NEAR(moved, 600, 1);
    EXPECT_GT(scroll->Velocity().y, 0);
    // A finger put on a row of the moving list stops it; lifted, it flings again.
    Frames(2);
    Vec2 row5 = RectOf(canvas->Find("List/Viewport/Content/Row5")).Center();
    Send(InputEventType::PointerDown, row5);
    EXPECT_EQ(scroll->Velocity().y, 0);
    Send(InputEventType::PointerUp, row5);
    EXPECT_EQ(counter->clicks, 0);
    Drag(row2, row2 + Vec2{0, 300}, 5);
    moved = scroll->content->AnchoredPosition().y;
    Frames(240);
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_GT(scroll->content->AnchoredPosition().y, moved);
    EXPECT_LE(scroll->content->AnchoredPosition().y, 3000);

    // Rows scrolled out of the viewport are clipped: a touch there misses them.
    EXPECT_FALSE(EventSystem::Get().CheckTap(canvas->Find("List/Viewport/Content/Row0")).tappable);

    // Pulled past the top, it gives way, then springs back to the top.
    scroll->SetNormalizedPosition(1, 1);
    Vec2 middle = RectOf(canvas->Find("List")).Center();
    Drag(middle, middle - Vec2{0, 400}, 8);
    EXPECT_LT(scroll->content->AnchoredPosition().y, 0);
    EXPECT_GT(scroll->content->AnchoredPosition().y, -400);
    Frames(120);
    EXPECT_NEAR(scroll->content->AnchoredPosition().y, 0, 0.5f);

    // A plain tap on a row is a click.
    Tap(RectOf(canvas->Find("List/Viewport/Content/Row2")).Center());
    EXPECT_EQ(counter->clicks, 1);

    // A finger held on a row while another finger drags the list, or the wheel turns it, lets go
    // of no click: the row has left it.
    auto heldWhile = [&](auto&& moveTheList) {
        Vec2 held = RectOf(canvas->Find("List/Viewport/Content/Row2")).Center();
        Send(InputEventType::PointerDown, held);
        moveTheList();
        Frames(1);
        Send(InputEventType::PointerUp, held);
        scroll->SetNormalizedPosition(1, 1);
        Frames(1);
    };
    heldWhile([&] {
        auto finger = [&](InputEventType type, Vec2 at) {
            InputEvent e;
            e.type = type;
            e.pointer = 1;
            e.canvas = at;
            e.pressed = true;
            EventSystem::Get().Handle(e);
        };
        Vec2 from = RectOf(canvas->Find("List/Viewport/Content/Row4")).Center();
        finger(InputEventType::PointerDown, from);
        for (int i = 1; i <= 5; ++i) {
            finger(InputEventType::PointerMove, from + Vec2{0, 60.0f * i});
            Frames(1);
        }
        finger(InputEventType::PointerUp, from + Vec2{0, 300});
    });
    heldWhile([&] {
        InputEvent e;
        e.type = InputEventType::Wheel;
        e.canvas = RectOf(canvas->Find("List")).Center();
        e.wheel = Vec2{0, -3};
        EventSystem::Get().Handle(e);
    });
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(Widgets, TogglesSlidersAndTextFieldsTakeTheirInput) {
    Node* canvas = Build("Controls", R"(<Canvas>
  <ToggleGroup name="Tabs" anchors="top" size="0 200">
    <Toggle name="A" anchors="top-left" size="300 200" isOn="true"/>
    <Toggle name="B" anchors="top-right" size="300 200"/>
  </ToggleGroup>
  <Slider name="Volume" size="1000 100" min="0" max="10" wholeNumbers="true">
    <Image ref="fill" name="Fill"/>
  </Slider>
  <Input name="Code" size="800 150" pos="0 -500" characterLimit="5"><Image ref="label"/></Input>
</Canvas>)");
    auto* a = canvas->Find("Tabs/A")->GetComponent<Toggle>();
    auto* b = canvas->Find("Tabs/B")->GetComponent<Toggle>();
    Tap(RectOf(canvas->Find("Tabs/B")).Center());
    EXPECT_TRUE(b->isOn);
    EXPECT_FALSE(a->isOn);
    Tap(RectOf(canvas->Find("Tabs/B")).Center());  // the one that is on stays on
    EXPECT_TRUE(b->isOn);

    auto* volume = canvas->Find("Volume")->GetComponent<Slider>();
    Rect track = RectOf(canvas->Find("Volume"));
    Tap({track.x + track.w * 0.72f, track.Center().y});
    EXPECT_FLOAT_EQ(volume->value, 7);
    EXPECT_FLOAT_EQ(volume->fill->spec.anchorMax.x, 0.7f);

    auto* code = canvas->Find("Code")->GetComponent<TextInput>();
    std::vector<std::string> changes;
    code->onValueChanged.Connect(canvas, [&](const std::string& t) { changes.push_back(t); });
    Tap(RectOf(canvas->Find("Code")).Center());
    ASSERT_TRUE(code->Focused());
    InputEvent typed;
    typed.type = InputEventType::Text;
    typed.text = "ab\xED\x95\x9C";  // "ab" and one Korean syllable
    EventSystem::Get().Handle(typed);
    typed.text = "cdef";
    EventSystem::Get().Handle(typed);
    EXPECT_EQ(code->text,
              "ab\xED\x95\x9C"
              "cd");
    InputEvent back;
    back.type = InputEventType::KeyDown;
    back.key = Key::Backspace;
    EventSystem::Get().Handle(back);
    EventSystem::Get().Handle(back);
    EXPECT_EQ(code->text, "ab\xED\x95\x9C");
    EXPECT_EQ(changes.size(), 4u);
    // Escape belongs to the field while it is focused; the way back comes only without one.
    int backs = 0;
    EventSystem::Get().onBack.Connect(canvas, [&] { ++backs; });
    InputEvent escape;
    escape.type = InputEventType::KeyDown;
    escape.key = Key::Escape;
    EventSystem::Get().Handle(escape);
    EXPECT_EQ(backs, 0);
    Tap({50, 50});  // a touch elsewhere ends the edit
    EXPECT_FALSE(code->Focused());
    EventSystem::Get().Handle(escape);
    EXPECT_EQ(backs, 1);
}

// The hint stands while nothing is typed, focused or not, with the caret at its head while focused:
// the popups focus their fields as they open, and a hint that went with the focus was never seen.
TEST_F(Widgets, AnEmptyFieldShowsItsHintFocusedOrNot) {
    Node* canvas = Build("Field", R"(<Canvas>
  <Input name="Code" size="800 150" hint="Coupon code"><Text ref="label"/><Text name="Hint" ref="placeholder"/></Input>
</Canvas>)");
    auto* code = canvas->Find("Code")->GetComponent<TextInput>();
    auto* label = code->label->GetNode()->GetComponent<UiText>();
    Node* hint = canvas->Find("Code/Hint");
    auto shown = [&] {
        return hint->ActiveSelf() ? hint->GetComponent<UiText>()->text : std::string("(hidden)");
    };
    struct Case {
        const char* what;
        bool focused;
        const char* typed;
        const char* label;
        const char* hint;
    } cases[] = {
        {"empty", false, "", "", "Coupon code"},
        {"empty and focused", true, "", "", "|Coupon code"},
        {"typed and focused", true, "AB", "AB|", "(hidden)"},
        {"typed", false, "AB", "AB", "(hidden)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        code->SetText(c.typed);
        if (c.focused)
            code->Focus();
        else
            code->Blur();
        EXPECT_EQ(label->text, c.label);
        EXPECT_EQ(shown(), c.hint);
    }
    code->hint.clear();  // with no hint the caret stays the label's
    code->SetText("");
    code->Focus();
    EXPECT_EQ(label->text, "|");
}

}  // namespace engine

namespace engine {

TEST(UiSpace, PointsRoundTripBetweenWorldScreenAndCanvas) {
    Letterbox fit = Letterbox::Fit(1000, 1600);  // bars above and below the canvas
    CameraView camera{.position = {0, 0}, .halfHeight = 1520};
    for (Vec2 p : {Vec2{0, 0}, Vec2{720, 1520}, Vec2{1440, 3040}, Vec2{13, 2900}}) {
        Vec2 screen = UiSpace::CanvasToScreen(fit, p);
        Vec2 back = UiSpace::ScreenToCanvas(fit, screen);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
        Vec2 world = UiSpace::CanvasToWorld(camera, fit, p);
        Vec2 again = UiSpace::WorldToCanvas(camera, fit, world);
        EXPECT_NEAR(again.x, p.x, 1e-2f);
        EXPECT_NEAR(again.y, p.y, 1e-2f);
    }
    // A camera that sees the canvas's height centred on the origin puts the origin mid-canvas.
    Vec2 centre = UiSpace::WorldToCanvas(camera, fit, {0, 0});
    EXPECT_NEAR(centre.x, 720, 0.5f);
    EXPECT_NEAR(centre.y, 1520, 0.5f);
}

}  // namespace engine
