/*
 * Lists the manager's flip groups and lets the player mark one and confirm it. A tap on an item
 * goes through its Setup callback to the popup, which keeps the mark in _pendingGroup and redraws
 * the frames, the name and the confirm button from it. The manager hears of the choice when it is
 * confirmed, and can refuse it. The detail buttons stand apart from this: they open a skin's own
 * popup and leave the mark alone.
 */
#include "events/half_anniversary/half_anniversary_skin_select_popup.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/half_anniversary/half_anniversary_ui_utils.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(HalfAnniversarySkinSelectPopupUI, "_backGroundCloseButton", "_selectedNameText");
REGISTER_COMPONENT(HalfAnniversarySkinGroupItemComponent, "_rarityText", "_selectedFrame");

namespace {

constexpr float kToastSeconds = 1.5f;

// A skin without a sprite has its icon node hidden, while the rarity background is applied in
// either case.
void ShowSkin(engine::UiImage* icon, engine::UiImage* frame, ECurrencyType skin, ESkinRarity rarity) {
    if (icon) {
        const auto sprite = HalfAnniversaryUIUtils::LoadCurrencySprite(skin);
        if (sprite) icon->SetSprite(sprite->path);
        icon->GetNode()->SetActive(sprite.has_value());
    }
    HalfAnniversaryUIUtils::ApplySkinRarityBackground(frame, rarity);
}

}  // namespace

// ---------------------------------------------------------------- one group

void HalfAnniversarySkinGroupItemComponent::Setup(
    const HalfAnniversaryFlipGroupDataData& group,
    std::function<void(const HalfAnniversaryFlipGroupDataData&)> onClick) {
    _group = group;
    _onClick = std::move(onClick);
    ShowSkin(_skinIcon.Get(), _rarityBackground.Get(), group.heroSkinId, group.skinRarity);
    ShowSkin(_unitSkinIcon.Get(), _unitRarityBackground.Get(), group.unitSkinId, group.skinRarity);
    ShowSkin(_weaponSkinIcon.Get(), _weaponRarityBackground.Get(), group.weaponSkinId, group.skinRarity);
    // The group goes by the name of its hero skin, here and in the popup's selected name.
    if (_nameText) _nameText->SetText(HalfAnniversaryUIUtils::GetCurrencyName(group.heroSkinId));
    // The key is built from the enum value's name, so renaming a value also changes the text that
    // is looked up.
    if (_rarityText)
        _rarityText->SetText(UIText::Get("SkinRarity_" + std::string(engine::EnumName(group.skinRarity))));
    if (_button) {
        // Setup may run again on the same item; without this a tap would call the handler once for
        // each Setup.
        _button->onClick.Clear();
        _button->onClick.Connect(this, [this] {
            AudioUtils::PlayButtonClick(1);
            if (_group && _onClick) _onClick(*_group);
        });
    }
    // The detail screens are found by name at run time, so the compiler does not notice when one
    // of them is renamed.
    BindDetail(_detailButton.Get(), "HeroSkinDetailPopup", group.heroSkinId);
    BindDetail(_unitDetailButton.Get(), "UnitSkinDetailPopup", group.unitSkinId);
    BindDetail(_weaponDetailButton.Get(), "WeaponSkinDetailPopup", group.weaponSkinId);
    SetSelected(false);
}

void HalfAnniversarySkinGroupItemComponent::BindDetail(engine::Button* button, const char* popup,
                                                       ECurrencyType skin) {
    if (!button) return;
    button->onClick.Clear();
    // The handler keeps the popup pointer itself, not a copy of the text, so the name must outlive
    // the button. The string literals passed by Setup do.
    button->onClick.Connect(this, [this, popup, skin] {
        AudioUtils::PlayButtonClick(1);
        if (_group) ScreenRegistry::ShowByName(popup, UIParams{skin});
    });
}

void HalfAnniversarySkinGroupItemComponent::SetSelected(bool selected) {
    if (_selectedFrame) _selectedFrame->SetActive(selected);
}

// ---------------------------------------------------------------- the popup

void HalfAnniversarySkinSelectPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_confirmButton) _confirmButton->OnClick(this, &HalfAnniversarySkinSelectPopupUI::OnConfirmClicked);
    for (auto& button : {_closeButton, _backGroundCloseButton})
        if (button) button->OnClick(this, &HalfAnniversarySkinSelectPopupUI::OnCloseClicked);
}

void HalfAnniversarySkinSelectPopupUI::OnDestroy() {
    for (auto* button : {_confirmButton.Get(), _closeButton.Get(), _backGroundCloseButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
}

// Every opening lists the groups anew and forgets an earlier mark.
void HalfAnniversarySkinSelectPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _manager = Managers::Find<HalfAnniversaryManager>();
    if (!_manager) return;
    BuildList();
    // Has to come before RefreshSelection, which would otherwise mark the group of the last
    // opening again.
    _pendingGroup.reset();
    RefreshSelection();
}

void HalfAnniversarySkinSelectPopupUI::ClearList() {
    for (auto& item : _items)
        if (item) item->GetNode()->DestroyImmediate();
    _items.clear();
}

void HalfAnniversarySkinSelectPopupUI::BuildList() {
    // Runs before the test below, so that a missing container or template leaves an empty list and
    // not the old items.
    ClearList();
    if (!_itemContainer || _itemTemplate.Empty()) return;
    for (const HalfAnniversaryFlipGroupDataData& group : _manager->FlipGroups()) {
        engine::Node* node = _itemTemplate.Instantiate(_itemContainer.Get());
        auto* item = node ? node->GetComponent<HalfAnniversarySkinGroupItemComponent>() : nullptr;
        if (!item) {
            // An instance without the item component would show as a blank entry, so it is
            // removed.
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Group" + std::to_string(group.index));
        item->Setup(group, [this](const HalfAnniversaryFlipGroupDataData& marked) { OnItemClicked(marked); });
        _items.emplace_back(item);
    }
}

void HalfAnniversarySkinSelectPopupUI::OnItemClicked(const HalfAnniversaryFlipGroupDataData& group) {
    // A copy of the row, so the mark does not depend on the item that was tapped.
    _pendingGroup = group;
    RefreshSelection();
}

void HalfAnniversarySkinSelectPopupUI::RefreshSelection() {
    // Both sides hold copies, so groups are matched by index. When the mark moves from group 1 to
    // group 2, this one pass clears the first frame and shows the second.
    for (auto& item : _items)
        if (item)
            item->SetSelected(_pendingGroup && item->Group() && item->Group()->index == _pendingGroup->index);
    if (_selectedNameText)
        _selectedNameText->SetText(
            _pendingGroup ? HalfAnniversaryUIUtils::GetCurrencyName(_pendingGroup->heroSkinId) : "");
    // Once the manager holds a chosen group, the list can still be browsed and marked but not
    // confirmed.
    if (_confirmButton)
        _confirmButton->SetInteractable(_pendingGroup.has_value() && _manager &&
                                        !_manager->HasSelectedGroup());
}

// A refused choice keeps the popup and the mark; the card-flip screen beneath follows the manager.
void HalfAnniversarySkinSelectPopupUI::OnConfirmClicked() {
    AudioUtils::PlayButtonClick(1);
    if (!_manager || !_pendingGroup) return;
    // The manager has the last word, since the button's state dates from the last
    // RefreshSelection.
    if (!_manager->SelectSkinGroup(_pendingGroup->index)) {
        ToastManager::ShowToast("HalfAnniversary_SelectFailed", kToastSeconds, ToastType::Default);
        return;
    }
    if (auto ui = UIManager::Find()) ui->Hide<HalfAnniversarySkinSelectPopupUI>();
}

void HalfAnniversarySkinSelectPopupUI::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<HalfAnniversarySkinSelectPopupUI>();
}

}  // namespace cb
