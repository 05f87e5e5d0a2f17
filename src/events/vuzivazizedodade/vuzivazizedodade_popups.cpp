#include "events/vuzivazizedodade/vuzivazizedodade_popups.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_ui.h"
#include "lobby/badges/red_dot_component.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(VuzivazizEdodadePackagePopup);
REGISTER_COMPONENT(VuzivazizEdodadeWaterPackageSlot, TICKET_PACKAGE_SLOT_OPTIONAL_PARTS);
REGISTER_SCREEN(VuzivazizEdodadeQuestUI, "_scrollRect", "_backgroundCloseButton", "_titleText");
REGISTER_COMPONENT(VuzivazizEdodadeQuestItemUI, "_descText", "_progressSlider", "_rewardAmountText",
                   "_claimedBadge");
REGISTER_SCREEN(EventWastelanRevivalTutorialPopup, "_closeButton");
REGISTER_SCREEN(VuzivazizEdodadePassPopupUI, EVENT_PASS_POPUP_OPTIONAL_PARTS);
REGISTER_COMPONENT(VuzivazizEdodadePassItemUI, EVENT_PASS_ITEM_OPTIONAL_PARTS);
REGISTER_COMPONENT(VuzivazizEdodadePassRewardItemUI, EVENT_PASS_REWARD_OPTIONAL_PARTS);

namespace {

constexpr int32_t kPackageNumberBase = 1000;  // package 1001 is the shop's first

}  // namespace

// ---------------------------------------------------------------- the water packages

void VuzivazizEdodadePackagePopup::OnCreate() {
    TicketPackagePopup::OnCreate();
    _wrManager = Managers::Find<VuzivazizEdodadeManager>();
}

const TicketPackagePopupSettings& VuzivazizEdodadePackagePopup::Settings() const {
    static const TicketPackagePopupSettings settings = [] {
        TicketPackagePopupSettings s;
        s.titleKey = "event_wr_package_name";
        s.koreanFallbacks = true;
        s.ticketCurrency = VuzivazizEdodadeManager::WaterCurrencyType;
        s.adPlacementFormat = "wr_package_shop_{0}";
        s.stripCurrencies = {ECurrencyType::WasteLandCurrency_Water, ECurrencyType::Gem};
        s.slotNumberBase = kPackageNumberBase;
        return s;
    }();
    return settings;
}

TicketPackageShop* VuzivazizEdodadePackagePopup::Shop() const {
    return _wrManager ? _wrManager->PackageController() : nullptr;
}

// ---------------------------------------------------------------- a mission

void VuzivazizEdodadeQuestItemUI::Awake() {
    if (_claimButton) _claimButton->OnClick(this, &VuzivazizEdodadeQuestItemUI::OnClickClaim);
}

void VuzivazizEdodadeQuestItemUI::OnDestroy() {
    if (_claimButton) _claimButton->onClick.DisconnectOwner(this);
}

void VuzivazizEdodadeQuestItemUI::Setup(VuzivazizEdodadeManager* manager,
                                        const VuzivazizEdodadeQuestDataSO& data,
                                        const std::optional<WREventQuestProgress>& progress) {
    _manager = engine::Ref<VuzivazizEdodadeManager>(manager);
    _questId = data.eventquestID;
    _requiredValue = data.requiredValue;
    if (_titleText) _titleText->SetText(UIText::Get(data.questName));
    if (_descText) _descText->SetText("");
    _rewardAmount = std::max(0, data.rewardAmount);
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_rewardAmount));
    if (_rewardItemDisplay) _rewardItemDisplay->SetupItem(_rewardCurrency, _rewardAmount);
    RefreshProgress(progress);
}

// A larger quest of the same condition may have raised the shared counter past this one's need.
void VuzivazizEdodadeQuestItemUI::RefreshProgress(const std::optional<WREventQuestProgress>& progress) {
    const int32_t current = progress ? progress->current : 0;
    const int32_t required = std::max(1, progress ? progress->required : _requiredValue);
    if (_progressText) _progressText->SetText(engine::Compose("{0}/{1}", current, required));
    if (_progressSlider) {
        _progressSlider->minValue = 0;
        _progressSlider->maxValue = static_cast<float>(required);
        _progressSlider->SetValue(static_cast<float>(current), false);
    }
    const bool claimed = progress && progress->claimed;
    if (_claimButton) _claimButton->GetNode()->SetActive(progress && !claimed && current >= required);
    if (_claimedBadge) _claimedBadge->SetActive(claimed);
}

// The claim rebuilds the list and this row with it: what the popup shows is kept first.
void VuzivazizEdodadeQuestItemUI::OnClickClaim() {
    if (!_manager) return;
    const int32_t amount = _rewardAmount;
    const ECurrencyType currency = _rewardCurrency;
    if (!_manager->ClaimQuest(_questId) || amount < 1) return;
    auto ui = UIManager::Find();
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    std::string description = UIText::Get("wr_quest_reward");
    if (description.empty() || description == "wr_quest_reward") description = UIText::Get("wr_event_title");
    popup->ShowAlreadyClaimedRewards({{currency, amount}}, UIText::Get("reward_obtained"), description,
                                     nullptr);
}

// ---------------------------------------------------------------- the missions

void VuzivazizEdodadeQuestUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->OnClick(this, &VuzivazizEdodadeQuestUI::OnClickClose);
}

void VuzivazizEdodadeQuestUI::OnDestroy() {
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->onClick.DisconnectOwner(this);
    Unsubscribe();
}

void VuzivazizEdodadeQuestUI::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide<VuzivazizEdodadeQuestUI>();
}

void VuzivazizEdodadeQuestUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _manager = Managers::Find<VuzivazizEdodadeManager>();
    if (!_manager || !_manager->IsEventInitialized()) return;
    if (_titleText) _titleText->SetText(UIText::Get("event_mission_title"));
    BuildList();
    Unsubscribe();
    _manager->OnQuestProgressChanged.Connect(this, &VuzivazizEdodadeQuestUI::HandleQuestProgressChanged);
    _manager->OnQuestClaimed.Connect(this, &VuzivazizEdodadeQuestUI::HandleQuestClaimed);
}

void VuzivazizEdodadeQuestUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Unsubscribe();
    ClearList();
}

void VuzivazizEdodadeQuestUI::Unsubscribe() {
    if (!_manager) return;
    _manager->OnQuestProgressChanged.DisconnectOwner(this);
    _manager->OnQuestClaimed.DisconnectOwner(this);
}

void VuzivazizEdodadeQuestUI::ClearList() {
    for (auto& item : _items)
        if (item) item->GetNode()->DestroyImmediate();
    _items.clear();
    if (!_contentRoot) return;
    auto children = _contentRoot->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->DestroyImmediate();
}

// Every announced change rebuilds the whole list and scrolls it back to the top.
void VuzivazizEdodadeQuestUI::BuildList() {
    ClearList();
    VuzivazizEdodadeQuestController* quests = _manager ? _manager->QuestController() : nullptr;
    if (!quests || !_contentRoot || _itemTemplate.Empty()) return;
    for (const ShownQuest& entry : quests->QuestsToShow()) {
        engine::Node* node = _itemTemplate.Instantiate(_contentRoot.Get());
        auto* item = node ? node->GetComponent<VuzivazizEdodadeQuestItemUI>() : nullptr;
        if (!item) {
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Quest" + std::to_string(entry.row.eventquestID));
        item->Setup(_manager.Get(), entry.row, entry.progress);
        _items.emplace_back(item);
    }
    if (_scrollRect) _scrollRect->SetNormalizedPosition(1, 1);
}

// ---------------------------------------------------------------- the pass

EventPass* VuzivazizEdodadePassPopupUI::Pass() const { return _manager ? _manager->PassService() : nullptr; }

const EventPassPopupSettings& VuzivazizEdodadePassPopupUI::Settings() const {
    static const EventPassPopupSettings settings{"wasteland_pass_name", false, false, false, ""};
    return settings;
}

bool VuzivazizEdodadePassPopupUI::FindOwner() {
    _manager = Managers::Find<VuzivazizEdodadeManager>();
    return _manager && _manager->IsEventInitialized();
}

std::string VuzivazizEdodadePassPopupUI::RemainingTimeText() const {
    auto calendar = Managers::Find<EventScheduleManager>();
    EventScheduleRef schedule =
        calendar ? calendar->GetActiveEventByType(EEventType::VuzivazizEdodade) : nullptr;
    if (!schedule) return "";
    auto clock = Managers::Find<ServerTimeManager>();
    const engine::DateTime now = clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow();
    return VuzivazizEdodadeUI::FormatCountdown(engine::DateTime::FromUnixSeconds(schedule->endTimestamp) -
                                               now);
}

// ---------------------------------------------------------------- the guide

void EventWastelanRevivalTutorialPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void EventWastelanRevivalTutorialPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    Init();
}

// Bound anew at each opening, so one listener stays.
void EventWastelanRevivalTutorialPopup::Init() {
    if (!_closeButton) return;
    _closeButton->onClick.Clear();
    _closeButton->OnClick(this, &EventWastelanRevivalTutorialPopup::OnClickCloseButton);
}

void EventWastelanRevivalTutorialPopup::OnClickCloseButton() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<EventWastelanRevivalTutorialPopup>();
}

}  // namespace cb
