// The BurgerPyramid rules popup, which leads to the pyramid's odds, the season's showcase of the
// top floor's prize, which the manager opens once a season and waits for, and the ticket packages,
// quests, pass and notable wins on the kit's popups with the event's own texts and badges.
#pragma once
#include <optional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "events/kit/event_page_parts.h"
#include "events/kit/event_pass_popup_of.h"
#include "events/kit/event_quest_popup.h"
#include "events/kit/notable_wins_popup.h"
#include "events/kit/ticket_package_popup.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class BurgerPyramidManager;

class BurgerPyramidPackageSlot : public TicketPackageSlot {};

class BurgerPyramidPackagePopup : public EventTicketPackagePopup<BurgerPyramidManager> {
public:
    const TicketPackagePopupSettings& Settings() const override;
};

class BurgerPyramidQuestItemUI : public EventQuestItemUI {};

// A quest of no requirement is ready at once here. The list fills only while the event runs.
class BurgerPyramidQuestPopup : public EventQuestPopupOf<BurgerPyramidManager> {
protected:
    bool FindManager() override;
    const EventQuestPopupSettings& Settings() const override;
    ECurrencyType RewardCurrency() const override { return ECurrencyType::BurgerPyramidCurrency; }
};

class BurgerPyramidPassRewardItemUI : public EventPassRewardItemUI {};
class BurgerPyramidPassItemUI : public EventPassItemUI {};

// Its rows are labelled by the XP that reaches them; it fills only while the event runs.
class BurgerPyramidPassPopup : public EventPassPopupOf<BurgerPyramidManager> {
public:
    const EventPassPopupSettings& Settings() const override;

protected:
    EEventType EventKind() const override { return EEventType::BurgerPyramid; }
    bool FillsAfterTheEnd() const override { return false; }
};

class BurgerPyramidRewardInfo : public NotableWinRow {};

class BurgerPyramidRewardInfoListPopup : public EventNotableWinsPopup<BurgerPyramidManager> {};

class EventBurgerPyramidTutorialPopup : public EventTutorialPopupBase {
protected:
    EventRewardProbabilitySource ProbabilitySource() const override {
        return EventRewardProbabilitySource::BurgerPyramidRoulette;
    }
};

class BurgerPyramidShowcasePopup : public UIBase {
public:
    static constexpr int32_t kTopFloor = 5;
    static constexpr int32_t kGlobalGuaranteeSpins = 150;

    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton, _confirmButton;
    engine::Ref<engine::UiText> _nameText, _descriptionText, _floorInfoText;
    FIELDS(_closeButton, _backgroundCloseButton, _confirmButton, _nameText, _descriptionText, _floorInfoText)

    // Completes when the popup closes, however it closes.
    engine::Task<> PlayAndWaitForCloseAsync();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnClickClose();
    void Finish();

    std::optional<engine::CompletionSource<>> _closed;
};

}  // namespace cb
