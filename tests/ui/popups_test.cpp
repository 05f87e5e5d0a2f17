// The shared popups on the game's own templates: the confirm popup's queue of questions, the
// notices, the waiting overlay's delay, the maintenance notice's buttons, and the toasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "core/text/text_utility.h"
#include "engine/app/app.h"
#include "engine/app/time.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/text/font_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "support/text_layout_of.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/combat_power_source.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/maintenance_notice_popup.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_ui.h"
#include "ui_fixture.h"

namespace cb {
namespace {

class PopupsTest : public testing::UITest {
protected:
    ~PopupsTest() override { ConfirmPopupUI::ClearPending(); }

    ConfirmPopupUI* Question() { return ui_->IsOpened<ConfirmPopupUI>(); }
    void Press(engine::Ref<engine::Button> button) {
        button->onClick.Emit();
        Frames(3);
    }
};

TEST_F(PopupsTest, QuestionsAskedWhileOneIsOpenAreShownInTurnWithTheirOwnActions) {
    std::vector<std::string> answers;
    ConfirmPopupUI::ShowConfirmPopup("first?", "yes", "no", [&] { answers.push_back("first yes"); }, nullptr);
    ConfirmPopupUI::ShowConfirmPopup("second?", "ok", "", [&] { answers.push_back("second ok"); }, nullptr);
    ConfirmPopupUI::ShowConfirmPopup("third?", "yes", "no", nullptr, [&] { answers.push_back("third no"); });
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->_messageText->text, "first?");
    EXPECT_EQ(ConfirmPopupUI::PendingCount(), 2u);

    Press(Question()->_confirmButton);
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->_messageText->text, "second?");
    EXPECT_FALSE(Question()->CancelShown()) << "no cancel label, no cancel button";

    Press(Question()->_confirmButton);
    Press(Question()->_cancelButton);
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(answers, (std::vector<std::string>{"first yes", "second ok", "third no"}));
}

TEST_F(PopupsTest, ASystemNoticeWaitsAheadOfQuestionsAndLeavesTheOpenQuestionAlone) {
    bool answered = false;
    ConfirmPopupUI::ShowConfirmPopup("buy?", "yes", "no", [&] { answered = true; }, nullptr);
    ConfirmPopupUI::ShowConfirmPopup("later?", "yes", "no", nullptr, nullptr);
    ConfirmPopupUI::ShowMaintenancePopup("down", "", "");
    EXPECT_FALSE(Question()->QuitOnConfirm()) << "the notice must not take over the open question";

    Press(Question()->_confirmButton);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(app_->QuitRequested());
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->_messageText->text, "down") << "the notice goes before the older question";
    Press(Question()->_confirmButton);
    EXPECT_TRUE(app_->QuitRequested());
}

TEST_F(PopupsTest, TheBannedNoticeStaysOpenThroughEveryInquiry) {
    std::vector<std::string> mailed;
    ConfirmPopupUI::SetInquiryMailOpener([&](const std::string& id) { mailed.push_back(id); });
    ConfirmPopupUI::ShowBannedUserPopup("banned_key", "gamer-42");
    Press(Question()->_cancelButton);
    Press(Question()->_cancelButton);
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(mailed, (std::vector<std::string>{"gamer-42", "gamer-42"}));
    ConfirmPopupUI::SetInquiryMailOpener(nullptr);
}

TEST_F(PopupsTest, MaintenanceTimeLinesFollowWhichTimesAreGiven) {
    const std::string starts = UIText::Get("maintenance_start_time"),
                      ends = UIText::Get("maintenance_end_time"),
                      scheduled = UIText::Get("maintenance_end_scheduled");
    struct Case {
        std::string start, end, expected;
    };
    const Case cases[] = {
        {"2026-03-01T02:00:00Z", "2026-03-01T06:30:00Z",
         "\n\n<b>" + starts + ":</b> 2026-03-01 02:00 UTC\n<b>" + ends + ":</b> 2026-03-01 06:30 UTC"},
        {"", "2026-03-01T06:30:00Z", "\n\n<b>" + scheduled + ":</b> 2026-03-01 06:30 UTC"},
        {"2026-03-01T02:00:00Z", "", ""},
        {"", "", ""},
        {"soon", "tonight", "\n\n<b>" + starts + ":</b> soon\n<b>" + ends + ":</b> tonight"},
    };
    EXPECT_EQ(starts, "Starts");
    for (const Case& c : cases)
        EXPECT_EQ(ConfirmPopupUI::FormatMaintenanceTime(c.start, c.end), c.expected)
            << c.start << " / " << c.end;
}

TEST_F(PopupsTest, TheMaintenanceNoticeClosesWhateverStateItWasOpenedWith) {
    const UIParams openings[] = {{EDungeonScheduleState::Closed}, {EDungeonScheduleState::Playable}, {}, {3}};
    for (const UIParams& params : openings) {
        MaintenanceNoticePopup* notice = ui_->Show<MaintenanceNoticePopup>(params);
        ASSERT_NE(notice, nullptr);
        notice->_confirmButton->onClick.Emit();
        Frames(3);
        EXPECT_EQ(ui_->IsOpened<MaintenanceNoticePopup>(), nullptr);
    }
    MaintenanceNoticePopup* notice =
        ui_->Show<MaintenanceNoticePopup>({EDungeonScheduleState::RankingAggregating});
    EXPECT_EQ(notice->_titleText->text, "Rankings are being tallied");
    notice->_closeButton->onClick.Emit();
    Frames(3);
    EXPECT_EQ(ui_->IsOpened<MaintenanceNoticePopup>(), nullptr);
}

TEST_F(PopupsTest, TheWaitingOverlayShowsOnlyWhenTheWaitOutlastsItsDelay) {
    ServerLoadingPopupUI* overlay = ServerLoadingPopupUI::ShowWithDelayedVisibility("saving", 5);
    ASSERT_NE(overlay, nullptr);
    Seconds(4.5);
    EXPECT_EQ(overlay->Alpha(), 0);
    ServerLoadingPopupUI::Hide();
    Seconds(2);
    EXPECT_EQ(overlay->Alpha(), 0) << "a hidden overlay became visible";

    overlay = ServerLoadingPopupUI::ShowWithDelayedVisibility("saving", 5);
    EXPECT_EQ(ServerLoadingPopupUI::Show("other")->BaseMessage(), "saving")
        << "an open overlay keeps its message";
    Seconds(5.5);
    EXPECT_EQ(overlay->Alpha(), 1);
    ServerLoadingPopupUI::Hide();
}

TEST_F(PopupsTest, OnTheTitleTheInvisibleOverlayLetsTouchesThroughAndElsewhereHoldsThem) {
    for (const std::string scene : {"TitleScene", "LobbyScene"}) {
        engine::Scenes::Register(scene, [](engine::Scene&) {});
        auto load = engine::Scenes::Load(scene);
        Frames(2);
        ServerLoadingPopupUI* overlay = ServerLoadingPopupUI::ShowWithDelayedVisibility("saving", 5);
        ASSERT_NE(overlay, nullptr);
        Frames(2);
        const bool onTitle = scene == "TitleScene";
        EXPECT_EQ(engine::UiGroup::EffectiveBlocksRaycasts(overlay->_messageText->GetNode()), !onTitle)
            << scene << ", while the overlay waits to show";
        overlay->SetAlpha(1);
        EXPECT_TRUE(engine::UiGroup::EffectiveBlocksRaycasts(overlay->_messageText->GetNode()))
            << scene << ", once it shows";
        ServerLoadingPopupUI::Hide();
        Frames(2);
    }
}

TEST_F(PopupsTest, TheWaitingOverlayNeverCoversAnOpenQuestion) {
    ConfirmPopupUI::ShowConfirmPopup("retry?", "retry", "", nullptr, nullptr);
    ServerLoadingPopupUI* overlay = ServerLoadingPopupUI::Show();
    EXPECT_LT(overlay->GetNode()->SiblingIndex(), Question()->GetNode()->SiblingIndex());
    ServerLoadingPopupUI::Hide();
}

// ---------------------------------------------------------------- toasts

class ToastTest : public PopupsTest {
protected:
    ToastTest() {
        ToastManager::Find()->LoadRows(
            R"({"datas": [{"num": 12, "message": "Not enough gems", "type": 2, "duration": 0},
                          {"num": 14, "message": "Stage {0} is locked", "type": 2, "duration": 1},
                          {"num": 15, "message": "broken {", "type": 2, "duration": 1}]})");
    }
    ToastUI* Toast() { return ui_->IsOpened<ToastUI>(); }
};

TEST_F(ToastTest, ASecondToastReplacesTheFirstAtOnce) {
    ToastManager::ShowToast("first", "Sprites/UI/Frame/icon_disc", 3, ToastType::Default);
    Frames(30);
    engine::Ref<ToastUI> first(Toast());
    ASSERT_TRUE(first);
    ToastManager::ShowToast("second", "Sprites/UI/Frame/icon_disc", 3, ToastType::Default);
    Frames(3);
    EXPECT_FALSE(first);
    ASSERT_NE(Toast(), nullptr);
    EXPECT_EQ(Toast()->_messageText->text, "second");
    Seconds(4);
    EXPECT_EQ(Toast(), nullptr) << "the replacement entered, held its own time and left";
}

// The replaced toast leaves the screen in the frame its successor comes: closing it completed its
// entrance, so for the frame before the screen manager removed it the two stood one over the
// other ("Rocket Tower Lv.2" under "Upgraded!" as a unit's upgrade toasted both).
TEST_F(ToastTest, AReplacedToastIsNotDrawnBesideItsSuccessor) {
    ToastManager::ShowToast("first", "Sprites/UI/Frame/icon_disc", 3, ToastType::Default);
    Frames(3);  // still entering
    engine::Ref<ToastUI> first(Toast());
    ASSERT_TRUE(first);
    ToastManager::ShowToast("second", "Sprites/UI/Frame/icon_disc", 3, ToastType::Default);
    // What this frame draws: the first, until the screen manager has finished closing it.
    if (first && first->GetNode()->ActiveInHierarchy())
        EXPECT_EQ(engine::UiGroup::EffectiveAlpha(first->_canvasGroup->GetNode()), 0)
            << "the first still shows";
    Frames(3);
    EXPECT_FALSE(first);
}

// A popup that opens under a toast brings a title that the toast's place did not know of: a unit's
// upgrade toasts, then opens its new cards a frame later, and "Upgraded!" stood over "New cards" for
// as long as it held. It rises clear of the title as the popup grows in.
TEST_F(ToastTest, AToastRisesClearOfTheTitleOfAPopupThatOpensUnderIt) {
    testing::LoadTemplateFoldersOnce({"battle", "cards"});
    ToastManager::ShowToast("Upgraded!", "", 1, ToastType::Default);
    Frames(1);
    UIBase* popup = ScreenRegistry::ShowByName("CardUnlockPopupUI");
    ASSERT_NE(popup, nullptr);
    Seconds(0.6f);
    ASSERT_NE(Toast(), nullptr) << "the toast still holds";
    const engine::Node* title = popup->GetNode()->FindDescendant("Title");
    ASSERT_NE(title, nullptr);
    auto rectOf = [](const engine::Node* node) {
        return node->GetComponent<engine::RectTransform>()->WorldRect();
    };
    EXPECT_FALSE(rectOf(Toast()->GetNode()).Overlaps(rectOf(title)))
        << "the toast stands over the popup's title";
    ui_->Hide(popup);
}

// Every popup's heading is one that a toast keeps clear of, not only those whose template named
// it so: "Nickname changed!" stood over "Change nickname" for the moment that the popup stays
// open, as a reply does over the heading of any popup whose template left it unnamed.
TEST_F(ToastTest, AToastStandsClearOfEveryPopupsHeading) {
    testing::LoadTemplateFoldersOnce(
        {"profile", "presets", "boot", "upgrades", "battle", "cards", "enemies"});
    // The heading is the popup's first text, in the bar at its top, or where a popup's tabs come
    // first, the text at the path given.
    std::function<const engine::Node*(const engine::Node&)> headingOf = [&](const engine::Node& node) {
        for (const engine::Node* child : node.Children()) {
            if (child->GetComponent<engine::UiText>()) return child;
            if (const engine::Node* found = headingOf(*child)) return found;
        }
        return static_cast<const engine::Node*>(nullptr);
    };
    auto rectOf = [](const engine::Node* node) {
        return node->GetComponent<engine::RectTransform>()->WorldRect();
    };
    const std::pair<const char*, const char*> popups[] = {
        {"NicknameChangePopupUI", nullptr},
        {"LoadoutRenamePopupUI", nullptr},
        {"LanguageChangeConfirmPopupUI", nullptr},
        {"UnitCardInfoUI", nullptr},
        {"StageInfoPopupUI", "Panel/StagePage/Title"},
    };
    for (const auto& [name, path] : popups) {
        engine::Ref<UIBase> popup(ScreenRegistry::ShowByName(name));
        ASSERT_TRUE(popup) << name;
        Seconds(0.6f);
        const engine::Node* heading = path ? popup->GetNode()->Find(path) : headingOf(*popup->GetNode());
        ASSERT_NE(heading, nullptr) << name;
        ToastManager::ShowToast("Nickname changed!", "", 1, ToastType::Default);
        int shown = 0, covered = 0;  // of the frames of its entrance and hold
        for (int frame = 0; frame < 10; ++frame) {
            Frames(1);
            if (!Toast()) continue;
            ++shown;
            covered += rectOf(Toast()->GetNode()).Overlaps(rectOf(heading));
        }
        EXPECT_GT(shown, 0) << name;
        EXPECT_EQ(covered, 0) << name << ": the toast covers the heading";
        ui_->Hide(popup.Get());
        Seconds(1.5f);
    }
}

// Two popups, one opened over the other, whose titles stand one above the other near the toast's
// place: the back one's over the toast's rest, the front one's where the toast stands once lifted
// over the first, as a nickname chosen toasted while the guild's founding and then its flag picker
// opened.
class BackTitledPopup : public UIBase {
protected:
    void OnCreate() override {
        UIBase::OnCreate();
        uiPosition = eUIPosition::Popup;
    }
};
class FrontTitledPopup : public BackTitledPopup {};
REGISTER_SCREEN(BackTitledPopup);
REGISTER_SCREEN(FrontTitledPopup);

// A toast lifted over a popup's title keeps clear of the next popup's title where it stands now,
// not only where it rests; it leaves the dimmed popup's title behind; and once the popups are gone
// it settles back to its rest, where it had stood over the screen's own heading.
TEST_F(ToastTest, ALiftedToastClearsTheFrontTitleAndSettlesBackOnceThePopupsClose) {
    AddScreen("BackTitledPopup", R"(<Node component="BackTitledPopup">
        <Image name="Panel" anchors="center" size="1200 1400" pos="0 0"/>
        <Text name="Title" anchors="center" RectTransform.size="600 160" pos="0 380" text="Back" literal="true"/>
      </Node>)");
    AddScreen("FrontTitledPopup", R"(<Node component="FrontTitledPopup">
        <Image name="Panel" anchors="center" size="1200 1400" pos="0 0"/>
        <Text name="Title" anchors="center" RectTransform.size="600 160" pos="0 570" text="Front" literal="true"/>
      </Node>)");
    auto rectOf = [](const engine::Node* node) {
        return node->GetComponent<engine::RectTransform>()->WorldRect();
    };
    engine::Ref<UIBase> back(ScreenRegistry::ShowByName("BackTitledPopup"));
    ASSERT_TRUE(back);
    Frames(2);
    ToastManager::ShowToast("Nickname changed!", "", 1, ToastType::Default);
    Seconds(0.4f);
    ASSERT_NE(Toast(), nullptr);
    const engine::Rect rest = rectOf(Toast()->GetNode());
    EXPECT_FALSE(rest.Overlaps(rectOf(back->GetNode()->FindDescendant("Title"))))
        << "lifted over the back title";
    engine::Ref<UIBase> front(ScreenRegistry::ShowByName("FrontTitledPopup"));
    ASSERT_TRUE(front);
    Seconds(0.3f);
    ASSERT_NE(Toast(), nullptr);
    const engine::Rect lifted = rectOf(Toast()->GetNode());
    EXPECT_FALSE(lifted.Overlaps(rectOf(front->GetNode()->FindDescendant("Title"))))
        << "the toast stands over the front popup's title";
    ui_->Hide(front.Get());
    ui_->Hide(back.Get());
    Seconds(0.3f);
    ASSERT_NE(Toast(), nullptr) << "the toast still holds";
    EXPECT_LT(rectOf(Toast()->GetNode()).y, lifted.y) << "the toast stays lifted with nothing to clear";
}

// Places on a popup that a toast resting there would cover: the title of the popup's own small
// panel, which comes up with a ribbon of its own as the punch king's purchase does over its lobby,
// and the name and figure of the day's boss that a mode's lobby shows.
class PanelledPopup : public BackTitledPopup {};
class BossLobbyPopup : public BackTitledPopup {};
REGISTER_SCREEN(PanelledPopup);
REGISTER_SCREEN(BossLobbyPopup);

TEST_F(ToastTest, AToastClearsAPanelsTitleAndABossWhereItRests) {
    AddScreen("PanelledPopup", R"(<Node component="PanelledPopup">
        <Image name="Panel" anchors="center" size="1200 2400" pos="0 0">
          <Node name="TitleBar" anchors="top-center" size="700 160" pos="0 60">
            <Text name="Title" anchors="stretch" text="Popup" literal="true"/>
          </Node>
          <Image name="Box" anchors="center" size="1000 800" pos="0 0">
            <Node name="TitleBar" anchors="center" size="700 160" pos="0 380">
              <Text name="Title" anchors="stretch" text="Buy more" literal="true"/>
            </Node>
          </Image>
        </Image>
      </Node>)");
    AddScreen("BossLobbyPopup", R"(<Node component="BossLobbyPopup">
        <Image name="Panel" anchors="center" size="1200 2400" pos="0 0">
          <Image name="BossFigure" anchors="center" size="520 520" pos="0 100"/>
          <Text name="BossName" anchors="center" RectTransform.size="900 110" pos="0 -220" text="Iron Knuckle"
                literal="true"/>
        </Image>
      </Node>)");
    const std::pair<const char*, const char*> places[] = {{"PanelledPopup", "Panel/Box/TitleBar/Title"},
                                                          {"BossLobbyPopup", "Panel/BossName"},
                                                          {"BossLobbyPopup", "Panel/BossFigure"}};
    for (const auto& [screen, path] : places) {
        engine::Ref<UIBase> popup(ScreenRegistry::ShowByName(screen));
        ASSERT_TRUE(popup) << screen;
        Frames(2);
        ToastManager::ShowToast("Daily tickets + 1", "", 1, ToastType::Default);
        Seconds(0.4f);
        ASSERT_NE(Toast(), nullptr) << screen;
        const engine::Node* place = popup->GetNode()->Find(path);
        ASSERT_NE(place, nullptr) << path;
        EXPECT_FALSE(Toast()->GetNode()->GetComponent<engine::RectTransform>()->WorldRect().Overlaps(
            place->GetComponent<engine::RectTransform>()->WorldRect()))
            << "the toast stands over " << path;
        ui_->Hide(popup.Get());
        Seconds(1.5f);
    }
}

TEST_F(ToastTest, ToastsPlayWhileTheGameIsPaused) {
    engine::Time::SetScale(0);
    ToastManager::ShowToast("paused", "Sprites/UI/Frame/icon_disc", 1, ToastType::Default);
    Frames(20);
    ASSERT_NE(Toast(), nullptr);
    EXPECT_EQ(Toast()->_canvasGroup->alpha, 1);
    Seconds(2);
    EXPECT_EQ(Toast(), nullptr);
    engine::Time::SetScale(1);
}

// The request's time stands as the form gives it; a text stands in full at least as long as it
// takes to read (a second and a little more a letter, at most 2.5 s), since the plain forms ask
// for 0.2 s and "Level 30 needed" flashed by unread.
TEST_F(ToastTest, HoldTimesFollowTheFormAndTheReading) {
    struct Case {
        const char* name;
        std::function<void()> show;
        double requestSeconds, holdSeconds;
    };
    const Case cases[] = {
        {"plain text", [] { ToastManager::ShowToast("plain", 3, ToastType::Default); }, 0.2, 1.2},
        {"success", [] { ToastManager::ShowSuccess("done", 2); }, 0.2, 1.16},
        {"with icon",
         [] { ToastManager::ShowToast("icon", "Sprites/UI/Frame/icon_disc", 3, ToastType::Default); }, 3, 3},
        {"table row with no duration", [] { ToastManager::ShowToast(12); }, 0.1, 1.6},
        {"a long text", [] { ToastManager::ShowWarning(std::string(80, 'x'), 1); }, 0.2, 2.5},
    };
    for (const Case& c : cases) {
        c.show();
        Frames(3);
        ASSERT_NE(Toast(), nullptr) << c.name;
        EXPECT_FLOAT_EQ(Toast()->CurrentData().duration, float(c.requestSeconds)) << c.name;
        EXPECT_FLOAT_EQ(Toast()->HoldSeconds(), float(c.holdSeconds)) << c.name;
        Seconds(c.holdSeconds - 0.05);
        ASSERT_NE(Toast(), nullptr) << c.name << " left before it could be read";
        EXPECT_EQ(Toast()->_canvasGroup->alpha, 1) << c.name;
        Seconds(0.5);
        EXPECT_EQ(Toast(), nullptr) << c.name;
    }
}

TEST_F(ToastTest, TableRowsFormatTheirParametersAndKeepAMalformedText) {
    ToastManager::ShowToast(14, {"2003"});
    Frames(3);
    EXPECT_EQ(Toast()->_messageText->text, "Stage 2003 is locked");
    ToastManager::ShowToast(15, {"x"});
    Frames(3);
    EXPECT_EQ(Toast()->_messageText->text, "broken {");
    EXPECT_FALSE(ToastManager::HasToastMessage(99));
    ToastManager::ShowToast(99);
    Frames(3);
    EXPECT_EQ(Toast()->_messageText->text, "broken {") << "an unknown id shows nothing new";
}

// The combat-power count lands on the whole figure the screens show for the new power, as every
// caller rounds it for the count's start: a power of 1251.6 read "1,251" over the hero screen's
// "1252", and a rise from 1000.4 to 1000.6 showed "1,000" and did not count at all.
TEST_F(ToastTest, ThePowerCountLandsOnTheNewPowerAsTheScreensRoundIt) {
    struct Case {
        int from;
        float power;
        const char* shown;
    };
    const Case cases[] = {
        {1116, 1251.6f, "1,252"},
        {1000, 1000.6f, "1,001"},
        {1300, 1200.5f, "1,200"},  // halves to the even neighbour, as the callers round
        {1000, 899.7f, "900"},
    };
    for (const Case& c : cases) {
        CombatPowerSource::SetReader([power = c.power] { return power; });
        ToastManager::ShowCombatPowerFromTo(c.from, engine::RoundToInt(c.power), "", 1.2f, false, "N0");
        Seconds(1);
        ASSERT_NE(Toast(), nullptr) << c.shown;
        EXPECT_EQ(Toast()->_messageText->text, c.shown);
        Seconds(2);
    }
    CombatPowerSource::SetReader({});
}

TEST_F(ToastTest, AToastNeverCatchesTouches) {
    ToastManager::ShowToast("hello", 1, ToastType::Default);
    Frames(3);
    EXPECT_FALSE(engine::UiGroup::EffectiveBlocksRaycasts(Toast()->_messageText->GetNode()));
}

// A toast is read at a glance: every toast of the game's table, and those the lobby's tabs raise,
// stands at full size in every language on one line or, when that line would not fit between the
// lobby's stage arrows, on two even lines, never with its last word or two ("equipped.", "ます。") left
// alone on a second one, nor a word of two letters parted between them (同 / 等); and no toast is
// wider than the lobby's middle, which the Japanese guild tab toast, 1,050 wide, covered with both
// arrows.
TEST_F(ToastTest, EveryToastReadsAtFullSizeOnOneLineOrTwoEvenOnesBetweenTheLobbysArrows) {
    constexpr float kWidestToast = 800;                 // the lobby's arrows stand 850 apart
    constexpr float kShineEnd = 36, kShadowStart = 16;  // the pill's picture, from its top and foot
    engine::Assets& assets = *engine::Assets::Current();
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    std::ifstream table(assets.Root() / "tables" / "ui" / "ToastMessageData.json");
    const nlohmann::json rows = nlohmann::json::parse(table)["datas"];
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> keys;
    for (const nlohmann::json& row : rows) keys.push_back(row["message"]);
    for (const char* lobby : {"toast_level5", "bottomtab_lock_unit", "unlock_level_format",
                              "guild_require_level_25", "clear_list_not_available"})
        keys.push_back(lobby);
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    for (std::string_view language : engine::kTextLanguages) {
        fonts.SetLanguage(language);
        for (const std::string& key : keys) {
            const std::string* found = texts.Find(key, language);
            ASSERT_TRUE(found) << key << " " << language;
            std::string text = *found;
            TextUtility::ReplaceAll(text, "{0}", "15");
            ToastManager::ShowToast(text, 1, ToastType::Default);
            Frames(2);
            ASSERT_NE(Toast(), nullptr);
            engine::UiLayout::RebuildNow(Toast()->GetNode());
            const engine::TextLayout layout = testing::LayoutIn(*Toast()->_messageText, text);
            float longest = 0, shortest = std::numeric_limits<float>::max();
            for (const engine::TextLine& line : layout.lines) {
                longest = std::max(longest, line.width);
                shortest = std::min(shortest, line.width);
            }
            EXPECT_TRUE(layout.fits && layout.size == Toast()->_messageText->size &&
                        (layout.lines.size() == 1 || (layout.lines.size() == 2 && shortest >= longest / 2)))
                << key << " in " << language << ": " << text;
            EXPECT_EQ(testing::NameParted(layout, {U"同等"}), "")
                << key << " in " << language << ": " << text;
            auto* pill = Toast()->GetNode()->GetComponent<engine::RectTransform>();
            EXPECT_LE(pill->Size().x, kWidestToast) << key << " in " << language << ": " << text;
            // The lines keep below the pill's shine and above its shadow.
            auto* box = Toast()->_messageText->GetNode()->GetComponent<engine::RectTransform>();
            const float scale = box->WorldRect().h / box->LocalRect().h;
            const float bottom =
                box->WorldRect().Bottom() + (layout.bounds.Bottom() - box->LocalRect().Bottom()) * scale;
            const float top = bottom + layout.bounds.h * scale;
            EXPECT_TRUE(top <= pill->WorldRect().Top() - kShineEnd * scale &&
                        bottom >= pill->WorldRect().Bottom() + kShadowStart * scale)
                << key << " in " << language << ": " << text << " runs over the pill's shine or shadow";
        }
    }
    fonts.SetLanguage(shownLanguage);
}

}  // namespace
}  // namespace cb
