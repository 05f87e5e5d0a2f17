/*
 * Builds live node trees from template markup and checks the result: refs bound, attribute text
 * turned into field values, and faults reported with file and line. The fixture holds one library
 * and one error list; markup is added under a name, and instantiating that name yields nodes, or
 * null once a fault is found. The two registered components give the markup fields to fill. A test
 * that replaces a template clears the library first, because adding a name it already holds is
 * itself a fault.
 */
#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/records/fields.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_image.h"

namespace engine {

// The coupon popup of the template notes, as a feature would write it.
class CouponPopupUI : public Component {
public:
    // A single Ref like this one must be filled by an element's ref attribute or be listed in
    // optional on the component's own element; otherwise the build fails with "is not bound".
    Ref<TextInput> _codeInput;
    Ref<Button> _confirmButton;
    Ref<Button> _closeButton;
    Ref<UiImage> _glow;
    // Takes one entry for each element with ref="_rows", in markup order, so kCoupon gives A and
    // then B. Unlike a single Ref it may stay empty: the fault cases below never fill it and get
    // no error for it.
    std::vector<Ref<Node>> _rows;
    TemplateRef _rowTemplate;
    float showSeconds = 0;
    FIELDS(_codeInput, _confirmButton, _closeButton, _glow, _rows, _rowTemplate, showSeconds)

    bool boundWhenAwake = false;
    // The count is shared by all popups in the process and outlives a test, so a test that reads
    // it must set it to 0 first.
    static int& Awakened() {
        static int count = 0;
        return count;
    }

private:
    // Notes the state of the refs at the moment of waking. A check made after the build could not
    // tell refs bound before Awake from refs bound just after it.
    void Awake() override {
        ++Awakened();
        boundWhenAwake = _codeInput && _confirmButton && _closeButton;
    }
};
REGISTER_COMPONENT(CouponPopupUI);

namespace {

// The caller decides which of its own fields the close button fills: close="_closeButton" turns
// ref="{close}" into ref="_closeButton". The caller's children take the place of the slot,
// directly under Panel.
constexpr const char* kPopup = R"(<Node name="Popup">
  <Param name="title"/>
  <Param name="close" default=""/>
  <Image name="Dim" color="#0b0e1fcc"/>
  <Image name="Panel" anchors="center" size="1296 900">
    <Button ref="{close}" name="Close" anchors="top-right" size="130 130" pos="-24 -24"/>
    <Slot/>
  </Image>
</Node>)";

// The root's title and close go to the popup's parameters, while component, optional, showSeconds
// and _rowTemplate land on the built root node. The image with ref="label" binds to the input
// around it, not to CouponPopupUI, which has no such field.
constexpr const char* kCoupon = R"(<Popup component="CouponPopupUI" title="Coupon" close="_closeButton"
       optional="_glow" showSeconds="0.3" _rowTemplate="Row">
  <Column name="Body" gap="40" padding="48">
    <Input ref="_codeInput" hint="Enter a code"><Image ref="label"/></Input>
    <Button ref="_confirmButton" name="Confirm" size="560 180"/>
    <Node ref="_rows" name="A"/>
    <Node ref="_rows" name="B"/>
  </Column>
</Popup>)";

class TemplateBuild : public testing::FrameTest {
protected:
    TemplateBuild() {
        Add("Popup", kPopup);
        // Needed by kCoupon: its _rowTemplate="Row" is a fault unless the library holds a template
        // of that name.
        Add("Row", "<Node/>");
    }
    void Add(const std::string& name, const std::string& markup) {
        library_.AddMarkup(name, markup, name + ".xml", errors_);
    }
    // The errors of building `markup`, as "file:line: message".
    std::vector<std::string> Errors(const std::string& markup) {
        // Each call loads "Case" anew, so the previous one has to go first. Clearing also drops
        // the two base templates, which are therefore added again.
        library_.Clear();
        Add("Popup", kPopup);
        Add("Row", "<Node/>");
        Add("Case", markup);
        errors_.clear();
        EXPECT_EQ(library_.Instantiate("Case", nullptr, errors_), nullptr);
        std::vector<std::string> out;
        for (const auto& e : errors_) out.push_back(e.ToString());
        return out;
    }

    TemplateLibrary library_;
    TemplateErrors errors_;
};

}  // namespace

TEST_F(TemplateBuild, ThePopupBindsItsFieldsBeforeItWakes) {
    Add("CouponPopupUI", kCoupon);
    Node* root = library_.Instantiate("CouponPopupUI", nullptr, errors_);
    ASSERT_NE(root, nullptr) << errors_.front().ToString();
    auto* popup = root->GetComponent<CouponPopupUI>();
    ASSERT_NE(popup, nullptr);
    // No frame has run yet, so this also shows that Awake runs inside Instantiate, after the refs
    // are bound.
    EXPECT_TRUE(popup->boundWhenAwake);
    EXPECT_EQ(root->Name(), "CouponPopupUI");  // named after the screen, not the popup it extends
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_EQ(popup->_closeButton->GetNode()->Name(), "Close");
    EXPECT_EQ(popup->_confirmButton->GetNode()->Name(), "Confirm");
    EXPECT_EQ(popup->_codeInput->hint, "Enter a code");
    ASSERT_EQ(popup->_rows.size(), 2u);
    EXPECT_EQ(popup->_rows[1]->Name(), "B");
    // Nothing in the markup refers to _glow; being listed in optional, it stays empty without an
    // error.
    EXPECT_FALSE(popup->_glow);
    EXPECT_FLOAT_EQ(popup->showSeconds, 0.3f);
    EXPECT_EQ(popup->_rowTemplate.name, "Row");

    Node* body = root->Find("Panel/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetComponent<LinearLayout>()->gap, 40);
    EXPECT_TRUE(body->GetComponent<LinearLayout>()->vertical);
    // A single number in padding stands for all four sides.
    EXPECT_EQ(body->GetComponent<LinearLayout>()->padding, (Padding{48, 48, 48, 48}));
    auto* close = popup->_closeButton->GetNode()->GetComponent<RectTransform>();
    EXPECT_EQ(close->spec.anchorMin, (Vec2{1, 1}));
    EXPECT_EQ(close->spec.sizeDelta, (Vec2{130, 130}));

    // The reference holds a template's name, so the library to look it up in is passed with each
    // call.
    Node* row = popup->_rowTemplate.Instantiate(body, library_);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Parent(), body);
}

TEST_F(TemplateBuild, BindingFaultsNameTheirFileAndLine) {
    struct Case {
        const char* markup;
        const char* error;
    };
    // Each case leaves exactly one thing to complain about; other required refs are bound or made
    // optional. In the second case _confirmButton meets the wrong type and remains empty, yet the
    // mismatch is the one error: it is not reported again as unbound.
    const Case cases[] = {
        {"<Node component=\"CouponPopupUI\" optional=\"_glow\">\n  <Input ref=\"_codeInput\"><Image "
         "ref=\"label\"/></Input>\n"
         "  <Button ref=\"_confirmButton\"/>\n</Node>",
         "Case.xml:1: CouponPopupUI field '_closeButton' (Button) is not bound: add ref=\"_closeButton\" to "
         "an "
         "element inside, or optional=\"_closeButton\" here"},
        {"<Node component=\"CouponPopupUI\" optional=\"_glow _closeButton _codeInput\">\n"
         "  <Image ref=\"_confirmButton\"/>\n</Node>",
         "Case.xml:2: ref=\"_confirmButton\" wants a Button, which <Image> has not"},
        {"<Node>\n  <Image ref=\"_nowhere\"/>\n</Node>",
         "Case.xml:2: ref=\"_nowhere\": no component above has a field of that name"},
        {"<Node>\n  <Image colour=\"#fff\"/>\n</Node>", "Case.xml:2: <Image> has no field 'colour'"},
        {"<Node>\n  <Image fill=\"lots\"/>\n</Node>", "Case.xml:2: fill=\"lots\" is not a number"},
        {"<Node>\n  <Image mode=\"Stretched\"/>\n</Node>",
         "Case.xml:2: mode=\"Stretched\" is not a name of a SpriteMode"},
        {"<Node>\n  <Node component=\"NoSuchUI\"/>\n</Node>", "Case.xml:2: unknown component 'NoSuchUI'"},
        {"<Node>\n  <Node anchors=\"middle\"/>\n</Node>",
         "Case.xml:2: anchors=\"middle\" is neither a preset (stretch, top, top-left, ...) nor four numbers"},
        // Less than nothing across a pinned point: a text there would lay itself out on no width.
        {"<Node>\n  <Node anchors=\"center\" size=\"-80 200\"/>\n</Node>",
         "Case.xml:2: size \"-80 200\" is negative across on anchors that meet there: stretch the anchors "
         "or give the size itself"},
        {"<Object>\n  <Object pivot=\"0 0\"/>\n</Object>",
         "Case.xml:2: <Object> has no rectangle for pivot="},
        {"<Object>\n  <Object pos=\"far\"/>\n</Object>", "Case.xml:2: pos=\"far\" is not two numbers"},
        {"<Node component=\"CouponPopupUI\" optional=\"_glow _closeButton _codeInput _confirmButton\" "
         "_rowTemplate=\"Rows\"/>",
         "Case.xml:1: _rowTemplate=\"Rows\" names no template"},
    };
    for (const Case& c : cases) {
        auto errors = Errors(c.markup);
        ASSERT_EQ(errors.size(), 1u) << c.markup << "\n" << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(errors[0], c.error);
    }
}

// A world object: a shot with a component of its own and a child, no rectangle anywhere.
class Spinner : public Component {
public:
    float degreesPerSecond = 0;
    std::vector<int> frames;
    Ref<Node> content;
    FIELDS(degreesPerSecond, frames, content)
};
REGISTER_COMPONENT(Spinner);

TEST_F(TemplateBuild, WorldObjectsUseTheSameTemplates) {
    // The outer Spinner needs optional="content" because the ref inside goes to Glow's Spinner,
    // which is nearer to Core, and leaves the outer field empty.
    Add("Shot", R"(<Object component="Spinner" degreesPerSecond="720" scale="0.5" frames="[3, 1, 2]"
        optional="content">
  <Object name="Glow" rotation="90" component="Spinner">
    <Object name="Core" ref="Spinner.content"/>
  </Object>
</Object>)");
    Node* shot = library_.Instantiate("Shot", nullptr, errors_);
    ASSERT_NE(shot, nullptr) << errors_.front().ToString();
    EXPECT_FLOAT_EQ(shot->GetComponent<Spinner>()->degreesPerSecond, 720);
    EXPECT_EQ(shot->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(shot->LocalScale(), (Vec2{0.5f, 0.5f}));
    // Markup gives rotation in degrees and the node holds radians: 90 becomes about 1.5708.
    EXPECT_NEAR(shot->Find("Glow")->LocalRotation(), 1.5707963f, 1e-5f);
    EXPECT_EQ(shot->GetComponent<Spinner>()->frames, (std::vector<int>{3, 1, 2}));
    // A ref may name its component; the nearest one of that name takes it.
    EXPECT_EQ(shot->Find("Glow")->GetComponent<Spinner>()->content->Name(), "Core");

    auto errors = Errors("<Object component=\"Spinner\" optional=\"content\" frames=\"[1,\"/>");
    ASSERT_EQ(errors.size(), 1u);
    // Compares the start of the message alone, so the wording of the list parser's own complaint
    // after the colon may change.
    EXPECT_EQ(errors[0].rfind("Case.xml:1: frames=\"[1,\": ", 0), 0u) << errors[0];
}

TEST_F(TemplateBuild, TheContentCheckBuildsEveryTemplateAndReportsEachFault) {
    CouponPopupUI::Awakened() = 0;
    Add("Good", "<Node><Image/></Node>");
    Add("Unbound", "<Node component=\"CouponPopupUI\" optional=\"_glow _codeInput _confirmButton\"/>");
    Add("Unknown", "<Node>\n  <Imag/>\n</Node>");
    library_.CheckAll(errors_);
    // The fixture's Popup is built too, and adds no error although its title is required and
    // nobody passes one.
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_EQ(errors_[0].file, "Unbound.xml");
    EXPECT_EQ(errors_[1].ToString(), "Unknown.xml:2: unknown tag <Imag>");
    // A frame passes before the count is read, so a wake-up put off until the next frame would
    // show as well.
    Frames(1);
    EXPECT_EQ(CouponPopupUI::Awakened(), 0);
}

// A list's rows instantiate one template again and again; each instance is what the library holds
// at that moment, its texts in the language of that moment, and a fault is reported every time.
TEST_F(TemplateBuild, EachInstanceFollowsTheTextsAndTemplatesOfItsMoment) {
    // The lookup captures this string by reference, so assigning to it later changes what the key
    // "greeting" yields.
    std::string greeting = "Hello";
    library_.SetTextLookup([&](std::string_view key) -> std::optional<std::string> {
        if (key == "greeting") return greeting;
        return std::nullopt;
    });
    Add("Item", "<Node/>");
    Add("Greeting", R"(<Node name="@greeting"><Item/></Node>)");
    Node* first = library_.Instantiate("Greeting", nullptr, errors_);
    Node* second = library_.Instantiate("Greeting", nullptr, errors_);
    ASSERT_TRUE(first && second) << (errors_.empty() ? "" : errors_.front().ToString());
    EXPECT_NE(first, second);
    EXPECT_EQ(second->Name(), "Hello");
    EXPECT_EQ(second->Children().size(), 1u);

    greeting = "Annyeong";  // another language
    // Texts are resolved during expansion and expansions are reused, so without this call the next
    // instance could still be named "Hello".
    library_.ForgetExpansions();
    EXPECT_EQ(library_.Instantiate("Greeting", nullptr, errors_)->Name(), "Annyeong");

    // Drops the templates along with what was expanded from them, but not the text lookup:
    // "@greeting" still resolves below.
    library_.Clear();
    Add("Item", "<Node><Node/></Node>");
    Add("Greeting", R"(<Node name="@greeting"><Item/></Node>)");
    EXPECT_EQ(library_.Instantiate("Greeting", nullptr, errors_)->Children()[0]->Children().size(), 1u);
    ASSERT_TRUE(errors_.empty()) << errors_.front().ToString();

    Add("Faulty", R"(<Node name="@nothing"/>)");
    for (int attempt = 0; attempt < 2; ++attempt) library_.Instantiate("Faulty", nullptr, errors_);
    // Two attempts, two errors: a failed build is not remembered as already reported.
    EXPECT_EQ(errors_.size(), 2u);
}

// Registered only inside its test, after the registry was first asked about it.
class LateWidget : public Component {
public:
    float speed = 0;
    FIELDS(speed)
};

TEST_F(TemplateBuild, AComponentRegisteredAfterItWasFirstMetIsFoundFromThen) {
    ComponentRegistry& registry = ComponentRegistry::Get();
    // The registry is one for the whole process and keeps what was added, so when the tests are
    // repeated in one run the lookup below would no longer start out empty.
    if (registry.Find("LateWidget")) GTEST_SKIP() << "registered by an earlier run of this test";
    Node* node = Node::Create("Late");
    auto* widget = node->AddComponent<LateWidget>();
    // This failed lookup is the point of the test: its result must not be remembered, or the
    // lookup after Add would still give null.
    EXPECT_EQ(registry.Find(*widget), nullptr);
    registry.Add<LateWidget>("LateWidget");
    const ComponentRegistry::Entry* entry = registry.Find(*widget);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "LateWidget");
    node->DestroyImmediate();
}

}  // namespace engine
