/*
 * Drives the skin tab of one unit type: a list of cells, the selected skin's details and the
 * actions on it. Open stores the unit type, rebuilds the cells, subscribes to the skin manager's
 * events and selects the worn skin or else the first. Cell clicks and arrows lead to SelectSkin,
 * which sets the current index and row before redrawing details and cells from them. Equip and
 * unlock are requests to the manager, whose events bring the panel up to date; ownership, rank and
 * worn state are asked for at each redraw and not stored here.
 */
#include "meta/skins/ui/unit_skin_detail_panel.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "meta/skins/skin_badges.h"
#include "meta/skins/ui/skin_effect_overview_popup.h"
#include "meta/skins/ui/unit_skin_popups.h"
#include "meta/skins/ui/unit_skin_skill_equip_panel.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/ui/unit_upgrade_detail_panel.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/skin_panel_parts.h"
#include "ui/widgets/text/simple_tooltip.h"

namespace cb {

REGISTER_COMPONENT(UnitSkinIconUI, "_skinRankBGImage", "_selectedOverlay", "_unlockedOverlay",
                   "_equippedOverlay", "_rankStarsContainer", "_skinRarityBGImage");
REGISTER_COMPONENT(UnitSkinDetailPanel, "_heroSkillImage", "_rankStarsContainer", "_prevButton",
                   "_nextButton", "_closeButton", "_skillEquipButton", "_unitStatButton", "_tooltipButton",
                   "_toolTipUI", "_unlockCostComponent", "_equipButtonSprite", "_unequipButtonSprite");

namespace {

void ShowSprite(engine::UiImage* image, const std::optional<Sprite>& sprite) {
    skin_panel::ShowSprite(image, sprite, true);
}

std::string SkinName(const UnitSkinDataSO& row) {
    return LocalizationManager::GetLocalizedText(row.unitSkinId + "_name");
}
}  // namespace

// Both lines go through the same splitter. The critical line needs only effectValue1, while the
// race line takes effectValue2 plus the race name derived from effectType2 as an extra format
// argument.
void DrawUnitSkinBonusLines(const UnitSkinDataSO& row, engine::UiText* criticalLabel,
                            engine::UiText* criticalValue, engine::UiText* raceLabel,
                            engine::UiText* raceValue) {
    TextUtility::SplitAndAssignFormattedText(LocalizationManager::GetLocalizedText("critical_damage_format"),
                                             row.effectValue1, criticalLabel, criticalValue, {});
    const std::string raceName = TextUtility::GetRaceTypeName(row.effectType2);  // outlives its view
    const engine::FormatArg race[] = {engine::FormatArg(raceName)};
    TextUtility::SplitAndAssignFormattedText(LocalizationManager::GetLocalizedText("unitskin_effect"),
                                             row.effectValue2, raceLabel, raceValue, race);
}

// ---------------------------------------------------------------- the cell

void UnitSkinIconUI::Awake() {
    if (_iconButton) _iconButton->OnClick(this, &UnitSkinIconUI::OnIconClicked);
    // Initialize sets the badge's id only if this component is already there, so the cell has to
    // be awake by then.
    _redDotComponent = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(GetNode()));
    if (!_unitSkinManager) _unitSkinManager = Managers::Find<UnitSkinManager>();
}

void UnitSkinIconUI::OnIconClicked() {
    if (_onClickCallback) _onClickCallback(_skinIndex);
}

// The row, index and callback are stored even when the row is null, but the picture and badge then
// keep what they had. The click handler connected in Awake reads the stored index and callback, so
// initializing a cell again needs no new connection.
void UnitSkinIconUI::Initialize(const UnitSkinDataSO* row, int32_t index,
                                std::function<void(int32_t)> onClick) {
    _skinData = row;
    _skinIndex = index;
    _onClickCallback = std::move(onClick);
    if (!_unitSkinManager) _unitSkinManager = Managers::Find<UnitSkinManager>();
    if (!row) return;
    ShowSprite(_skinIconImage.Get(), ResourceUtility::GetUnitSkinIcon(row->unitSkinId));
    if (_redDotComponent)
        _redDotComponent->SetNodeID(engine::Compose("Lobby.Upgrade.Unit.{0}.Skin.{1}",
                                                    engine::EnumName(row->targetUnit), row->unitSkinId));
    UpdateRarityBackground();
}

// The rarity is read from the text of the id. "Unit_Mythic_01" is lowered to "unit_mythic_01" and
// gives Mythic. Mythic is tested first and so wins if both words occur; an id with neither word,
// or an empty one, gives Legendary.
ESkinRarity UnitSkinIconUI::ParseRarityFromUnitSkinId(const std::string& unitSkinId) {
    const std::string id = engine::AsciiLower(unitSkinId);
    if (id.find("mythic") != std::string::npos) return ESkinRarity::Mythic;
    if (id.find("transcend") != std::string::npos) return ESkinRarity::Transcend;
    return ESkinRarity::Legendary;
}

void UnitSkinIconUI::UpdateRarityBackground() {
    if (!_skinRarityBGImage || !_skinData) return;
    const std::string frame =
        ResourceUtility::GetSkinRarityFramePathForIconList(ParseRarityFromUnitSkinId(_skinData->unitSkinId));
    // The frame is assigned only if it loads, so a missing picture leaves the current frame in
    // place.
    if (ResourceUtility::LoadSprite(frame)) _skinRarityBGImage->SetSprite(frame);
    // The rank frame follows a different source from the rarity frame: the rarity of the currency
    // in costType1, not the skin's id. Without a wallet or a row for that currency it stays
    // unchanged.
    auto wallet = Managers::Find<CurrencyManager>();
    if (_skinRankBGImage && wallet)
        if (const CurrencyDataSO* currency = wallet->GetCurrencyData(_skinData->costType1))
            _skinRankBGImage->SetSprite(ResourceUtility::GetSkinRankFramePathForUnitSkin(currency->rarity));
}

// Takes the row again because a cell can be handed another one after Initialize, and both
// background frames depend on it. The icon picture and the badge id are not touched here; they
// change only through Initialize.
void UnitSkinIconUI::UpdateState(const UnitSkinDataSO* row, bool selected, bool owned, bool worn) {
    _skinData = row;
    UpdateRarityBackground();
    if (_selectedOverlay) _selectedOverlay->SetActive(selected);
    // Despite its name, this overlay is shown while the skin is not owned.
    if (_unlockedOverlay) _unlockedOverlay->SetActive(!owned);
    if (_equippedOverlay) _equippedOverlay->SetActive(worn);
    if (_skinIconImage) _skinIconImage->color = owned ? _unlockedColor : _lockedColor;
    UpdateRankStars(owned);
}

// A skin that is not owned is drawn with rank 0 and the locked tint, without asking the manager
// for a rank.
void UnitSkinIconUI::UpdateRankStars(bool owned) {
    const int32_t rank = owned && _skinData && _unitSkinManager
                             ? _unitSkinManager->GetUnlockedSkinRank(_skinData->unitSkinId)
                             : 0;
    const engine::Color tint = owned ? _unlockedColor : _lockedColor;
    skin_panel::DrawStarRow(_rankStarsContainer.Get(), rank, _starFilledSprite, _starEmptySprite, &tint);
}

// ---------------------------------------------------------------- the tab

void UnitSkinDetailPanel::LookUpManagers() {
    if (!_unitSkinManager) _unitSkinManager = Managers::Find<UnitSkinManager>();
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
}

void UnitSkinDetailPanel::Awake() {
    LookUpManagers();
    if (_prevButton) _prevButton->onClick.Connect(this, [this] { NavigateSkin(-1); });
    if (_nextButton) _nextButton->onClick.Connect(this, [this] { NavigateSkin(1); });
    // A click handler can't await, so the task is started and let go; its outcome reaches the
    // screen through the manager's events and, for unlocking, the task's own redraw.
    if (_equipButton) _equipButton->onClick.Connect(this, [this] { EquipSkinAsync().Forget(); });
    if (_unlockButton) _unlockButton->onClick.Connect(this, [this] { UnlockSkinAsync().Forget(); });
    if (_rankUpButton) _rankUpButton->OnClick(this, &UnitSkinDetailPanel::ShowRankUpPopup);
    if (_skillEquipButton) _skillEquipButton->OnClick(this, &UnitSkinDetailPanel::ShowSkillEquipPanel);
    if (_unitStatButton) _unitStatButton->OnClick(this, &UnitSkinDetailPanel::OnUnitStatButtonClicked);
    if (_tooltipButton) _tooltipButton->OnClick(this, &UnitSkinDetailPanel::OnTooltipUIButtonClicked);
    if (_closeButton) _closeButton->OnClick(this, &UnitSkinDetailPanel::Close);
}

// The handlers were connected with this panel as their owner, so they can be dropped without
// keeping handles. Left connected, the manager would call into a destroyed panel.
void UnitSkinDetailPanel::OnDestroy() {
    if (!_unitSkinManager) return;
    _unitSkinManager->OnSkinUnlocked.DisconnectOwner(this);
    _unitSkinManager->OnSkinRankUp.DisconnectOwner(this);
    _unitSkinManager->OnSkinEquipped.DisconnectOwner(this);
    _unitSkinManager->OnSkinUnequipped.DisconnectOwner(this);
}

void UnitSkinDetailPanel::Open(EUnitType unitType) {
    _targetUnitType = unitType;
    LookUpManagers();
    if (!_unitSkinManager) return;
    // This draws the cells with the index of the previous selection; the SelectSkin call at the
    // end moves the mark to the right cell.
    RebuildCells();
    // The handlers are subscribed once, however often the tab opens, and leave with the panel.
    if (!_subscribed) {
        _subscribed = true;
        _unitSkinManager->OnSkinUnlocked.Connect(this, &UnitSkinDetailPanel::OnSkinUnlocked);
        _unitSkinManager->OnSkinRankUp.Connect(this, &UnitSkinDetailPanel::OnSkinRankUp);
        _unitSkinManager->OnSkinEquipped.Connect(this, &UnitSkinDetailPanel::OnSkinEquipped);
        _unitSkinManager->OnSkinUnequipped.Connect(this, &UnitSkinDetailPanel::OnSkinUnequipped);
    }
    UpdateStatButton();
    try {
        if (_skillEquipButton)
            RedDotComponent::GetOrAdd(_skillEquipButton->GetNode())
                ->SetNodeID(
                    engine::Compose("Lobby.Upgrade.Unit.{0}.Skin.SkillEquip", engine::EnumName(unitType)));
        // The check follows SetNodeID, so the button is already bound to this unit's badge when
        // its state is worked out.
        if (auto* badges = FeatureBadges::Find<SkinBadges>())
            badges->CheckUnitSkinSkillEquipAvailability(unitType);
    } catch (const std::exception&) {
        // A badge that cannot be bound stays unlit.
    }
    if (_unitSkins.empty()) return;
    int32_t index = 0;
    // Zero means that nothing is worn. With row ids 11, 12, 13 and 12 worn, the index becomes 1;
    // with nothing worn, or a worn id that is not in the list, it stays 0 and the first skin is
    // selected.
    const int32_t worn = _unitSkinManager->GetEquippedSkinNumericId(unitType);
    for (size_t i = 0; i < _unitSkins.size(); ++i)
        if (worn != 0 && _unitSkins[i]->id == worn) index = static_cast<int32_t>(i);
    SelectSkin(index);
}

// The rows and the cells run in parallel: position i in _unitSkins is the skin of cell i.
// Selection, arrows and cell updates rely on this, so a changed list has to come through here.
// Without a manager the list is empty.
void UnitSkinDetailPanel::RebuildCells() {
    _unitSkins = _unitSkinManager ? _unitSkinManager->GetPickedSkinsFromGroups(_targetUnitType)
                                  : std::vector<const UnitSkinDataSO*>{};
    skin_panel::RebuildCells(
        _skinIconUIs, _skinIconContainer.Get(), _skinIconTemplate.Get(), _unitSkins,
        [](const UnitSkinDataSO& row) { return row.unitSkinId; },
        [this](UnitSkinIconUI& cell, const UnitSkinDataSO* row, int32_t index) {
            // Each cell keeps its position and reports it on a click, which is how the click finds
            // its way to SelectSkin.
            cell.Initialize(row, index, [this](int32_t i) { OnSkinIconClicked(i); });
        });
    UpdateSkinIcons();
}

void UnitSkinDetailPanel::UpdateSkinIcons() {
    if (!_unitSkinManager) return;
    // Worn and owned are decided by the string id here, while UpdateButtonStates uses the numeric
    // row id. All cells are refreshed together because selecting or equipping one skin also takes
    // the mark off another.
    const auto worn = _unitSkinManager->GetEquippedSkinId(_targetUnitType);
    for (size_t i = 0; i < _skinIconUIs.size() && i < _unitSkins.size(); ++i)
        if (_skinIconUIs[i])
            _skinIconUIs[i]->UpdateState(_unitSkins[i], static_cast<int32_t>(i) == _currentSkinIndex,
                                         _unitSkinManager->IsSkinUnlocked(_unitSkins[i]->unitSkinId),
                                         worn == _unitSkins[i]->unitSkinId);
}

// An index out of range is ignored and the old selection stays. The index and the row must both be
// set before the two redraws, which read them: the details use the row and the index, the cells
// the index.
void UnitSkinDetailPanel::SelectSkin(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(_skinIconUIs.size())) return;
    _currentSkinIndex = index;
    _currentSkinData = _skinIconUIs[static_cast<size_t>(index)]->SkinData();
    UpdateSkinUI();
    UpdateSkinIcons();
}

// Looks up the position by numeric row id, as the events carry ids and not positions. An id
// without a cell leaves the selection alone.
void UnitSkinDetailPanel::SelectSkinByID(int32_t id) {
    for (size_t i = 0; i < _skinIconUIs.size(); ++i)
        if (_skinIconUIs[i] && _skinIconUIs[i]->SkinData() && _skinIconUIs[i]->SkinData()->id == id) {
            SelectSkin(static_cast<int32_t>(i));
            return;
        }
}

// Stops at the ends without wrapping: with three skins and index 2, a step of 1 gives 3 and is
// dropped.
void UnitSkinDetailPanel::NavigateSkin(int32_t direction) {
    const int32_t next = _currentSkinIndex + direction;
    if (next >= 0 && next < static_cast<int32_t>(_unitSkins.size())) SelectSkin(next);
}

void UnitSkinDetailPanel::UpdateSkinUI() {
    const UnitSkinDataSO* row = _currentSkinData;
    if (!row || !_unitSkinManager) return;
    if (_skinNameText) _skinNameText->SetText(SkinName(*row));
    if (_heroSkillImage) {
        _heroSkillImage->GetNode()->SetActive(true);
        _heroSkillImage->SetSprite(ResourceUtility::GetUnitIconPath(row->targetUnit));
    }
    ShowSprite(_skinIconImage.Get(), ResourceUtility::GetUnitSkinIdle(row->unitSkinId));
    const bool owned = _unitSkinManager->IsSkinUnlocked(row->id);
    // The stars are drawn for rank 0 until the skin is owned. No tint is passed here, unlike in
    // the cells.
    skin_panel::DrawStarRow(_rankStarsContainer.Get(),
                            owned ? _unitSkinManager->GetUnlockedSkinRank(row->unitSkinId) : 0,
                            _starFilledSprite, _starEmptySprite);
    DrawUnitSkinBonusLines(*row, _criticalDamageBonusDesc.Get(), _criticalDamageBonusValue.Get(),
                           _raceTypeDamageBonusDesc.Get(), _raceTypeDamageBonusValue.Get());
    UpdateButtonStates();
    // The row's skillDescription only decides whether the button shows; the text itself comes from
    // the manager when the button is clicked.
    if (_tooltipButton) _tooltipButton->GetNode()->SetActive(!row->skillDescription.empty());
    ECurrencyType costType{};
    int32_t amount = 0;
    // The cost is looked up only for a skin not yet owned. If the manager has no cost for it, the
    // cost display is left as it was.
    if (!owned && _currencyManager && _unitSkinManager->TryGetUnlockCost(row->unitSkinId, costType, amount))
        skin_panel::ShowCost(_unlockCostComponent.Get(), *_currencyManager, costType, amount, true);
    // With three skins, index 0 shows only the next arrow, index 1 both and index 2 only the
    // previous one. A single skin shows neither.
    const int32_t count = static_cast<int32_t>(_unitSkins.size());
    if (_prevButton) _prevButton->GetNode()->SetActive(count >= 2 && _currentSkinIndex > 0);
    if (_nextButton) _nextButton->GetNode()->SetActive(count >= 2 && _currentSkinIndex < count - 1);
}

// Works out ownership itself because the equip and unequip events call it alone, without the full
// redraw of UpdateSkinUI.
void UnitSkinDetailPanel::UpdateButtonStates() {
    const UnitSkinDataSO* row = _currentSkinData;
    if (!row || !_unitSkinManager) return;
    const bool owned = _unitSkinManager->IsSkinUnlocked(row->id);
    if (_equipButton) _equipButton->GetNode()->SetActive(owned);
    if (_unlockButton) _unlockButton->GetNode()->SetActive(!owned);
    if (_unlockButtonBox) _unlockButtonBox->SetActive(!owned);
    // Needs a next row as well as ownership, so the box disappears once the skin has no further
    // rank.
    if (_rankupButtonBox) _rankupButtonBox->SetActive(owned && _unitSkinManager->GetNextSkinData(row->id));
    if (owned) {
        // One button serves both directions; whether this exact row is worn decides how it is
        // drawn from the equip and unequip sprites.
        const bool worn = _unitSkinManager->GetEquippedSkinNumericId(row->targetUnit) == row->id;
        skin_panel::DrawEquipButton(_equipButton.Get(), worn, _equipButtonSprite, _unequipButtonSprite);
        skin_panel::SetButtonBadge(_rankUpButton.Get(), _unitSkinManager->CanRankUpSkin(row->id));
    } else {
        skin_panel::SetButtonBadge(_unlockButton.Get(), _unitSkinManager->CanUnlockSkin(row->id));
    }
    // GetUnlockedSkins takes no unit, so the button depends on the whole set of unlocked skins and
    // not on the selected one.
    if (_skillEquipButton)
        _skillEquipButton->GetNode()->SetActive(!_unitSkinManager->GetUnlockedSkins().empty());
}

// Kept apart from UpdateButtonStates because it doesn't depend on the selection; it also works
// before a skin has been selected.
void UnitSkinDetailPanel::UpdateStatButton() {
    if (_unitStatButton && _unitSkinManager)
        _unitStatButton->GetNode()->SetActive(!_unitSkinManager->GetUnlockedSkins().empty());
}

// The same request goes out whether or not the skin is worn; only the row id is passed. Buttons
// and cells are redrawn by OnSkinEquipped and OnSkinUnequipped.
engine::Task<> UnitSkinDetailPanel::EquipSkinAsync() {
    if (!_currentSkinData || !_unitSkinManager) co_return;
    co_await _unitSkinManager->EquipSkinAsync(_currentSkinData->id);
}

engine::Task<> UnitSkinDetailPanel::UnlockSkinAsync() {
    if (!_currentSkinData || !_unitSkinManager) co_return;
    // Held across the wait because the selection can move in the meantime, for instance through
    // OnSkinUnlocked; the toast must still name the skin that was unlocked.
    const UnitSkinDataSO* row = _currentSkinData;
    if (co_await _unitSkinManager->UnlockSkinAsync(row->id)) {
        skin_panel::ShowUnlockedToast(SkinName(*row));
        UpdateSkinUI();
        UpdateSkinIcons();
    } else {
        skin_panel::ShowUnaffordableToast();
    }
}

void UnitSkinDetailPanel::ShowRankUpPopup() {
    auto ui = UIManager::Find();
    if (ui && _currentSkinData) ui->Show<UnitSkinRankUpPopupUI>({_currentSkinData});
}

void UnitSkinDetailPanel::ShowSkillEquipPanel() {
    auto ui = UIManager::Find();
    if (!_currentSkinData || !ui) return;
    // The mark is kept per unit type, with the unit's name filled into the key. When it advances
    // from the first unlock to the slots having been seen, the badge is checked again before the
    // panel opens.
    const std::string mark =
        engine::Compose(UnitSkinManager::kFirstUnlockKeyFormat, engine::EnumName(_targetUnitType));
    if (skin_panel::AdvanceFirstUnlockMark(mark, skin_panel::kFirstSkinUnlocked, skin_panel::kSkillSlotsSeen))
        if (auto* badges = FeatureBadges::Find<SkinBadges>())
            badges->CheckUnitSkinSkillEquipAvailability(_targetUnitType);
    ui->Show<UnitSkinSkillEquipPanelUI>();
}

void UnitSkinDetailPanel::OnUnitStatButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Show<SkinEffectOverviewPopup>({ESkinEffectSource::Unit});
}

// Nothing opens when the manager has no text for the skin. The text is set before Show so that the
// tooltip appears with it.
void UnitSkinDetailPanel::OnTooltipUIButtonClicked() {
    if (!_currentSkinData || !_toolTipUI || !_unitSkinManager) return;
    const std::string text = _unitSkinManager->GetEffectDescription(_currentSkinData);
    if (text.empty()) return;
    _toolTipUI->Initialize(text);
    _toolTipUI->Show().Forget();
}

void UnitSkinDetailPanel::Close() {
    if (_parent) _parent->HideUnitDetail();
}

void UnitSkinDetailPanel::OnSkinUnlocked(int32_t id) {
    // Comes before the unit check, since a skin unlocked for another unit can also be the first
    // one and bring up the stat button.
    UpdateStatButton();
    const UnitSkinDataSO* row = _unitSkinManager ? _unitSkinManager->GetSkinData(id) : nullptr;
    if (!row || row->targetUnit != _targetUnitType) return;
    // The list is fetched again before selecting, because the manager may now pick different rows;
    // SelectSkinByID searches the new cells.
    RebuildCells();
    SelectSkinByID(id);
}

// A rank-up moves to another row with its own id. If the selected row is 101 and its next row is
// 102, an event with id 102 rebuilds the cells and selects 102. The next row must be asked for
// before the rebuild, while the selection still points at the old rank. Other events skip this
// step and only redraw.
void UnitSkinDetailPanel::OnSkinRankUp(int32_t id, int32_t) {
    if (_currentSkinData && _unitSkinManager)
        if (const UnitSkinDataSO* next = _unitSkinManager->GetNextSkinData(_currentSkinData->id);
            next && next->id == id) {
            RebuildCells();
            SelectSkinByID(id);
        }
    UpdateSkinUI();
    UpdateSkinIcons();
    UpdateStatButton();
}

void UnitSkinDetailPanel::OnSkinEquipped(int32_t) {
    UpdateButtonStates();
    UpdateSkinIcons();
}

// This event carries a unit type, not a skin id. The buttons are redrawn only if the selected skin
// belongs to that unit, the cells in either case.
void UnitSkinDetailPanel::OnSkinUnequipped(EUnitType unit) {
    if (_currentSkinData && unit == _currentSkinData->targetUnit) UpdateButtonStates();
    UpdateSkinIcons();
}

}  // namespace cb
