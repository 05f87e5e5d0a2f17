/*
 * Expands template markup into plain element trees and checks their tags, attributes, child order
 * and recorded places, without building nodes. The fixture supplies what expansion draws on: known
 * tags, a text lookup over a map, a theme and three shared templates. Expanding a name then fills
 * parameters and slots, merges styles, and replaces theme values and text keys by what they stand
 * for. Faults gather in one list that is cleared wherever a test counts them. Clearing the library
 * drops its templates but leaves the tags and the theme in place.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/templates/shown_literals.h"
#include "engine/templates/tag_registry.h"
#include "engine/templates/template_library.h"
#include "engine/templates/theme.h"

using namespace engine;

namespace {

// A value may name another, so wide_gap resolves through gap to 24. The style named after the tag
// Text is the default for texts that ask for no style. A style that extends another starts from
// its attributes: big_primary has the colour and sprite of primary and adds a size.
constexpr const char* kTheme = R"(<Theme>
  <Value name="act" value="#ffc233"/>
  <Value name="gap" value="24"/>
  <Value name="wide_gap" value="$gap"/>
  <Style name="Text" size="48"/>
  <Style name="title" for="Text" size="88" color="#f4f6ff"/>
  <Style name="primary" for="Image" color="$act" sprite="ui/button"/>
  <Style name="big_primary" extends="primary" size="600 160"/>
</Theme>)";

// The shared popup: a dimmed background, a panel with a title and a close button, and a slot.
constexpr const char* kPopup = R"(<Node name="Popup" layer="Popup">
  <Param name="title"/>
  <Param name="close" default=""/>
  <Image name="Dim" color="#00000099"/>
  <Panel>
    <Text name="Title" style="title" text="{title}"/>
    <Button ref="{close}" name="Close"/>
    <Slot/>
  </Panel>
</Node>)";

// The slot sits inside the column, so whatever a caller puts in a Panel becomes a child of Body.
// For the popup that means its title, its close button and then its own slot's content.
constexpr const char* kPanel = R"(<Image name="Panel" sprite="ui/panel">
  <Column name="Body" gap="$wide_gap"><Slot/></Column>
</Image>)";

// Button is a template here, not a tag: it expands to an Image. Its size is what a caller gets
// without asking for another, and having no slot it refuses children.
constexpr const char* kButton = R"(<Image style="primary" size="400 130">
  <Param name="text" default=""/>
  <Text name="Label" text="{text}"/>
</Image>)";

constexpr const char* kCoupon =
    R"(<Popup component="CouponPopupUI" title="@coupon_title" close="_closeButton">
  <Column gap="40">
    <Input ref="_codeInput" hint="@coupon_hint"/>
    <Button ref="_confirmButton" style="big_primary" text="@ui_confirm"/>
  </Column>
</Popup>)";

class Expansion : public testing::Test {
protected:
    void SetUp() override {
        // Expansion needs to know which tags exist but creates no nodes, so the functions can be
        // empty.
        for (const char* tag : {"Node", "Image", "Text", "Column", "Input"}) tags_.Add(tag, [](Node&) {});
        tags_.Add(
            "Picture", [](Node&) {}, "Image");  // a kind of image, as the game's buttons are of <Button>
        library_.SetTags(&tags_);
        // A missing key gives nullopt rather than an empty text, which is how expansion can report
        // "unknown text key".
        library_.SetTextLookup([this](std::string_view key) -> std::optional<std::string> {
            auto it = texts_.find(std::string(key));
            if (it == texts_.end()) return std::nullopt;
            return it->second;
        });
        library_.LoadThemeMarkup(kTheme, "theme.xml", errors_);
        Add("Popup", kPopup);
        Add("Panel", kPanel);
        Add("Button", kButton);
        // Stops a test here if the shared markup itself is at fault, before that could pass for a
        // fault of the test's own template.
        ASSERT_TRUE(errors_.empty()) << errors_.front().ToString();
    }
    void Add(const std::string& name, const char* markup) {
        library_.AddMarkup(name, markup, name + ".xml", errors_);
    }
    std::string Attr(const TemplateElement& e, std::string_view name) {
        const TemplateAttribute* a = e.Find(name);
        return a ? a->value : "<none>";
    }
    // The single error of expanding `name`, as "file:line: message".
    std::string OnlyError(const std::string& name) {
        // Drops faults from loading as well, so the count covers this expansion alone. Any count
        // but one comes back as, say, "2 errors", which matches no expected message and so fails
        // the caller's comparison.
        errors_.clear();
        EXPECT_FALSE(library_.Expand(name, errors_));
        if (errors_.size() != 1) return fmt::format("{} errors", errors_.size());
        return errors_.front().ToString();
    }

    // Declared before the library, which is given a pointer to it, so that it is destroyed after
    // the library.
    TagRegistry tags_;
    TemplateLibrary library_;
    TemplateErrors errors_;
    std::map<std::string, std::string> texts_ = {
        {"coupon_title", "Coupon"}, {"coupon_hint", "Enter a code"}, {"ui_confirm", "Confirm"}};
};

}  // namespace

TEST_F(Expansion, TheDozenLinePopupExpandsToPlainTags) {
    Add("CouponPopupUI", kCoupon);
    auto root = library_.Expand("CouponPopupUI", errors_);
    ASSERT_TRUE(root) << errors_.front().ToString();

    // The root is the popup's own node, with the extending template's component on it.
    EXPECT_EQ(root->tag, "Node");
    EXPECT_EQ(Attr(*root, "component"), "CouponPopupUI");
    EXPECT_EQ(Attr(*root, "layer"), "Popup");
    EXPECT_EQ(root->Find("title"), nullptr);  // parameters are consumed, not passed on as fields
    ASSERT_EQ(root->children.size(), 2u);

    // Child 0 is the dimmed background, child 1 the panel.
    const TemplateElement& panel = root->children[1];
    EXPECT_EQ(Attr(panel, "sprite"), "ui/panel");
    const TemplateElement& body = panel.children.at(0);
    EXPECT_EQ(Attr(body, "gap"), "24");   // a theme value naming another
    ASSERT_EQ(body.children.size(), 3u);  // title, close, then the slot's column

    const TemplateElement& title = body.children[0];
    EXPECT_EQ(Attr(title, "text"), "Coupon");
    EXPECT_EQ(Attr(title, "size"), "88");  // the named style wins over the tag's default style
    EXPECT_EQ(Attr(body.children[1], "ref"), "_closeButton");

    const TemplateElement& column = body.children[2];
    EXPECT_EQ(Attr(column, "gap"), "40");
    EXPECT_EQ(Attr(column.children[0], "hint"), "Enter a code");
    const TemplateElement& confirm = column.children[1];
    EXPECT_EQ(confirm.tag, "Image");
    EXPECT_EQ(Attr(confirm, "ref"), "_confirmButton");
    EXPECT_EQ(Attr(confirm, "color"), "#ffc233");
    EXPECT_EQ(Attr(confirm, "size"), "600 160");  // the caller's style overrides the template's
    // The text passes through two steps: the caller's "@ui_confirm" fills the button's text
    // parameter, and the label that uses it shows "Confirm".
    EXPECT_EQ(Attr(confirm.children.at(0), "text"), "Confirm");
    // The label asks for no style, so it takes the default size for texts.
    EXPECT_EQ(Attr(confirm.children.at(0), "size"), "48");
    // The element came out of Button.xml, but its place is where the caller wrote the button,
    // which is the line a feature's author would have to change.
    EXPECT_EQ(confirm.place.file, "CouponPopupUI.xml");
    EXPECT_EQ(confirm.place.line, 4);
}

TEST_F(Expansion, EachKindOfFaultNamesItsFileAndLine) {
    struct Case {
        const char* markup;
        const char* error;
    };
    const Case cases[] = {
        {"<Node>\n  <Nodes/>\n</Node>", "Case.xml:2: unknown tag <Nodes>"},
        {"<Node>\n\n  <Image style=\"primery\"/>\n</Node>", "Case.xml:3: unknown style 'primery'"},
        {"<Node>\n  <Text style=\"primary\"/>\n</Node>",
         "Case.xml:2: style 'primary' is for <Image>, not <Text>"},
        {"<Node>\n  <Picture style=\"title\"/>\n</Node>",
         "Case.xml:2: style 'title' is for <Text>, not <Picture>"},
        {"<Node>\n  <Image color=\"$ack\"/>\n</Node>", "Case.xml:2: unknown theme value '$ack'"},
        {"<Node>\n  <Text text=\"@no_such_key\"/>\n</Node>", "Case.xml:2: unknown text key 'no_such_key'"},
        {"<Node>\n  <Popup/>\n</Node>", "Case.xml:2: <Popup> needs title=\"...\" (declared at Popup.xml:2)"},
        {"<Node>\n  <Button>\n    <Text/>\n  </Button>\n</Node>",
         "Case.xml:2: template 'Button' has no <Slot/> for children"},
        {"<Node>\n  <Case/>\n</Node>", "Case.xml:2: template 'Case' includes itself"},
        {"<Node>\n  <Param name=\"x\"/>\n  <Node><Param name=\"y\"/></Node>\n</Node>",
         "Case.xml:3: <Param> belongs directly under a template's root"},
    };
    for (const Case& c : cases) {
        // Lets the name "Case" be loaded again. The theme and tags are not reloaded, and the cases
        // about style 'primary' and Picture depend on them still being there.
        library_.Clear();
        errors_.clear();
        Add("Popup", kPopup);
        Add("Panel", kPanel);
        Add("Button", kButton);
        Add("Case", c.markup);
        EXPECT_EQ(OnlyError("Case"), c.error) << c.markup;
    }
}

// The counterpart of the fault cases: primary is written for Image and fits a Picture, while
// title, written for Text, is refused there.
TEST_F(Expansion, AKindOfATagTakesTheStylesWrittenForIt) {
    Add("Framed", R"(<Node><Picture style="primary"/></Node>)");
    auto root = library_.Expand("Framed", errors_);
    ASSERT_TRUE(root) << errors_.front().ToString();
    const TemplateElement& picture = root->children.at(0);
    EXPECT_EQ(Attr(picture, "color"), "#ffc233");
    EXPECT_EQ(Attr(picture, "sprite"), "ui/button");
}

TEST_F(Expansion, BrokenMarkupAndDuplicateNamesAreReportedWhenLoaded) {
    errors_.clear();
    library_.AddMarkup("Broken", "<Node>\n  <Image>\n</Node>", "Broken.xml", errors_);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].line, 3);
    EXPECT_FALSE(library_.Has("Broken"));

    errors_.clear();
    library_.AddMarkup("Panel", "<Node/>", "other/Panel.xml", errors_);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].ToString(), "other/Panel.xml:1: a template named 'Panel' is already in Panel.xml");

    // A file that cannot be read has no line to name, and is reported like any other content fault.
    errors_.clear();
    library_.AddFile("no/such/Missing.xml", errors_);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].ToString(), "no/such/Missing.xml: cannot read the template file");

    // A separate library and list keep the faulty theme away from the fixture's own. The two
    // styles extend each other, so loading has to notice the circle and end with an error; its
    // wording is left open.
    TemplateErrors themeErrors;
    TemplateLibrary other;
    other.LoadThemeMarkup(
        "<Theme>\n<Style name=\"a\" extends=\"b\"/>\n<Style name=\"b\" extends=\"a\"/>\n</Theme>", "loop.xml",
        themeErrors);
    EXPECT_FALSE(themeErrors.empty());
}

TEST(ThemeFile, EachFaultNamesItsLineAndTheFirstDefinitionStands) {
    Theme theme;
    TemplateErrors errors;
    theme.Load(R"(<Theme>
<Value name="gap" value="4"/>
<Value name="gap" value="8"/>
<Value name="bare"/>
<Style name="card" for="Image" tint="red"/>
<Style name="card"/>
<Colour name="sky"/>
<Value value="1"/>
</Theme>)",
               "t.xml", errors);
    std::vector<std::string> told;
    for (const auto& error : errors) told.push_back(error.ToString());
    EXPECT_EQ(told, (std::vector<std::string>{
                        "t.xml:3: value 'gap' is already defined at t.xml:2",
                        "t.xml:4: value 'bare' needs value=\"...\"",
                        "t.xml:6: style 'card' is already defined at t.xml:5",
                        "t.xml:7: a theme holds <Value> and <Style>, not <Colour>",
                        "t.xml:8: <Value> needs a name",
                    }));
    ASSERT_TRUE(theme.FindValue("gap"));
    // The second definition, 8, was reported and not taken over.
    EXPECT_EQ(*theme.FindValue("gap"), "4");
    const Theme::Style* card = theme.FindStyle("card");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->forTag, "Image");
    // The style's name and the tag it is for are kept apart from its attributes, so tint is the
    // one left to count.
    ASSERT_EQ(card->attributes.size(), 1u);
    EXPECT_EQ(card->attributes[0].name, "tint");

    errors.clear();
    theme.Load("<Styles/>", "u.xml", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "u.xml:1: a theme file starts with <Theme>, not <Styles>");
}

TEST_F(Expansion, SlotsPassThroughNestedTemplatesAndLiteralsEscape) {
    // A template that wraps the popup and passes its own children on into the popup's slot.
    Add("Wrapper", R"(<Popup title="@@not a key">
  <Node name="Header"/>
  <Slot/>
</Popup>)");
    // A doubled sign at the start stands for one literal sign and starts no lookup: "$$5" becomes
    // "$5", and the wrapper's "@@not a key" becomes "@not a key".
    Add("User", R"(<Wrapper><Text name="Mine" text="$$5"/></Wrapper>)");
    auto root = library_.Expand("User", errors_);
    ASSERT_TRUE(root) << errors_.front().ToString();
    const TemplateElement& body = root->children[1].children[0];
    EXPECT_EQ(Attr(body.children[0], "text"), "@not a key");
    // Title, close button, the wrapper's header, then the user's text, which has passed through
    // the slots of Wrapper, Popup and Panel and still carries the place in User.xml.
    ASSERT_EQ(body.children.size(), 4u);
    EXPECT_EQ(Attr(body.children[2], "name"), "Header");
    EXPECT_EQ(Attr(body.children[3], "text"), "$5");
    EXPECT_EQ(body.children[3].place.file, "User.xml");

    // Expanded on its own, a base template lets its required parameters stay empty.
    EXPECT_TRUE(library_.Expand("Popup", errors_));
}

TEST_F(Expansion, ShownTextsWrittenOutAreFoundWhereTheyWereWritten) {
    Add("Shown", R"(<Popup title="@coupon_title">
  <Text name="Written" text="Level Up"/>
  <Input name="Typed" hint="Type a code"/>
  <Button text="@ui_confirm"/>
  <Button text="Draw 1"/>
  <Text name="Qualified" UiText.text="Ready"/>
  <Text name="Korean" text="준비"/>
  <Text name="Counts" text="{0}/{1}"/>
  <Text name="Times" text="x2"/>
  <Text name="Share" text="&lt;size=80%&gt;100%&lt;/size&gt;"/>
  <Text name="Escaped" text="@@5"/>
  <Text name="Dash" text="-"/>
</Popup>)");
    auto root = library_.Expand("Shown", errors_);
    ASSERT_TRUE(root) << errors_.front().ToString();
    std::vector<std::string> found;
    for (const ContentFault& literal : FindShownLiterals(*root))
        found.push_back(fmt::format("{}:{}", literal.file, literal.line));
    // The button's label is reported where its caller wrote it.
    EXPECT_EQ(found, (std::vector<std::string>{"Shown.xml:2", "Shown.xml:3", "Shown.xml:5", "Shown.xml:6",
                                               "Shown.xml:7"}));

    // Which texts hold words.
    for (const auto& [text, words] :
         std::vector<std::pair<std::string, bool>>{{"Lv.{0}", true},
                                                   {"/s", true},
                                                   {"ON", true},
                                                   {"칩", true},
                                                   {"ヘビ", true},
                                                   {"蛇", true},
                                                   {"{0}", false},
                                                   {"3x", false},
                                                   {"×3", false},
                                                   {"★ +12% …", false},
                                                   {"<color=#ff5468>1</color>", false},
                                                   {"", false}})
        EXPECT_EQ(HasWords(text), words) << text;
}

TEST_F(Expansion, AKeptExpansionOutlastsTheRecentFewAndGoesWithTheTexts) {
    for (int i = 0; i < 12; ++i) Add(fmt::format("Row{}", i), "<Node/>");
    // Popup is marked to be kept and Panel is not; the rest of the test turns on that difference.
    library_.KeepExpansionOf("Popup");
    auto popup = library_.Expanded("Popup", errors_);
    auto panel = library_.Expanded("Panel", errors_);
    ASSERT_TRUE(popup && panel);
    // More templates than the recent list holds, expanded after the two.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(library_.Expanded(fmt::format("Row{}", i), errors_));
    // Compares which expansion came back, not what it contains. Popup's is the same one as before,
    // while the twelve rows have pushed Panel's out and it was expanded again.
    EXPECT_EQ(library_.Expanded("Popup", errors_), popup);
    EXPECT_NE(library_.Expanded("Panel", errors_), panel);
    // Another language's texts expand it anew, and the new expansion is kept in its turn.
    library_.ForgetExpansions();
    auto again = library_.Expanded("Popup", errors_);
    EXPECT_NE(again, popup);
    // The request to keep belongs to the name, not to one expansion: it still holds after
    // forgetting, without being made again.
    EXPECT_EQ(library_.Expanded("Popup", errors_), again);
    EXPECT_TRUE(errors_.empty());
}
