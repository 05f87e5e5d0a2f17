// The LuckyRoll page of the event hub, for both editions: the page takes the edition of the row it
// is given. The wheel of eight slots spins against the manager's roulette: a tap spends a ticket,
// the manager draws and grants, and the wheel turns until the drawn slot stands under the needle.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/templates/template_ref.h"
#include "events/kit/ticket_roulette_rows.h"
#include "events/schedule/event_panel.h"

namespace engine {
class Button;
class Toggle;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class LuckyRollManager;
struct CurrencyChangedEventData;

class LuckyRollEventPanel : public EventPanelBase {
public:
    static constexpr int32_t kPriority = 70;
    static constexpr int32_t kSlotCount = 8;
    static constexpr float kSlotRadius = 400;
    static constexpr float kSpinSeconds = 2.4f;
    static constexpr int32_t kSpinTurns = 4;

    engine::Ref<engine::Node> _wheel, _slotRoot;
    engine::TemplateRef _slotTemplate;
    engine::Ref<engine::Button> _spinButton;
    engine::Ref<engine::Toggle> _skipToggle;
    engine::Ref<engine::UiText> _ticketText, _progressText, _titleText;
    FIELDS(_wheel, _slotRoot, _slotTemplate, _spinButton, _skipToggle, _ticketText, _progressText, _titleText)

    // The edition of its row; LuckyRoll before its first initialisation.
    EEventType EventType() const override {
        return Schedule() ? Schedule()->eventType : EEventType::LuckyRoll;
    }
    int32_t Priority() const override { return kPriority; }
    engine::Task<> InitializeAsync(EventScheduleRef schedule);
    void Hide() override;
    bool IsSpinning() const { return _spinning; }

private:
    void OnDestroy() override;
    void BuildSlots();
    void Refresh();
    void OnCurrencyChanged(const CurrencyChangedEventData& changed);
    void OnClickSpin();
    void OnSkipToggled(bool skip);
    engine::Task<> SpinAsync();
    // Turns the wheel from where it stands until the slot is under the needle at the top.
    engine::Task<> TurnWheelToAsync(int32_t slotIndex, engine::CancelToken token);
    void ShowReward(const RouletteSpinResult& result);

    engine::Ref<LuckyRollManager> _manager;
    std::vector<engine::Ref<ItemDisplayComponent>> _slots;
    engine::CancelSource _spinCancel;
    float _wheelAngle = 0;
    bool _spinning = false;
};

// The second edition's page, which adds nothing.
class LuckyRoll2EventPanel : public LuckyRollEventPanel {};

}  // namespace cb
