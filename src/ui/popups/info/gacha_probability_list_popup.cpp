/*
 * Fills two popups with rows of chances made anew for each opening and destroyed on closing. The
 * list popup asks a data source for its title and rows and sends taps back to it by index; the
 * detail popup gets finished rows as a parameter and has no tap action. Both record the template's
 * heights on creation and fit the panel once the rows exist.
 */
#include "ui/popups/info/gacha_probability_list_popup.h"

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/gacha_probability.h"
#include "ui/popups/info/gacha_probability_slot.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(GachaProbabilityListPopup, "_backgroundCloseButton", "_titleText");
REGISTER_SCREEN(GachaProbabilityDetailPopup, "_backgroundCloseButton", "_titleText");

namespace {

// Makes one row under content and returns its slot, or null when there is no parent, no template
// name or no slot on the template. In the last case the new node is destroyed, so that it does not
// stand in the list as an empty row.
GachaProbabilitySlot* AddSlot(const std::string& prefab, engine::Node* content) {
    if (!content || prefab.empty()) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(prefab, content);
    auto* slot = node ? node->GetComponent<GachaProbabilitySlot>() : nullptr;
    if (node && !slot) node->Destroy();
    return slot;
}

// Shared by both popups. Each passes its own private ClosePopup as a member pointer, which it may
// name because the call is made from inside the class. Either button may be missing.
template <typename Popup>
void BindClose(Popup* popup, engine::Button* a, engine::Button* b, void (Popup::*close)()) {
    for (engine::Button* button : {a, b})
        if (button) button->OnClick(popup, close);
}

}  // namespace

// ---------------------------------------------------------------- the list

void GachaProbabilityListPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    BindClose(this, _closeButton.Get(), _backgroundCloseButton.Get(), &GachaProbabilityListPopup::ClosePopup);
    _panelFit.Capture(_scrollView.Get());
}

void GachaProbabilityListPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    auto* const* source = params.Get<IGachaProbabilityDataSource*>(0);
    // The parameter is itself a pointer, so both the lookup and the pointer it finds can be null.
    if (!source || !*source) return;
    // Held but not owned: the source must stay alive until Closed, because taps on the rows still
    // reach it.
    _dataSource = *source;
    if (_titleText) _titleText->SetText(_dataSource->GetListTitle());
    std::vector<GachaProbabilitySlotData> items = _dataSource->GetProbabilityItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (GachaProbabilitySlot* slot = AddSlot(_slotPrefab, _slotContent.Get())) {
            // The index is the place in the source's items, not in _slots, so a row that could not
            // be made does not shift the index the later rows report.
            slot->Setup(items[i], [this](int index) { OnSlotClicked(index); }, static_cast<int>(i));
            _slots.emplace_back(slot);
        }
    // Comes after the loop because the height is measured from the rows that now stand in the
    // content.
    _panelFit.Fit();
}

// Whether there is a detail is asked at the moment of the tap, so the source's answer may change
// while the list is open.
void GachaProbabilityListPopup::OnSlotClicked(int index) {
    if (_dataSource && _dataSource->ShouldShowDetail()) _dataSource->OnClickItem(index);
}

void GachaProbabilityListPopup::Closed(const UIParams& params) {
    DestroyAll(_slots);
    // Forgotten along with the rows, so the popup keeps no pointer to a source that may go away
    // after closing.
    _dataSource = nullptr;
    UIBase::Closed(params);
}

void GachaProbabilityListPopup::ClosePopup() {
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find()) ui->Hide<GachaProbabilityListPopup>();
}

// Null for an index past the last row made.
GachaProbabilitySlot* GachaProbabilityListPopup::Slot(size_t index) const {
    return index < _slots.size() ? _slots[index].Get() : nullptr;
}

// ---------------------------------------------------------------- the detail

void GachaProbabilityDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    BindClose(this, _closeButton.Get(), _backgroundCloseButton.Get(),
              &GachaProbabilityDetailPopup::ClosePopup);
    _panelFit.Capture(_scrollView.Get());
}

void GachaProbabilityDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Without both parameters neither the title nor the rows are touched.
    if (params.Count() < 2) return;
    const auto* title = params.Get<std::string>(0);
    if (_titleText) _titleText->SetText(title ? *title : "");
    const auto* items = params.Get<std::vector<GachaProbabilitySlotData>>(1);
    if (!items) return;
    for (const GachaProbabilitySlotData& item : *items)
        if (GachaProbabilitySlot* slot = AddSlot(_simpleSlotPrefab, _simpleContent.Get())) {
            // The empty callback makes a tap on these rows play the click sound and nothing more.
            slot->Setup(item, {}, static_cast<int>(_simpleSlots.size()));
            _simpleSlots.emplace_back(slot);
        }
    _panelFit.Fit();
}

void GachaProbabilityDetailPopup::Closed(const UIParams& params) {
    DestroyAll(_simpleSlots);
    UIBase::Closed(params);
}

void GachaProbabilityDetailPopup::ClosePopup() {
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find()) ui->Hide<GachaProbabilityDetailPopup>();
}

}  // namespace cb
