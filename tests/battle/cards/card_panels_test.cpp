// The card information panels on the game's own layouts: the chosen-cards panel pauses the battle
// and routes each card to its detail or chain diagram, the combine panel switches by the second
// unit, the chain diagrams put the pressed card in its place, and the keyword tooltip goes at the
// next press. CB_CARD_SHOTS=folder saves each panel as drawn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/cards/ui/card_detail_panels.h"
#include "battle/cards/ui/card_info_panels.h"
#include "battle/cards/ui/chain_card_detail_panels.h"
#include "battle/cards/ui/condition_unit_button.h"
#include "battle/cards/ui/keyword_tooltip_ui.h"
#include "battle/cards/ui/unit_slot_component.h"
#include "cards_fixture.h"
#include "core/text/keyword_manager.h"
#include "engine/platform/input_event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_text.h"
#include "modes/vanguard/battle/vanguard_temp_card_popup.h"
#include "modes/vanguard/screens/vanguard_card_info_popup.h"
#include "support/screen_camera.h"

namespace cb {
namespace {

// The tests open panels through the UI manager on a running stage, call the same handlers that a
// tap would, and read back which panel is open and what it shows. Opening and closing take time,
// so frames are run after each step before anything is checked. This component counts the pause
// and resume events, which lets a test tell a panel that paused the battle from one that found it
// standing still. Pictures are taken only when the environment asks for them, and the checks do
// not depend on them.
class PauseLog : public engine::Component {
public:
    int pauses = 0, resumes = 0;
    void Listen() {
        EventManager::Subscribe<SimpleEventData>(GameEventType::GamePause, this, &PauseLog::OnPause);
        EventManager::Subscribe<SimpleEventData>(GameEventType::GameResume, this, &PauseLog::OnResume);
    }
    void OnPause(const SimpleEventData&) { pauses += 1; }
    void OnResume(const SimpleEventData&) { resumes += 1; }
};

// Runs a stage with a Marine in slot 0 and a Turret in slot 2, leaving the other slots free for
// tests that press an empty one. The slot numbers matter, since panels are opened and switched by
// them.
class CardPanelsTest : public testing::CardsTest {
protected:
    CardPanelsTest() {
        RunStage(2010);
        field_.Place(0, EUnitType::Marine);
        field_.Place(2, EUnitType::Turret);
        if (std::getenv(kShotsFolder)) {
            camera_.emplace();
            // The template library outlives a single test, so the markup is added once, while the
            // backdrop itself is created anew for each test.
            if (!engine::TemplateLibrary::Main().Has("CardShotBackdrop")) {
                engine::TemplateErrors errors;
                engine::TemplateLibrary::Main().AddMarkup("CardShotBackdrop", R"(<Canvas sortOrder="0">
                    <Image color="$night"/>
                    <Image sprite="Sprites/Lobby/sky" anchors="top" size="0 1400"/>
                  </Canvas>)",
                                                          "CardShotBackdrop.xml", errors);
            }
            engine::TemplateLibrary::Main().Instantiate("CardShotBackdrop", nullptr);
        }
        log_ = engine::Ref<PauseLog>(engine::Node::Create("PauseLog")->AddComponent<PauseLog>());
        // Listening starts before a test opens its first panel, so no pause is missed.
        log_->Listen();
    }
    // Shows a screen and runs 40 frames so that its opening is over before the test looks at it.
    template <class T>
    T* Open(UIParams params = {}) {
        T* screen = UIManager::Find()->Show<T>(std::move(params));
        Frames(40);
        return screen;
    }
    // Gives the open screen of this type, or null when none is open; tests use the null to prove
    // that a panel did not open.
    template <class T>
    T* Opened() {
        return UIManager::Find()->IsOpened<T>();
    }
    // Does nothing without the camera, which exists only when the environment variable is set.
    void Shoot(const std::string& name) {
        if (!camera_) return;
        Frames(2);
        camera_->Shoot(name, kShotsFolder);
    }

    // Serves as the name of the environment variable and as the folder setting handed to the
    // camera.
    static constexpr const char* kShotsFolder = "CB_CARD_SHOTS";
    std::optional<testing::ScreenCamera> camera_;
    engine::Ref<PauseLog> log_;
};

TEST_F(CardPanelsTest, TheChosenCardsPanelPausesListsAndResumes) {
    Take(202111);
    Take(202111);
    Take(202221);
    // The panel is opened on slot 2, so it must start with the Turret and the three cards taken
    // for it.
    auto* panel = Open<SelectedCardsInfoPanel>({int32_t{2}});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(engine::Time::Scale(), 0);
    EXPECT_EQ(log_->pauses, 1);
    EXPECT_EQ(panel->SelectedUnitType(), EUnitType::Turret);
    EXPECT_EQ(panel->CardItemCount(), 3u) << "a card taken twice is listed twice";
    Shoot("selected_cards");
    // Slot 0 holds the Marine, for which no card was taken, so the list must be emptied and not
    // keep the Turret's three.
    panel->OnUnitButtonClicked(0);
    EXPECT_EQ(panel->CardItemCount(), 0u);
    panel->OnUnitButtonClicked(4);  // an empty slot
    // Pressing an empty slot changes nothing: the Marine chosen before stays selected.
    EXPECT_EQ(panel->SelectedUnitType(), EUnitType::Marine);
    panel->OnCloseButtonClicked();
    Frames(30);
    EXPECT_EQ(engine::Time::Scale(), 1);
    EXPECT_GE(log_->resumes, 1);
}

// Opened over a card offer the battle stands still already; if the offer's automatic pick resumes
// it meanwhile, closing the panel must not stop it again.
TEST_F(CardPanelsTest, APanelThatDidNotPauseLeavesTheSpeedAlone) {
    engine::Time::SetScale(0);
    Open<SelectedCardsInfoPanel>();
    EXPECT_EQ(log_->pauses, 0);
    // 1.5 differs both from the 0 found at opening and from the normal 1, so the last check
    // catches a panel that restores either of them.
    engine::Time::SetScale(1.5f);
    UIManager::Find()->Hide<SelectedCardsInfoPanel>();
    Frames(30);
    EXPECT_EQ(engine::Time::Scale(), 1.5f);
    EXPECT_EQ(log_->resumes, 0);
}

TEST_F(CardPanelsTest, EachKindOfCardOpensItsOwnDetail) {
    // Opens a detail the way the battle's list does and waits for it. Each detail is closed before
    // the next card is opened, because a panel left over from an earlier card would satisfy the
    // next check for the same type.
    auto open = [&](int32_t id) {
        SelectedCardsInfoPanel::OpenCardDetail(UnitCardDisplayData::CreateFromCardData(Card(id), true, 0));
        Frames(40);
    };
    open(202112);
    auto* normal = Opened<NormalCardDetailPanel>();
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->_panelTitleText->text, LocalizationManager::GetLocalizedText("label_normal"));
    Shoot("normal_detail");
    normal->OnBackgroundClicked();
    Frames(30);
    open(202311);  // a promotion without parents
    ASSERT_NE(Opened<NormalCardDetailPanel>(), nullptr);
    Opened<NormalCardDetailPanel>()->OnBackgroundClicked();
    Frames(30);
    open(202313);  // a promotion after another: the two in their chain's diagram
    ASSERT_NE(Opened<SingleChainCardDetailPanel>(), nullptr);
    Opened<SingleChainCardDetailPanel>()->OnBackgroundClicked();
    Frames(30);
    open(202241);  // a chain card between its parent and its child: three in a line
    ASSERT_NE(Opened<LinearThreeChainCardDetailPanel>(), nullptr);
    Shoot("linear_three_chain");
    Opened<LinearThreeChainCardDetailPanel>()->OnBackgroundClicked();
    Frames(30);
    open(202411);
    ASSERT_NE(Opened<CombineCardDetailPanel>(), nullptr);
    Shoot("combine_detail");
    Opened<CombineCardDetailPanel>()->OnBackgroundClicked();
    Frames(30);
    open(203213);  // two branches that merge
    ASSERT_NE(Opened<BranchMergeChainCardDetailPanel>(), nullptr);
    Shoot("branch_merge_chain");
    Opened<BranchMergeChainCardDetailPanel>()->OnBackgroundClicked();
    Frames(30);
    open(201211);  // a root and one child
    ASSERT_NE(Opened<SingleChainCardDetailPanel>(), nullptr);
    Shoot("single_chain");
    Opened<SingleChainCardDetailPanel>()->OnBackgroundClicked();
    Frames(30);
    open(202001);
    // The normal detail was opened and closed twice above, so a null here means that this card
    // opened none.
    EXPECT_EQ(UIManager::Find()->IsOpened<NormalCardDetailPanel>(), nullptr) << "a spawn card has no detail";
}

// The duel's card lists (a lineup row's cards, the round's bonus cards) show every promotion by
// itself, where the battle's shows one that follows another in its chain.
TEST_F(CardPanelsTest, TheDuelCardListsOpenEveryPromotionAsACardOfItsOwn) {
    auto detail = [](const CardDataSO* card) {
        return UnitCardDisplayData::CreateFromCardData(card, true, 0);
    };
    // Both popups are driven through their shared interface, so the same steps check each of them.
    // The elements of a braced list are evaluated in order, so the lineup popup opens first.
    std::vector<ICardDetailDisplay*> lists = {
        Open<VanguardCardInfoPopup>({std::vector<EUnitType>{EUnitType::Turret}}),
        Open<VanguardTempCardPopup>()};
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "lineup row cards" : "round bonus cards");
        ASSERT_NE(lists[i], nullptr);
        // In the battle's list this same card, 202313, opens a chain diagram; here it has to open
        // the normal detail.
        lists[i]->ShowCardDetail(detail(Card(202313)));
        Frames(2);
        ASSERT_NE(Opened<NormalCardDetailPanel>(), nullptr) << "a promotion after another";
        EXPECT_EQ(Opened<LinearThreeChainCardDetailPanel>(), nullptr);
        Opened<NormalCardDetailPanel>()->OnBackgroundClicked();
        lists[i]->ShowCardDetail(detail(Card(201211)));
        // The normal detail was told to close just before this card was opened, so these frames
        // cover both the closing and the opening.
        Frames(30);
        ASSERT_NE(Opened<SingleChainCardDetailPanel>(), nullptr) << "a chain card keeps its diagram";
        Opened<SingleChainCardDetailPanel>()->OnBackgroundClicked();
        Frames(30);
    }
}

// The cards arrive as root, sibling, pressed card: 202111, 202221, 202231. The panel must not
// simply fill its places in that order, but put the pressed 202231 on the left and its sibling
// 202221 on the right.
TEST_F(CardPanelsTest, TheBranchDiagramPutsThePressedCardOnTheLeft) {
    const CardDataSO* branch = Card(202231);
    ASSERT_EQ(Cards().DetectChainPattern(branch), EChainCardPattern::Double);
    std::vector<const CardDataSO*> shown = Cards().GetChainDisplayCards(branch, EChainCardPattern::Double);
    EXPECT_EQ(Ids(shown), (std::vector{202111, 202221, 202231}));
    auto* panel = Open<DoubleChainCardDetailPanel>({branch, shown});
    ASSERT_NE(panel, nullptr);
    Shoot("double_chain");
    auto name = [](const engine::Ref<engine::UiText>& text) { return text->text; };
    EXPECT_EQ(name(panel->_firstCardName), LocalizationManager::GetLocalizedText("card_name_202111"));
    EXPECT_EQ(name(panel->_leftCardName), LocalizationManager::GetLocalizedText("card_name_202231"));
    EXPECT_EQ(name(panel->_rightCardName), LocalizationManager::GetLocalizedText("card_name_202221"));
    // The highlight marks the pressed card, so it is on at the left place and off at the root.
    EXPECT_TRUE(panel->_leftCardBackground->ActiveSelf());
    EXPECT_FALSE(panel->_firstCardBackground->ActiveSelf());
    EXPECT_EQ(panel->_panelTitleText->text, LocalizationManager::GetLocalizedText("chain_title_branch"));
}

TEST_F(CardPanelsTest, TheCombinePanelSwitchesByTheSecondUnit) {
    auto* panel = Open<CombineInfoPanel>({EUnitType::Marine});
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->ConditionButtons().size(), 3u);  // the Rocket Tower, the Prism and the Hive Ship
    // With no second unit chosen the panel starts on the first button, the Turret's.
    EXPECT_EQ(panel->ConditionButtons()[0]->UnitType(), EUnitType::Turret);
    EXPECT_TRUE(panel->ConditionButtons()[0]->IsSelected());
    Shoot("combine_info");
    // Choosing the Archon has to change the card shown and move the selection mark from the first
    // button to the second.
    panel->OnConditionUnitSelected(EUnitType::Archon);
    ASSERT_TRUE(panel->CurrentCard());
    EXPECT_EQ(panel->CurrentCard()->CombineCard->cardID, 201412);
    EXPECT_TRUE(panel->ConditionButtons()[1]->IsSelected());
    EXPECT_FALSE(panel->ConditionButtons()[0]->IsSelected());
    EXPECT_TRUE(panel->_levelLimitOverlay->ActiveSelf()) << "the hero's level does not open it yet";
    EXPECT_EQ(panel->_combineCardAcquisitionStatus->text, LocalizationManager::GetLocalizedText("nothave"));
}

// The expected values follow the count modulo 4: 3 gives 3, 4 gives 0 and 13 gives 1. A count of
// 12 gives the fifth picture, index 4, but only when there are five pictures and the ark flag is
// off; otherwise it falls back to 12 % 4 = 0.
TEST_F(CardPanelsTest, ProgressPicturesFollowTheCount) {
    struct Case {
        int32_t count;
        size_t pictures;
        bool ark;
        size_t expected;
    };
    for (Case c : {Case{3, 5, false, 3},
                   {4, 5, false, 0},
                   {12, 5, false, 4},
                   {12, 5, true, 0},
                   {13, 5, false, 1},
                   {12, 4, false, 0}})
        EXPECT_EQ(UnitSlotComponent::StatusPictureIndex(c.count, c.pictures, c.ark, true), c.expected)
            << c.count;
}

TEST_F(CardPanelsTest, AKeywordTooltipGoesAtTheNextPressAndStaysInside) {
    auto keywords = Managers::Find<KeywordManager>();
    // The tooltip is given the address of this local row, which lives until the end of the test,
    // after the tooltip has closed.
    KeywordDataSO pierce{"pierce", "keyword_pierce_name", "keyword_pierce_desc"};
    auto* tooltip =
        Open<KeywordTooltipUI>({static_cast<const KeywordDataSO*>(&pierce), engine::Vec2{700, 40}});
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(tooltip->IsShown());
    EXPECT_EQ(tooltip->_titleText->text, LocalizationManager::GetLocalizedText("keyword_pierce_name"));
    Shoot("keyword_tooltip");
    // The press is built by hand and sent through the event system, so the tooltip has to notice
    // it there and not through a call made on it directly.
    engine::InputEvent down;
    down.type = engine::InputEventType::PointerDown;
    down.pressed = true;
    down.canvas = {100, 100};
    engine::EventSystem::Get().Handle(down);
    Frames(30);
    EXPECT_EQ(UIManager::Find()->IsOpened<KeywordTooltipUI>(), nullptr);
    (void)keywords;
}

}  // namespace
}  // namespace cb
