/*
 * Shows a draw's weights as rows of percentages under section titles. Opening the popup, or
 * showing it again while open, resolves the source from the parameters, clears the old rows and
 * calls the source's registered function, which calls back into AddTitle, AddRow and CurrencyLine
 * here. Titles and rows are clones of two template nodes. Closing and destroying the popup clear
 * the clones as well.
 */
#include "events/event_shop/event_reward_probability_popup.h"

#include <fmt/format.h>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "events/schedule/event_type.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/stat_rows.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(EventRewardProbabilityPopup, "_probabilityTitleTemplate");

namespace {

constexpr float kSmallestShown = 0.01f;

}  // namespace

// Divided first and then multiplied, in single precision, as the events' tables are read.
std::string EventRewardProbabilityPopup::FormatProbability(int32_t weight, int32_t total) {
    const auto t = static_cast<float>(total);
    if (t <= 0) return "0%";
    // Weight 1 of 3 gives "33.33%"; weight 1 of 50000 gives 0.002, which two decimals would print
    // as "0.00%", so it reads "<0.01%" instead.
    const float percent = static_cast<float>(weight) / t * 100.0f;
    if (percent < kSmallestShown) return "<0.01%";
    return fmt::format("{:.2f}%", percent);
}

// An EventRewardProbabilitySource names its list, the CurtainCall event its roulettes; anything
// else is the golden Dozedove's board.
EventRewardProbabilitySource EventRewardProbabilityPopup::ResolveSource(const UIParams& params) {
    // Both lookups read the first parameter, each as a different type, so a caller passes either a
    // source or an event type there.
    if (const auto* source = params.Get<EventRewardProbabilitySource>(0)) return *source;
    if (const auto* type = params.Get<EEventType>(0); type && *type == EEventType::CurtainCall)
        return EventRewardProbabilitySource::CurtainCallRoulette;
    return EventRewardProbabilitySource::Dozedove;
}

void EventRewardProbabilityPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (auto& button : {_backgroundButton, _closeButton}) {
        if (!button) continue;
        // Emptying the list first leaves one close handler per button even if this runs again.
        button->onClick.Clear();
        button->OnClick(this, &EventRewardProbabilityPopup::OnClickClose);
    }
}

void EventRewardProbabilityPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    InitializeProbabilityList(params);
}

void EventRewardProbabilityPopup::OnShowWhileOpen(const UIParams& params) {
    InitializeProbabilityList(params);
}

void EventRewardProbabilityPopup::Closed(const UIParams& params) {
    Clear();
    UIBase::Closed(params);
}

void EventRewardProbabilityPopup::OnDestroy() {
    // Removes just this popup's own handlers; a layout without one of the buttons is skipped.
    for (auto& button : {_backgroundButton, _closeButton})
        if (button) button->onClick.DisconnectOwner(this);
    Clear();
}

void EventRewardProbabilityPopup::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide<EventRewardProbabilityPopup>();
}

// ---------------------------------------------------------------- rows

void EventRewardProbabilityPopup::Clear() {
    if (_probabilityContentParent) {
        // A child destroyed at once leaves its parent's list: walk a copy.
        const std::vector<engine::Node*> children = _probabilityContentParent->Children();
        // The templates can sit among their own clones, so they are spared: without them a later
        // opening would have nothing to clone.
        for (engine::Node* child : children)
            if (child != _probabilityItemTemplate.Get() && child != _probabilityTitleTemplate.Get())
                child->DestroyImmediate();
    }
    // Emptying this list also restarts the row names at "Row1".
    _probabilityItems.clear();
}

void EventRewardProbabilityPopup::AddTitle(const std::string& title) {
    if (!_probabilityTitleTemplate || !_probabilityContentParent) return;
    engine::Node* node = _probabilityTitleTemplate->Clone(_probabilityContentParent.Get());
    // The clone is switched on explicitly, so the template itself can stay inactive in the layout.
    node->SetActive(true);
    if (auto* row = node->GetComponent<SimpleTitleItem>()) row->Initialize(title);
}

void EventRewardProbabilityPopup::AddRow(const std::string& name, int32_t weight, int32_t total) {
    if (!_probabilityItemTemplate || !_probabilityContentParent) return;
    engine::Node* node = _probabilityItemTemplate->Clone(_probabilityContentParent.Get());
    node->SetActive(true);
    node->SetName("Row" + std::to_string(_probabilityItems.size() + 1));  // in order, from 1
    if (auto* row = node->GetComponent<SimpleStatItem>()) {
        row->Initialize(name, FormatProbability(weight, total));
        _probabilityItems.emplace_back(row);
    }
}

// "{name} x{amount}" for a currency the wallet knows, else nothing.
std::string EventRewardProbabilityPopup::CurrencyLine(ECurrencyType currency, int32_t amount) const {
    const CurrencyDataSO* row = _currencyManager ? _currencyManager->GetCurrencyData(currency) : nullptr;
    // An empty line makes AddLuckySlots leave the row out, though its weight still counts in the
    // total.
    if (!row) return {};
    return fmt::format("{} x{}", LocalizationManager::GetLocalizedText(row->currencyName), amount);
}

// The sections of the source asked for, as its event lists them.
void EventRewardProbabilityPopup::InitializeProbabilityList(const UIParams& params) {
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
    // Returns before Clear, so without the currency manager the list stays as it was.
    if (!_currencyManager) return;
    Clear();
    // A source with no registered function leaves the popup empty.
    if (AddProbabilities add = EventProbabilities::Of(ResolveSource(params))) add(*this);
}

}  // namespace cb
