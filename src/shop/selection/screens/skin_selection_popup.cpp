/*
 * Lets the player pick one skin currency out of a selection box and hands the choice to an
 * awaiting caller. ShowAndGetSelectionAsync loads a preset choice, builds one entry per row of the
 * box's group and then waits on a completion source that confirm, cancel, closing or destruction
 * answers. The popup's _selected is the one true choice: entries report clicks through a callback,
 * and the popup repaints every mark from it. A second button on an entry opens the detail popup of
 * the skin that uses the currency.
 */
#include "shop/selection/screens/skin_selection_popup.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/skin_detail_popups.h"
#include "meta/skins/ui/unit_skin_popups.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/shop_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(SkinSelectionPopup);
REGISTER_COMPONENT(SkinSelectionSimpleItemUI, "_iconButton", "_itemBg");

namespace {

// Shown as it stands: NoData does not pass it through UIText::Get as the other texts are.
constexpr const char* kNoDataToast = "데이터가 없습니다";

// Shared by every entry for the whole run.
std::map<ECurrencyType, SkinSelectionSimpleItemUI::SkinMatch>& MatchCache() {
    static std::map<ECurrencyType, SkinSelectionSimpleItemUI::SkinMatch> cache;
    return cache;
}

void NoData() {
    ToastManager::ShowToast(kNoDataToast, SkinSelectionPopup::kNoDataToastSeconds, ToastType::Default);
}

}  // namespace

// ---------------------------------------------------------------- one entry

void SkinSelectionSimpleItemUI::Setup(ECurrencyType skinCurrency, EChipRarityType rarity,
                                      std::function<void(bool)> onToggle) {
    _currencyType = skinCurrency;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return;
    if (_label)
        if (const CurrencyDataSO* row = wallet->GetCurrencyData(skinCurrency))
            _label->SetText(UIText::Get(row->currencyName));
    // Kept for HandleClick, which reports the entry's new state through it.
    _onToggle = std::move(onToggle);
    _isSelected = false;
    if (_button) {
        // Clear drops every earlier handler, so an entry set up twice still toggles once per
        // click. Two toggles would cancel each other out.
        _button->onClick.Clear();
        _button->OnClick(this, &SkinSelectionSimpleItemUI::HandleClick);
    }
    if (_iconButton) {
        _iconButton->onClick.Clear();
        _iconButton->OnClick(this, &SkinSelectionSimpleItemUI::HandleDetailClick);
    }
    if (_itemIcon)
        if (auto icon = ResourceUtility::GetCurrencyIcon(skinCurrency)) _itemIcon->SetSprite(icon->path);
    if (_itemBg) _itemBg->SetSprite(ResourceUtility::GetChipRarityFramePath(rarity));
    _skinMatch = ResolveSkinMatch(skinCurrency);
    SetSelected(false);
}

// Only stores and paints the state and does not call _onToggle, so the popup can repaint entries
// without setting off another selection.
void SkinSelectionSimpleItemUI::SetSelected(bool selected) {
    _isSelected = selected;
    if (_selectedMark) _selectedMark->SetActive(selected);
}

void SkinSelectionSimpleItemUI::HandleClick() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    // The entry flips its own mark first, then reports it. The popup answers by repainting all
    // entries, which clears the mark of the one chosen before.
    SetSelected(!_isSelected);
    if (_onToggle) _onToggle(_isSelected);
}

SkinSelectionSimpleItemUI::SkinMatch SkinSelectionSimpleItemUI::ResolveSkinMatch(ECurrencyType token) {
    auto& cache = MatchCache();
    // The skin tables are scanned only for a token not met before; later entries with the same
    // currency take the stored match.
    if (auto found = cache.find(token); found != cache.end()) return found->second;
    SkinMatch match;
    try {
        if (auto skins = Managers::Find<SkinManager>()) {
            // A skin belongs to the token when its rank-up is paid with it. Weapons are searched
            // only if no hero matched, so Hero and Weapon are not both set.
            for (const SkinDataSO* row : skins->GetAllSkinsData(ESkinType::Hero))
                if (row && row->RankUpCurrencyType() == token) match.Hero = true;
            if (!match.Hero)
                for (const SkinDataSO* row : skins->GetAllSkinsData(ESkinType::Weapon))
                    if (row && row->RankUpCurrencyType() == token) match.Weapon = true;
        }
        // Unit skins can cost two currencies, and either one counts. This search runs whatever was
        // found above.
        if (auto units = Managers::Find<UnitSkinManager>())
            for (const UnitSkinDataSO* row : units->GetAllSkinsData())
                if (row && (row->costType1 == token || row->costType2 == token)) match.Unit = true;
    } catch (const std::exception&) {
    }
    cache[token] = match;
    return match;
}

void SkinSelectionSimpleItemUI::HandleDetailClick() {
    auto ui = UIManager::Find();
    if (!ui) return;
    // The order matters when a token matches both a hero or weapon and a unit: the unit popup
    // comes last. With no match the click does nothing.
    if (_skinMatch.Hero)
        ui->Show<HeroSkinDetailPopup>(UIParams{_currencyType});
    else if (_skinMatch.Weapon)
        ui->Show<WeaponSkinDetailPopup>(UIParams{_currencyType});
    else if (_skinMatch.Unit)
        ui->Show<UnitSkinDetailPopup>(UIParams{_currencyType});
}

// ---------------------------------------------------------------- the popup

void SkinSelectionPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_confirmButton) _confirmButton->OnClick(this, &SkinSelectionPopup::OnConfirm);
    if (_cancelButton) _cancelButton->OnClick(this, &SkinSelectionPopup::OnCancel);
    if (_backgroundCloseButton) _backgroundCloseButton->OnClick(this, &SkinSelectionPopup::OnCancel);
}

// A request left pending by another way of closing ends as a cancel would.
void SkinSelectionPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Complete(std::nullopt);
}

void SkinSelectionPopup::OnDestroy() {
    for (engine::Ref<engine::Button>* button : {&_confirmButton, &_cancelButton, &_backgroundCloseButton})
        if (*button) (*button)->onClick.DisconnectOwner(this);
    // Answers a caller still waiting when the popup is destroyed without being closed, so its
    // await does not hang.
    Complete(std::nullopt);
}

engine::Task<std::optional<ECurrencyType>> SkinSelectionPopup::ShowAndGetSelectionAsync(
    int32_t rewardBoxId, std::optional<int32_t> selectionItemId) {
    _boxId = rewardBoxId;
    _selected.reset();
    // The preset is read before the list is built, because BuildList marks the chosen entry and
    // scrolls to it.
    TryLoadSelectionFromPrefs(selectionItemId);
    BuildList();
    // Ends a request still waiting from an earlier call with no selection. It has to come before
    // emplace, which replaces the source that the earlier caller waits on.
    Complete(std::nullopt);
    _tcs->emplace();
    // The task is held in a local, so the wait does not depend on what _tcs holds later.
    engine::Task<std::optional<ECurrencyType>> answer = (*_tcs)->GetTask();
    co_return co_await answer;
}

void SkinSelectionPopup::TryLoadSelectionFromPrefs(std::optional<int32_t> selectionItemId) {
    if (!selectionItemId) return;
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    // One preset is kept per selection item: for item 7 the key is the prefix followed by "7".
    const std::string key = std::string(kPresetKeyPrefix) + std::to_string(*selectionItemId);
    if (!store || !store->HasKey(key)) return;
    const std::string value = store->GetString(key);
    // Only text starting with a letter is parsed, so an enum name gets through while an empty
    // value or a number such as "12" leaves nothing selected.
    if (value.empty() || !std::isalpha(static_cast<unsigned char>(value[0]))) return;
    if (auto token = engine::ParseEnum<ECurrencyType>(value)) _selected = *token;
}

void SkinSelectionPopup::BuildList() {
    _itemLookup.clear();
    // Removes the entries of the last showing, from the last to the first, so the indexes still to
    // visit stay right as children go.
    if (_contentRoot)
        for (int i = static_cast<int>(_contentRoot->ChildCount()) - 1; i >= 0; --i)
            _contentRoot->Child(static_cast<size_t>(i))->Destroy();
    auto shop = Managers::Find<ShopManager>();
    if (!shop) return NoData();
    SelectionBoxDataSO box;
    if (!shop->TryGetSkinSelectionBox(_boxId, box)) return NoData();
    // The box only names its group; the rows to choose from are found by that group id.
    _groupId = box.groupId;
    if (_titleText) _titleText->SetText(UIText::Get(box.boxNameKey));
    const auto& entries = shop->GetSkinSelectionEntries(_groupId);
    if (entries.empty()) return NoData();
    for (const SelectionBoxGroupDataSO& entry : entries) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_itemTemplate, _contentRoot.Get());
        if (!node) continue;
        node->SetName(engine::EnumName(entry.currencyType));
        const ECurrencyType token = entry.currencyType;
        if (auto* item = node->GetComponent<SkinSelectionSimpleItemUI>()) {
            item->Setup(token, entry.currencyRarity, [this, token](bool on) { OnClickSelect(token, on); });
            // Follows Setup, which always clears the mark, so that the preset entry shows as
            // chosen.
            item->SetSelected(_selected == token);
            _itemLookup[token] = engine::Ref<SkinSelectionSimpleItemUI>(item);
        } else if (auto* button = node->GetComponentInChildren<engine::Button>(true)) {
            if (auto* text = node->GetComponentInChildren<engine::UiText>(true))
                text->SetText(engine::EnumName(token));
            // A template without the entry component still works through a plain button. It has no
            // on or off state of its own, so it passes nullopt and OnClickSelect toggles.
            button->OnClick(this, [this, token] { OnClickSelect(token, std::nullopt); });
        }
    }
    ScrollToSelectedItemAsync().Forget();
}

// Keeps at most one token selected. With A chosen, a click on B arrives as on, so B replaces A; a
// second click on B arrives as off and leaves nothing chosen. An off for a token that is not the
// chosen one changes nothing.
void SkinSelectionPopup::OnClickSelect(ECurrencyType token, std::optional<bool> requested) {
    if (!requested)
        _selected = _selected == token ? std::nullopt : std::optional(token);
    else if (*requested)
        _selected = token;
    else if (_selected == token)
        _selected.reset();
    RefreshSelectionVisuals();
}

void SkinSelectionPopup::RefreshSelectionVisuals() {
    // With nothing selected the comparison is false for every token, so all marks go off.
    for (auto& [token, item] : _itemLookup)
        if (item) item->SetSelected(_selected == token);
}

// Puts the preset entry in the middle of the view as far as the content allows.
engine::Task<> SkinSelectionPopup::ScrollToSelectedItemAsync() {
    if (!_scrollRect || !_selected) co_return;
    auto found = _itemLookup.find(*_selected);
    if (found == _itemLookup.end() || !found->second) co_return;
    engine::Ref<engine::RectTransform> content = _scrollRect->content;
    // A scroll view without its own viewport is measured by the rectangle of its own node.
    engine::Ref<engine::RectTransform> viewport =
        _scrollRect->viewport ? _scrollRect->viewport
                              : engine::Ref(_scrollRect->GetNode()->GetComponent<engine::RectTransform>());
    engine::Ref<engine::RectTransform> entry(found->second->GetNode()->GetComponent<engine::RectTransform>());
    if (!content || !viewport || !entry) co_return;
    // Waits a frame before measuring the new entries. The popup's parts may be gone by then, which
    // is why the references are tested again.
    co_await engine::NextFrame();
    if (!content || !viewport || !entry || !_scrollRect) co_return;
    // The sizes and positions read below have to include the entries just added.
    engine::UiLayout::RebuildNow(content->GetNode());
    const float scrollable = content->Size().y - viewport->Size().y;
    // Content that fits the view has nowhere to scroll, and returning here also avoids dividing by
    // zero below.
    if (scrollable <= 0) {
        _scrollRect->SetNormalizedPosition(1, 1);
        co_return;
    }
    const engine::Rect contentRect = content->WorldRect();
    const engine::Rect entryRect = entry->WorldRect();
    // The distance from the content's top down to the middle of the entry; y grows upwards.
    const float entryCentre = contentRect.Top() - entryRect.Center().y;
    // With content 1000 high and a view of 400, scrollable is 600. An entry centred at 500 gives
    // an offset of 300 and a position of 0.5. One centred at 100 would give -100, which is clamped
    // to 0 and stays at the top, position 1.
    const float offset = std::clamp(entryCentre - viewport->Size().y / 2, 0.0f, scrollable);
    _scrollRect->SetNormalizedPosition(1, 1 - offset / scrollable);
}

void SkinSelectionPopup::Complete(std::optional<ECurrencyType> result) {
    // Does nothing before the first request, when no source exists yet.
    if (*_tcs) (*_tcs)->TrySetResult(result);
}

void SkinSelectionPopup::OnConfirm() {
    AudioUtils::PlayButtonClick(1);
    // Has to come before Hide, since Closed completes with no selection and would otherwise answer
    // first. Confirming with nothing chosen gives the caller the same empty answer as a cancel.
    Complete(_selected);
    if (auto ui = UIManager::Find()) ui->Hide<SkinSelectionPopup>();
}

// Serves both the cancel button and the background button.
void SkinSelectionPopup::OnCancel() {
    AudioUtils::PlayButtonClick(1);
    Complete(std::nullopt);
    if (auto ui = UIManager::Find()) ui->Hide<SkinSelectionPopup>();
}

}  // namespace cb
