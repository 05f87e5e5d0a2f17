// The screen manager on real frames: opening, re-showing, caching, closing, and the lifetime faults
// (a stale instance closing the live one, screens that were never destroyed).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_library.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/coming_soon.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/popups/toast_ui.h"
#include "ui_fixture.h"

namespace cb {

// A screen that writes down its hooks.
class ProbeScreen : public UIBase {
public:
    // Hook names in call order. Tests compare the whole list, so an extra, missing or swapped call
    // shows.
    std::vector<std::string> hooks;
    int showsWhileOpen = 0;
    std::string lastText;
    bool keep = false;
    // Filled from the template's layer attribute, as keep is from its own. OnCreate passes both on
    // to the manager's settings.
    eUIPosition layer = eUIPosition::UI;
    FIELDS(keep, layer)

protected:
    // The base runs first and the template's values are written after it. With keep="true"
    // isDestroyOnHide becomes false, so Hide caches the screen instead of destroying it.
    void OnCreate() override {
        UIBase::OnCreate();
        hooks.push_back("create");
        uiPosition = layer;
        uiOptions.isDestroyOnHide = !keep;
    }
    // Notes whether the node was already active when the hook ran, which tells apart a fresh
    // active template, an inactive one and a cached screen. Without a string as first parameter
    // lastText keeps its old value, and the caching test relies on that.
    void Opened(const UIParams& params) override {
        UIBase::Opened(params);
        hooks.push_back(GetNode()->ActiveSelf() ? "opened active" : "opened inactive");
        if (const auto* text = params.Get<std::string>(0)) lastText = *text;
    }
    // Counted apart from hooks, so a re-show of an open screen can be told from a second Opened.
    void OnShowWhileOpen(const UIParams& params) override {
        ++showsWhileOpen;
        if (const auto* text = params.Get<std::string>(0)) lastText = *text;
    }
    void Closed(const UIParams& params) override {
        UIBase::Closed(params);
        hooks.push_back("closed");
    }
};
// The manager looks screens up by type, so screens that must be open together need classes of
// their own. These add no code: their templates set what differs.
class KeptScreen : public ProbeScreen {};
class ProbePopup : public ProbeScreen {};
class OtherPopup : public ProbeScreen {};
class OffCanvasScreen : public ProbeScreen {};
// Throws in place of calling the base, to show that a failing hook ends as one logged warning.
class FailingClose : public ProbeScreen {
protected:
    void Closed(const UIParams&) override { throw std::runtime_error("the hook broke"); }
};
// Left out of the REGISTER_SCREEN list below on purpose, so that Show has to return null and log
// an error.
class NeverRegistered : public UIBase {};
// A screen whose creation hook makes an object that only its destroy hook frees, as the card
// screens make their services. Its hooks go to one log shared by every instance.
class HoldingScreen : public UIBase {
public:
    // Static because the tests read it after the instances are destroyed. It outlives a test too,
    // so a test clears it before use.
    static inline std::vector<std::string> log;
    // Each Ref turns false once its node is destroyed, which lets a test check for leftovers after
    // the screens themselves are gone.
    static inline std::vector<engine::Ref<engine::Node>> made;
    eUIPosition layer = eUIPosition::UI;
    FIELDS(layer)

protected:
    void OnCreate() override {
        UIBase::OnCreate();
        uiPosition = layer;
        log.push_back("create");
        // Created without a parent, so destroying the screen's node does not take it along. Only
        // OnDestroy below frees it.
        _held = engine::Ref<engine::Node>(engine::Node::Create("Held by a screen"));
        made.push_back(_held);
    }

private:
    void OnEnable() override { log.push_back("enable"); }
    void OnDisable() override { log.push_back("disable"); }
    // Logs before freeing. The check skips a node that is already gone.
    void OnDestroy() override {
        log.push_back("destroy");
        if (_held) _held->Destroy();
    }
    engine::Ref<engine::Node> _held;
};
class HoldingOffCanvas : public HoldingScreen {};
// A screen needs both its registration here and a template added by the fixture below. A type
// without registration opens nothing, as NeverRegistered shows.
REGISTER_SCREEN(ProbeScreen);
REGISTER_SCREEN(KeptScreen);
REGISTER_SCREEN(ProbePopup);
REGISTER_SCREEN(OtherPopup);
REGISTER_SCREEN(OffCanvasScreen);
REGISTER_SCREEN(FailingClose);
REGISTER_SCREEN(HoldingScreen);
REGISTER_SCREEN(HoldingOffCanvas);

namespace {

// At namespace scope because the subscribed callback is a plain function and can carry no state.
// The fixture sets it back to 0 for each test.
int s_popupClosedEvents = 0;
// The event carries a message, and only "PopupClosed" counts, so other messages under the same
// event type leave the number alone.
void CountPopupClosed(const SimpleEventData& data) {
    if (data.Message == "PopupClosed") ++s_popupClosedEvents;
}

class UIManagerTest : public testing::UITest {
protected:
    // The base constructor has already built the managers, so the templates only have to be there
    // before the first Show. AddScreen skips a name it already knows: templates stay for the whole
    // run, while the counter and the subscription are made anew for each test.
    UIManagerTest() {
        // The probe template starts inactive: its creation hook must still run before Opened.
        AddScreen("ProbeScreen", R"(<Node component="ProbeScreen" active="false"/>)");
        AddScreen("KeptScreen", R"(<Node component="KeptScreen" keep="true"/>)");
        AddScreen("ProbePopup", R"(<Node component="ProbePopup" layer="Popup"/>)");
        AddScreen("OtherPopup", R"(<Node component="OtherPopup" layer="Popup"/>)");
        // Layer 12 has no canvas, so the screen loads but cannot be placed.
        AddScreen("OffCanvasScreen", R"(<Node component="OffCanvasScreen" layer="12"/>)");
        AddScreen("FailingClose", R"(<Node component="FailingClose"/>)");
        AddScreen("HoldingScreen", R"(<Node component="HoldingScreen" active="false"/>)");
        AddScreen("HoldingOffCanvas", R"(<Node component="HoldingOffCanvas" layer="12" active="false"/>)");
        s_popupClosedEvents = 0;
        EventManager::Subscribe<SimpleEventData>(GameEventType::RewardPopupClosed, &CountPopupClosed);
    }
    // Subscriptions sit in a static manager and outlive the fixture, so each test takes back its
    // own with the same function pointer.
    ~UIManagerTest() override {
        EventManager::Unsubscribe<SimpleEventData>(GameEventType::RewardPopupClosed, &CountPopupClosed);
    }
};

TEST_F(UIManagerTest, OpensOnItsLayerAndReShowsTheOpenInstance) {
    ProbeScreen* screen = ui_->Show<ProbeScreen>({std::string("first")});
    ASSERT_NE(screen, nullptr);
    // The inactive template still got its creation hook, and Opened ran before the node was
    // switched on; the active check below sees the state after Show.
    EXPECT_EQ(screen->hooks, (std::vector<std::string>{"create", "opened inactive"}));
    EXPECT_EQ(screen->GetNode()->Parent(), ui_->LayerCanvas(eUIPosition::UI));
    EXPECT_TRUE(screen->GetNode()->ActiveSelf());

    // Puts another screen on the same layer, so the probe has to be moved back to the last place
    // when it is shown again.
    ui_->Show<KeptScreen>();
    EXPECT_EQ(ui_->Show<ProbeScreen>({std::string("second")}), screen);
    EXPECT_EQ(screen->showsWhileOpen, 1);
    EXPECT_EQ(screen->lastText, "second");
    EXPECT_EQ(screen->GetNode()->SiblingIndex(), int(ui_->LayerCanvas(eUIPosition::UI)->ChildCount()) - 1);
    // Still just "create" and one "opened": the second Show went through OnShowWhileOpen.
    EXPECT_EQ(screen->hooks.size(), 2u) << "Opened ran again";
}

TEST_F(UIManagerTest, AKeptScreenIsCachedAndReusedWithItsState) {
    KeptScreen* screen = ui_->Show<KeptScreen>();
    // Set by hand. The later Show passes no parameters, so this text survives only if the same
    // instance comes back.
    screen->lastText = "remembered";
    ui_->Hide<KeptScreen>();
    EXPECT_EQ(ui_->IsOpened<KeptScreen>(), nullptr) << "Hide unregisters at once";
    Frames(3);
    engine::Node* canvas = ui_->LayerCanvas(eUIPosition::UI);
    EXPECT_FALSE(screen->GetNode()->ActiveSelf());
    // The cached node stays on its canvas, inactive and as the first child.
    EXPECT_EQ(canvas->Child(0), screen->GetNode());

    EXPECT_EQ(ui_->Show<KeptScreen>(), screen);
    EXPECT_EQ(screen->lastText, "remembered");
    // The first Opened finds the node active because this template is active at its root. Hide
    // switched the node off, so the second finds it inactive. "create" stands once, since the
    // instance was reused.
    EXPECT_EQ(screen->hooks,
              (std::vector<std::string>{"create", "opened active", "closed", "opened inactive"}));
}

// A screen holds the texts it was built with: after a language change none built before is
// shown again, whether it was kept closed, closes later or is still open.
TEST_F(UIManagerTest, AfterALanguageChangeEveryScreenIsBuiltAgain) {
    LocalizationLibrary& library = LocalizationLibrary::Instance();
    // Starts from a known language, so that the switch to "ko" below is a real change.
    ASSERT_TRUE(library.SelectLocale("en"));
    engine::Ref<KeptScreen> keptClosed(ui_->Show<KeptScreen>());
    ui_->Hide<KeptScreen>();
    engine::Ref<ProbePopup> closesLater(ui_->Show<ProbePopup>());
    // This template has no keep attribute, so the option is set on the live instance. Without it
    // the popup would be destroyed at Hide anyway and the test would prove nothing about the
    // language.
    closesLater->uiOptions.isDestroyOnHide = false;
    engine::Ref<OtherPopup> staysOpen(ui_->Show<OtherPopup>({std::string("before")}));
    staysOpen->uiOptions.isDestroyOnHide = false;
    Frames(3);

    // The change meets three states: KeptScreen lies in the cache, ProbePopup is open and closes
    // afterwards, and OtherPopup is open and gets shown again.
    library.SelectLocale("ko");
    ui_->Hide<ProbePopup>();
    engine::Ref<KeptScreen> rebuilt(ui_->Show<KeptScreen>());
    OtherPopup* reopened = ui_->Show<OtherPopup>({std::string("after")});
    Frames(3);
    EXPECT_NE(rebuilt.Get(), keptClosed.Get());
    EXPECT_FALSE(keptClosed) << "the screen kept closed lingers";
    EXPECT_FALSE(closesLater) << "a screen built before the change was kept at its close";
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened, staysOpen.Get()) << "the open screen was shown again in the old language";
    EXPECT_FALSE(staysOpen);
    EXPECT_EQ(reopened->lastText, "after");
    EXPECT_EQ(ui_->IsOpened<OtherPopup>(), reopened);

    // Built in the language in use, a screen is kept and shown again as before.
    ui_->Hide<KeptScreen>();
    Frames(3);
    EXPECT_EQ(ui_->Show<KeptScreen>(), rebuilt.Get());
    EXPECT_EQ(ui_->Show<OtherPopup>(), reopened);
    // The library is one shared instance, so the language is set back for the tests that follow.
    library.SelectLocale("en");
}

TEST_F(UIManagerTest, ADestroyedOnHideScreenGoesAtTheEndOfAFrameAfterItsHooks) {
    engine::Ref<ProbeScreen> screen(ui_->Show<ProbeScreen>());
    ui_->Hide<ProbeScreen>();
    EXPECT_TRUE(screen) << "a button reads its own fields after Hide";
    // Hide only starts the close. The frames let the closing and the destruction at the end of a
    // frame run before the Ref is checked.
    Frames(3);
    EXPECT_FALSE(screen);
}

TEST_F(UIManagerTest, AStaleInstanceClosingLeavesTheLiveScreenRegistered) {
    engine::Ref<ProbeScreen> first(ui_->Show<ProbeScreen>());
    ui_->Hide<ProbeScreen>();
    // No frame passes after Hide, so the first instance is unregistered but still alive while the
    // second one opens beside it.
    ProbeScreen* second = ui_->Show<ProbeScreen>();
    ASSERT_NE(second, first.Get());
    // Closing by pointer has to compare the instance with the registered one. Going by type alone
    // would close the second screen here.
    ui_->Hide(first.Get());  // its own close button pressed twice
    EXPECT_EQ(ui_->IsOpened<ProbeScreen>(), second);
    ui_->Hide(second);
    Frames(3);
    EXPECT_EQ(ui_->IsOpened<ProbeScreen>(), nullptr);
}

TEST_F(UIManagerTest, ScreensNobodyHoldsAreDestroyed) {
    // A closing cached screen replaced by a newer one of its type.
    engine::Ref<KeptScreen> older(ui_->Show<KeptScreen>());
    ui_->Hide<KeptScreen>();
    // Shown before the first has finished closing, so it cannot come from the cache and a second
    // instance is made. When that one closes as well, both compete for the single cache entry of
    // their type, and the older must be destroyed.
    engine::Ref<KeptScreen> newer(ui_->Show<KeptScreen>());
    ASSERT_NE(older.Get(), newer.Get());
    Frames(3);
    ui_->Hide<KeptScreen>();
    Frames(3);
    EXPECT_FALSE(older) << "the replaced cache entry was left alive";
    EXPECT_TRUE(newer);

    // A loaded screen whose layer has no canvas.
    EXPECT_EQ(ui_->Show<OffCanvasScreen>(), nullptr);
    Frames(2);
    // Show returned null, so a search of the scene is the way to tell whether the refused instance
    // was left behind.
    EXPECT_EQ(engine::Scenes::FindComponent<OffCanvasScreen>(true), nullptr);
}

// A screen is set up when it is loaded, before it is ever shown. One whose template is inactive at
// its root (the game's are active, and wake as they are built) and that is destroyed unshown (handed
// out by Get, or refused for want of a canvas) still frees what its creation hook made; one never
// set up runs no destroy hook of its own; a shown one keeps its hooks' order.
TEST_F(UIManagerTest, AScreenDestroyedUnshownFreesWhatItsCreationHookMade) {
    HoldingScreen::log.clear();
    HoldingScreen::made.clear();
    // Starts as true, so the check below proves that Get wrote to it.
    bool isOpened = true;
    // Get loads and sets up the screen without opening it. The caller then holds the instance and
    // destroys it here itself.
    HoldingScreen* taken = ui_->Get<HoldingScreen>(isOpened);
    ASSERT_NE(taken, nullptr);
    EXPECT_FALSE(isOpened);
    taken->GetNode()->Destroy();
    Frames(2);
    EXPECT_EQ(ui_->Show<HoldingOffCanvas>(), nullptr);
    Frames(2);
    // Instantiating under an inactive parent goes past the manager, so nothing sets this screen
    // up. It must log neither "create" nor "destroy".
    engine::Node* holder = engine::Node::Create("Inactive holder");
    holder->SetActive(false);
    ASSERT_NE(engine::TemplateLibrary::Main().Instantiate("HoldingScreen", holder), nullptr);
    holder->Destroy();
    Frames(2);
    ui_->Show<HoldingScreen>();
    ui_->Hide<HoldingScreen>();
    Frames(3);

    // The first pair comes from the screen taken with Get, the second from the one refused for its
    // layer. The instance under the inactive holder adds nothing, and the last four entries are
    // the normal Show and Hide.
    EXPECT_EQ(HoldingScreen::log, (std::vector<std::string>{"create", "destroy", "create", "destroy",
                                                            "create", "enable", "disable", "destroy"}));
    ASSERT_EQ(HoldingScreen::made.size(), 3u);
    for (const engine::Ref<engine::Node>& held : HoldingScreen::made) EXPECT_FALSE(held) << "left behind";
}

TEST_F(UIManagerTest, GetHandsOutTheCachedInstanceAndTheNextShowLoadsAnew) {
    engine::Ref<KeptScreen> kept(ui_->Show<KeptScreen>());
    ui_->Hide<KeptScreen>();
    Frames(3);
    bool isOpened = true;
    // Get takes the instance out of the cache, so the next Show has to load another one, and the
    // test destroys this one itself at the end.
    EXPECT_EQ(ui_->Get<KeptScreen>(isOpened), kept.Get());
    EXPECT_FALSE(isOpened);
    EXPECT_NE(ui_->Show<KeptScreen>(), kept.Get());
    kept->GetNode()->Destroy();
}

TEST_F(UIManagerTest, ClosingAllPopupsSparesTheExcludedOneAndEveryPopupAnnouncesItsClose) {
    ProbePopup* kept = ui_->Show<ProbePopup>();
    OtherPopup* other = ui_->Show<OtherPopup>();
    ui_->Show<ProbeScreen>();
    EXPECT_TRUE(ui_->HasPopupOpen());
    // The type passed is the one to spare. Forget lets the returned task run without being
    // awaited, and the frames after it give it time to finish.
    ui_->HideAllPopups(std::type_index(typeid(ProbePopup))).Forget();
    Frames(3);
    EXPECT_EQ(ui_->IsOpened<ProbePopup>(), kept);
    EXPECT_EQ(ui_->IsOpened<OtherPopup>(), nullptr);
    EXPECT_NE(ui_->IsOpened<ProbeScreen>(), nullptr);
    // Two popups were open and one was spared, so a single close was announced.
    EXPECT_EQ(s_popupClosedEvents, 1);
    ui_->Hide<ProbeScreen>();
    Frames(3);
    EXPECT_EQ(s_popupClosedEvents, 1) << "a screen of another layer announced a popup";
    (void)other;
}

TEST_F(UIManagerTest, AScreenDeactivatedFromOutsideCountsAsClosed) {
    ProbeScreen* screen = ui_->Show<ProbeScreen>();
    // Goes past Hide, so the manager is never told and has to notice from the node's own state.
    screen->GetNode()->SetActive(false);
    EXPECT_EQ(ui_->IsOpened<ProbeScreen>(), nullptr);
    ProbeScreen* again = ui_->Show<ProbeScreen>();
    EXPECT_NE(again, screen);
    EXPECT_EQ(again->hooks.front(), "create");
}

TEST_F(UIManagerTest, QueuedPopupsAppearOneAfterAnotherEachAfterThePreviousCloses) {
    // ProbePopup is queued twice with different texts, which shows that the queue keeps separate
    // requests with their parameters and does not merge them by type.
    ui_->ShowQueued<ProbePopup>({std::string("one")});
    ui_->ShowQueued<OtherPopup>({std::string("two")});
    ui_->ShowQueued<ProbePopup>({std::string("three")});
    EXPECT_EQ(ui_->IsOpened<ProbePopup>(), nullptr) << "shown at the next update, not at once";
    Frames(2);
    ProbePopup* first = ui_->IsOpened<ProbePopup>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lastText, "one");
    // Far longer than the gap between two popups, so a queue that did not wait for the close would
    // show the second here.
    Frames(30);
    EXPECT_EQ(ui_->IsOpened<OtherPopup>(), nullptr) << "the second came while the first was open";

    ui_->Hide<ProbePopup>();
    int frames = FramesUntil([&] { return ui_->IsOpened<OtherPopup>() != nullptr; });
    // The frame count is negative when the condition never came true, so this one check covers
    // both that the popup appeared and that it did not follow in the very next frame.
    EXPECT_GE(frames, 2);
    ui_->Hide<OtherPopup>();
    ASSERT_GE(FramesUntil([&] { return ui_->IsOpened<ProbePopup>() != nullptr; }), 2);
    EXPECT_EQ(ui_->IsOpened<ProbePopup>()->lastText, "three");
    ui_->HideAndCleanQueue<ProbePopup>();
    // The queue may still be at work just after the popup closes, so the test waits for it to end
    // before looking for open popups.
    FramesUntil([&] { return !ui_->IsProcessingPopupQueue(); });
    EXPECT_FALSE(ui_->HasPopupOpen());
}

TEST_F(UIManagerTest, AQueuedPopupWaitsForAPopupOpenedDirectly) {
    ui_->Show<OtherPopup>();
    // The queue is empty, yet the request must wait, because a popup opened with Show blocks it as
    // well.
    ui_->ShowQueued<ProbePopup>();
    Frames(20);
    EXPECT_EQ(ui_->IsOpened<ProbePopup>(), nullptr);
    ui_->Hide<OtherPopup>();
    EXPECT_GE(FramesUntil([&] { return ui_->IsOpened<ProbePopup>() != nullptr; }), 1);
}

TEST_F(UIManagerTest, ItsMessagesNameAScreenByItsClassName) {
    std::vector<std::string> warnings;
    const int sink = engine::Log::AddSink([&warnings](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    ui_->Show<FailingClose>();
    ui_->Hide<FailingClose>();
    Frames(3);
    // Removed before an ASSERT can leave the test, because the sink writes to a vector local to
    // this function.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    // The exception was caught, and its text follows the class name in the message.
    EXPECT_NE(warnings[0].find("closing FailingClose failed: the hook broke"), std::string::npos)
        << warnings[0];

    EXPECT_EQ(ui_->Show<NeverRegistered>(), nullptr);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the screen type NeverRegistered never registered"), std::string::npos)
        << errors[0];
}

TEST_F(UIManagerTest, AScreenNamedButNotBuiltOpensNothingAndSaysSoOnce) {
    // The registry remembers the names it noted for the whole process, so each run of this test
    // (a repeated run too) asks with names of its own.
    static int runs = 0;
    // The first run asks for "StillToComePopup1" and "StillToComePanel1", the second for the same
    // names ending in 2.
    const std::string run = std::to_string(++runs);
    const std::string first = "StillToComePopup" + run, second = "StillToComePanel" + run;
    std::vector<std::string> notes;
    // The notes are written at Debug level, so the minimum is lowered for this test and put back
    // to Info afterwards.
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    const int sink = engine::Log::AddSink([&notes](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Debug && line.find("StillToCome") != std::string_view::npos)
            notes.emplace_back(line);
    });
    // Four requests for two names, interleaved. Two notes are expected, so each name has to be
    // remembered, not just the latest.
    for (const std::string* name : {&first, &second, &first, &second})
        EXPECT_EQ(ScreenRegistry::ShowByName(*name), nullptr) << *name;
    engine::Log::RemoveSink(sink);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("screen " + first + " is not built yet"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("screen " + second + " is not built yet"), std::string::npos) << notes[1];
    EXPECT_TRUE(TakeErrors().empty());
}

// A button's screen still to come says "Coming soon."; what the game opens by itself stays quiet.
TEST_F(UIManagerTest, AButtonsScreenStillToComeSaysSoAndTheGamesOwnOpeningStaysQuiet) {
    auto toasts = ToastManager::Find();
    ASSERT_TRUE(toasts);
    // Gives an empty text when no toast is up, so the quiet case can be compared like the other.
    auto shownText = [&] {
        ToastUI* toast = toasts->CurrentToast();
        return toast ? toast->_messageText->text : std::string();
    };
    // The quiet call comes first: after ShowByName its toast could still be on screen and hide
    // whether this one raised any.
    EXPECT_EQ(ScreenRegistry::ShowIfBuilt("StillToComeOffer"), nullptr);
    Frames(2);
    EXPECT_EQ(shownText(), "");
    EXPECT_EQ(ScreenRegistry::ShowByName("StillToComeOffer"), nullptr);
    Frames(2);
    EXPECT_EQ(shownText(), UIText::Get(ComingSoon::kTextKey));
    EXPECT_TRUE(TakeErrors().empty());
}

TEST(UIParams, ValuesAnswerOnlyToTheirExactType) {
    enum class Kind { A, B };
    struct Row {
        virtual ~Row() = default;
        int id = 4;
    };
    struct DerivedRow : Row {};
    DerivedRow derived;
    // The cast adds const, so the last value is stored as a pointer to const DerivedRow, the form
    // in which it is later asked for by its base.
    UIParams params{Kind::B, 3.5f, 7, "text", static_cast<const DerivedRow*>(&derived)};
    EXPECT_EQ(params.Get<int>(0), nullptr) << "an enumeration is no int";
    EXPECT_EQ(*params.Get<Kind>(0), Kind::B);
    EXPECT_EQ(params.Get<int>(1), nullptr) << "a float is no int";
    EXPECT_EQ(*params.Get<int>(2), 7);
    // The literal was passed as a character array but is read back as std::string.
    EXPECT_EQ(*params.Get<std::string>(3), "text");
    ASSERT_NE(params.Get<const Row*>(4), nullptr) << "a derived row passes as its base";
    EXPECT_EQ((*params.Get<const Row*>(4))->id, 4);
    // An index past the five values gives null, as a wrong type does, so a screen can probe for
    // optional parameters.
    EXPECT_EQ(params.Get<int>(9), nullptr);
}

}  // namespace
}  // namespace cb
