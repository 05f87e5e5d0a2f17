// The popup that greets a returning player once a UTC date: the seven attendance days as cards, a
// tap on an open card claims it, one button claims every open day, and the time left runs below.
#pragma once
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;
class ReturnEventDayCard;
class ReturnEventManager;

class ReturnEventAttendanceUI : public UIBase {
public:
    static constexpr int kCountdownStepMs = 1000;

    std::vector<engine::Ref<ReturnEventDayCard>> _dayCards;
    engine::Ref<engine::Button> _claimAllButton, _closeButton;
    engine::Ref<engine::UiText> _claimAllText, _countdownText;
    engine::Ref<RedDotComponent> _claimAllRedDot;
    FIELDS(_dayCards, _claimAllButton, _closeButton, _claimAllText, _countdownText, _claimAllRedDot)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void Refresh();
    void OnCardTapped(int32_t day);
    void OnClaimAllClicked();
    void OnCloseClicked();
    engine::Task<> RunCountdownAsync(engine::CancelToken token);

    engine::Ref<ReturnEventManager> _manager;
    engine::Fresh<engine::CancelSource> _countdownCts;
    bool _isDirty = false;
};

}  // namespace cb
