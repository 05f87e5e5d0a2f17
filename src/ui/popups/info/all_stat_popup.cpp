/*
 * Shows a list of stats as rows taken from a pool that outlives each opening. Opened reads the
 * parameters and hands them to Initialize, which frees the rows, fills as many as there are stats
 * and then fits the panel to them. A row's active flag is the pool's only record of whether it is
 * in use.
 */
#include "ui/popups/info/all_stat_popup.h"

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/chip_effect_desc_slot.h"

namespace cb {

REGISTER_SCREEN(AllStatPopup, "_backgroundButton", "_closeButton", "_statsView");

// Keeps the layer its template gives it.
void AllStatPopup::OnCreate() {
    UIBase::OnCreate();
    for (engine::Button* button : {_backgroundButton.Get(), _closeButton.Get()})
        if (button) {
            // Dropping this popup's own listener first leaves one connection per button, however
            // often this runs.
            button->onClick.DisconnectOwner(this);
            button->OnClick(this, &AllStatPopup::ClosePopup);
        }
    // Must come before the first Fit, which changes the very height that is read here as the upper
    // limit.
    _panelFit.Capture(_statsView.Get());
}

void AllStatPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* stats = params.Get<Stats>(0);
    if (!stats) return;
    const auto* title = params.Get<std::string>(1);
    Initialize(*stats, title ? *title : UIText::Get(kDefaultTitleKey));
}

void AllStatPopup::Initialize(const Stats& stats, const std::string& title) {
    // Frees every row first, since NextRow takes an inactive row as free; a row left active would
    // keep an old stat.
    for (auto& row : _statItemPool)
        if (row) row->GetNode()->SetActive(false);
    // An empty title leaves the text that is already there.
    if (!title.empty() && _titleText) _titleText->SetText(title);
    for (const auto& [name, value] : stats)
        if (ChipEffectDescSlot* row = NextRow()) row->Init(name, value);
    _panelFit.Fit();
}

// Reuses the first inactive row and makes a new one only when none is left: with five pooled rows
// and seven stats, five are reused and two are made. Returns null when no row can be made, and the
// caller then skips that stat.
ChipEffectDescSlot* AllStatPopup::NextRow() {
    for (auto& row : _statItemPool)
        if (row && !row->GetNode()->ActiveSelf()) {
            row->GetNode()->SetActive(true);
            return row.Get();
        }
    if (!_contentRoot) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_statItemPrefab, _contentRoot.Get());
    auto* row = node ? node->GetComponent<ChipEffectDescSlot>() : nullptr;
    if (row) _statItemPool.emplace_back(row);
    return row;
}

size_t AllStatPopup::ShownRows() const {
    size_t shown = 0;
    for (const auto& row : _statItemPool)
        if (row && row->GetNode()->ActiveSelf()) ++shown;
    return shown;
}

void AllStatPopup::Closed(const UIParams& params) {
    for (auto& row : _statItemPool)
        if (row) row->GetNode()->SetActive(false);
    UIBase::Closed(params);
}

void AllStatPopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<AllStatPopup>();
}

}  // namespace cb
