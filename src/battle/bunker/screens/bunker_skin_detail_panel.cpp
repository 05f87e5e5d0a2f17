/*
 * Draws the skin tab and its icons, and passes the player's clicks on to the skin manager. Open
 * reads the rows, rebuilds the icons and selects one; SelectSkin then stores index and row
 * together and redraws the details and the icon marks from them. Unlocking and equipping run as
 * tasks on the manager, and its four events lead back into the same redraw methods. Icons report a
 * click by position, so the icon list and _bunkerSkins have to be rebuilt together. Initialize
 * supplies the close callback, and nothing is selected until Open has run.
 */
#include "battle/bunker/screens/bunker_skin_detail_panel.h"

#include "battle/bunker/progress/bunker_badges.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/screens/bunker_skin_rank_up_popup_ui.h"
#include "battle/bunker/screens/bunker_skin_skill_equip_panel_ui.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/skin_panel_parts.h"
#include "ui/widgets/text/simple_tooltip.h"

namespace cb {

REGISTER_COMPONENT(BunkerSkinIconUI, "_skinRarityBGImage", "_selectedOverlay", "_equippedOverlay",
                   "_unlockedOverlay", "_rankStarsContainer");
REGISTER_COMPONENT(BunkerSkinDetailPanel, "_rankStarsContainer", "_prevButton", "_nextButton",
                   "_rankupButtonBox", "_closeButton", "_skillEquipButton", "_toolTipUI", "_tooltipButton",
                   "_skillImage", "_unlockButtonBox", "_unlockCostComponent");

namespace {

void SetSprite(engine::UiImage* image, const std::optional<Sprite>& sprite) {
    skin_panel::ShowSprite(image, sprite, true);
}

std::string SkinName(const BunkerSkinDataSO* row) { return UIText::Get(row->skinId + "_name"); }
}  // namespace

// ---------------------------------------------------------------- icon

void BunkerSkinIconUI::Awake() {
    if (_iconButton) _iconButton->OnClick(this, &BunkerSkinIconUI::OnClicked);
    // The badge component is created here, so Initialize can bind its node ID only once Awake has
    // run.
    _redDotComponent = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(GetNode()));
}

// Hands back the position stored by Initialize, which the panel uses as an index into
// _bunkerSkins.
void BunkerSkinIconUI::OnClicked() {
    if (_onClickCallback) _onClickCallback(_skinIndex);
}

void BunkerSkinIconUI::Initialize(const BunkerSkinDataSO* row, int32_t index,
                                  std::function<void(int32_t)> onClick) {
    // Row, index and callback are replaced even when the row is null; in that case the picture,
    // badge and frame keep what they showed before.
    _skinData = row;
    _skinIndex = index;
    _onClickCallback = std::move(onClick);
    if (!_bunkerSkinManager) _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    if (!row) return;
    SetSprite(_skinIconImage.Get(), ResourceUtility::GetBunkerSkinIcon(row->skinId));
    if (_redDotComponent) _redDotComponent->SetNodeID("Lobby.Headquarter.BunkerUpgrade.Skin." + row->skinId);
    DrawRarityFrame();
}

void BunkerSkinIconUI::DrawRarityFrame() {
    if (!_skinRarityBGImage || !_skinData) return;
    const std::string path = ResourceUtility::GetSkinRarityFramePathForIconList(_skinData->rarity);
    // The path is tried first, so a rarity whose frame does not load keeps the present frame.
    if (ResourceUtility::LoadSprite(path)) _skinRarityBGImage->SetSprite(path);
}

// Redraws what changes while the list stands: frame, marks, tint and stars. The manager reference
// comes from Initialize; without it the star row is drawn with rank 0.
void BunkerSkinIconUI::UpdateState(const BunkerSkinDataSO* row, bool selected, bool unlocked, bool equipped) {
    _skinData = row;
    DrawRarityFrame();
    if (_selectedOverlay) _selectedOverlay->SetActive(selected);
    // Works against its name: this overlay is the lock mark, so it is active while the skin is
    // still locked.
    if (_unlockedOverlay) _unlockedOverlay->SetActive(!unlocked);
    if (_equippedOverlay) _equippedOverlay->SetActive(equipped);
    const engine::Color tint = unlocked ? _unlockedColor : _lockedColor;
    if (_skinIconImage) _skinIconImage->color = tint;
    const int32_t rank =
        unlocked && row && _bunkerSkinManager ? _bunkerSkinManager->GetUnlockedSkinRank(row->skinId) : 0;
    // The stars take the same tint as the picture, so a locked icon is dimmed as a whole and shows
    // rank 0.
    skin_panel::DrawStarRow(_rankStarsContainer.Get(), rank, _starFilledSprite, _starEmptySprite, &tint);
}

// ---------------------------------------------------------------- the tab

void BunkerSkinDetailPanel::Awake() {
    LookUpManagers();
    if (_prevButton) _prevButton->onClick.Connect(this, [this] { NavigateSkin(-1); });
    if (_nextButton) _nextButton->onClick.Connect(this, [this] { NavigateSkin(1); });
    // Button handlers cannot await, so the task is started and left to finish by itself; its
    // outcome shows through toasts and manager events.
    if (_equipButton) _equipButton->onClick.Connect(this, [this] { EquipSkinAsync().Forget(); });
    if (_unlockButton) _unlockButton->onClick.Connect(this, [this] { UnlockSkinAsync().Forget(); });
    if (_rankUpButton) _rankUpButton->OnClick(this, &BunkerSkinDetailPanel::ShowRankUpPopup);
    if (_skillEquipButton) _skillEquipButton->OnClick(this, &BunkerSkinDetailPanel::ShowSkillEquipPanel);
    if (_tooltipButton) _tooltipButton->OnClick(this, &BunkerSkinDetailPanel::OnTooltipUIButtonClicked);
    if (_closeButton) _closeButton->OnClick(this, &BunkerSkinDetailPanel::Close);
}

// Drops the handlers that Open connected, because the manager's events would otherwise still hold
// handlers bound to this destroyed panel.
void BunkerSkinDetailPanel::OnDestroy() {
    if (!_bunkerSkinManager) return;
    _bunkerSkinManager->OnSkinUnlocked.DisconnectOwner(this);
    _bunkerSkinManager->OnSkinRankUp.DisconnectOwner(this);
    _bunkerSkinManager->OnSkinEquipped.DisconnectOwner(this);
    _bunkerSkinManager->OnSkinUnequipped.DisconnectOwner(this);
}

// Called from Awake and again from Open, so a manager that was not found at the first call gets a
// second chance; one already held is kept.
void BunkerSkinDetailPanel::LookUpManagers() {
    if (!_bunkerSkinManager) _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
}

void BunkerSkinDetailPanel::Initialize(std::function<void()> onClose) {
    _onCloseCallback = std::move(onClose);
}

// Refreshes the whole tab at each opening. The icons must be rebuilt before a skin is selected,
// since SelectSkin checks its index against the new _bunkerSkins.
void BunkerSkinDetailPanel::Open() {
    LookUpManagers();
    if (!_bunkerSkinManager) return;
    _cachedAllSkins = _bunkerSkinManager->GetAllSkinsData();
    RebuildIcons();
    // The handlers are subscribed once, however often the tab opens.
    if (!_isSubscribed) {
        _bunkerSkinManager->OnSkinUnlocked.Connect(this, &BunkerSkinDetailPanel::OnSkinUnlocked);
        _bunkerSkinManager->OnSkinRankUp.Connect(this, &BunkerSkinDetailPanel::OnSkinRankUp);
        _bunkerSkinManager->OnSkinEquipped.Connect(this, &BunkerSkinDetailPanel::OnSkinEquipped);
        _bunkerSkinManager->OnSkinUnequipped.Connect(this, &BunkerSkinDetailPanel::OnSkinUnequipped);
        _isSubscribed = true;
    }
    try {
        if (_skillEquipButton) {
            RedDotComponent::GetOrAdd(_skillEquipButton->GetNode())->SetNodeID(std::string(kSkillEquipBadge));
            if (auto* badges = FeatureBadges::Find<BunkerBadges>())
                badges->CheckBunkerSkinSkillEquipAvailability();
        }
    } catch (const std::exception&) {
        // A badge that cannot be bound stays unlit.
    }
    if (_bunkerSkins.empty()) return;
    int32_t index = 0;
    const int32_t equipped = _bunkerSkinManager->GetEquippedSkinId();
    // Starts on the equipped skin, or on the first when id 0 says none is equipped or the id is
    // not listed. With rows 101, 201 and 301 and 201 equipped, index becomes 1.
    for (size_t i = 0; i < _bunkerSkins.size(); ++i)
        if (equipped != 0 && _bunkerSkins[i]->id == equipped) index = static_cast<int32_t>(i);
    SelectSkin(index);
}

// Reads the rows anew and fits the icons to them. The current index and row are left alone, so a
// caller whose list may have changed has to select again.
void BunkerSkinDetailPanel::RebuildIcons() {
    _bunkerSkins = _bunkerSkinManager ? _bunkerSkinManager->GetPickedSkinsFromGroups()
                                      : std::vector<const BunkerSkinDataSO*>{};
    skin_panel::RebuildCells(
        _skinIconUIs, _skinIconContainer.Get(), _skinIconTemplate.Get(), _bunkerSkins,
        [](const BunkerSkinDataSO& row) { return row.skinId; },
        [this](BunkerSkinIconUI& icon, const BunkerSkinDataSO* row, int32_t index) {
            icon.Initialize(row, index, [this](int32_t i) { SelectSkin(i); });
        });
}

// The one place that changes the selection. An index outside the list is ignored and the old
// selection stays; index and row are both set before the redraws, which read them.
void BunkerSkinDetailPanel::SelectSkin(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(_bunkerSkins.size())) return;
    _currentSkinIndex = index;
    _currentSkinData = _bunkerSkins[static_cast<size_t>(index)];
    UpdateSkinUI();
    UpdateSkinIcons();
}

// Does not wrap around: from index 0 a step of -1 gives -1, which SelectSkin refuses.
void BunkerSkinDetailPanel::NavigateSkin(int32_t step) { SelectSkin(_currentSkinIndex + step); }

// Finds by row id, not by skinId; an id missing from the present list leaves the selection as it
// was.
void BunkerSkinDetailPanel::SelectSkinByID(int32_t id) {
    for (size_t i = 0; i < _bunkerSkins.size(); ++i)
        if (_bunkerSkins[i]->id == id) {
            SelectSkin(static_cast<int32_t>(i));
            return;
        }
}

void BunkerSkinDetailPanel::UpdateSkinUI() {
    const BunkerSkinDataSO* row = _currentSkinData;
    if (!row || !_bunkerSkinManager) return;
    if (_skinNameText) _skinNameText->SetText(SkinName(row));
    SetSprite(_skillImage.Get(), ResourceUtility::GetBunkerSkinSkillIcon(row->skinId));
    SetSprite(_skinIconImage.Get(), ResourceUtility::GetBunkerSkinIdle(row->skinId));
    const bool unlocked = _bunkerSkinManager->IsSkinUnlocked(row->skinId);
    // A locked skin gets an empty star row, whatever rank its table row has.
    skin_panel::DrawStarRow(_rankStarsContainer.Get(),
                            unlocked ? _bunkerSkinManager->GetUnlockedSkinRank(row->skinId) : 0,
                            _starFilledSprite, _starEmptySprite);
    if (_maxHpBonusDesc) _maxHpBonusDesc->SetText(UIText::Get("bunker_health_incerease"));
    if (_maxHpBonusValue) _maxHpBonusValue->SetText(engine::Compose("+{0:F0}", row->addMaxHp));
    UpdateButtonStates();
    if (_tooltipButton) _tooltipButton->GetNode()->SetActive(!row->desc.empty());
    ECurrencyType costType{};
    int32_t cost = 0;
    // The price is drawn for a locked skin with a known cost; otherwise the cost widget is left
    // untouched, and UpdateButtonStates hides its box once the skin is unlocked.
    if (!unlocked && _currencyManager && _bunkerSkinManager->TryGetUnlockCost(row->skinId, costType, cost))
        skin_panel::ShowCost(_unlockCostComponent.Get(), *_currencyManager, costType, cost, true);
    // The arrows vanish at the ends of the list. With three skins, index 0 hides the previous
    // arrow, index 1 shows both and index 2 hides the next one; a single skin shows neither.
    if (_prevButton && _nextButton) {
        const int32_t count = static_cast<int32_t>(_bunkerSkins.size());
        _prevButton->GetNode()->SetActive(count >= 2 && _currentSkinIndex > 0);
        _nextButton->GetNode()->SetActive(count >= 2 && _currentSkinIndex < count - 1);
    }
}

// Chooses between two sets of buttons: equip and rank-up for an unlocked skin, unlock for a locked
// one. The equip events call it alone, because equipping changes no name, stars or price.
void BunkerSkinDetailPanel::UpdateButtonStates() {
    const BunkerSkinDataSO* row = _currentSkinData;
    if (!row || !_bunkerSkinManager) return;
    const bool unlocked = _bunkerSkinManager->IsSkinUnlocked(row->skinId);
    const bool equipped = _bunkerSkinManager->GetEquippedSkinId() == row->id;
    // No next row means the highest rank is reached, so the rank-up box is hidden below.
    const bool top = unlocked && !_bunkerSkinManager->GetNextSkinData(row->id);
    if (_equipButton) _equipButton->GetNode()->SetActive(unlocked);
    if (unlocked) {
        skin_panel::SetButtonBadge(_rankUpButton.Get(), _bunkerSkinManager->CanRankUpSkin(row->id));
        if (_unlockButton) _unlockButton->GetNode()->SetActive(false);
        if (_unlockButtonBox) _unlockButtonBox->SetActive(false);
        if (_rankupButtonBox) _rankupButtonBox->SetActive(!top);
        skin_panel::DrawEquipButton(_equipButton.Get(), equipped, _equipButtonSprite, _unequipButtonSprite);
    } else {
        skin_panel::SetButtonBadge(_unlockButton.Get(), _bunkerSkinManager->CanUnlockSkin(row->id));
        if (_unlockButton) _unlockButton->GetNode()->SetActive(true);
        if (_unlockButtonBox) _unlockButtonBox->SetActive(true);
        if (_rankupButtonBox) _rankupButtonBox->SetActive(false);
    }
    // Depends on the whole collection, not on the selected skin: one unlocked skin is enough to
    // show the way to the slots.
    if (_skillEquipButton)
        _skillEquipButton->GetNode()->SetActive(!_bunkerSkinManager->GetUnlockedSkins().empty());
}

void BunkerSkinDetailPanel::UpdateSkinIcons() {
    if (!_bunkerSkinManager) return;
    // Compares the text skinId, which the rank rows of one skin share. When nothing is equipped
    // the optional is empty and equals no skinId, so no icon gets the mark.
    const std::optional<std::string> equipped = _bunkerSkinManager->GetEquippedSkinStringId();
    // Stops at the shorter of the two lists, so a leftover icon or a row without one cannot cause
    // a read past the end.
    for (size_t i = 0; i < _skinIconUIs.size() && i < _bunkerSkins.size(); ++i) {
        if (!_skinIconUIs[i]) continue;
        const BunkerSkinDataSO* row = _bunkerSkins[i];
        _skinIconUIs[i]->UpdateState(row, static_cast<int32_t>(i) == _currentSkinIndex,
                                     _bunkerSkinManager->IsSkinUnlocked(row->skinId),
                                     equipped == row->skinId);
    }
}

engine::Task<> BunkerSkinDetailPanel::UnlockSkinAsync() {
    if (!_currentSkinData || !_bunkerSkinManager) co_return;
    // Keeps the row across the wait: the player may select another skin meanwhile, and the toast
    // must still name the one that was unlocked.
    const BunkerSkinDataSO* row = _currentSkinData;
    const bool unlocked = co_await _bunkerSkinManager->UnlockSkinAsync(row->id);
    if (unlocked) {
        skin_panel::ShowUnlockedToast(SkinName(row));
        UpdateSkinUI();
        UpdateSkinIcons();
    } else {
        skin_panel::ShowUnaffordableToast();
    }
}

engine::Task<> BunkerSkinDetailPanel::EquipSkinAsync() {
    if (!_currentSkinData || !_bunkerSkinManager) co_return;
    // No redraw follows here; OnSkinEquipped and OnSkinUnequipped do that when the manager reports
    // the change.
    co_await _bunkerSkinManager->EquipSkinAsync(_currentSkinData->id);
}

void BunkerSkinDetailPanel::ShowRankUpPopup() {
    auto ui = UIManager::Find();
    if (ui && _currentSkinData) ui->Show<BunkerSkinRankUpPopupUI>({_currentSkinData});
}

void BunkerSkinDetailPanel::ShowSkillEquipPanel() {
    auto ui = UIManager::Find();
    if (!ui || !_currentSkinData) return;
    // When the stored mark moves forward, the badge on the slots button is checked again before
    // the panel opens.
    if (skin_panel::AdvanceFirstUnlockMark(std::string(BunkerSkinManager::kFirstUnlockKey),
                                           skin_panel::kFirstSkinUnlocked, skin_panel::kSkillSlotsSeen))
        if (auto* badges = FeatureBadges::Find<BunkerBadges>())
            badges->CheckBunkerSkinSkillEquipAvailability();
    if (BunkerSkinSkillEquipPanelUI* panel = ui->Show<BunkerSkinSkillEquipPanelUI>()) panel->ShowPanel();
}

void BunkerSkinDetailPanel::OnTooltipUIButtonClicked() {
    if (!_currentSkinData || !_toolTipUI || !_bunkerSkinManager) return;
    const std::string text = _bunkerSkinManager->GetEffectDescription(_currentSkinData);
    // The button's visibility goes by the row's desc, while this text comes from the manager and
    // may still be empty; then no tooltip appears.
    if (text.empty()) return;
    _toolTipUI->Initialize(text);
    _toolTipUI->Show().Forget();
}

// Hiding the tab is left to the owner's callback; without one the button does nothing.
void BunkerSkinDetailPanel::Close() {
    if (_onCloseCallback) _onCloseCallback();
}

// The list is rebuilt first because SelectSkinByID searches it for the id just unlocked.
void BunkerSkinDetailPanel::OnSkinUnlocked(int32_t id) {
    RebuildIcons();
    UpdateSkinIcons();
    SelectSkinByID(id);
}

void BunkerSkinDetailPanel::OnSkinRankUp(int32_t id, int32_t) {
    if (_currentSkinData && _bunkerSkinManager) {
        // The event carries the id of the new rank's row. If row 11 is selected and its next row
        // is 12, an event with 12 belongs to this skin, so the list is read anew and 12 selected.
        // For another skin the selection stays, and just the redraw below runs.
        const BunkerSkinDataSO* next = _bunkerSkinManager->GetNextSkinData(_currentSkinData->id);
        if (next && next->id == id) {
            RebuildIcons();
            SelectSkinByID(id);
        }
    }
    UpdateSkinUI();
    UpdateSkinIcons();
}

void BunkerSkinDetailPanel::OnSkinEquipped(int32_t) {
    UpdateButtonStates();
    UpdateSkinIcons();
}

void BunkerSkinDetailPanel::OnSkinUnequipped() {
    UpdateButtonStates();
    UpdateSkinIcons();
}

}  // namespace cb
