/*
 * Lists chips in one popup with two modes: an awaited choice of a single chip, and a read-only
 * display. Both modes set their state first and then have BuildList create the cells. A tapped
 * cell only reports its new state; the popup holds the one selection and pushes it back to the
 * cells. In selection mode the caller waits on a completion source that confirming, cancelling,
 * closing and destroying all answer, and the first answer stands.
 */
#include "modes/vanguard/screens/vanguard_chip_selection_popup.h"

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "engine/values/invariant_text.h"
#include "meta/chips/chip.h"
#include "modes/vanguard/vanguard_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(VanguardChipSelectionItemUI, "_picto", "_pictoFrame", "_selectedMark", "_selectBox");
REGISTER_SCREEN(VanguardChipSelectionPopup, "_scrollView", "_backgroundButton");

namespace {
constexpr float kToastSeconds = 2;
}

// ---- a chip's cell ----

std::string VanguardChipSelectionItemUI::UnitPictoName(EUnitType unit) {
    // The general rule would give "icon_drfrost", without the dot this picture's name has.
    if (unit == EUnitType::DrFrost) return "icon_dr.frost";
    return "icon_" + engine::AsciiLower(engine::EnumName(unit));
}

void VanguardChipSelectionItemUI::Setup(const VanguardChipPoolEntry* entry,
                                        std::function<void(bool)> onToggle, bool interactable) {
    // A null entry leaves the cell exactly as it was, including its id and click handler.
    if (!entry) return;
    _chipId = entry->chipId;
    std::shared_ptr<Chip> chip = VanguardChipFactory::ToChip(entry, 1);
    if (_label) {
        const std::string text = chip ? chip->GetFormattedEffectText() : std::string();
        // A chip that could not be made, or one without effect text, is labelled with its id so
        // that the cell is never blank.
        _label->SetText(text.empty() ? entry->chipId : text);
    }
    const std::string rarity = engine::EnumName(entry->rarity);
    if (_chipIcon)
        if (auto sprite = ResourceUtility::LoadSprite("Sprites/UI/Chips/item_chip_" + rarity))
            _chipIcon->SetSprite(sprite->path);
    if (_rarityFrame)
        if (auto sprite = ResourceUtility::LoadSprite("Sprites/UI/ItemFrame/UI_frame_item_" + rarity))
            _rarityFrame->SetSprite(sprite->path);
    if (chip) LoadPictogram(*entry, *chip);
    _onToggle = std::move(onToggle);
    _selected = false;
    if (_button) {
        // Setting up the same cell twice would otherwise leave two click handlers, and one tap
        // would toggle it on and straight off again. A cell that is not interactable ends up with
        // none.
        _button->onClick.Clear();
        if (interactable) _button->OnClick(this, &VanguardChipSelectionItemUI::OnClicked);
    }
    if (_selectBox) _selectBox->SetActive(interactable);
    SetSelected(false);
}

void VanguardChipSelectionItemUI::LoadPictogram(const VanguardChipPoolEntry& entry, const Chip& chip) {
    if (_pictoFrame)
        if (auto frame = ResourceUtility::LoadSprite("Sprites/UI/ItemFrame/UI_frame_item_" +
                                                     engine::EnumName(entry.rarity) + "_box"))
            _pictoFrame->SetSprite(frame->path);
    if (!_picto) return;
    std::optional<Sprite> sprite;
    // An exclusive chip shows its first target unit. A chip of the other kind, one without
    // targets, or one whose unit picture fails to load falls back to the picture of its equipment
    // slot.
    if (entry.kind == EVanguardChipKind::Exclusive && !chip.targetUnits.empty())
        sprite =
            ResourceUtility::LoadSprite("Sprites/UI/Vanguard/" + UnitPictoName(chip.targetUnits.front()));
    if (!sprite)
        sprite = ResourceUtility::LoadSprite("Sprites/UI/Equipment/picto_" + engine::EnumName(chip.slotType));
    if (!sprite) return;
    _picto->SetSprite(sprite->path);
    // White displays the sprite in its own colours, whatever tint the image had before.
    _picto->color = engine::Color::White();
}

void VanguardChipSelectionItemUI::SetSelected(bool selected) {
    _selected = selected;
    if (_selectedMark) _selectedMark->SetActive(selected);
}

void VanguardChipSelectionItemUI::OnClicked() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    // Only the flag flips here; the visible mark waits for the owner to call SetSelected. The
    // popup does so for its cells after each tap, which also brings the flags back in line with
    // its selection.
    _selected = !_selected;
    if (_onToggle) _onToggle(_selected);
}

// ---- the popup ----

engine::Task<std::optional<std::string>> VanguardChipSelectionPopup::ShowAndGetSelectionAsync(
    int32_t groupId, std::string titleKey, std::optional<std::string> preselected) {
    engine::Ref<UIManager> ui = UIManager::Find();
    // The reference is held across the await below, while the player is choosing.
    engine::Ref<VanguardChipSelectionPopup> popup(ui ? ui->Show<VanguardChipSelectionPopup>() : nullptr);
    if (!popup) co_return std::nullopt;
    std::optional<std::string> chosen =
        co_await popup->SelectAsync(groupId, std::move(titleKey), std::move(preselected));
    // Cancelling, closing and confirming with nothing chosen all reach the caller as an empty id.
    // That keeps them apart from the empty optional above, which means the popup could not be
    // shown.
    co_return chosen.value_or(std::string());
}

engine::Task<std::optional<std::string>> VanguardChipSelectionPopup::ShowAndGetSelectionAsync(
    EVanguardChestType chest) {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    VanguardChipGachaService* gacha = manager ? manager->ChipGacha() : nullptr;
    // Without a gacha service the popup is still opened, for group 0 and with no title key.
    return ShowAndGetSelectionAsync(gacha ? gacha->GetPityGroupId(chest) : 0,
                                    gacha ? VanguardChipGachaService::GetPityTitleKey(chest) : std::string(),
                                    std::nullopt);
}

void VanguardChipSelectionPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_confirmButton) _confirmButton->OnClick(this, &VanguardChipSelectionPopup::OnConfirm);
    if (_cancelButton) _cancelButton->OnClick(this, &VanguardChipSelectionPopup::OnCancel);
    // A tap on the background counts as cancelling.
    if (_backgroundButton) _backgroundButton->OnClick(this, &VanguardChipSelectionPopup::OnCancel);
}

engine::Task<std::optional<std::string>> VanguardChipSelectionPopup::SelectAsync(
    int32_t groupId, std::string titleKey, std::optional<std::string> preselected) {
    // These lines undo what ShowChipInfo leaves behind: its fixed list, the read-only flag and the
    // hidden confirm button.
    _overrideEntries.reset();
    _readOnly = false;
    if (_confirmButton) _confirmButton->GetNode()->SetActive(true);
    _titleKey = std::move(titleKey);
    _groupId = groupId;
    // An empty preselected id means no choice; kept as it is, it would count as a selected chip.
    _selected = preselected && !preselected->empty() ? preselected : std::nullopt;
    BuildList();
    // An earlier caller still waiting is answered with none before its completion source is
    // replaced, or it would never resume.
    Complete(std::nullopt);
    _pending.emplace();
    // The wait begins even if BuildList found nothing to show; the caller then resumes once the
    // popup is answered or closed.
    co_return co_await _pending->GetTask();
}

void VanguardChipSelectionPopup::ShowChipInfo(const VanguardChipEntries& entries, const std::string& title) {
    _readOnly = true;
    _overrideEntries = entries;
    _groupId = 0;
    // With no key BuildList leaves the title alone, and the ready-made title is set after it. An
    // empty title keeps the text already there.
    _titleKey.clear();
    _selected.reset();
    BuildList();
    if (!title.empty() && _titleText) _titleText->SetText(title);
    if (_confirmButton) _confirmButton->GetNode()->SetActive(false);
}

void VanguardChipSelectionPopup::BuildList() {
    _cells.clear();
    // The loop runs over a copy of the child list, because destroying a child may change the
    // original.
    if (_contentRoot)
        for (engine::Node* child : std::vector<engine::Node*>(_contentRoot->Children())) child->Destroy();
    if (!_titleKey.empty() && _titleText)
        _titleText->SetText(LocalizationManager::GetLocalizedText(_titleKey));
    // Chips of banned units are removed from both sources, the fixed list as well as the choice
    // group.
    VanguardChipEntries entries = VanguardChipPoolTable::FilterBannedUnitChips(
        _overrideEntries ? *_overrideEntries : VanguardChipSelectionTable::GetEntries(_groupId));
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    // Chips already owned are left out only when the player is choosing; a read-only list keeps
    // them.
    if (VanguardChipGachaService* gacha = manager ? manager->ChipGacha() : nullptr;
        gacha && !_readOnly && !_overrideEntries)
        std::erase_if(entries, [gacha](const VanguardChipPoolEntry* entry) {
            return gacha->IsChipOwned(entry->chipId);
        });
    if (entries.empty()) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("data_not_found"), kToastSeconds,
                                ToastType::Default);
        // The old cells are already gone at this point, so the popup stays open with an empty
        // list.
        return;
    }
    if (!_contentRoot || _optionTemplate.Empty()) return;
    for (const VanguardChipPoolEntry* entry : entries) {
        engine::Node* node = _optionTemplate.Instantiate(_contentRoot.Get());
        auto* cell = node ? node->GetComponent<VanguardChipSelectionItemUI>() : nullptr;
        if (!cell) continue;
        node->SetName("Chip_" + entry->chipId);
        // The click callback outlives this loop, so it captures a copy of the id.
        const std::string id = entry->chipId;
        cell->Setup(entry, [this, id](bool on) { OnClickSelect(id, on); }, !_readOnly);
        cell->SetSelected(!_readOnly && _selected == id);
        _cells[id] = engine::Ref<VanguardChipSelectionItemUI>(cell);
    }
}

// At most one chip is chosen; tapping the chosen one clears the choice.
void VanguardChipSelectionPopup::OnClickSelect(const std::string& chipId, std::optional<bool> requested) {
    // No requested state means toggle, true chooses the chip, and false clears the choice only if
    // this chip holds it. With A chosen, a tap on B reports true: the selection becomes B and the
    // loop below unmarks A.
    if (!requested)
        _selected = _selected == chipId ? std::nullopt : std::optional<std::string>(chipId);
    else if (*requested)
        _selected = chipId;
    else if (_selected == chipId)
        _selected.reset();
    for (auto& [id, cell] : _cells)
        if (cell) cell->SetSelected(_selected == id);
}

void VanguardChipSelectionPopup::Complete(std::optional<std::string> answer) {
    // The first answer wins, since a later TrySetResult has no effect. In a popup that was only
    // used for display there is no source and nothing happens.
    if (_pending) _pending->TrySetResult(std::move(answer));
}

void VanguardChipSelectionPopup::OnConfirm() {
    AudioUtils::PlayButtonClick();
    // The answer has to come before hiding, because Closed answers with none and would otherwise
    // beat the chosen id.
    Complete(_selected);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void VanguardChipSelectionPopup::OnCancel() {
    AudioUtils::PlayButtonClick();
    Complete(std::nullopt);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void VanguardChipSelectionPopup::Closed(const UIParams& params) {
    // This covers a popup closed by something other than its buttons; after a confirm or cancel it
    // changes nothing.
    Complete(std::nullopt);
    UIBase::Closed(params);
}

void VanguardChipSelectionPopup::OnDestroy() {
    // A popup destroyed without being closed must still release its waiting caller.
    Complete(std::nullopt);
    for (engine::Button* button : {_confirmButton.Get(), _cancelButton.Get(), _backgroundButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
}

}  // namespace cb
