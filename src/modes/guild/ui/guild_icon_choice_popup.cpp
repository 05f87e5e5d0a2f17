/*
 * Lets the player pick one flag and hands its index to the caller's callback. Opened reads the
 * parameters, builds an icon for each catalogue row and enables confirming once a flag is
 * selected. Clicks on the icons move the selection, and the confirm button of either mode ends in
 * OnConfirmClicked. The selected index and the selected icon are kept as a pair and must change
 * together.
 */
#include "modes/guild/ui/guild_icon_choice_popup.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/guild_icon.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildIconChoicePopup);

namespace {
// Gives null when there is no guild manager or no catalogue, so callers test the pointer before
// they test for an empty list.
const std::vector<const ClanFlagDataData*>* FlagRows() {
    auto guild = Managers::Find<GuildManager>();
    return guild && guild->FlagCatalog() ? &guild->FlagCatalog()->All() : nullptr;
}
}  // namespace

void GuildIconChoicePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

// Falls back to -1, which RefreshInteractable treats as no choice.
int32_t GuildIconChoicePopup::DefaultIconIndex() {
    const auto* rows = FlagRows();
    return rows && !rows->empty() && rows->front() ? rows->front()->index : -1;
}

void GuildIconChoicePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Sets the defaults before reading the parameters, so a callback or mode from an earlier
    // opening cannot carry over.
    _onConfirmCallback = nullptr;
    _mode = EGuildIconChoiceMode::Create;
    int32_t initialIndex = DefaultIconIndex();
    // The parameters are told apart by their type, in any order.
    for (size_t i = 0; i < params.Count(); ++i) {
        const UIParam& param = params.At(i);
        if (const auto* callback = param.Get<ConfirmCallback>()) _onConfirmCallback = *callback;
        if (const auto* mode = param.Get<EGuildIconChoiceMode>()) _mode = *mode;
        // The mode is an enum of its own type, so it is not mistaken for an index. If two
        // parameters share a type, the later one wins.
        if (const auto* index = param.Get<int32_t>()) initialIndex = *index;
    }
    // The preview keeps the flag the popup opened with; later clicks change only the list.
    if (_previewIcon) _previewIcon->Bind(initialIndex);
    BuildList(initialIndex);
    GuildUtils::BindButton(_confirmButton, [this] { OnConfirmClicked(); });
    GuildUtils::BindButton(_purchaseButton, [this] { OnConfirmClicked(); });
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_backGroundCloseButton, [this] { Close(); });
    // Both buttons run the same confirm, and the mode decides which of them is visible.
    if (_confirmButton) _confirmButton->GetNode()->SetActive(_mode == EGuildIconChoiceMode::Create);
    if (_purchaseButton) _purchaseButton->GetNode()->SetActive(_mode == EGuildIconChoiceMode::Change);
    if (_costText) _costText->SetText(std::to_string(ClanConstDataParser::IconChangeGemCost()));
    RefreshInteractable();
}

void GuildIconChoicePopup::Closed(const UIParams& params) {
    for (const auto* button : {&_confirmButton, &_purchaseButton, &_closeButton, &_backGroundCloseButton})
        GuildUtils::BindButton(*button, nullptr);
    ClearSpawned();
    _onConfirmCallback = nullptr;
    _selectedIcon = {};
    _selectedIconIndex = -1;
    UIBase::Closed(params);
}

void GuildIconChoicePopup::ClearSpawned() {
    for (auto& icon : _spawned)
        if (icon) icon->GetNode()->Destroy();
    _spawned.clear();
}

void GuildIconChoicePopup::BuildList(int32_t initialIndex) {
    ClearSpawned();
    const auto* rows = FlagRows();
    // Leaving here keeps the selected index at -1, as it was at first or as Closed left it, so
    // confirming stays disabled.
    if (!_content || _iconTemplate.empty() || !rows || rows->empty()) return;
    const bool known = std::any_of(rows->begin(), rows->end(), [&](const ClanFlagDataData* row) {
        return row && row->index == initialIndex;
    });
    // An index outside the catalogue selects the first flag instead: with rows 3, 5 and 8, an
    // initial 99 becomes 3.
    if (!known && rows->front()) initialIndex = rows->front()->index;
    for (const ClanFlagDataData* row : *rows) {
        if (!row) continue;
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_iconTemplate, _content.Get());
        auto* icon = node ? node->GetComponent<GuildIcon>() : nullptr;
        if (!icon) continue;
        node->SetName("Flag" + std::to_string(row->index));
        const bool selected = row->index == initialIndex;
        icon->Bind(row->index, selected, [this](int32_t index) { OnIconClicked(index); });
        _spawned.emplace_back(icon);
        if (selected) {
            _selectedIcon = engine::Ref<GuildIcon>(icon);
            _selectedIconIndex = row->index;
        }
    }
}

void GuildIconChoicePopup::OnIconClicked(int32_t iconIndex) {
    if (iconIndex == _selectedIconIndex) return;
    if (_selectedIcon) _selectedIcon->SetSelected(false);
    _selectedIconIndex = iconIndex;
    _selectedIcon = {};
    for (auto& icon : _spawned)
        if (icon && icon->IconIndex() == iconIndex) {
            // Keeps the icon itself, so the next click can clear its mark without searching the
            // list again.
            _selectedIcon = icon;
            break;
        }
    if (_selectedIcon) _selectedIcon->SetSelected(true);
    RefreshInteractable();
}

void GuildIconChoicePopup::RefreshInteractable() {
    const bool chosen = _selectedIconIndex >= 0;
    if (_confirmButton) _confirmButton->SetInteractable(chosen);
    if (_purchaseButton) _purchaseButton->SetInteractable(chosen);
}

void GuildIconChoicePopup::OnConfirmClicked() {
    // The callback is copied and called before Close, because Closed drops the callback and sets
    // the index back to -1.
    if (auto callback = _onConfirmCallback) callback(_selectedIconIndex);
    Close();
}

void GuildIconChoicePopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildIconChoicePopup>();
}

}  // namespace cb
