/*
 * Lets the player look through all profile icons or frames on two tabs and equip an unlocked one.
 * Opening, changing the tab and equipping all rebuild the list, and a running number makes an
 * older rebuild give way to a newer one. Once a list is complete, its equipped entry is selected
 * through the same path as a tap, which also decides on the equip button and the status text.
 * Unlock state comes from the content gate, while the equipped index lives in the player data
 * manager.
 */
#include "player/profile/screens/icon_frame_change_popup_ui.h"

#include <fmt/format.h>

#include "core/data/profile_catalogue.h"
#include "core/features/content_gate.h"
#include "core/text/localization_manager.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "player/profile/player_data_manager.h"
#include "player/profile/screens/profile_icon_frame_item_ui.h"
#include "player/profile/screens/profile_popup_ui.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(IconFrameChangePopupUI, "backgroundButton", "contentRoot", "tabIndicatorImage", "statusText");

namespace {
constexpr float kOpenScale = 0.8f;
constexpr float kOpenSeconds = 0.3f;
constexpr float kIndicatorSeconds = 0.2f;

// The fallback serves both an entry without a key and a key whose translation comes back empty.
std::string TextOr(const std::string& key, const char* fallback) {
    if (key.empty()) return fallback;
    std::string text = LocalizationManager::GetLocalizedText("LocalizationTables", key);
    return text.empty() ? std::string(fallback) : text;
}
// One icon or frame of the list, as the catalogue gives it and the player has it.
struct PictureRow {
    int32_t index;
    std::optional<Sprite> sprite;
    std::string path, unlockKey, nameKey;
    bool unlocked;
};

// Locked pictures are listed too, so that their unlock text can be read. The rows are copies, so
// the list can be built across waits without holding on to the catalogue. A missing catalogue
// gives no rows.
std::vector<PictureRow> PictureRows(const ContentGate& unlocks, bool icons) {
    std::vector<PictureRow> rows;
    if (icons && unlocks.GetProfileIconData())
        for (const auto& icon : unlocks.GetProfileIconData()->GetAllIcons())
            rows.push_back({icon.iconIndex, icon.iconSprite, icon.iconPath, icon.unlockDescriptionKey,
                            icon.iconNameKey, unlocks.IsProfileIconUnlocked(icon.iconIndex)});
    if (!icons && unlocks.GetProfileFrameData())
        for (const auto& frame : unlocks.GetProfileFrameData()->GetAllFrames())
            rows.push_back({frame.frameIndex, frame.frameSprite, frame.framePath, frame.unlockDescriptionKey,
                            frame.frameNameKey, unlocks.IsProfileFrameUnlocked(frame.frameIndex)});
    return rows;
}

}  // namespace

ContentGate* IconFrameChangePopupUI::Gate() { return Managers::FindAs<ContentGate>(); }

void IconFrameChangePopupUI::OnCreate() {
    UIBase::OnCreate();
    _playerDataManager = Managers::Find<PlayerDataManager>();
    iconTabButton->OnClick(this, [this] { ChangeTab(true); });
    frameTabButton->OnClick(this, [this] { ChangeTab(false); });
    equipButton->OnClick(this, &IconFrameChangePopupUI::OnEquip);
    equipButton->GetNode()->SetActive(false);
    closeButton->OnClick(this, &IconFrameChangePopupUI::Close);
    if (backgroundButton) backgroundButton->OnClick(this, &IconFrameChangePopupUI::Close);
}

void IconFrameChangePopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (contentRoot) UiTweens::GrowIn(contentRoot.Get(), kOpenScale, kOpenSeconds);
    // Each opening starts on the icon tab, whichever was shown last.
    _isIconMode = true;
    TabVisuals();
    ListRefreshAsync().Forget();
}

void IconFrameChangePopupUI::TabVisuals() {
    if (tabIndicatorImage) {
        // Only the horizontal scale changes, to 1 for icons and -1 for frames; the vertical one is
        // kept as it is.
        const engine::Vec2 scale = tabIndicatorImage->LocalScale();
        // The one indicator is mirrored under the shown tab.
        engine::Tweens::ScaleTo(tabIndicatorImage.Get(), {_isIconMode ? 1.f : -1.f, scale.y},
                                kIndicatorSeconds)
            ->SetEase(engine::Ease::OutQuad)
            ->SetUnscaled();
    }
    // Nothing is selected at this point, so the button and the status stay hidden until an entry
    // is selected.
    equipButton->GetNode()->SetActive(false);
    if (statusText) {
        statusText->SetText("");
        statusText->GetNode()->SetActive(false);
    }
}

void IconFrameChangePopupUI::ChangeTab(bool iconMode) {
    // A tap on the tab already shown must not rebuild the list or lose the selection.
    if (iconMode == _isIconMode) return;
    _isIconMode = iconMode;
    _selectedItem = {};
    TabVisuals();
    ListRefreshAsync().Forget();
}

void IconFrameChangePopupUI::DestroyEntries() {
    DestroyAll(_itemList);
    // The selection refers to one of the entries just destroyed.
    _selectedItem = {};
}

// Builds the entries one at a time, waiting for each to be set up. During such a wait another
// refresh can start, so the number taken at the beginning is compared again before the work goes
// on.
engine::Task<> IconFrameChangePopupUI::ListRefreshAsync() {
    // If refresh 4 is waiting when a tab change starts refresh 5, number 4 finds the mismatch on
    // waking and stops without adding to the new list.
    const int refresh = ++_refresh;
    DestroyEntries();
    if (!Gate() || !_playerDataManager || !contentParent || entryTemplate.empty()) co_return;
    // Tab and equipped index are read once, before the first wait, so all entries of one list
    // agree.
    const bool icons = _isIconMode;
    const int32_t equipped =
        icons ? _playerDataManager->EquippedIconIndex : _playerDataManager->EquippedFrameIndex;
    for (PictureRow& row : PictureRows(*Gate(), icons)) {
        if (refresh != _refresh) co_return;  // a newer refresh builds the list now
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(entryTemplate, contentParent.Get());
        if (!node) continue;
        node->SetName(fmt::format("{}{}", icons ? "Icon" : "Frame", row.index));
        auto* entry = node->GetOrAddComponent<ProfileIconFrameItemUI>();
        // The entry may be destroyed during the wait, so it is held by a reference that can be
        // tested afterwards.
        engine::Ref<ProfileIconFrameItemUI> held(entry);
        co_await entry->InitializeAsync(row.index, row.sprite, row.path, row.unlocked, row.index == equipped,
                                        row.unlockKey, row.nameKey,
                                        [this](ProfileIconFrameItemUI* item) { OnEntryTapped(item); });
        if (refresh != _refresh) {
            // This entry is not in the list yet, so the newer refresh could not clear it away. It
            // has to be destroyed here.
            if (held) held->GetNode()->Destroy();
            co_return;
        }
        _itemList.push_back(held);
    }
    // Runs only when the list is complete. If no entry is equipped, nothing is selected.
    for (auto& item : _itemList)
        if (item && item->IsEquipped()) {
            OnEntryTapped(item.Get());
            break;
        }
}

void IconFrameChangePopupUI::OnEntryTapped(ProfileIconFrameItemUI* item) {
    if (!item) return;
    // The old entry is cleared before the new one is marked, so tapping the selected entry again
    // leaves it selected.
    if (_selectedItem) _selectedItem->SetSelected(false);
    item->SetSelected(true);
    _selectedItem = engine::Ref<ProfileIconFrameItemUI>(item);
    // The button appears only for an unlocked picture that is not worn. In the other cases the
    // status line takes its place: "Equipped" for the worn one, the unlock condition for a locked
    // one.
    equipButton->GetNode()->SetActive(item->IsUnlocked() && !item->IsEquipped());
    if (!statusText) return;
    const bool shown = item->IsEquipped() || !item->IsUnlocked();
    statusText->GetNode()->SetActive(shown);
    if (item->IsEquipped())
        statusText->SetText(TextOr("profile_equipped", "Equipped"));
    else if (!item->IsUnlocked())
        statusText->SetText(TextOr(item->UnlockDescriptionKey(), "Locked"));
}

void IconFrameChangePopupUI::OnEquip() {
    if (!_selectedItem || !_selectedItem->IsUnlocked() || _selectedItem->IsEquipped() || !_playerDataManager)
        return;
    if (_isIconMode)
        _playerDataManager->ChangeEquippedIcon(_selectedItem->ItemIndex());
    else
        _playerDataManager->ChangeEquippedFrame(_selectedItem->ItemIndex());
    // Entries learn whether they are equipped only when they are set up, so the list is rebuilt to
    // move the mark.
    ListRefreshAsync().Forget();
}

void IconFrameChangePopupUI::Close() {
    auto ui = UIManager::Find();
    if (!ui) return;
    ui->Hide<IconFrameChangePopupUI>();
    // The profile opens afresh with the new icon or frame.
    if (ui->IsOpened<ProfilePopupUI>()) {
        ui->Hide<ProfilePopupUI>();
        ui->Show<ProfilePopupUI>();
    }
}

void IconFrameChangePopupUI::Closed(const UIParams& params) {
    // The entries are destroyed on closing, and the next opening builds them again with the unlock
    // state of that moment.
    DestroyEntries();
    UIBase::Closed(params);
}

}  // namespace cb
