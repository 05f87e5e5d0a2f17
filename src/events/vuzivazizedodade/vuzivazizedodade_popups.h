// The watering event's popups beside its main screen: the water packages, the missions, the pass
// and the guide. Each reads the manager at every use and keeps no state of the event.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "events/kit/event_pass_popup.h"
#include "events/kit/event_quest_list.h"
#include "events/kit/ticket_package_popup.h"
#include "events/vuzivazizedodade/vuzivazizedodade_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class VuzivazizEdodadeManager;

// The water packages: free, after an advert, for gems or gold, or from the store.
class VuzivazizEdodadeWaterPackageSlot : public TicketPackageSlot {};

class VuzivazizEdodadePackagePopup : public TicketPackagePopup {
public:
    const TicketPackagePopupSettings& Settings() const override;

protected:
    TicketPackageShop* Shop() const override;
    bool HasManager() const override { return _wrManager.Get() != nullptr; }

private:
    void OnCreate() override;

    engine::Ref<VuzivazizEdodadeManager> _wrManager;
};

// One mission: its progress against its requirement, its water, and its claim.
class VuzivazizEdodadeQuestItemUI : public EventQuestBarItemUI {
public:
    void Setup(VuzivazizEdodadeManager* manager, const VuzivazizEdodadeQuestDataSO& data,
               const std::optional<WREventQuestProgress>& progress);
    void RefreshProgress(const std::optional<WREventQuestProgress>& progress);
};

// The missions: one row a condition, its lowest quest not yet claimed, those ready to claim first.
class VuzivazizEdodadeQuestUI : public EventQuestListPopup {
protected:
    bool FindOwner() override;
    EventQuests* Quests() const override;
    std::string TitleText() const override;
    engine::Component* SetupRow(engine::Node& node, const ShownQuest& quest) override;
    ProgressSignal* ProgressChanged() const override;
    ClaimSignal* Claimed() const override;

private:
    engine::Ref<VuzivazizEdodadeManager> _manager;
};

// The garden pass: its XP is the water poured, its premium track one store product a season.
class VuzivazizEdodadePassRewardItemUI : public EventPassRewardItemUI {};
class VuzivazizEdodadePassItemUI : public EventPassItemUI {};

class VuzivazizEdodadePassPopupUI : public EventPassPopup {
public:
    EventPass* Pass() const override;
    const EventPassPopupSettings& Settings() const override;

protected:
    bool FindOwner() override;
    std::string RemainingTimeText() const override;

private:
    engine::Ref<VuzivazizEdodadeManager> _manager;
};

// How the watering event works; its content is laid out in its template.
class EventWastelanRevivalTutorialPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_closeButton)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Init();
    void OnClickCloseButton();
};

}  // namespace cb
