/*
 * Fills the warehouse icon, the equip slot and the relic card from a relic's row and save record.
 * The icon is given its data once by Initialize and redraws from the copies it keeps, while the
 * slot and the card take the data anew with each Refresh. Pictures, colours and wording come from
 * RelicUtility, and costs and unlock state from the relic manager and the wallet. Clicks go back
 * to the owner through the handler passed to Initialize. Widget references are checked before use,
 * so a layout may leave some of them unset.
 */
#include "meta/relics/ui/relic_widgets.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/ui/relic_icon.h"
#include "meta/relics/ui/relic_utility.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/widgets/star_rating_component.h"

namespace cb {

REGISTER_COMPONENT(RelicDisplayComponent, "_unlockRedDot", "_relicFragmentImage");
REGISTER_COMPONENT(RelicEquippedSlotComponent, "_slotFrame");
REGISTER_COMPONENT(RelicEquippedDescComponent);

namespace {

// The unlock price is kept in the rank-up table, as the row for this rank of the relic's grade.
constexpr int32_t kUnlockRank = 1;

// Owned over needed, from 0 to 1. Nothing needed reads as done, except for the alternative
// currency: a row without one has no way to progress there.
float Ratio(int32_t owned, int32_t needed, bool noneNeededIsDone) {
    // Also keeps a zero out of the division below.
    if (needed <= 0) return noneNeededIsDone ? 1.0f : 0.0f;
    // The casts avoid integer division, which would give 0 for every partial amount: 30 of 40 is
    // 0.75. Owning 50 of 40 is clamped to 1.
    return std::clamp(static_cast<float>(owned) / static_cast<float>(needed), 0.0f, 1.0f);
}

// Without a sprite the image keeps the path it already had, and it is enabled only when that path
// is not empty, so an image never given a picture stays hidden.
void ShowSprite(engine::UiImage* image, const std::optional<Sprite>& sprite) {
    if (!image) return;
    if (sprite) image->SetSprite(sprite->path);
    image->SetEnabled(!image->sprite.empty());
}

}  // namespace

// ---------------------------------------------------------------- warehouse icon

int32_t RelicDisplayComponent::RelicId() const { return _relicData ? _relicData->id : 0; }

// May be called again to show another relic. The row is only pointed to and must outlive its use
// here, while the record is shared with the caller. The manager has to be found before the red dot
// and the progress are drawn, since both read from it.
void RelicDisplayComponent::Initialize(const RelicData* row, std::shared_ptr<RelicSaveData> record,
                                       ClickHandler onClick) {
    // Drops the connection of an earlier call, so that one press does not run the handler twice.
    if (_iconButton) _iconButton->onClick.DisconnectOwner(this);
    _relicData = row;
    _saveData = std::move(record);
    _onClickIcon = std::move(onClick);
    if (!_relicManager) _relicManager = Managers::Find<RelicManager>();
    if (_iconButton) _iconButton->OnClick(this, &RelicDisplayComponent::OnClicked);
    RefreshRedDot();
    Draw();
}

void RelicDisplayComponent::OnClicked() {
    if (_onClickIcon) _onClickIcon(_relicData, _saveData);
}

// Lets go of the relic when the icon is hidden. Until the next Initialize, RelicId answers 0,
// drawing and red dot refreshes return early, and a press finds no handler.
void RelicDisplayComponent::OnDisable() {
    _relicData = nullptr;
    _saveData.reset();
    _onClickIcon = nullptr;
    if (_unlockRedDot) _unlockRedDot->SetRedDotActive(false);
}

// Can run alone when amounts change, without redrawing the icon. Ownership is asked of the
// manager, not of the kept record: an owned relic lights for a possible rank-up or enhancement,
// another one only when its unlock can be paid.
void RelicDisplayComponent::RefreshRedDot() {
    if (!_unlockRedDot || !_relicData || !_relicManager) return;
    const int32_t id = _relicData->id;
    const bool owned = _relicManager->IsOwned(id);
    const bool lit = owned ? (_relicManager->CanRankUp(id) || _relicManager->CanEnhance(id))
                           : _relicManager->CanAffordUnlock(id);
    _unlockRedDot->SetRedDotActive(lit);
}

void RelicDisplayComponent::Draw() {
    if (!_relicData) return;
    // A missing record counts as not owned. Later uses of the record under this flag rely on it to
    // rule out null.
    const bool owned = _saveData && _saveData->isOwned;
    if (_relicNameText) _relicNameText->SetText(LocalizationManager::GetLocalizedText(_relicData->nameKey));
    ShowSprite(_iconImage.Get(), RelicUtility::GetRelicIcon(_relicData));
    if (_lockedOverlay) _lockedOverlay->SetActive(!owned);
    if (_equippedOverlay) _equippedOverlay->SetActive(_saveData && _saveData->isEquipped);
    if (_levelOverlay) _levelOverlay->SetActive(owned);
    if (_levelText)
        _levelText->SetText(owned ? engine::Compose("Lv.{0}", _saveData->enhanceLevel) : std::string());
    if (_starOverlay) {
        _starOverlay->SetActive(owned);
        if (owned) _starOverlay->SetRank(_saveData->currentRank);
    }
    if (_gradeBackground) {
        // The record's grade wins over the row's whenever a record exists, even for a relic not
        // yet owned.
        const ERelicGrade grade = _saveData ? _saveData->currentGrade : _relicData->grade;
        if (auto frame = RelicUtility::GetRelicGradeBackground(grade))
            _gradeBackground->SetSprite(frame->path);
    }
    if (_relicFragmentSlider) _relicFragmentSlider->GetNode()->SetActive(!owned);
    if (_relicFragmentImage) _relicFragmentImage->GetNode()->SetActive(!owned);
    if (!owned) DrawProgress();
}

// The currency is chosen only when it is complete and the shards are not. Shards 30/40 with
// currency 500/500 give 1 by currency; 10/40 with 400/500 give 0.25 by shards; with both complete
// the shards are shown. A currency cost of 0 has ratio 0, so it is never chosen.
RelicDisplayComponent::UnlockProgress RelicDisplayComponent::ProgressOf(int32_t fragments,
                                                                        int32_t fragmentsNeeded,
                                                                        int32_t currency,
                                                                        int32_t currencyNeeded) {
    const float fragmentRatio = Ratio(fragments, fragmentsNeeded, true);
    const float currencyRatio = Ratio(currency, currencyNeeded, false);
    if (fragmentRatio < 1 && currencyRatio >= 1) return {currencyRatio, true};
    return {fragmentRatio, false};
}

// The shards towards the unlock, or the unlock row's alternative currency when only that is full.
void RelicDisplayComponent::DrawProgress() {
    // Reads _relicData without a check, so it may only be called after Draw has found a row.
    auto wallet = Managers::Find<CurrencyManager>();
    const RelicRankupDataData* unlock =
        _relicManager ? _relicManager->GetRankupData(_relicData->grade, kUnlockRank) : nullptr;
    // Without a wallet or an unlock row the bar, icon and count keep what they showed before.
    if (!wallet || !unlock) return;
    // Shards are held in the wallet as a currency of their own, named by the relic's row.
    const int32_t fragments = wallet->GetCurrency(_relicData->rankupCurrency);
    const int32_t currency = wallet->GetCurrency(unlock->currencyType);
    const UnlockProgress progress =
        ProgressOf(fragments, unlock->fragmentAmount, currency, unlock->currencyAmount);
    const bool byCurrency = progress.byCurrency;
    const ECurrencyType shown = byCurrency ? unlock->currencyType : _relicData->rankupCurrency;
    if (_relicFragmentSlider) _relicFragmentSlider->SetValue(progress.ratio, false);
    if (_relicFragmentImage) ShowSprite(_relicFragmentImage.Get(), ResourceUtility::GetCurrencyIcon(shown));
    // The count is not clamped as the bar is: 50 shards of 40 fill the bar and read "50/40".
    if (_relicFragmentCountText)
        _relicFragmentCountText->SetText(byCurrency
                                             ? engine::Compose("{0}/{1}", currency, unlock->currencyAmount)
                                             : engine::Compose("{0}/{1}", fragments, unlock->fragmentAmount));
}

// ---------------------------------------------------------------- equip slot

void RelicEquippedSlotComponent::Initialize(int32_t slotIndex, std::function<void(int32_t)> onClick) {
    _slotIndex = slotIndex;
    _onSlotClicked = std::move(onClick);
    // The filled and the empty slot have separate buttons, but both report the same slot index.
    // Old connections are dropped first, so setting up a slot again does not double its clicks.
    for (engine::Button* button : {_relicIconButton.Get(), _emptySlotButton.Get()}) {
        if (!button) continue;
        button->onClick.DisconnectOwner(this);
        button->OnClick(this, &RelicEquippedSlotComponent::OnClicked);
    }
}

void RelicEquippedSlotComponent::OnClicked() {
    if (_onSlotClicked) _onSlotClicked(_slotIndex);
}

void RelicEquippedSlotComponent::Refresh(const RelicData* row, const RelicSaveData* record) {
    // A record that is not equipped shows the empty slot, just as a missing one does. Past the
    // return below, both pointers are known to be set.
    const bool shown = row && record && record->isEquipped;
    if (_relicIconButton) _relicIconButton->GetNode()->SetActive(shown);
    if (_emptySlotImage) _emptySlotImage->GetNode()->SetActive(!shown);
    if (!shown) return;
    if (auto sprite = RelicUtility::GetRelicIcon(row); sprite && _relicIconImage)
        _relicIconImage->sprite(sprite->path);
    if (_slotFrame)
        if (auto frame = RelicUtility::GetRelicGradeBackground(row->grade))
            _slotFrame->SetSprite(frame->path);
}

// ---------------------------------------------------------------- card

void RelicEquippedDescComponent::Refresh(const RelicData* row, const RelicSaveData* record) {
    const bool shown = row && record;
    // Hides the whole card, not just its parts, when there is no relic to describe.
    GetNode()->SetActive(shown);
    if (!shown) return;
    if (!_relicManager) _relicManager = Managers::Find<RelicManager>();
    ShowSprite(_iconImage.Get(), RelicUtility::GetRelicIcon(row));
    // This is the chip-style frame, so a Rare relic's card has the Epic one.
    ShowSprite(_iconBG.Get(), RelicUtility::GetRelicItemBG(row->grade));
    if (_nameText) {
        _nameText->SetText(LocalizationManager::GetLocalizedText(row->nameKey));
        _nameText->color = RelicUtility::GetColorByRelicGrade(row->grade);
    }
    // Without a manager the description comes back empty, and the rest of the card is still
    // filled.
    if (_descText) _descText->SetText(RelicUtility::GetRelicDesc(row, record, _relicManager.Get()));
    if (_starRating) _starRating->SetRank(record->currentRank);
}

}  // namespace cb
