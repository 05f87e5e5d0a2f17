/*
 * Drives two chip popups. The detail popup draws the sockets of one equipment type from a chip
 * provider, sends unequip and unlock requests back to it, and redraws when the provider signals a
 * change, not when a request is made. That subscription lasts from opening to closing. The stat
 * popup works on its own copy of a chip list: the current tab filters the chips, the filtered
 * chips become text lines, and each line becomes a row that is destroyed on the next render or on
 * closing.
 */
#include "modes/vanguard/screens/vanguard_chip_detail_popup.h"

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "meta/chips/ui/chip_all_stat_popup_ui.h"
#include "modes/vanguard/chips/vanguard_chip_service.h"
#include "modes/vanguard/screens/vanguard_chip_slot.h"
#include "modes/vanguard/screens/vanguard_slot_purchase.h"
#include "modes/vanguard/vanguard_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/chip_effect_desc_slot.h"

namespace cb {

REGISTER_SCREEN(VanguardChipDetailPopup, "_closeButton", "_equipmentIcon");
REGISTER_SCREEN(VanguardChipAllStatPopupUI, "_backgroundButton", "_emptyText");

namespace {
std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }
}  // namespace

// ---- one slot type's sockets ----

std::string VanguardChipDetailPopup::TitleKey(EquipmentType type) {
    switch (type) {
        case EquipmentType::Shield:
            return "equipment_type_shield";
        case EquipmentType::Helmet:
            return "equipment_type_helmet";
        case EquipmentType::Armor:
            return "equipment_type_armor";
        case EquipmentType::Weapon:
            return "equipment_type_weapon";
        case EquipmentType::EnergyCore:
            return "equipment_type_core";
        case EquipmentType::Boots:
            return "equipment_type_boots";
    }
    // Reached only by a value that has no case above, so the title still gets a key.
    return "common_unknown";
}

void VanguardChipDetailPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    // Without a type parameter the slot type, title and icon stay as they were; on a first opening
    // the type is Shield.
    if (const auto* type = params.Get<EquipmentType>(0)) {
        _slotType = *type;
        if (_titleText) _titleText->SetText(Text(TitleKey(*type)));
        if (_equipmentIcon)
            if (auto sprite = ResourceUtility::LoadSprite(ResourceUtility::GetEquipmentIconPath(*type)))
                _equipmentIcon->SetSprite(sprite->path);
    }
    const auto* given = params.Get<std::shared_ptr<IVanguardChipProvider>>(1);
    // A provider passed by the caller wins. A missing parameter and an empty pointer both fall
    // back to the current one.
    _provider = given && *given ? *given : CurrentVanguardChipProvider();
    // The id is kept because Closed needs it to disconnect from this same provider. The first
    // drawing is done by hand below, since the event only reports later changes.
    _changedId = _provider->OnChanged().Connect(this, &VanguardChipDetailPopup::SetupChipSlots);
    SetupChipSlots();
}

void VanguardChipDetailPopup::Closed(const UIParams& params) {
    if (_provider) _provider->OnChanged().Disconnect(_changedId);
    // Dropping the provider turns SetupChipSlots, Unequip and RequestUnlockSlot into no-ops until
    // the next opening. It has to follow the disconnect, which still needs it.
    _provider = nullptr;
    VanguardPopupBase::Closed(params);
}

void VanguardChipDetailPopup::SetupChipSlots() {
    if (_slotDisplays.empty() || !_provider) return;
    // General chips belong to an equipment type, so the type's integer value serves as the owner
    // key here and in the two requests below.
    VanguardChipSlotDisplay::DrawSockets(
        _slotDisplays, *_provider, EVanguardChipKind::General, static_cast<int32_t>(_slotType), this,
        [this](int socket) { Unequip(socket); }, [this](int socket) { RequestUnlockSlot(socket); });
}

void VanguardChipDetailPopup::Unequip(int socket) {
    // The task is not awaited and its result is dropped; the sockets are redrawn only through the
    // change event.
    if (_provider)
        _provider->UnequipChipAsync(EVanguardChipKind::General, static_cast<int32_t>(_slotType), socket)
            .Forget();
}

void VanguardChipDetailPopup::RequestUnlockSlot(int socket) {
    // The purchase may finish after the popup has closed and cleared its own pointer. The callback
    // therefore holds this copy, and the owner and socket by value, and does not touch the popup.
    std::shared_ptr<IVanguardChipProvider> provider = _provider;
    if (!provider) return;
    const auto owner = static_cast<int32_t>(_slotType);
    VanguardSlotPurchase::Request(provider->GetChipSlotUnlockCost(EVanguardChipKind::General, owner, socket),
                                  [provider, owner, socket] {
                                      return provider->UnlockChipSlotAsync(EVanguardChipKind::General, owner,
                                                                           socket);
                                  });
}

// ---- the summed effects ----

UIBase* VanguardChipAllStatPopupUI::ShowMine() {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    VanguardChipService* chips = manager ? manager->ChipService() : nullptr;
    // Without a manager or chip service the popup still opens, with no chips, and shows its empty
    // text.
    return Show(chips ? chips->GetAllEquippedChips() : std::vector<Chip>{});
}

UIBase* VanguardChipAllStatPopupUI::ShowOpponent(const std::vector<Chip>& chips) { return Show(chips); }

UIBase* VanguardChipAllStatPopupUI::Show(const std::vector<Chip>& chips) {
    if (!UIManager::Find()) return nullptr;
    // The chips are copied into the parameters, so the caller's list need not outlive this call.
    // The owner name is left blank.
    return ScreenRegistry::ShowByName("VanguardChipAllStatPopupUI",
                                      UIParams{VanguardChipStatData{chips, {}}});
}

EVanguardChipKind VanguardChipAllStatPopupUI::ResolveKind(const Chip& chip) {
    // The pool entry decides even if the chip's own target units suggest the other tab; they count
    // only for a chip the pool does not know.
    if (const VanguardChipPoolEntry* entry = VanguardChipPoolTable::Get(chip.chipId)) return entry->kind;
    return chip.targetUnits.empty() ? EVanguardChipKind::General : EVanguardChipKind::Exclusive;
}

void VanguardChipAllStatPopupUI::OnCreate() {
    UIBase::OnCreate();
    for (engine::Button* button : {_backgroundButton.Get(), _closeButton.Get()})
        if (button) button->OnClick(this, &VanguardChipAllStatPopupUI::ClosePanel);
    if (_generalTabButton)
        _generalTabButton->onClick.Connect(this, [this] { SwitchKind(EVanguardChipKind::General); });
    if (_exclusiveTabButton)
        _exclusiveTabButton->onClick.Connect(this, [this] { SwitchKind(EVanguardChipKind::Exclusive); });
}

void VanguardChipAllStatPopupUI::OnDestroy() {
    ClearRows();
    for (engine::Button* button : {_backgroundButton.Get(), _closeButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
}

void VanguardChipAllStatPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* data = params.Get<VanguardChipStatData>(0);
    // The popup keeps its own copy, since switching tabs filters the list again long after
    // opening.
    _chips = data ? data->chips : std::vector<Chip>{};
    if (_generalTabText) _generalTabText->SetText(Text("vanguard_shared_chip"));
    if (_exclusiveTabText) _exclusiveTabText->SetText(Text("vanguard_skill_exclusive_chip"));
    // The tab is set directly because SwitchKind returns early when the kind is unchanged: a popup
    // reopened on the General tab would then draw no rows.
    _kind = EVanguardChipKind::General;
    RefreshTabVisual();
    RenderCurrentTab();
}

void VanguardChipAllStatPopupUI::Closed(const UIParams& params) {
    ClearRows();
    UIBase::Closed(params);
}

void VanguardChipAllStatPopupUI::SwitchKind(EVanguardChipKind kind) {
    // Tapping the tab already shown does not rebuild its rows.
    if (kind == _kind) return;
    _kind = kind;
    RefreshTabVisual();
    RenderCurrentTab();
}

void VanguardChipAllStatPopupUI::RefreshTabVisual() {
    const bool general = _kind == EVanguardChipKind::General;
    if (_generalIndicator) _generalIndicator->SetActive(general);
    if (_exclusiveIndicator) _exclusiveIndicator->SetActive(!general);
    if (_generalTabText) _generalTabText->color = general ? engine::Color::White() : _dimTabTextColor;
    if (_exclusiveTabText) _exclusiveTabText->color = general ? _dimTabTextColor : engine::Color::White();
}

void VanguardChipAllStatPopupUI::ClearRows() {
    for (auto& row : _rows)
        if (row) row->Destroy();
    _rows.clear();
}

void VanguardChipAllStatPopupUI::RenderCurrentTab() {
    ClearRows();
    // These pointers refer to elements of the popup's chip list and are used only within this
    // call; the lines built from them are separate strings.
    std::vector<const Chip*> shown;
    for (const Chip& chip : _chips)
        if (ResolveKind(chip) == _kind) shown.push_back(&chip);
    const std::vector<std::string> lines = ChipAllStatPopupUI::BuildLinesFor(shown);
    // Emptiness is judged by the lines, not the chips, so chips that produce no text also bring up
    // the message. This runs before the early return, so the message is right even without a row
    // template.
    if (_emptyText) _emptyText->GetNode()->SetActive(lines.empty());
    if (!_statContentParent || _rowTemplate.empty()) return;
    for (const std::string& line : lines) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_rowTemplate, _statContentParent.Get());
        if (!node) continue;
        if (auto* row = node->GetComponent<ChipEffectDescSlot>()) row->InitOnlyDesc(line);
        // A row without the description component is still recorded, so that ClearRows can destroy
        // it.
        _rows.emplace_back(node);
    }
}

void VanguardChipAllStatPopupUI::ClosePanel() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
