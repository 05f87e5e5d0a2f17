// The LuckyRoll pass, for the edition the manager serves: the kit's pass popup over the edition's
// pass service, its rows labelled by the XP that reaches them.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "events/kit/event_pass_popup.h"

namespace cb {

class LuckyRollManager;

class LuckyRollPassRewardItemUI : public EventPassRewardItemUI {};
class LuckyRollPassItemUI : public EventPassItemUI {};

class LuckyRollPassPopup : public EventPassPopup {
public:
    EventPass* Pass() const override;
    const EventPassPopupSettings& Settings() const override;

protected:
    bool FindOwner() override;
    std::string RemainingTimeText() const override;

private:
    engine::Ref<LuckyRollManager> _manager;
};

class LuckyRoll2PassPopup : public LuckyRollPassPopup {};

}  // namespace cb
