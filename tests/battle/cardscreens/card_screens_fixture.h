// The card service's battle fixture with the real card selection screens: offers open the game's
// screens from their templates, and the test taps their cards and buttons.
#pragma once
#include "battle/cards/cards_fixture.h"
#include "battle/cards/ui/unit_slot_component.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_selection_lucky_dungeon_ui.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"

namespace cb::testing {

// The fake field of units, with the real screens in place of the recorded offers.
class ScreenField : public FakeField {
public:
    bool IsCardSelectionOpen() override { return CardLinks::IsCardSelectionOpen(); }
    bool IsCardSelectionBusy() override { return CardLinks::IsCardSelectionBusy(); }
    void ForceHideCardSelection() override { CardLinks::ForceHideCardSelection(); }
    bool ShowCardSelection(const CardChoicesEventData& offer) override {
        offers.push_back(offer);
        return CardLinks::ShowCardSelection(offer);
    }
    bool IsLuckyDungeonSelectionOpen() override { return CardLinks::IsLuckyDungeonSelectionOpen(); }
    void ForceHideLuckyDungeonSelection() override { CardLinks::ForceHideLuckyDungeonSelection(); }
    bool ShowLuckyDungeonSelection(const CardChoicesEventData& offer) override {
        offers.push_back(offer);
        return CardLinks::ShowLuckyDungeonSelection(offer);
    }
};

// A face-down offer of `count` cards, as the card logic sends for an elite kill or a lucky pick.
inline CardChoicesEventData EliteOffer(const EliteRewardDataSO* settings, int count) {
    CardChoicesEventData offer;
    offer.IsEliteSelection = true;
    offer.ChoiceCount = count;
    offer.EliteSettings = settings;
    return offer;
}

class CardScreensTest : public CardsTest {
protected:
    CardScreensTest() { CardLinks::Install(&screens_); }
    ~CardScreensTest() override { CardLinks::Install(&field_); }

    CardSelectionUI* Screen() {
        auto ui = UIManager::Find();
        return ui ? ui->IsOpened<CardSelectionUI>() : nullptr;
    }
    // Frames until the open offer waits for a pick; false when none does.
    bool WaitForPick(int limit = 300) {
        return FramesUntil(
                   [this] {
                       CardSelectionUI* s = Screen();
                       return s && s->IsSelectionActive() && !s->IsAnimationInProgress() &&
                              !s->IsTouchBlocked();
                   },
                   limit) >= 0;
    }
    bool WaitForClose(int limit = 600) {
        return FramesUntil([this] { return Screen() == nullptr && !Cards().IsCardSelectionActive; }, limit) >=
               0;
    }
    CardChoiceUI& Widget(int index) { return *Screen()->_cardChoiceUIs[static_cast<size_t>(index)]; }
    void Tap(int widget) { Widget(widget)._cardButton->onClick.Emit(); }
    bool Shown(int widget) { return Widget(widget).GetNode()->ActiveSelf(); }
    // The tint a button's state gives its picture: its normal one unless pressed or drawn disabled.
    static engine::Color StateTintOf(engine::Button* button) {
        engine::Graphic* look = button->targetGraphic.Get();
        if (!look) look = button->GetNode()->GetComponent<engine::UiImage>();
        return look ? look->stateTint : engine::Color{};
    }
    std::vector<int> ShownWidgets() {
        std::vector<int> shown;
        for (int i = 0; i < 12; ++i)
            if (Shown(i)) shown.push_back(i);
        return shown;
    }
    // Opens a normal offer as the card service would: its current offer, then the screen.
    void Offer(std::vector<const CardDataSO*> cards) {
        Cards().CurrentChoices = cards;
        Cards().IsCardSelectionActive = true;
        UIManager::Find()->Show<CardSelectionUI>({cards});
    }
    // A battle on a normal stage with units in the given slots.
    void Battle(int32_t stageId, std::vector<std::pair<int32_t, EUnitType>> units) {
        RunStage(stageId);
        StartStage();
        for (auto [slot, type] : units) screens_.Place(slot, type);
        Frames(2);
    }

    ScreenField screens_;
};

}  // namespace cb::testing
