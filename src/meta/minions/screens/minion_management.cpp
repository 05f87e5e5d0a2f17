/*
 * Draws the equip slots and the minion list from the minion manager, and turns taps into equip
 * changes or into opening the upgrade screen. Initialize has to run first: it supplies the manager
 * and connects the buttons, and OnDisable disconnects them again. Initialize, an edit toggle and a
 * handled cell tap all end in Refresh, which redraws the slots, then the list, and then has the
 * badges recheck. List cells are pooled: a redraw hides them and hands them out again instead of
 * destroying them.
 */
#include "meta/minions/screens/minion_management.h"

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/minions/minion_badges.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_display_icon.h"
#include "meta/minions/screens/minion_preview.h"
#include "meta/minions/screens/minion_upgrade_ui.h"
#include "meta/minions/screens/minion_utility.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/info/all_stat_popup.h"

namespace cb {

REGISTER_COMPONENT(MinionInfomation, "minionLevelFrame", "gradeText");
REGISTER_COMPONENT(MinionManagement, "_editButtonImage", "_editButtonText", "detailPopupButton");

// ---------------------------------------------------------------- one slot

MinionPreview* MinionInfomation::MPRenderer() const { return mpRenderer.Get(); }

// Clears first, so an id of 0 or less, or a missing renderer, leaves an empty slot and not the
// previous minion.
void MinionInfomation::ShowPreview(int32_t minionId) {
    ClearPreview();
    if (minionId > 0 && mpRenderer) Fill(minionId);
}

void MinionInfomation::ClearPreview() {
    if (mpRenderer) mpRenderer->ClearPreview();
    if (gradeText) gradeText->SetText("");
    if (nameText) nameText->SetText(UIText::Get(none));
    if (minionLevelFrame) minionLevelFrame->GetNode()->SetActive(false);
    // Rank -1 makes the test in SetStars i < 0, which no star passes, so all four turn empty.
    SetStars(-1);
}

// Uses mpRenderer without a test, so it must be reached through ShowPreview, which has checked it.
void MinionInfomation::Fill(int32_t minionId) {
    if (minionLevelFrame) minionLevelFrame->GetNode()->SetActive(true);
    auto minions = Managers::Find<MinionManager>();
    auto entry = minions ? minions->GetMinionSaveData(minionId) : nullptr;
    const MinionDataSO* row = minions ? minions->GetMinionData(minionId) : nullptr;
    if (!entry || !row) {
        // The frame was switched on above; clearing hides it again when the minion has no save
        // entry or no data row.
        ClearPreview();
        return;
    }
    mpRenderer->ShowPreview(minionId);
    if (minionLevelFrame)
        minionLevelFrame->SetSprite(MinionUtility::GetMinionLevelFrameSprtie(entry->currentRarity));
    if (gradeText) gradeText->SetText(MinionUtility::GetLocalizedRarity(entry->currentRarity));
    if (nameText) nameText->SetText(engine::Compose("{0} LV.{1}", UIText::Get(row->name), entry->level));
    SetStars(entry->currentRank);
}

// The rank counts from zero: rank 0 fills one star, rank 3 all four. With fewer than four images
// or an empty sprite name the stars stay as they are.
void MinionInfomation::SetStars(int32_t rank) {
    if (starImages.size() < kStars || starSprite.empty() || emptyStarSprite.empty()) return;
    for (size_t i = 0; i < kStars; ++i)
        if (starImages[i])
            starImages[i]->SetSprite(static_cast<int32_t>(i) < rank + 1 ? starSprite : emptyStarSprite);
}

// ---------------------------------------------------------------- the panel

void MinionManagement::Initialize(MinionManager* minionManager) {
    // The first manager passed in is kept; later calls do not replace it.
    if (!_minionManager && minionManager) _minionManager = engine::Ref<MinionManager>(minionManager);
    _isEquipState = false;
    if (_editButton) {
        // Disconnecting first lets Initialize run repeatedly without one tap toggling the mode
        // twice.
        _editButton->onClick.DisconnectOwner(this);
        _editButton->OnClick(this, &MinionManagement::ToggleEditMode);
    }
    if (detailPopupButton) {
        detailPopupButton->onClick.DisconnectOwner(this);
        detailPopupButton->OnClick(this, &MinionManagement::OnDetailClicked);
    }
    DrawEditButton();
    Refresh();
}

void MinionManagement::ToggleEditMode() {
    AudioUtils::PlayButtonClick(1);
    _isEquipState = !_isEquipState;
    DrawEditButton();
    Refresh();
}

void MinionManagement::DrawEditButton() {
    if (_editButtonImage) _editButtonImage->SetSprite(_isEquipState ? _editingSprite : _normalSprite);
    if (_editButtonText)
        _editButtonText->SetText(UIText::Get(_isEquipState ? _editingTextKey : _normalTextKey));
}

void MinionManagement::Refresh() {
    RefreshSlots();
    RefreshList();
    if (auto* badges = FeatureBadges::Find<MinionBadges>()) badges->CheckMinionUpgradeAvailability();
}

// Resets all slots to the empty look before filling, so a slot whose minion was unequipped gets
// its plus marker back.
void MinionManagement::RefreshSlots() {
    for (auto& marker : _plusObjects)
        if (marker) marker->SetActive(true);
    for (auto& info : minionInfos)
        if (info) info->ClearPreview();
    if (!_minionManager) return;
    for (const auto& entry : _minionManager->GetEquippedMinions()) {
        const int32_t slot = entry->equipSlot;
        // The sign is tested before the cast, since a negative slot would become a huge index.
        // With two markers, slots 0 and 1 pass and slot 2 is skipped.
        if (slot < 0 || static_cast<size_t>(slot) >= _plusObjects.size()) continue;
        if (_plusObjects[static_cast<size_t>(slot)])
            _plusObjects[static_cast<size_t>(slot)]->SetActive(false);
        // Checked on its own because this list may be shorter than the list of markers.
        if (static_cast<size_t>(slot) < minionInfos.size() && minionInfos[static_cast<size_t>(slot)])
            minionInfos[static_cast<size_t>(slot)]->ShowPreview(entry->minionId);
    }
}

// An inactive node marks a free cell. It is activated before it is returned, so the next call
// moves on to another one. Returns null without a content root or when the template yields no icon
// component.
MinionDisplayIcon* MinionManagement::NextCell() {
    for (auto& cell : _iconPool)
        if (cell && !cell->GetNode()->ActiveSelf()) {
            cell->GetNode()->SetActive(true);
            return cell.Get();
        }
    if (!_contentRoot) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_iconPrefab, _contentRoot.Get());
    auto* cell = node ? node->GetComponent<MinionDisplayIcon>() : nullptr;
    if (cell) _iconPool.emplace_back(cell);
    return cell;
}

// Hiding the whole pool frees it for NextCell, which reuses cells from the front, so they follow
// the order of the data rows.
void MinionManagement::RefreshList() {
    for (auto& cell : _iconPool)
        if (cell) cell->GetNode()->SetActive(false);
    if (!_minionManager) return;
    engine::Ref<MinionManagement> self(this);
    for (const MinionDataSO* row : _minionManager->GetAllMinionData()) {
        auto entry = _minionManager->GetMinionSaveData(row->id);
        // Edit mode lists unlocked minions alone; otherwise locked ones appear too and can be
        // opened for unlocking.
        if (_isEquipState && (!entry || !entry->isUnlocked)) continue;
        MinionDisplayIcon* cell = NextCell();
        if (!cell) return;
        cell->GetNode()->SetName(engine::Compose("Minion{0}", row->id));
        cell->Initialize(row, entry,
                         [self](const MinionDataSO* tapped, std::shared_ptr<MinionSaveData> saved) {
                             if (self) self->OnCellClicked(tapped, std::move(saved));
                         });
    }
}

void MinionManagement::OnCellClicked(const MinionDataSO* row, std::shared_ptr<MinionSaveData> entry) {
    if (!row || !_minionManager) return;
    if (_isEquipState) {
        if (_minionManager->CanEquip(row->id))
            _minionManager->EquipMinion(row->id, -1);
        else
            _minionManager->UnequipMinion(row->id);
    } else if (auto ui = UIManager::Find()) {
        // The upgrade screen picks its level-up or unlock mode as it opens, so the promotion tab
        // has to be chosen after Show.
        if (MinionUpgradeUI* upgrade = ui->Show<MinionUpgradeUI>({UIParam(entry)}))
            if (_minionManager->CanPromote(row->id, false) && upgrade->CurrentMinionUnlocked())
                upgrade->ChangeTab(MinionUpgradeUI::UpgradeMode::RankUp);
    }
    Refresh();
}

// A bonus gets a row when it is above zero: 12.4 reads "+12%", since F0 drops the decimals. The
// popup opens even with no rows.
void MinionManagement::OnDetailClicked() {
    AudioUtils::PlayButtonClick(1);
    AllStatPopup::Stats rows;
    if (_minionManager) {
        if (const float bonus = _minionManager->GetTotalUnitDamageBonusPercent(); bonus > 0)
            rows.emplace_back(UIText::Get("elite_boss_damage_bonus"), engine::Compose("+{0:F0}%", bonus));
        if (const int32_t attack = _minionManager->GetTotalPassiveAtk(); attack > 0)
            rows.emplace_back(UIText::Get("minion_passive_atk"), engine::Compose("+{0}", attack));
    }
    if (auto ui = UIManager::Find())
        if (AllStatPopup* popup = ui->Show<AllStatPopup>())
            popup->Initialize(rows, UIText::Get(statPopupTitleKey));
}

// Undoes the connections made by Initialize, so the buttons respond again only after another
// Initialize. The manager and the pooled cells are kept.
void MinionManagement::OnDisable() {
    for (auto& cell : _iconPool)
        if (cell) cell->GetNode()->SetActive(false);
    for (auto& info : minionInfos)
        if (info) info->ClearPreview();
    if (_editButton) _editButton->onClick.DisconnectOwner(this);
    if (detailPopupButton) detailPopupButton->onClick.DisconnectOwner(this);
}

}  // namespace cb
