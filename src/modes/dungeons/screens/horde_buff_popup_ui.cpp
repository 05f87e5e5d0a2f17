/*
 * Shows the horde's daily buffs as a list of rows and lets the player exchange the personal ones,
 * after a rewarded advert if that service exists. ShowBuffPopup sets the title and builds one row
 * per buff from a template, and each row fills its own texts, colour and icon. A refresh runs from
 * OnRefresh through the advert's callbacks to FinishRefresh, which rebuilds the rows from the
 * manager's new buffs. The _isProcessingRefresh flag hides the button and blocks a second request
 * while an advert is pending.
 */
#include "modes/dungeons/screens/horde_buff_popup_ui.h"

#include "engine/math/color.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/dungeons/horde_buff_icon_component.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(HordeBuffPopupUI);
REGISTER_COMPONENT(HordeBuffItemComponent);

namespace {
constexpr float kToastSeconds = 2.0f;
void ToastKey(std::string_view key) {
    ToastManager::ShowToast(UIText::Get(key), kToastSeconds, ToastType::Default);
}
}  // namespace

// ---------------------------------------------------------------- one row

engine::Color HordeBuffItemComponent::GetLevelColor(HordeBuffLevel level) {
    switch (level) {
        case HordeBuffLevel::Level1:
            return {0.7f, 0.7f, 0.7f, 1};
        case HordeBuffLevel::Level2:
            return {0.5f, 0.5f, 1.0f, 1};
        case HordeBuffLevel::Level3:
            return {1.0f, 0.5f, 1.0f, 1};
    }
    // Reached only by a value outside the three levels, which gets plain white.
    return {1, 1, 1, 1};
}

void HordeBuffItemComponent::SetupBuffItem(const HordeDailyBuff& buff) {
    // A buff without table data leaves the row as it was, so its texts are not overwritten.
    if (!buff.buffData) return;
    if (_buffNameText) _buffNameText->SetText(buff.GetBuffNameWithLevel());
    if (_buffDescText) _buffDescText->SetText(buff.GetFormattedDescription());
    if (_levelText)
        _levelText->SetText(
            UIText::Format("horde_buff_level", {std::to_string(static_cast<int32_t>(buff.level))}));
    if (_levelBackground)
        if (auto* image = _levelBackground->GetComponent<engine::UiImage>())
            image->color = GetLevelColor(buff.level);
    HordeBuffIconComponent::ShowIcon(_buffIcon.Get(), buff.buffId);
}

// ---------------------------------------------------------------- the popup

void HordeBuffPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = false;
    // Hiding destroys the popup, so an advert can end after it is gone; the callbacks in OnRefresh
    // allow for that.
    uiOptions.isDestroyOnHide = true;
}

void HordeBuffPopupUI::Start() {
    if (!_hordeDungeonManager) _hordeDungeonManager = Managers::Find<HordeDungeonManager>();
    // May stay null, in which case OnRefresh grants the refresh without an advert.
    _adManager = Managers::Find<RewardedAdManager>();
    for (engine::Ref<engine::Button>* close : {&_closeButton, &_backgroundCloseButton})
        if (*close) (*close)->OnClick(this, &HordeBuffPopupUI::OnClose);
    if (_refreshButton) _refreshButton->OnClick(this, &HordeBuffPopupUI::OnRefresh);
    UpdateRefreshButton();
}

void HordeBuffPopupUI::Closed(const UIParams& params) {
    ClearRows();
    UIBase::Closed(params);
}

void HordeBuffPopupUI::OnDestroy() {
    if (_refreshButton) _refreshButton->onClick.Clear();
}

void HordeBuffPopupUI::OnClose() {
    if (auto ui = UIManager::Find()) ui->Hide<HordeBuffPopupUI>();
}

void HordeBuffPopupUI::ShowBuffPopup(const std::string& themeName, const std::vector<HordeDailyBuff>& buffs) {
    // An empty list closes the popup instead of showing a title with no rows.
    if (buffs.empty()) {
        OnClose();
        return;
    }
    if (_titleText) _titleText->SetText(UIText::Format("buff_list_title", {themeName}));
    // Old rows go first, so showing the popup again does not stack a second list below them.
    ClearRows();
    CreateRows(buffs);
    UpdateRefreshButton();
}

void HordeBuffPopupUI::ClearRows() {
    // Each reference is tested because a row's node may already have been destroyed elsewhere.
    for (engine::Ref<HordeBuffItemComponent>& row : _buffItemComponents)
        if (row) row->GetNode()->Destroy();
    _buffItemComponents.clear();
}

// A buff without its row in the table has no row here.
void HordeBuffPopupUI::CreateRows(const std::vector<HordeDailyBuff>& buffs) {
    if (_buffItemPrefab.empty() || !_buffItemsContainer) return;
    for (const HordeDailyBuff& buff : buffs) {
        if (!buff.buffData) continue;
        engine::Node* made =
            engine::TemplateLibrary::Main().Instantiate(_buffItemPrefab, _buffItemsContainer.Get());
        if (!made) continue;
        auto* row = made->GetComponent<HordeBuffItemComponent>();
        // The template must carry the row component. A node without it is destroyed at once, or it
        // would stay in the container where ClearRows cannot find it.
        if (!row) {
            made->Destroy();
            continue;
        }
        made->SetName("Buff_" + std::to_string(static_cast<int32_t>(buff.level)));
        row->SetupBuffItem(buff);
        _buffItemComponents.emplace_back(row);
    }
}

// The button shows only while the manager allows a refresh and none is running, so this must be
// called after each change of either condition.
void HordeBuffPopupUI::UpdateRefreshButton() {
    if (!_hordeDungeonManager) _hordeDungeonManager = Managers::Find<HordeDungeonManager>();
    if (_refreshButtonObject)
        _refreshButtonObject->SetActive(
            _hordeDungeonManager && _hordeDungeonManager->CanRefreshPersonalBuffs() && !_isProcessingRefresh);
}

void HordeBuffPopupUI::OnRefresh() {
    // The conditions are checked again at the press, since the permission may have changed after
    // the button was last updated.
    if (_isProcessingRefresh || !_hordeDungeonManager || !_hordeDungeonManager->CanRefreshPersonalBuffs())
        return;
    if (!_adManager) {
        FinishRefresh();
        return;
    }
    // Set before the advert is requested, so a callback that runs at once finds the flag up and
    // can clear it.
    _isProcessingRefresh = true;
    UpdateRefreshButton();
    // The callbacks hold this reference and test it before use, as the popup may have been closed
    // in the meantime.
    engine::Ref<HordeBuffPopupUI> self(this);
    _adManager->ShowRewardedAd(
        std::string(kAdvertPage),
        [self] {
            if (self) self->FinishRefresh();
        },
        [self] {
            if (!self) return;
            // A failed advert uses up nothing: the flag is cleared and the button returns for
            // another try.
            self->_isProcessingRefresh = false;
            self->UpdateRefreshButton();
            ToastKey("ad_watch_failed");
        });
}

// The title stays; the rows are drawn again from the new buffs.
void HordeBuffPopupUI::FinishRefresh() {
    // Cleared before the button is updated, or UpdateRefreshButton would keep it hidden.
    _isProcessingRefresh = false;
    if (!_hordeDungeonManager) return;
    if (_hordeDungeonManager->RefreshPersonalBuffs()) {
        ClearRows();
        CreateRows(_hordeDungeonManager->CurrentDailyBuffs());
        UpdateRefreshButton();
        ToastKey("horde_buff_refresh_success");
    } else {
        // When the manager refuses, the existing rows stay and only the button is brought up to
        // date.
        UpdateRefreshButton();
        ToastKey("horde_buff_refresh_failed");
    }
}

}  // namespace cb
