/*
 * Fills the rank-up popup and the read-only detail popup with one unit skin's row. Opening either
 * one looks up the skin and currency managers again, settles on a row and redraws from it, so the
 * drawing methods rely on that order. In the rank-up popup the confirm button starts a request to
 * the skin manager, and success hides the popup. The detail popup turns the token it was opened
 * with into a skin, and an asked rank can swap in another row for the bonus and description texts.
 * Table rows are held as borrowed pointers.
 */
#include "meta/skins/ui/unit_skin_popups.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/skins/ui/unit_skin_detail_panel.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/rarity_label_component.h"
#include "ui/widgets/skin_panel_parts.h"

namespace cb {

REGISTER_SCREEN(UnitSkinRankUpPopupUI, "_backgroundButton", "skinBGImage", "currentSkillIcon",
                "nextSkillIcon");
REGISTER_SCREEN(UnitSkinDetailPopup, "_skinNameText2", "_rarityLabel", "_skinRarityBackground");

namespace {
// The two formats differ by a space: level 3 reads "Lv. 3" in the rank-up popup and "Lv.3" in the
// detail popup.
constexpr std::string_view kLevelFormat = "Lv. {0}";
constexpr std::string_view kDetailLevelFormat = "Lv.{0}";

// The text key is the skin id plus a suffix, so a skin with id "abc" needs a localized entry
// "abc_name".
std::string SkinName(const UnitSkinDataSO& row) {
    return LocalizationManager::GetLocalizedText(row.unitSkinId + "_name");
}

// The item frame of the rarity that the skin's token carries.
void ShowTokenFrame(engine::UiImage* frame, const CurrencyManager* wallet, ECurrencyType token) {
    // Without a frame, a wallet or a currency row for the token, the frame keeps the sprite it
    // had.
    if (!frame || !wallet) return;
    if (const CurrencyDataSO* currency = wallet->GetCurrencyData(token))
        skin_panel::ShowSprite(
            frame, ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(currency->rarity)));
}
}  // namespace

// ---------------------------------------------------------------- rank-up

void UnitSkinRankUpPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Wired once: the popup may be kept between openings.
    if (_confirmButton) _confirmButton->onClick.Connect(this, [this] { RankUpSkinAsync().Forget(); });
    // The close button and the background both lead to the same Close.
    if (_closeButton) _closeButton->OnClick(this, &UnitSkinRankUpPopupUI::Close);
    if (_backgroundButton) _backgroundButton->OnClick(this, &UnitSkinRankUpPopupUI::Close);
}

void UnitSkinRankUpPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Opening without parameters keeps the row and the texts of the previous opening.
    if (params.Count() == 0) return;
    // The parameter is itself a row pointer, so Get yields a pointer to that pointer. A null
    // result becomes a null row, and UpdateDisplay then draws nothing.
    const UnitSkinDataSO* const* row = params.Get<const UnitSkinDataSO*>(0);
    _currentSkinData = row ? *row : nullptr;
    Initialize();
}

void UnitSkinRankUpPopupUI::Initialize() {
    // Both managers must be set before UpdateDisplay, which returns at once without the skin
    // manager.
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    UpdateDisplay();
}

void UnitSkinRankUpPopupUI::UpdateDisplay() {
    const UnitSkinDataSO* row = _currentSkinData;
    if (!row || !_unitSkinManager) return;
    // The stars follow the rank the manager reports as unlocked, while the current bonus values
    // come from the row the popup was opened with.
    const int32_t rank = _unitSkinManager->GetUnlockedSkinRank(row->unitSkinId);
    const UnitSkinDataSO* next = _unitSkinManager->GetNextSkinData(row->unitSkinId);
    // The tab offers the rank-up only below the top rank.
    if (!next) return;
    skin_panel::ShowSprite(skinIcon.Get(), ResourceUtility::GetUnitSkinIcon(row->unitSkinId));
    // The frame's rarity comes from the currency row of the skin's first cost.
    ShowTokenFrame(skinBGImage.Get(), _currencyManager.Get(), row->costType1);
    UpdateCurrentSection(rank);
    // With an unlocked rank of 2, the current side shows 2 stars and the next side 3, the latter
    // with the values of the next rank's row.
    UpdateNextSection(rank + 1, *next);
    UpdateSkillInfo();
    UpdateCostButtons();
    UpdateConfirmButtonState();
}

// Needs a row to be set: it is dereferenced here without a check, after UpdateDisplay has made
// sure of it.
void UnitSkinRankUpPopupUI::UpdateCurrentSection(int32_t rank) {
    DrawSection(*_currentSkinData, rank, _currentEffectValue1Text.Get(), _currentEffectValue2Text.Get(),
                _currentRankImages);
}

void UnitSkinRankUpPopupUI::UpdateNextSection(int32_t rank, const UnitSkinDataSO& next) {
    DrawSection(next, rank, _nextEffectValue1Text.Get(), _nextEffectValue2Text.Get(), _nextRankImages);
}

void UnitSkinRankUpPopupUI::UpdateRankImages(const std::vector<engine::Ref<engine::UiImage>>& images,
                                             int32_t count) {
    skin_panel::DrawStarImages(images, count, starFilledSprite, starEmptySprite);
}

// Both sections name the race of the popup's row.
void UnitSkinRankUpPopupUI::DrawSection(const UnitSkinDataSO& row, int32_t rank, engine::UiText* critical,
                                        engine::UiText* race,
                                        const std::vector<engine::Ref<engine::UiImage>>& stars) {
    // Only the numbers and stars differ between the two sides; the wording of both lines is
    // shared.
    SetText(critical,
            LocalizationManager::GetLocalizedTextFormat("critical_damage_format", row.effectValue1));
    SetText(race, LocalizationManager::GetLocalizedTextFormat(
                      "unitskin_effect", TextUtility::GetRaceTypeName(_currentSkinData->effectType2),
                      row.effectValue2));
    UpdateRankImages(stars, rank);
}

// A skin skill's level is its skin's rank.
void UnitSkinRankUpPopupUI::UpdateSkillInfo() {
    // Both sides show the same picture, so only the level texts tell them apart: a row of rank 2
    // gives "Lv. 2" and "Lv. 3".
    const auto icon = ResourceUtility::GetUnitSkinIcon(_currentSkinData->unitSkinId);
    skin_panel::ShowSprite(currentSkillIcon.Get(), icon);
    skin_panel::ShowSprite(nextSkillIcon.Get(), icon);
    SetText(currentSkillLevelText.Get(), engine::Compose(kLevelFormat, _currentSkinData->skinRank));
    SetText(nextSkillLevelText.Get(), engine::Compose(kLevelFormat, _currentSkinData->skinRank + 1));
}

// The two costs are alternatives: a rank-up pays one of them.
void UnitSkinRankUpPopupUI::UpdateCostButtons() {
    if (!_currencyManager || !_unitSkinManager || !_currentSkinData) return;
    ECurrencyType first{}, second{};
    int32_t firstCost = 0, secondCost = 0;
    // When the manager has no costs to give, both cost displays stay as they were.
    if (!_unitSkinManager->TryGetRankUpCosts(_currentSkinData->unitSkinId, first, firstCost, second,
                                             secondCost))
        return;
    skin_panel::ShowCost(skinCostComponent.Get(), *_currencyManager, first, firstCost, true);
    skin_panel::ShowCost(materialCostComponent.Get(), *_currencyManager, second, secondCost, true);
}

void UnitSkinRankUpPopupUI::UpdateConfirmButtonState() {
    if (!_confirmButton) return;
    // A missing row or manager turns the button off; otherwise the manager alone decides.
    _confirmButton->interactable =
        _currentSkinData && _unitSkinManager && _unitSkinManager->CanRankUpSkin(_currentSkinData->unitSkinId);
}

// The button stays off while the request runs, so one press sends one request.
engine::Task<> UnitSkinRankUpPopupUI::RankUpSkinAsync() {
    if (!_currentSkinData || !_unitSkinManager || !_currencyManager) co_return;
    if (_confirmButton) _confirmButton->interactable = false;
    // The id is copied into the coroutine, so it stays valid and unchanged across the wait even if
    // the popup is given another row.
    const std::string skinId = _currentSkinData->unitSkinId;
    ECurrencyType first{}, second{};
    int32_t firstCost = 0, secondCost = 0;
    // The request is sent only when costs exist and one of the two payments could be chosen.
    // Either failure falls through to the button update at the end.
    if (_unitSkinManager->TryGetRankUpCosts(skinId, first, firstCost, second, secondCost))
        if (const auto pay =
                skin_panel::ChooseRankUpPayment(*_currencyManager, first, firstCost, second, secondCost)) {
            if (co_await _unitSkinManager->RankUpSkinAsync(skinId, *pay)) {
                // Success leaves the button off; drawing a row on the next opening sets it anew.
                Close();
                co_return;
            }
        }
    // Reached when there were no costs, no payment or a refused request. The state is asked for
    // again instead of simply switched on, since the rank-up may not be possible.
    UpdateConfirmButtonState();
}

// A cost of zero counts as not offered, so it never makes the answer true. If the selected type
// matches a first cost of 30, a wallet holding 30 passes and one holding 29 fails. Should both
// costs use the same type, the first is taken unless it is zero.
bool UnitSkinRankUpPopupUI::CanAffordSelectedCost() const {
    if (!_currentSkinData || !_unitSkinManager || !_currencyManager) return false;
    ECurrencyType first{}, second{};
    int32_t firstCost = 0, secondCost = 0;
    if (!_unitSkinManager->TryGetRankUpCosts(_currentSkinData->unitSkinId, first, firstCost, second,
                                             secondCost))
        return false;
    int32_t cost = 0;
    if (_selectedCostType == first && firstCost >= 1)
        cost = firstCost;
    else if (_selectedCostType == second && secondCost > 0)
        cost = secondCost;
    else
        return false;
    return _currencyManager->GetCurrency(_selectedCostType) >= cost;
}

// Accepts a null text and then does nothing, so callers can pass optional widgets directly. The
// detail popup uses it too.
void UnitSkinRankUpPopupUI::SetText(engine::UiText* text, const std::string& value) {
    if (text) text->SetText(value);
}

// The value is printed as it is, not multiplied by 100: 12.5 with one decimal and a sign gives
// "+12.5%".
void UnitSkinRankUpPopupUI::SetPercent(engine::UiText* text, float value, int32_t decimals, bool withSign) {
    if (!text) return;
    text->SetText((withSign ? "+" : "") + engine::FormatValue(value, "F" + std::to_string(decimals)) + "%");
}

void UnitSkinRankUpPopupUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<UnitSkinRankUpPopupUI>();
}

// ---------------------------------------------------------------- detail

void UnitSkinDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &UnitSkinDetailPopup::OnCloseButtonClicked);
}

void UnitSkinDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Cleared on each opening, so a rank asked for earlier doesn't carry over to a skin opened
    // without one.
    _overrideRank = 0;
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    if (!_unitSkinManager) return;
    if (const ECurrencyType* currency = params.Get<ECurrencyType>(0)) {
        _openedCurrencyType = *currency;
        // Runs after the manager lookup, because the selection searches the manager's rows.
        TrySelectSkinByCurrency(*currency);
        if (_currencyManager && _rarityLabel)
            if (const CurrencyDataSO* data = _currencyManager->GetCurrencyData(*currency)) {
                _rarityLabel->Initialize(data->rarity);
                ShowTokenFrame(_skinRarityBackground.Get(), _currencyManager.Get(), *currency);
            }
    }
    // A rank of zero or below counts as not asked.
    if (const int32_t* rank = params.Get<int32_t>(1); rank && *rank > 0) _overrideRank = *rank;
    // The first listed skin is a fallback for when neither this opening nor an earlier one has
    // chosen a row. An empty list leaves null, and the drawing methods then return early.
    if (!_currentSkinData) {
        const auto listed = _unitSkinManager->GetPickedSkinsFromGroups();
        _currentSkinData = listed.empty() ? nullptr : listed.front();
    }
    UpdateSkinUI();
    UpdateSkillUI();
}

// The rank-1 row of the first skin by id that the token pays for; without rank-1 rows the lowest
// ranked. A token that pays for no skin keeps the skin shown before.
void UnitSkinDetailPopup::TrySelectSkinByCurrency(ECurrencyType currency) {
    if (!_unitSkinManager) return;
    std::vector<const UnitSkinDataSO*> candidates, rankOne;
    for (const UnitSkinDataSO* row : _unitSkinManager->GetAllSkinsData())
        if (row->costType1 == currency || row->costType2 == currency) {
            candidates.push_back(row);
            if (row->skinRank == 1) rankOne.push_back(row);
        }
    // Leaving before any assignment is what keeps the earlier selection.
    if (candidates.empty()) return;
    if (!rankOne.empty()) {
        // If the token pays for "b" at rank 1 and "a" at ranks 1 and 2, the rank-1 row of "a"
        // wins. The row id settles ties, so the choice doesn't depend on table order.
        engine::StableSort(rankOne, [](const UnitSkinDataSO* a, const UnitSkinDataSO* b) {
            if (a->unitSkinId != b->unitSkinId) return a->unitSkinId < b->unitSkinId;
            return a->id < b->id;
        });
        _currentSkinData = rankOne.front();
        return;
    }
    // With only rows of ranks 3 and 2, the rank-2 row is taken; equal ranks go to the lower row
    // id.
    engine::StableSort(candidates, [](const UnitSkinDataSO* a, const UnitSkinDataSO* b) {
        if (a->skinRank != b->skinRank) return a->skinRank < b->skinRank;
        return a->id < b->id;
    });
    _currentSkinData = candidates.front();
}

// If rank 3 is asked and the selected row has rank 1, this searches for the row with the same skin
// id and rank 3. When there is none, the selected row stands in. Null comes back only when no skin
// is selected.
const UnitSkinDataSO* UnitSkinDetailPopup::RowAtShownRank() const {
    if (!_currentSkinData || _overrideRank <= 0 || _overrideRank == _currentSkinData->skinRank ||
        !_unitSkinManager)
        return _currentSkinData;
    for (const UnitSkinDataSO* row : _unitSkinManager->GetAllSkinsData())
        if (row->unitSkinId == _currentSkinData->unitSkinId && row->skinRank == _overrideRank) return row;
    return _currentSkinData;
}

void UnitSkinDetailPopup::UpdateSkinUI() {
    // Names and pictures use the selected row, not the one at the asked rank.
    const UnitSkinDataSO* row = _currentSkinData;
    if (!row) return;
    UnitSkinRankUpPopupUI::SetText(_skinNameText.Get(), SkinName(*row));
    UnitSkinRankUpPopupUI::SetText(_skinNameText2.Get(), SkinName(*row));
    if (_skillImage) _skillImage->SetSprite(ResourceUtility::GetUnitIconPath(row->targetUnit));
    if (_currencyManager)
        if (const CurrencyDataSO* currency = _currencyManager->GetCurrencyData(_openedCurrencyType))
            skin_panel::ShowSprite(_skinIconImage.Get(), ResourceUtility::LoadSprite(currency->iconPath));
    skin_panel::ShowSprite(_skinMainImage.Get(), ResourceUtility::GetUnitSkinIdle(row->unitSkinId));
    UpdateDamageBonus();
}

void UnitSkinDetailPopup::UpdateDamageBonus() {
    const UnitSkinDataSO* row = RowAtShownRank();
    if (!row) return;
    // The level is the asked rank, else the unlocked rank, else the row's own rank. Asked 3 gives
    // "Lv.3"; nothing asked with 2 unlocked gives "Lv.2"; nothing asked and none unlocked on a
    // rank-1 row gives "Lv.1".
    int32_t level = _overrideRank;
    if (level <= 0 && _unitSkinManager) level = _unitSkinManager->GetUnlockedSkinRank(row->unitSkinId);
    if (level < 1) level = row->skinRank;
    DrawUnitSkinBonusLines(*row, _criticalDamageBonusDesc.Get(), _criticalDamageBonusValue.Get(),
                           _raceTypeDamageBonusDesc.Get(), _raceTypeDamageBonusValue.Get());
    UnitSkinRankUpPopupUI::SetText(_skillLevelText.Get(), engine::Compose(kDetailLevelFormat, level));
}

void UnitSkinDetailPopup::UpdateSkillUI() {
    // Takes the same row as the bonus lines, so the description and the bonus numbers belong to
    // one rank.
    const UnitSkinDataSO* row = RowAtShownRank();
    if (!_skillDescriptionText || !row || !_unitSkinManager) return;
    _skillDescriptionText->SetText(_unitSkinManager->GetEffectDescription(row));
}

void UnitSkinDetailPopup::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<UnitSkinDetailPopup>();
}

}  // namespace cb
