// The card widget's look by kind and its face-down states, the lucky chances, the selection banner
// and the new-card popup.
#include <algorithm>
#include <cctype>
#include <map>
#include <tuple>

#include "battle/cards/ui/unit_card_item.h"
#include "battle/cardscreens/card_choice_lucky_ui.h"
#include "battle/cardscreens/card_screens_fixture.h"
#include "battle/cardscreens/card_selection_card_setup_service.h"
#include "battle/cardscreens/card_selection_lucky_ui.h"
#include "battle/cardscreens/card_selection_toast_service.h"
#include "battle/cardscreens/card_unlock_popup_ui.h"
#include "battle/cardscreens/chance_utils.h"
#include "core/data/balance_value_manager.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/art/sprite_manifest.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "engine/values/utf8.h"
#include "support/text_layout_of.h"

namespace cb::testing {
namespace {

// ---- The card widget

class CardWidgetTest : public CardScreensTest {
protected:
    // The first of the screen's five elite cards and of its four horde cards.
    static constexpr int kFirstEliteCard = 3, kFirstHordeCard = 8;
    CardWidgetTest() {
        Battle(2010, {{2, EUnitType::Marine}});
        Offer({Card(202001)});
        EXPECT_TRUE(WaitForPick());
    }
    CardChoiceUI& Card0() { return Widget(0); }
    // The lucky pick and the lucky dungeon's pick, each dealt five cards.
    std::pair<CardSelectionLuckyUI*, CardSelectionLuckyDungeonUI*> OpenBothLuckyPicksOfFive() {
        auto ui = UIManager::Find();
        ui->Show<CardSelectionLuckyUI>({EliteOffer(Cards().GetEliteRewardSettings(1), 5)});
        CardChoicesEventData deal = EliteOffer(Cards().GetEliteRewardSettings(1), 5);
        deal.ForceCardCount = CardSelectionLuckyDungeonUI::kMaxCards;
        ui->Show<CardSelectionLuckyDungeonUI>({deal});
        return {ui->IsOpened<CardSelectionLuckyUI>(), ui->IsOpened<CardSelectionLuckyDungeonUI>()};
    }
    static bool On(const engine::Ref<engine::Node>& node) { return node && node->ActiveSelf(); }
};

TEST_F(CardWidgetTest, EachKindShowsItsFrameLabelRankAndMarker) {
    struct Case {
        ECardType type;
        int rank;
        const char* shownRank;
        bool chainFrame, comboFrame, upgradeFrame, spawnMarker;
    };
    CardDataSO card = *Card(202001);
    for (Case c : {Case{ECardType::Spawn, 3, "1", false, false, false, true},
                   {ECardType::Common, 3, "3", false, false, false, false},
                   {ECardType::Chain, 2, "2", true, false, false, false},
                   {ECardType::Promotion, 1, "1", false, false, true, false},
                   {ECardType::Combo, 4, "4", false, true, false, false},
                   {static_cast<ECardType>(9), 2, "2", false, false, false, false}}) {
        card.cardType = c.type;
        card.cardRank = c.rank;
        Card0().SetCardData(&card);
        EXPECT_EQ(Card0()._cardRankText->text, c.shownRank) << static_cast<int>(c.type);
        EXPECT_EQ(On(Card0()._chainCardVisual), c.chainFrame);
        EXPECT_EQ(On(Card0()._combineCardVisual), c.comboFrame);
        EXPECT_EQ(On(Card0()._upgradeCardVisual), c.upgradeFrame);
        EXPECT_EQ(On(Card0()._normalCardVisual), !c.chainFrame && !c.comboFrame && !c.upgradeFrame);
        EXPECT_EQ(On(Card0()._spawnCardIcon), c.spawnMarker);
        EXPECT_EQ(On(Card0()._chainCardLabel), c.chainFrame);
    }
    card.cardType = ECardType::Chain;
    Card0().SetCardData(&card);
    Card0().SetBossSelectionMode(true);
    EXPECT_TRUE(On(Card0()._chainCardVisual));
    EXPECT_FALSE(On(Card0()._chainCardLabel)) << "a boss offer hides the kind labels";
}

// The panel holds both units with their ranks and the plus between them, side by side inside it.
TEST_F(CardWidgetTest, AComboCardNamesTheUnitItNeeds) {
    CardDataSO card = *Card(202001);
    card.cardType = ECardType::Combo;
    card.combineCondition = EUnitRankType::Thor2;
    Card0().SetCardData(&card);
    ASSERT_TRUE(On(Card0()._combineInfoPanel));
    EXPECT_EQ(Card0()._combineConditionUnitIcon->sprite, "Sprites/UI/Icons/ComboCardFrame/Thor");
    EXPECT_EQ(Card0()._combineConditionRankText->text, "2");
    Frames(1);
    const engine::Rect panel = Card0()._combineInfoPanel->GetComponent<engine::RectTransform>()->WorldRect();
    const std::vector<engine::Node*>& parts = Card0()._combineInfoPanel->Children().front()->Children();
    ASSERT_EQ(parts.size(), 5u);  // the two units, their ranks and the plus between them
    for (size_t i = 0; i < parts.size(); ++i) {
        const engine::Rect part = parts[i]->GetComponent<engine::RectTransform>()->WorldRect();
        EXPECT_TRUE(part.Left() >= panel.Left() && part.Right() <= panel.Right() &&
                    part.Bottom() >= panel.Bottom() && part.Top() <= panel.Top())
            << "part " << i << " of the row stands outside the panel";
    }
    card.combineCondition = EUnitRankType::None;
    Card0().SetCardData(&card);
    EXPECT_FALSE(On(Card0()._combineInfoPanel));
}

// A face-down card keeps the previous offer's card; a tap must not show that card's glow.
TEST_F(CardWidgetTest, AFaceDownCardShowsThePromotionGlowOnlyWhenItTurns) {
    CardDataSO promotion = *Card(202001);
    promotion.cardType = ECardType::Promotion;
    Card0().SetCardData(&promotion);
    Card0().ResetToInitialState();
    Card0().SetFlippedState(nullptr, 0);
    EXPECT_TRUE(Card0().IsFlipped());
    EXPECT_TRUE(Card0().IsShaking());
    Card0()._cardButton->onClick.Emit();
    EXPECT_FALSE(Card0().IsPromotionEffectShown());
}

// Between offers and when an offer ends at once, a card caught shrinking away, shaking, moved and
// tilted is back where it rests, as large and upright as it was made, and stays so: its shrink and
// its endless shake are stopped, not merely put back for a frame.
TEST_F(CardWidgetTest, AResetOrForcedFinishLeavesTheCardAtRestForGood) {
    engine::Node* node = Card0().GetNode();
    engine::Node* visual = Card0()._cardTransform.Get();
    ASSERT_NE(visual, nullptr);
    Frames(60);  // the offer's entrance over
    Card0().UpdateOriginalPosition();
    const engine::Vec2 place = CardPlace::Get(node), scale = node->LocalScale();
    const float upright = visual->LocalRotation();
    for (const auto& [name, step] :
         {std::pair<const char*, void (CardChoiceUI::*)()>{"reset", &CardChoiceUI::ResetToInitialState},
          {"forced finish", &CardChoiceUI::ForceCompleteAnimations}}) {
        SCOPED_TRACE(name);
        Card0().SetFlippedState(nullptr, 0);
        ASSERT_TRUE(Card0().IsShaking());
        Card0().PlayUnselectedCardAnimation();
        engine::Tweens::RotateTo(node, 1, 2)->SetUnscaled();  // a tween of its own, as a tap's punch
        CardPlace::Set(node, place + engine::Vec2{40, -25});
        node->SetLocalRotation(0.4f);
        Frames(4);
        ASSERT_NE(node->LocalScale().x, scale.x) << "the shrink is under way";
        (Card0().*step)();
        EXPECT_FALSE(Card0().IsShaking());
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(CardPlace::Get(node).x, place.x);
            EXPECT_EQ(CardPlace::Get(node).y, place.y);
            EXPECT_EQ(node->LocalScale().x, scale.x);
            EXPECT_EQ(node->LocalScale().y, scale.y);
            EXPECT_EQ(node->LocalRotation(), 0);
            EXPECT_EQ(visual->LocalRotation(), upright);
            Frames(20);
        }
    }
}

TEST_F(CardWidgetTest, TheTutorialDimSurvivesTheEntranceFade) {
    Card0().SetTutorialDimmed(true);
    auto* group = Card0().GetNode()->GetComponent<engine::UiGroup>();
    group->alpha = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(group->alpha, CardChoiceUI::TUTORIAL_DIMMED_ALPHA);
    EXPECT_FALSE(Card0()._cardButton->interactable);
    Card0().SetTutorialDimmed(false);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

// The units' names in one language, as the card texts name them.
std::vector<std::u32string> UnitNames(const engine::StringTable& texts, std::string_view language) {
    std::vector<std::u32string> names;
    for (EUnitType unit : engine::EnumValues<EUnitType>())
        if (std::optional<std::string> key = TextUtility::UnitNameKey(unit))
            if (const std::string* name = texts.Find(*key, language))
                names.push_back(engine::DecodeUtf8(*name));
    return names;
}

// How far a text of a card stays in from a line drawn down both sides of the frame, at its nearer
// side: the frame's outline ends 10 units in from each side of the frame's picture (the name on the
// band lies between its sides), the inner panel's border 29 (the text on the face lies inside it),
// both drawn at the frame's border scale.
constexpr float kOutlineEnd = 10, kPanelBorderEnd = 29;
float ClearOfTheFrame(CardChoiceUI& widget, engine::UiText& field, const engine::TextLayout& text,
                      float edge) {
    auto* frame = widget._normalCardVisual->GetComponent<engine::UiImage>();
    const engine::Rect card = widget.GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
    auto* box = field.GetNode()->GetComponent<engine::RectTransform>();
    const float scale = box->WorldRect().w / box->LocalRect().w;
    const float left = box->WorldRect().Left() + (text.bounds.Left() - box->LocalRect().Left()) * scale;
    const float right = left + text.bounds.w * scale;
    const float line = edge * frame->borderScale * scale;
    return std::min(left - (card.Left() + line), card.Right() - line - right) / scale;
}

// How far above the rank's star and number a card's text ends, in the card's own units.
float AboveTheRank(CardChoiceUI& widget, const engine::TextLayout& text) {
    auto* box = widget._cardDescriptionText->GetNode()->GetComponent<engine::RectTransform>();
    const float scale = box->WorldRect().w / box->LocalRect().w;
    const engine::Rect drawn = testing::DrawnRect(*widget._cardDescriptionText, text);
    const engine::Rect rank =
        widget._cardRankText->GetNode()->Parent()->GetComponent<engine::RectTransform>()->WorldRect();
    return std::max(drawn.y - (rank.y + rank.h), rank.y - (drawn.y + drawn.h)) / scale;
}

// A number written against its seconds ("+0.5s", "3秒"), where English and Chinese card texts write
// them apart ("+0.5 s", "3 秒"); Japanese and Korean write them together.
bool SecondsAgainstTheirNumber(std::string_view text, std::string_view language) {
    const std::string_view seconds = language == "en" ? "s" : language == "zh-TW" ? "秒" : "";
    if (seconds.empty()) return false;
    for (size_t at = text.find(seconds); at != std::string_view::npos; at = text.find(seconds, at + 1)) {
        const size_t after = at + seconds.size();
        const bool wordEnds = after == text.size() || !std::isalpha(static_cast<unsigned char>(text[after]));
        if (at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1])) && wordEnds) return true;
    }
    return false;
}

// Every card the game can offer, in every language, on every size of card the screens lay out
// (the level-up's, the elite and horde rows', the lucky picks' of five and of one row): its name fits
// the band and its text the face, each at no less than the look's least size of type, words whole
// and clear of the frame's lines beside them, and so do the hints of a face-down card; a text's
// last line holds more than one character, no unit's name (nor 貫通) parts across two lines and no
// value stands alone on the last line of an effect, apart from the word it counts ("Bullets per
// shot" over "+1" on the horde's card, "+0.3 s" under "Time between volleys"); a card of several
// effects starts each on a line of its own ("volley +2; Time" ran one into the next). Each failure
// names the card, the size and the language. The one-row lucky cards break no name that the
// level-up card holds on one line (they were narrower, and parted seven), and on both a deploy
// card's name reads on one line (two small lines of "Deploy Rocket Tower" filled the band); on
// every card it reads at the band's full size, as the unit it places.
TEST_F(CardWidgetTest, EveryCardsNameAndTextFitItsCardInEveryLanguage) {
    constexpr float kLeastSize = 38;
    constexpr float kClearOfTheFrame = 6;
    constexpr float kClearOfTheRank = 10;  // a four-line text's last line stood 2 above the star
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    const std::vector<const CardDataSO*> cards = Cards().AllCards();
    ASSERT_GT(cards.size(), 100u);
    for (int smaller : {kFirstEliteCard, kFirstHordeCard}) Widget(smaller).GetNode()->SetActive(true);
    auto [lucky, dungeon] = OpenBothLuckyPicksOfFive();
    ASSERT_TRUE(lucky && dungeon && !lucky->_cardChoiceUIs.empty() && !dungeon->_cardChoiceUI.empty());
    struct Size {
        std::string name;
        engine::Ref<CardChoiceUI> widget;
        engine::Vec2 size;
    };
    constexpr engine::Vec2 kOneRow = CardSelectionCardSetupService::kOneRowSize;
    CardChoiceUI* luckyCard = lucky->_cardChoiceUIs[0].Get();
    CardChoiceUI* dungeonCard = dungeon->_cardChoiceUI[0].Get();
    const std::vector<Size> sizes = {{"level-up", &Card0(), Card0().CardSize()},
                                     {"elite", &Widget(kFirstEliteCard), Widget(kFirstEliteCard).CardSize()},
                                     {"horde", &Widget(kFirstHordeCard), Widget(kFirstHordeCard).CardSize()},
                                     {"lucky of five", luckyCard, luckyCard->CardSize()},
                                     {"lucky of one row", luckyCard, kOneRow},
                                     {"lucky dungeon of five", dungeonCard, dungeonCard->CardSize()},
                                     {"lucky dungeon of one row", dungeonCard, kOneRow}};
    // What each language shows on a card's face: by card, its name and text; the face-down hints.
    struct Face {
        std::string what, name, text;
        bool deploys = false;
        bool promotes = false;
    };
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    std::map<std::string_view, std::vector<Face>> faces;
    for (std::string_view language : engine::kTextLanguages) {
        for (const CardDataSO* card : cards) {
            const std::string* name = texts.Find(card->cardName, language);
            const std::string* description = texts.Find(card->cardDescription, language);
            ASSERT_TRUE(name && description) << card->cardID << " " << language;
            faces[language].push_back({"card " + std::to_string(card->cardID), *name, *description,
                                       card->cardType == ECardType::Spawn,
                                       card->cardType == ECardType::Promotion});
            EXPECT_FALSE(SecondsAgainstTheirNumber(*description, language))
                << card->cardID << " " << language << ": " << *description;
        }
        for (const char* hint : {"card_reveal_on_select", "card_reveal_soon", "click_to_reveal"}) {
            const std::string* text = texts.Find(hint, language);
            ASSERT_TRUE(text) << hint << " " << language;
            faces[language].push_back({std::string("the hint ") + hint, "", *text});
        }
    }
    std::map<std::pair<std::string, std::string>, size_t> levelUpLines;  // by language and name
    for (const Size& size : sizes) {
        ASSERT_TRUE(size.widget) << size.name;
        size.widget->GetNode()->SetActive(true);
        size.widget->SetCardSize(size.size);
        engine::UiLayout::RebuildNow(size.widget->GetNode());
        engine::UiText& name = *size.widget->_cardNameText;
        engine::UiText& description = *size.widget->_cardDescriptionText;
        EXPECT_GE(name.minSize, kLeastSize) << size.name;
        EXPECT_GE(description.minSize, kLeastSize) << size.name;
        for (std::string_view language : engine::kTextLanguages) {
            fonts.SetLanguage(language);
            // Unit names, and a word that a card's text holds whole (貫通 broke between its kanji).
            std::vector<std::u32string> units = UnitNames(texts, language);
            units.push_back(U"貫通");
            for (const Face& face : faces[language]) {
                const std::string where =
                    face.what + " on the " + size.name + " card in " + std::string(language) + ": ";
                for (auto [field, text, edge] : {std::tuple{&name, &face.name, kOutlineEnd},
                                                 {&description, &face.text, kPanelBorderEnd}}) {
                    if (text->empty()) continue;
                    const engine::TextLayout layout = testing::LayoutIn(*field, *text);
                    EXPECT_TRUE(layout.fits && layout.size >= kLeastSize &&
                                !testing::BreaksInsideAWord(layout))
                        << where << *text;
                    EXPECT_EQ(testing::NameParted(layout, units), "") << where << *text;
                    EXPECT_EQ(testing::ValueLeftAlone(layout), "") << where << *text;
                    // A name that the level-up card holds on one line, the one-row lucky cards do too.
                    if (field == &name) {
                        const auto shown = std::pair{std::string(language), *text};
                        if (size.name == "level-up")
                            levelUpLines[shown] = layout.lines.size();
                        else if (size.size == kOneRow && levelUpLines.contains(shown))
                            EXPECT_LE(layout.lines.size(), levelUpLines[shown]) << where << *text;
                        // A deploy card's name ("Deploy Rocket Tower") reads on one line on them,
                        // and at the band's full size on every card: it took the least size of type,
                        // below the card's line under it. So does a promotion's ("Rocket Tower /
                        // Promotion I" took two lines at the least size).
                        if ((size.name == "level-up" || size.size == kOneRow) &&
                            (face.deploys || face.promotes))
                            EXPECT_EQ(layout.lines.size(), 1u) << where << *text;
                        if (face.deploys) EXPECT_EQ(layout.size, name.size) << where << *text;
                    }
                    EXPECT_GE(ClearOfTheFrame(*size.widget, *field, layout, edge), kClearOfTheFrame)
                        << where << *text;
                }
                // The lucky picks show their chance in place of the rank.
                if (!face.text.empty() && !size.name.starts_with("lucky"))
                    EXPECT_GE(AboveTheRank(*size.widget, testing::LayoutIn(description, face.text)),
                              kClearOfTheRank)
                        << where << face.text;
                const engine::TextLayout described = testing::LayoutIn(description, face.text);
                EXPECT_EQ(testing::LoneLastCharacter(described), "") << where << face.text;
                EXPECT_EQ(testing::EffectsRunTogether(described), "") << where << face.text;
            }
        }
    }
    fonts.SetLanguage(shownLanguage);
}

// The recommended crown on the level-up card's top left corner stands clear of the name's letters,
// for every card's name in every language: it sat over the band's corner and covered the first
// letter of a wide name (the ツ of ツインバレル).
TEST_F(CardWidgetTest, TheRecommendedCrownCoversNoLetterOfAnyName) {
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    Card0()._recommendedIndicator->SetActive(true);
    engine::UiLayout::RebuildNow(Card0().GetNode());
    // The crown's picture is a disc that fills its box.
    const engine::Rect crownBox =
        Card0()._recommendedIndicator->GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Vec2 centre = crownBox.Center();
    const float radius = crownBox.w / 2;
    engine::UiText& name = *Card0()._cardNameText;
    auto* box = name.GetNode()->GetComponent<engine::RectTransform>();
    const engine::Rect area = box->LocalRect(), world = box->WorldRect();
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    for (std::string_view language : engine::kTextLanguages) {
        fonts.SetLanguage(language);
        for (const CardDataSO* card : Cards().AllCards()) {
            const std::string* shown = texts.Find(card->cardName, language);
            ASSERT_TRUE(shown) << card->cardID << " " << language;
            const engine::TextLayout layout = testing::LayoutIn(name, *shown);
            for (const engine::TextLine& line : layout.lines) {
                // The line's box from its ascent to its descent, in world units.
                const float left = world.x + (line.left - area.x) * world.w / area.w;
                const float right = left + line.width * world.w / area.w;
                const float top = world.y + (line.baseline + line.ascent - area.y) * world.h / area.h;
                const float bottom = world.y + (line.baseline - line.descent - area.y) * world.h / area.h;
                const float nearestX = std::clamp(centre.x, left, right);
                const float nearestY = std::clamp(centre.y, bottom, top);
                const float dx = centre.x - nearestX, dy = centre.y - nearestY;
                EXPECT_GT(dx * dx + dy * dy, radius * radius)
                    << "the crown covers " << *shown << " in " << language;
            }
        }
    }
    fonts.SetLanguage(shownLanguage);
}

// A card's kind tag holds its word whole on one line at its size in every language: "Promotion"
// outgrew the tag made for "Rank up" and parted as "Promoti / on".
TEST_F(CardWidgetTest, EveryKindTagReadsItsWordOnOneLineInEveryLanguage) {
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    CardDataSO card = *Card(202001);
    for (auto [type, tag, key] :
         {std::tuple{ECardType::Chain, Card0()._chainCardLabel.Get(), "card_kind_chain"},
          {ECardType::Combo, Card0()._combineCardLabel.Get(), "card_kind_combo"},
          {ECardType::Promotion, Card0()._upgradeCardLabel.Get(), "card_kind_upgrade"}}) {
        card.cardType = type;
        Card0().SetCardData(&card);
        engine::UiLayout::RebuildNow(Card0().GetNode());
        engine::UiText* word = tag->GetComponentInChildren<engine::UiText>();
        ASSERT_TRUE(word && tag->ActiveInHierarchy()) << tag->Name();
        for (std::string_view language : engine::kTextLanguages) {
            fonts.SetLanguage(language);
            const std::string* shown = texts.Find(key, language);
            ASSERT_TRUE(shown) << key << " " << language;
            const engine::TextLayout layout = testing::LayoutIn(*word, *shown);
            EXPECT_TRUE(layout.fits && layout.lines.size() == 1 && layout.size >= 38)
                << tag->Name() << " in " << language << ": " << *shown;
        }
    }
    fonts.SetLanguage(shownLanguage);
}

// On the screens that stand their cards in two rows (the elite offer and both lucky picks five
// cards three over two, the horde offer four two over two), the kind tag over each card's top
// corner keeps clear of every other card and of the line under the title: a tag over a lower card
// ran into the card above it, the horde's, 5 below the card above, read as that card's, and the tag
// over a top elite card covered a word of "Tap a card to turn it over".
TEST_F(CardWidgetTest, KindTagsOfCardsInTwoRowsStayClearOfTheOtherCardsAndTheGuide) {
    constexpr float kLeastRoom = 12;  // between a tag and any card but its own
    auto [lucky, dungeon] = OpenBothLuckyPicksOfFive();
    ASSERT_TRUE(lucky && dungeon);
    std::map<std::string, std::vector<CardChoiceUI*>> screens;
    for (int i = 0; i < 5; ++i) screens["elite"].push_back(&Widget(kFirstEliteCard + i));
    for (int i = 0; i < 4; ++i) screens["horde"].push_back(&Widget(kFirstHordeCard + i));
    for (const auto& card : lucky->_cardChoiceUIs) screens["lucky"].push_back(card.Get());
    for (const auto& card : dungeon->_cardChoiceUI) screens["lucky dungeon"].push_back(card.Get());
    // Each screen's line under its title, with every text it shows there.
    struct Guide {
        engine::UiText* line;
        std::vector<const char*> keys;
    };
    const std::map<std::string, Guide> guides = {
        {"elite", {Screen()->_guideText.Get(), {"card_selection_guide_bonus"}}},
        {"horde",
         {Screen()->_hordeGuideText.Get(), {"select_two_cards", "select_one_more", "press_acquire_button"}}},
        {"lucky", {lucky->_guideText.Get(), {"card_selection_guide_lucky", "card_greed_guide"}}},
        {"lucky dungeon", {dungeon->_guideText.Get(), {"card_selection_guide_lucky", "card_greed_guide"}}}};
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    CardDataSO card = *Card(202001);
    auto rectOf = [](const engine::Node& node) {
        return node.GetComponent<engine::RectTransform>()->WorldRect();
    };
    for (auto [type, label] : {std::pair{ECardType::Chain, &CardChoiceUI::_chainCardLabel},
                               {ECardType::Combo, &CardChoiceUI::_combineCardLabel},
                               {ECardType::Promotion, &CardChoiceUI::_upgradeCardLabel}}) {
        card.cardType = type;
        for (const auto& [screen, widgets] : screens) {
            ASSERT_EQ(widgets.size(), screen == "horde" ? 4u : 5u) << screen;
            for (CardChoiceUI* widget : widgets) {
                widget->GetNode()->SetActive(true);
                widget->SetCardData(&card);
            }
            engine::UiLayout::RebuildNow(widgets.front()->GetNode()->Parent());
            for (size_t i = 0; i < widgets.size(); ++i) {
                const engine::Node& tag = *(widgets[i]->*label);
                ASSERT_TRUE(tag.ActiveInHierarchy()) << screen;
                for (size_t j = 0; j < widgets.size(); ++j)
                    EXPECT_TRUE(i == j ||
                                !rectOf(tag).Expanded(kLeastRoom).Overlaps(rectOf(*widgets[j]->GetNode())))
                        << "on the " << screen << " screen the tag of card " << i
                        << " covers or touches card " << j;
                const Guide& guide = guides.at(screen);
                ASSERT_TRUE(guide.line) << screen;
                for (std::string_view language : engine::kTextLanguages) {
                    fonts.SetLanguage(language);
                    for (const char* key : guide.keys) {
                        const std::string* text = texts.Find(key, language);
                        ASSERT_TRUE(text) << key << " " << language;
                        const engine::Rect words =
                            testing::DrawnRect(*guide.line, testing::LayoutIn(*guide.line, *text));
                        EXPECT_FALSE(rectOf(tag).Expanded(kLeastRoom).Overlaps(words))
                            << "on the " << screen << " screen the tag of card " << i
                            << " covers or touches \"" << *text << "\" in " << language;
                    }
                }
                fonts.SetLanguage(shownLanguage);
            }
        }
    }
}

// The name is written on the frame's band, the top border of its nine-slice picture above the
// inner panel: a box reaching past the band lets a two-line name run into the card's edge and
// the panel. Every kind's frame has the band as deep.
TEST_F(CardWidgetTest, TheNameLiesOnTheBandOfEveryKindsFrame) {
    const std::unique_ptr<engine::SpriteManifest> art =
        engine::SpriteManifest::Load(*engine::Assets::FindRoot());
    CardDataSO card = *Card(202001);
    for (auto [type, frame] : {std::pair{ECardType::Common, Card0()._normalCardVisual},
                               {ECardType::Chain, Card0()._chainCardVisual},
                               {ECardType::Combo, Card0()._combineCardVisual},
                               {ECardType::Promotion, Card0()._upgradeCardVisual}}) {
        card.cardType = type;
        Card0().SetCardData(&card);
        Frames(1);
        ASSERT_TRUE(On(frame));
        auto* image = frame->GetComponent<engine::UiImage>();
        auto* rect = frame->GetComponent<engine::RectTransform>();
        const std::optional<engine::SliceInsets> slice = art->Slice(image->sprite);
        ASSERT_TRUE(slice) << image->sprite.str();
        const engine::Rect world = rect->WorldRect();
        const engine::Rect name =
            Card0()._cardNameText->GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
        const float band = slice->top * image->borderScale * world.h / rect->LocalRect().h;
        EXPECT_LE(name.Top(), world.Top()) << image->sprite.str();
        EXPECT_GE(name.Bottom(), world.Top() - band) << image->sprite.str();
        EXPECT_GE(name.Left(), world.Left()) << image->sprite.str();
        EXPECT_LE(name.Right(), world.Right()) << image->sprite.str();
    }
}

// ---- Lucky chances

TEST(ChanceUtilsTest, TheServerValuesWinEachByItselfOverTheDefaults) {
    EXPECT_EQ(ChanceUtils::AcquireChanceByCount(),
              (std::map<int, int>{{0, 100}, {1, 100}, {2, 55}, {3, 40}, {4, 35}, {5, 30}}))
        << "no composition root: the defaults";
}

class ChanceTest : public engine::testing::FrameTest {
protected:
    ChanceTest() {
        rows_ = {{"ResourceManager", 100, "System", true, true, BindManager<ResourceManager>()},
                 {"BalanceDataManager", 130, "System", false, true, BindManager<BalanceDataManager>()},
                 {"BalanceValueManager", 135, "System", true, true, BindManager<BalanceValueManager>()}};
        Managers::UseDefinitionsForNextRoot(&rows_);
        engine::Node::Create("Managers")->AddComponent<Managers>();
        Frames(5);
    }
    std::vector<ManagerDefinition> rows_;
};

TEST_F(ChanceTest, LuckyChancesRoundHalvesToEvenAndFallBackOnNonPositiveValues) {
    auto balance = Managers::Find<BalanceValueManager>();
    ASSERT_TRUE(balance);
    for (int i = 0; i < 120 && !balance->IsLoaded(); ++i) Frames(1);
    balance->ParseBalanceData(
        R"({"datas":[{"id":2,"value":37.5},{"id":3,"value":-5},{"id":4,"value":36.5}]})");
    std::map<int, int> chances = ChanceUtils::AcquireChanceByCount();
    EXPECT_EQ(chances[2], 38);
    EXPECT_EQ(chances[3], 40);
    EXPECT_EQ(chances[4], 36);
    EXPECT_EQ(chances[1], 100);
    EXPECT_EQ(chances[0], 100);
}

// ---- The banner

TEST_F(CardScreensTest, ASecondBannerCutsTheFirstOffAndPlaysInFull) {
    Battle(2010, {{2, EUnitType::Marine}});
    Offer({Card(202001)});
    ASSERT_TRUE(WaitForPick());
    CardSelectionUI* screen = Screen();
    CardSelectionToastService toasts({screen->_toastMessagePanel, screen->_toastTitleText,
                                      screen->_toastContentText, screen->_toastCanvasGroup,
                                      screen->_toastTitleBackground, screen->_toastContentBackground,
                                      "Sprites/UI/Card/toast_bonus_title", "", "", ""});
    engine::Task<> first = toasts.ShowToastMessage("A", "a", ToastMessageType::BonusSelection);
    Frames(10);
    EXPECT_TRUE(screen->_toastTitleBackground->GetNode()->ActiveSelf());
    EXPECT_FALSE(screen->_toastContentBackground->GetNode()->ActiveSelf()) << "no content sprite";
    engine::Task<> second = toasts.ShowToastMessage("B", "b", ToastMessageType::General);
    Frames(6);
    EXPECT_TRUE(first.IsDone());
    EXPECT_FALSE(screen->_toastTitleBackground->GetNode()->ActiveSelf())
        << "a general banner has no backgrounds";
    Frames(60);
    EXPECT_FALSE(second.IsDone());
    Frames(48);
    EXPECT_TRUE(second.IsDone());
    EXPECT_FALSE(screen->_toastMessagePanel->ActiveSelf());
}

// The guide line that a banner stands over fades out while the banner shows and back after it.
TEST_F(CardScreensTest, TheGuideFadesWhileABannerStandsOverIt) {
    Battle(2010, {{2, EUnitType::Marine}});
    Offer({Card(202001)});
    ASSERT_TRUE(WaitForPick());
    CardSelectionUI* screen = Screen();
    engine::Node* guide = screen->_guideText->GetNode();
    CardSelectionToastService toasts({screen->_toastMessagePanel, screen->_toastTitleText,
                                      screen->_toastContentText, screen->_toastCanvasGroup,
                                      screen->_toastTitleBackground, screen->_toastContentBackground, "", "",
                                      "", "", engine::Ref<engine::Node>(guide)});
    engine::Task<> banner =
        toasts.ShowToastMessage("Well done", "One more pick!", ToastMessageType::BonusSelection);
    Frames(10);
    ASSERT_NE(guide->GetComponent<engine::UiGroup>(), nullptr);
    EXPECT_EQ(guide->GetComponent<engine::UiGroup>()->alpha, 0.0f);
    Frames(120);
    EXPECT_FALSE(screen->_toastMessagePanel->ActiveSelf()) << "the banner has ended";
    EXPECT_EQ(guide->GetComponent<engine::UiGroup>()->alpha, 1.0f);
}

// ---- The new-card popup

TEST_F(CardScreensTest, TheNewCardPopupNamesTheUnitAndListsItsCards) {
    auto ui = UIManager::Find();
    auto* popup = ui->Show<CardUnlockPopupUI>();
    ASSERT_NE(popup, nullptr);
    bool closed = false;
    popup->ShowCardsUnlock({Card(201112), Card(201113), Card(201115)}, "Marine",
                           [&closed] { closed = true; });
    EXPECT_EQ(popup->messageText->text,
              LocalizationManager::GetLocalizedTextFormat("card_unlock_many", "Marine", 3));
    EXPECT_EQ(popup->SpawnedCardItems().size(), 3u);
    popup->ShowCardsUnlock({}, "", nullptr);
    EXPECT_EQ(popup->messageText->text, LocalizationManager::GetLocalizedText("card_unlock_default"));
    EXPECT_TRUE(popup->SpawnedCardItems().empty());
    popup->ShowCardUnlock(Card(201112), "Thor", [&closed] { closed = true; });
    EXPECT_EQ(popup->messageText->text,
              LocalizationManager::GetLocalizedTextFormat("card_unlock_one", "Thor"));
    Frames(30);
    popup->OnConfirmButtonClicked();
    ASSERT_GE(FramesUntil([&] { return !ui->IsOpened<CardUnlockPopupUI>(); }), 0);
    EXPECT_TRUE(closed);
}

// The new-card popup's cards are drawn as they will stand while it grows in and shrinks away, and
// take no touches until it has grown: greyed for its growth, they turned bright at once as it ended.
TEST_F(CardScreensTest, TheNewCardPopupsCardsKeepTheirLookWhileItGrowsInAndAway) {
    auto ui = UIManager::Find();
    auto* popup = ui->Show<CardUnlockPopupUI>();
    ASSERT_NE(popup, nullptr);
    popup->ShowCardsUnlock({Card(201112), Card(201113)}, "Marine", nullptr);
    ASSERT_EQ(popup->SpawnedCardItems().size(), 2u);
    auto expectDrawnAsTheyStand = [&](bool touchable, const char* when) {
        for (const engine::Ref<UnitCardItem>& item : popup->SpawnedCardItems()) {
            engine::Button* card = item->_cardButton.Get();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->IsInteractable(), touchable) << when;
            EXPECT_EQ(StateTintOf(card), card->normalTint) << "a card is drawn disabled " << when;
        }
    };
    Frames(4);
    expectDrawnAsTheyStand(false, "while the popup grows in");
    Frames(30);
    expectDrawnAsTheyStand(true, "once the popup has grown");
    popup->OnConfirmButtonClicked();
    Frames(4);
    expectDrawnAsTheyStand(false, "while the popup shrinks away");
    ASSERT_GE(FramesUntil([&] { return !ui->IsOpened<CardUnlockPopupUI>(); }), 0);
}

// The new-card popup's message about a unit ends on more than a fragment, with every unit's name in
// every language: a line is at least a third as wide as the widest (the Japanese one parted
// "解放されま / した！" under the Rocket Tower's name).
TEST_F(CardScreensTest, TheNewCardMessageEndsOnMoreThanAFragmentForEveryUnit) {
    constexpr float kLeastShareOfTheWidest = 1.0f / 3;
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    auto* popup = UIManager::Find()->Show<CardUnlockPopupUI>();
    ASSERT_TRUE(popup && popup->messageText);
    engine::UiLayout::RebuildNow(popup->GetNode());
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    for (std::string_view language : engine::kTextLanguages) {
        fonts.SetLanguage(language);
        for (const std::u32string& unit : UnitNames(texts, language))
            for (const char* key : {"card_unlock_one", "card_unlock_many"}) {
                const std::string* format = texts.Find(key, language);
                ASSERT_TRUE(format) << key << " " << language;
                std::string message = *format;
                std::string name;
                for (char32_t c : unit) engine::AppendUtf8(name, c);
                TextUtility::ReplaceAll(message, "{0}", name);
                TextUtility::ReplaceAll(message, "{1}", "3");
                const engine::TextLayout layout = testing::LayoutIn(*popup->messageText, message);
                if (std::string_view(key) == "card_unlock_one")
                    EXPECT_EQ(layout.lines.size(), 1u) << language << ": " << message;
                float widest = 0;
                for (const engine::TextLine& line : layout.lines) widest = std::max(widest, line.width);
                for (const engine::TextLine& line : layout.lines)
                    EXPECT_GE(line.width, widest * kLeastShareOfTheWidest) << language << ": " << message;
            }
    }
    fonts.SetLanguage(shownLanguage);
}

}  // namespace
}  // namespace cb::testing
