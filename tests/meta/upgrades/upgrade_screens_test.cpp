// The upgrade screens on their own templates: the detail panel gives its feedback only for a step
// that happened, a card that a level still locks shows its lock inside its row and clear of the
// level it names, the hero's card list hides the tab bar only while it is still open, and the
// new-card popup of a step names its unit in the player's language.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_unlock_popup_ui.h"
#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/ui/card_unlock_rows.h"
#include "meta/upgrades/ui/unit_card_info_ui.h"
#include "meta/upgrades/ui/unit_upgrade_detail_panel.h"
#include "meta/upgrades/ui/unit_upgrade_detail_popup_ui.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "support/bare_scene.h"
#include "support/game_templates.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/popups/toast_ui.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// A host whose upgrade request answers as told, as the manager would after a failed spend.
class ScriptedParent : public engine::Component, public IUnitDetailParent {
public:
    bool answer = false;
    int requests = 0;
    void HideUnitDetail() override {}
    engine::Task<bool> OnUpgradeRequestedAsync(EUnitType) override {
        ++requests;
        co_return answer;
    }
};

class UpgradeScreensTest : public UITest {
protected:
    UpgradeScreensTest() {
        LoadTemplateFoldersOnce({"upgrades", "cards", "lobby", "skins", "battle/cardscreens"});
        units_ = Start<UnitUpgradeManager>(331);
        auto wallet = Managers::Find<CurrencyManager>();
        wallet->SetCurrency(ECurrencyType::Gold, 1'000'000);
        wallet->SetCurrency(ECurrencyType::TurretKit, 1'000);
    }

    // A manager at its place among the game's, once its start-up has finished.
    template <class T>
    engine::Ref<T> Start(int place) {
        engine::Ref<T> made(Managers::Instance()->CreateManager<T>(place, false));
        engine::Task<> init = made->InitializeAsync();
        EXPECT_GE(FramesUntil([&] { return init.IsDone(); }), 0);
        return made;
    }

    engine::Ref<UnitUpgradeManager> units_;
};

TEST_F(UpgradeScreensTest, TheDetailPanelCelebratesOnlyAStepThatHappened) {
    auto* popup = ui_->Show<UnitUpgradeDetailPopupUI>({EUnitType::Turret});
    ASSERT_NE(popup, nullptr);
    Frames(2);
    UnitUpgradeDetailPanel* panel = popup->GetUpgradePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->_unitUpgradeEffect);
    auto& parent = *engine::Node::Create("host")->AddComponent<ScriptedParent>();
    panel->Initialize(&parent);
    panel->Show(EUnitType::Turret, units_->GetUpgradeData(EUnitType::Turret, 1),
                units_->GetUpgradeData(EUnitType::Turret, 2));
    ASSERT_TRUE(units_->CanUpgradeUnit(EUnitType::Turret));
    Frames(2);

    for (bool answer : {false, true}) {
        parent.answer = answer;
        panel->_unitUpgradeEffect->SetActive(false);
        panel->UpgradeButton()->onClick.Emit();
        Frames(3);
        EXPECT_EQ(ui_->IsOpened<ToastUI>() != nullptr, answer) << "answer " << answer;
        EXPECT_EQ(panel->_unitUpgradeEffect->ActiveSelf(), answer) << "answer " << answer;
        EXPECT_TRUE(panel->UpgradeButton()->interactable) << "the button comes back either way";
    }
    EXPECT_EQ(parent.requests, 2);
}

engine::Rect RectOf(const engine::Node& node) {
    return node.GetComponent<engine::RectTransform>()->WorldRect();
}

TEST_F(UpgradeScreensTest, ACardALevelStillLocksShowsItsLockInsideItsRowAndClearOfTheLevel) {
    Start<CardManager>(324);
    auto* popup = ui_->Show<UnitUpgradeDetailPopupUI>({EUnitType::Turret});
    ASSERT_NE(popup, nullptr);
    Frames(3);
    engine::UiLayout::RebuildNow(popup->GetNode());
    std::vector<CardUnlockItem*> rows;
    popup->GetNode()->GetComponentsInChildren(rows);
    int locked = 0;
    for (const CardUnlockItem* row : rows) {
        if (!row->_lockedOverlay || !row->_lockedOverlay->ActiveSelf()) continue;
        ++locked;
        ASSERT_FALSE(row->_lockedOverlay->Children().empty());
        const engine::Rect badge = RectOf(*row->_lockedOverlay->Children().front());
        const engine::Rect box = RectOf(*row->GetNode());
        const engine::Rect level = RectOf(*row->_unlockLevelText->GetNode());
        EXPECT_TRUE(badge.Left() >= box.Left() && badge.Right() <= box.Right() &&
                    badge.Bottom() >= box.Bottom() && badge.Top() <= box.Top())
            << "the lock pokes out of its row: " << badge.Top() << " above " << box.Top();
        EXPECT_FALSE(badge.Overlaps(level))
            << "the lock covers the level: " << badge.Left() << " left of " << level.Right();
    }
    EXPECT_GT(locked, 0) << "level 1 locks the Turret's level 2 card";
    ui_->Hide<UnitUpgradeDetailPopupUI>();
    EXPECT_GE(FramesUntil([&] { return !ui_->IsOpened<UnitUpgradeDetailPopupUI>(); }), 0);
}

class HeroCardListTest : public UpgradeScreensTest {
protected:
    HeroCardListTest() {
        // With the cards listed, the list waits for its scroll before the bar steps aside.
        Start<CardManager>(324);
        LoadBareScene("LobbyScene");
        Frames(2);
        bar_ = engine::Ref<BottomTabHUD>(ui_->Show<BottomTabHUD>());
        Frames(4);
    }
    bool BarShown() const {
        for (engine::Node* part : bar_->GetNode()->Children())
            if (!part->ActiveSelf()) return false;
        return true;
    }
    engine::Ref<BottomTabHUD> bar_;
};

TEST_F(HeroCardListTest, TheBarStepsAsideWhileTheHerosListIsOpenAndComesBackAfter) {
    ASSERT_TRUE(bar_);
    ui_->Show<UnitCardInfoUI>({EUnitType::Marine});
    Frames(6);
    EXPECT_FALSE(BarShown());
    ui_->Hide<UnitCardInfoUI>();
    Frames(3);
    EXPECT_TRUE(BarShown());

    // Closed before its list had scrolled into place: the late step must not hide the bar again.
    ui_->Show<UnitCardInfoUI>({EUnitType::Marine});
    Frames(1);
    ui_->Hide<UnitCardInfoUI>();
    Frames(8);
    EXPECT_EQ(ui_->IsOpened<UnitCardInfoUI>(), nullptr);
    EXPECT_TRUE(BarShown());
}

// Every unit's steps and the hero's promotion, with the cards each opens at hand.
class NewCardPopupTest : public UpgradeScreensTest {
protected:
    NewCardPopupTest() {
        Start<CardManager>(324);
        heroes_ = Start<HeroUpgradeManager>(327);
        auto wallet = Managers::Find<CurrencyManager>();
        wallet->SetCurrency(ECurrencyType::MarineKit, 1'000);
        for (EUnitType unit : UnitUpgradeManager::SaveOrder())
            wallet->SetCurrency(UnitUpgradeManager::GetKitTypeForUnit(unit), 1'000);
        engine::Assets assets(*engine::Assets::FindRoot());
        EXPECT_TRUE(texts_.LoadFolder(assets, "text").empty());
    }

    // The lowest level above the first at which one of the unit's cards opens.
    static int32_t FirstCardLevel(EUnitType unit) {
        int32_t level = INT32_MAX;
        for (const CardDataSO* card : Managers::Find<CardManager>()->GetUnitUnlockableCards(unit))
            if (card && card->unitLevelLimit > 1) level = std::min(level, card->unitLevelLimit);
        return level;
    }
    // The message of the popup that a step opened; the popup is closed again.
    std::string PopupMessage() {
        CardUnlockPopupUI* popup = nullptr;
        EXPECT_GE(FramesUntil([&] { return (popup = ui_->IsOpened<CardUnlockPopupUI>()) != nullptr; }), 0);
        if (!popup || !popup->messageText) return {};
        Frames(1);
        std::string message = popup->messageText->text;
        ui_->Hide<CardUnlockPopupUI>();
        EXPECT_GE(FramesUntil([&] { return !ui_->IsOpened<CardUnlockPopupUI>(); }), 0);
        return message;
    }
    // The sentence of a unit's new cards, with the unit's name as the language's texts write it.
    std::string Sentence(EUnitType unit, std::string_view language, size_t cards) const {
        const std::string* name = texts_.Find(*TextUtility::UnitNameKey(unit), language);
        EXPECT_TRUE(name) << engine::EnumName(unit) << " " << language;
        if (!name) return {};
        return cards == 1 ? LocalizationManager::GetLocalizedTextFormat("card_unlock_one", *name)
                          : LocalizationManager::GetLocalizedTextFormat("card_unlock_many", *name,
                                                                        static_cast<int>(cards));
    }
    static size_t CardsAt(EUnitType unit, int32_t level) {
        const auto cards = Managers::Find<CardManager>()->GetUnitUnlockableCards(unit);
        return static_cast<size_t>(std::ranges::count_if(
            cards, [level](const CardDataSO* card) { return card && card->unitLevelLimit == level; }));
    }

    engine::Ref<HeroUpgradeManager> heroes_;
    engine::StringTable texts_;
};

TEST_F(NewCardPopupTest, TheStepsPopupNamesItsUnitInThePlayersLanguage) {
    for (std::string_view language : engine::kTextLanguages) {
        ASSERT_TRUE(LocalizationLibrary::Instance().SelectLocale(language));
        // The hero: the step that completes the first rank.
        heroes_->LoadProgress(1, {});
        for (int option = 0; heroes_->CurrentRankID() == 1 && option < 8;)
            if (!heroes_->UpgradeOption(1, option)) ++option;
        ASSERT_EQ(heroes_->CurrentRankID(), 2);
        EXPECT_EQ(PopupMessage(), Sentence(EUnitType::Marine, language, CardsAt(EUnitType::Marine, 2)))
            << language;
        // Each unit: the step onto the first level that opens a card.
        for (EUnitType unit : UnitUpgradeManager::SaveOrder()) {
            const int32_t level = FirstCardLevel(unit);
            ASSERT_LT(level, INT32_MAX) << engine::EnumName(unit);
            UnitUpgradeManager::SavedLevels levels{};
            const auto& order = UnitUpgradeManager::SaveOrder();
            for (size_t i = 0; i < order.size(); ++i) levels[i] = order[i] == unit ? level - 1 : 1;
            units_->LoadUnitLevels(levels);
            engine::Task<bool> step = units_->UpgradeUnitAsync(unit);
            ASSERT_GE(FramesUntil([&] { return step.IsDone(); }), 0);
            ASSERT_TRUE(step.Result()) << engine::EnumName(unit);
            EXPECT_EQ(PopupMessage(), Sentence(unit, language, CardsAt(unit, level)))
                << engine::EnumName(unit) << " " << language;
        }
    }
    LocalizationLibrary::Instance().SelectLocale("en");
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

// A level's change reads with one decimal, or with as many more as it takes not to read as zero.
TEST(UpgradeParameterTextTest, AStepsChangeNeverReadsAsZero) {
    const struct {
        const char* current;
        const char* next;
        const char* shown;
    } cases[] = {
        {"10", "10.5", "10 <color=#00FF00>+0.5</color>"},
        {"1.2", "1.22", "1.2 <color=#00FF00>+0.02</color>"},
        {"0.5", "0.503", "0.5 <color=#00FF00>+0.003</color>"},
        {"3", "2.96", "3 <color=#00FF00>-0.04</color>"},
        {"7", "7.0004", "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitUpgradeParameterItem::ValueText(
                      {.paramName = "attack", .currentValue = c.current, .nextValue = c.next}),
                  c.shown)
            << c.current << " to " << c.next;
}

}  // namespace
}  // namespace cb::testing
