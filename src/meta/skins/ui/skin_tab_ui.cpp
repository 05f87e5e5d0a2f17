/*
 * Runs a skin tab: a list of cells, the details of the selected skin, and the buttons to step,
 * equip, unlock and rank up. Hero and weapon skins share this code, with Type() and hooks such as
 * DrawOwnDetails and DrawOwnControls supplying what differs. SelectSkin sets the current index and
 * row together and redraws both details and cells. Equip and unlock presses just ask the
 * SkinManager; its signals come back to the handlers at the end, which reload or redraw. LoadList
 * must run before RebuildCells, because cells and skins are matched by index.
 */
#include "meta/skins/ui/skin_tab_ui.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/skin_effect_overview_popup.h"
#include "meta/skins/ui/skin_rank_up_popups.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/skin_panel_parts.h"
#include "ui/widgets/text/simple_tooltip.h"

namespace cb {

REGISTER_COMPONENT(HeroSkinIconUI, "_skinRankBGImage", "_selectedOverlay", "_unlockedOverlay",
                   "_equippedOverlay", "_rankStarsContainer", "_skinRarityBGImage");
REGISTER_COMPONENT(WeaponSkinIconUI, "_skinRankBGImage", "_selectedOverlay", "_unlockedOverlay",
                   "_equippedOverlay", "_rankStarsContainer", "_skinRarityBGImage");

namespace {
using skin_panel::ShowSprite;
using skin_panel::StarCount;

std::string ItemFramePath(ESkinRarity rarity) {
    // The path ends in the enumerator's own name, so renaming an ESkinRarity value also changes
    // which sprite is asked for.
    return "Sprites/UI/ItemFrame/UI_frame_item_" + engine::EnumName(rarity);
}
}  // namespace

// ---------------------------------------------------------------- the cell

void SkinIconUI::Awake() {
    if (_iconButton) _iconButton->OnClick(this, &SkinIconUI::OnIconClicked);
    // DrawFrames skips the red dot while this is unset, so Awake has to run before Initialize for
    // the dot to get its node id.
    _redDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(GetNode()));
}

void SkinIconUI::OnIconClicked() {
    if (_onClickCallback) _onClickCallback(_skinIndex);
}

// For a cell in the tab's list: a press hands the index back to the tab. Selection, ownership and
// equipped state aren't drawn here; the tab does that through UpdateCells.
void SkinIconUI::Initialize(const SkinDataSO* row, int32_t index, std::function<void(int32_t)> onClick) {
    _skinIndex = index;
    _onClickCallback = std::move(onClick);
    _skinData = row;
    if (!_skinManager) _skinManager = Managers::Find<SkinManager>();
    DrawFrames();
}

// For a cell that stands alone: it is drawn as owned, not selected and not equipped, whatever the
// manager holds. It sets no press callback.
void SkinIconUI::Initialize(const SkinDataSO* row) {
    _skinData = row;
    if (!_skinManager) _skinManager = Managers::Find<SkinManager>();
    DrawFrames();
    UpdateState(row, false, true, false);
}

void SkinIconUI::DrawFrames() {
    if (!_skinData) return;
    ShowSprite(_skinIconImage.Get(), _skinData->SkinIcon());
    const std::string side = IsWeaponCell() ? "WeaponSkin" : "HeroSkin";
    // The id has to match a node of the red dot tree. Hero skin 101 gives
    // "Lobby.Character.HeroUpgrade.HeroSkin.Skin_101"; weapon skins sit under the same HeroUpgrade
    // branch.
    if (_redDot)
        _redDot->SetNodeID("Lobby.Character.HeroUpgrade." + side + ".Skin_" +
                           std::to_string(_skinData->SkinID()));
    // A weapon cell shows its rarity in an item frame and hides the rank background. A hero cell
    // uses both images, and both are chosen by rarity.
    if (IsWeaponCell()) {
        if (_skinRarityBGImage) _skinRarityBGImage->SetSprite(ItemFramePath(_skinData->SkinRarity()));
        if (_skinRankBGImage) _skinRankBGImage->GetNode()->SetActive(false);
        return;
    }
    if (_skinRankBGImage)
        _skinRankBGImage->SetSprite(ResourceUtility::GetSkinRankFramePath(_skinData->SkinRarity()));
    if (_skinRarityBGImage)
        _skinRarityBGImage->SetSprite(
            ResourceUtility::GetSkinRarityFramePathForIconList(_skinData->SkinRarity()));
}

void SkinIconUI::UpdateState(const SkinDataSO* row, bool selected, bool owned, bool equipped) {
    // Replaced as well, so that the stars drawn below belong to the row passed in.
    _skinData = row;
    if (_selectedOverlay) _selectedOverlay->SetActive(selected);
    // Despite its name, this overlay is on while the skin is not owned.
    if (_unlockedOverlay) _unlockedOverlay->SetActive(!owned);
    if (_equippedOverlay) _equippedOverlay->SetActive(equipped);
    // Weapon icons keep their colour when locked; their stars are still tinted.
    if (_skinIconImage && !IsWeaponCell()) _skinIconImage->color = owned ? _unlockedColor : _lockedColor;
    UpdateRankStars(owned);
}

void SkinIconUI::UpdateRankStars(bool owned) {
    if (!_skinData) return;
    const int32_t maxRank =
        _skinManager ? _skinManager->GetMaxRank(_skinData->SkinID(), _skinData->SkinType()) : 0;
    // A skin that isn't owned passes 0, so none of its stars is filled, while the length of the
    // row still follows the highest rank. An owned skin of rank 3 passes 3.
    const int32_t shown = owned && _skinManager ? _skinManager->GetSkinRank(_skinData->SkinID()) : 0;
    const engine::Color tint = owned ? _unlockedColor : _lockedColor;
    skin_panel::DrawStarRow(_rankStarsContainer.Get(), shown, _starFilledSprite, _starEmptySprite, &tint,
                            StarCount(maxRank));
}

// ---------------------------------------------------------------- the tab

void SkinTabUI::LookUpManagers() {
    // RefreshUI calls this again, so a manager that wasn't there at Awake can still be found. One
    // already held is kept.
    if (!_skinManager) _skinManager = Managers::Find<SkinManager>();
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
}

void SkinTabUI::Awake() {
    LookUpManagers();
    if (_prevButton) _prevButton->onClick.Connect(this, [this] { NavigateSkin(-1); });
    if (_nextButton) _nextButton->onClick.Connect(this, [this] { NavigateSkin(1); });
    if (_equipButton) _equipButton->onClick.Connect(this, [this] { EquipCurrentSkinAsync().Forget(); });
    if (_unlockButton) _unlockButton->onClick.Connect(this, [this] { UnlockCurrentSkinAsync().Forget(); });
    if (_rankUpButton) _rankUpButton->OnClick(this, &SkinTabUI::ShowRankUpPopup);
    if (_statButton) _statButton->OnClick(this, &SkinTabUI::OnStatButtonClicked);
    // The flag keeps the handlers from being connected twice, which would run each of them twice
    // per signal.
    if (_skinManager && !_subscribed) {
        _subscribed = true;
        _skinManager->OnSkinUnlocked.Connect(this, &SkinTabUI::OnSkinUnlocked);
        _skinManager->OnSkinEquipped.Connect(this, &SkinTabUI::OnSkinEquipped);
        _skinManager->OnSkinUnequipped.Connect(this, &SkinTabUI::OnSkinUnequipped);
        _skinManager->OnSkinRankUp.Connect(this, &SkinTabUI::OnSkinRankUp);
    }
}

void SkinTabUI::Start() {
    LoadList();
    UpdateStatButton();
    RebuildCells();
    UpdateCells();
    // Opens on the equipped skin. If its id isn't in the list, nothing is selected and the details
    // aren't drawn.
    SelectSkinByID(EquippedId());
}

void SkinTabUI::OnDestroy() {
    if (!_skinManager) return;
    // Without this the manager would go on calling a tab that no longer exists.
    _skinManager->OnSkinUnlocked.DisconnectOwner(this);
    _skinManager->OnSkinEquipped.DisconnectOwner(this);
    _skinManager->OnSkinUnequipped.DisconnectOwner(this);
    _skinManager->OnSkinRankUp.DisconnectOwner(this);
}

int32_t SkinTabUI::EquippedId() const {
    if (!_skinManager) return 0;
    return Type() == ESkinType::Hero ? _skinManager->EquippedHeroSkinID()
                                     : _skinManager->EquippedWeaponSkinID();
}

void SkinTabUI::RefreshUI() {
    LookUpManagers();
    LoadList();
    RebuildCells();
    // The index is held within the new list: with index 7 and a list now of 5, index 4 is
    // selected. What is kept is the position, not the skin, and an empty list leaves the selection
    // alone.
    if (!_skins.empty())
        SelectSkin(std::min<int32_t>(_currentSkinIndex, static_cast<int32_t>(_skins.size()) - 1));
}

// Owned skins first, then the rarer; the manager's order breaks the ties.
void SkinTabUI::LoadList() {
    _skins = _skinManager ? _skinManager->GetPickedSkinsFromGroups(Type()) : std::vector<const SkinDataSO*>{};
    // The comparison uses the manager without a test; that holds because the list is empty when
    // there is no manager.
    engine::StableSort(_skins, [this](const SkinDataSO* a, const SkinDataSO* b) {
        const bool oa = _skinManager->IsSkinUnlocked(a->SkinID()),
                   ob = _skinManager->IsSkinUnlocked(b->SkinID());
        if (oa != ob) return oa;
        // Counts on the values of ESkinRarity rising with rarity.
        return a->SkinRarity() > b->SkinRarity();
    });
}

void SkinTabUI::RebuildCells() {
    skin_panel::RebuildCells(
        _skinIconUIs, _skinIconContainer.Get(), _skinIconTemplate.Get(), _skins,
        [](const SkinDataSO& row) { return row.SkinRawName(); },
        [this](SkinIconUI& cell, const SkinDataSO* row, int32_t index) {
            // The cell gives its index back on a press, so the index is valid just as long as
            // _skins keeps its order; a new order needs new cells.
            cell.Initialize(row, index, [this](int32_t i) { OnSkinIconClicked(i); });
        });
    // New cells have only their frames and icon so far; this adds selection, ownership, equipped
    // mark and stars.
    UpdateCells();
}

void SkinTabUI::UpdateCells() {
    if (!_skinManager) return;
    const int32_t equipped = EquippedId();
    // Both lengths are tested, so a list and a set of cells of different size can't be read past
    // the end. The index alone marks nothing: until a row has been selected, no cell is drawn as
    // selected.
    for (size_t i = 0; i < _skinIconUIs.size() && i < _skins.size(); ++i)
        if (_skinIconUIs[i])
            _skinIconUIs[i]->UpdateState(
                _skins[i], static_cast<int32_t>(i) == _currentSkinIndex && _currentSkinData,
                _skinManager->IsSkinUnlocked(_skins[i]->SkinID()), _skins[i]->SkinID() == equipped);
}

void SkinTabUI::SelectSkin(int32_t index) {
    // An index outside the list is ignored and the present selection stays.
    if (index < 0 || index >= static_cast<int32_t>(_skins.size())) return;
    _currentSkinIndex = index;
    // Index and row are both set before the redraws, since UpdateSkinUI reads the row and
    // UpdateCells reads the index as well.
    _currentSkinData = _skins[static_cast<size_t>(index)];
    UpdateSkinUI();
    UpdateCells();
}

// Used after the list has been reordered, when an old index may point to another skin. An id that
// isn't found leaves the selection unchanged.
void SkinTabUI::SelectSkinByID(int32_t skinID) {
    for (size_t i = 0; i < _skins.size(); ++i)
        if (_skins[i]->SkinID() == skinID) {
            SelectSkin(static_cast<int32_t>(i));
            return;
        }
}

void SkinTabUI::NavigateSkin(int32_t direction) {
    const int32_t count = static_cast<int32_t>(_skins.size());
    if (count == 0) return;
    // Wraps at both ends. In C++ the remainder of a negative number is negative, hence the added
    // count: with 5 skins, stepping back from 0 gives (-1 + 5) % 5 = 4, and stepping on from 4
    // gives 0.
    SelectSkin(((_currentSkinIndex + direction) % count + count) % count);
}

void SkinTabUI::DrawStars(int32_t maxRank, int32_t shown) {
    // No tint is passed here, unlike in the cells, so a locked skin's stars aren't darkened by
    // this call.
    skin_panel::DrawStarRow(_rankStarsContainer.Get(), shown, _starFilledSprite, _starEmptySprite, nullptr,
                            StarCount(maxRank));
}

void SkinTabUI::UpdateSkinUI() {
    const SkinDataSO* row = _currentSkinData;
    if (!row || !_skinManager) return;
    if (_skinNameText) _skinNameText->SetText(row->SkinName());
    DrawOwnDetails(*row);
    const bool owned = _skinManager->IsSkinUnlocked(row->SkinID());
    DrawStars(_skinManager->GetMaxRank(row->SkinID(), row->SkinType()),
              owned ? _skinManager->GetSkinRank(row->SkinID()) : 0);
    UpdateControls();
    // A price matters just for a skin still to be unlocked; for an owned one the cost display is
    // left as it was, inside a box that UpdateControls hides.
    if (!owned && _currencyManager)
        skin_panel::ShowCost(_unlockCostComponent.Get(), *_currencyManager, row->UnlockCurrencyType(),
                             row->UnlockCost(), true);
    // Called last, so the hook finds the shared part of the details already drawn.
    OnSelected();
}

void SkinTabUI::UpdateControls() {
    const SkinDataSO* row = _currentSkinData;
    if (!row || !_skinManager) return;
    const bool owned = _skinManager->IsSkinUnlocked(row->SkinID());
    // Tells whether a rank-up has a row to lead to. Without one the rank-up box is hidden, even
    // for an owned skin.
    const bool hasNext = _skinManager->GetNextSkinData(row->SkinID(), row->SkinType()) != nullptr;
    if (_equipButton) _equipButton->GetNode()->SetActive(owned);
    if (_unlockButton) _unlockButton->GetNode()->SetActive(!owned);
    if (_unlockButtonBox) _unlockButtonBox->SetActive(!owned);
    if (_rankupButtonBox) _rankupButtonBox->SetActive(owned && hasNext);
    // Turned off here, ahead of DrawOwnControls, so that the hook has the last word on the box.
    if (_limitBreakButtonBox) _limitBreakButtonBox->SetActive(false);
    if (owned) {
        const bool equipped = row->SkinID() == EquippedId();
        skin_panel::DrawEquipButton(_equipButton.Get(), equipped, _equipButtonSprite, _unequipButtonSprite);
        // At the last row the badge can show just for a kind of tab that doesn't ask for a next
        // row; otherwise being able to rank up isn't enough.
        skin_panel::SetButtonBadge(_rankUpButton.Get(), _skinManager->CanRankUpSkin(row->SkinID()) &&
                                                            (hasNext || !RankUpBadgeNeedsNextRow()));
    } else {
        skin_panel::SetButtonBadge(_unlockButton.Get(), _skinManager->CanUnlockSkin(row->SkinID()));
    }
    DrawOwnControls(*row, owned);
}

void SkinTabUI::UpdateStatButton() {
    if (!_statButton || !_skinManager) return;
    // Shown once at least one skin of this kind is owned, which is why an unlock calls this again.
    _statButton->GetNode()->SetActive(!_skinManager->GetUnlockedSkinsOnly(Type()).empty());
}

engine::Task<> SkinTabUI::EquipCurrentSkinAsync() {
    if (!_currentSkinData || !_skinManager) co_return;
    // The same call is made whether or not the skin is already equipped. The answer isn't used
    // here; the redraw comes with the manager's signals.
    co_await _skinManager->EquipSkinAsync(_currentSkinData->SkinID());
}

engine::Task<> SkinTabUI::UnlockCurrentSkinAsync() {
    if (!_currentSkinData || !_skinManager) co_return;
    // The list is rebuilt by OnSkinUnlocked, not here, so a refused unlock changes nothing on the
    // tab.
    co_await _skinManager->UnlockSkinAsync(_currentSkinData->SkinID());
}

void SkinTabUI::ShowRankUpPopup() {
    if (!_currentSkinData || !_rankUpPopup) return;
    // The node is turned on first, so that ShowPopup works on an active popup.
    _rankUpPopup->GetNode()->SetActive(true);
    _rankUpPopup->ShowPopup(_currentSkinData);
}

void SkinTabUI::OnStatButtonClicked() {
    if (auto ui = UIManager::Find())
        ui->Show<SkinEffectOverviewPopup>(
            {Type() == ESkinType::Hero ? ESkinEffectSource::Hero : ESkinEffectSource::Weapon});
}

void SkinTabUI::OnSkinUnlocked(int32_t skinID, ESkinType type) {
    // The signal serves both kinds of skin, so a tab drops those of the other kind.
    if (type != Type()) return;
    // Owned skins sort first, so an unlock moves the skin forward and shifts the indexes of
    // others. The list and cells are therefore made anew, and the skin is selected by id.
    LoadList();
    RebuildCells();
    SelectSkinByID(skinID);
    UpdateStatButton();
    OnUnlockedOwnType(skinID);
}

void SkinTabUI::OnSkinEquipped(int32_t, ESkinType type) {
    if (type != Type()) {
        OnEquippedOtherType();
        return;
    }
    // What is equipped plays no part in the sorting, so the cells are redrawn in place without a
    // reload.
    UpdateControls();
    UpdateCells();
    OnEquippedOwnType();
}

void SkinTabUI::OnSkinUnequipped(int32_t, ESkinType type) {
    if (_currentSkinData && type == _currentSkinData->SkinType()) UpdateControls();
    // Runs for a weapon taken off in either kind of tab; a hero skin taken off doesn't call the
    // hook.
    if (type == ESkinType::Weapon) OnEquippedOtherType();
    UpdateCells();
}

void SkinTabUI::OnSkinRankUp(int32_t skinID, int32_t) {
    if (!_currentSkinData || !_skinManager) return;
    // The row held is still the one from before the rank-up, while the signal names the row
    // reached. With skin 101 shown and 102 next, a signal for 102 means the shown skin rose, and
    // 102 gets selected; a signal for 205 is ignored.
    const SkinDataSO* next =
        _skinManager->GetNextSkinData(_currentSkinData->SkinID(), _currentSkinData->SkinType());
    if (!next || next->SkinID() != skinID) return;
    _skins = _skinManager->GetPickedSkinsFromGroups(Type());
    RebuildCells();
    SelectSkinByID(skinID);
}

}  // namespace cb
