/*
 * Runs the rank-up panels of hero and weapon skins on one shared flow. ShowPopup stores the row
 * and its ranks, lets CanShow decide, then draws and plays the panel in; the subclasses supply the
 * background and the bonus values. The rank-up button asks the managers for costs and a payment,
 * awaits the rank-up and hides the panel on success. Drawing and tooltips read the stored row and
 * ranks, so ShowPopup has to run before them.
 */
#include "meta/skins/ui/skin_rank_up_popups.h"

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
#include "engine/values/composite_format.h"
#include "meta/skins/skin_manager.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/skin_panel_parts.h"

namespace cb {

REGISTER_COMPONENT(HeroSkinRankUpPopup, "skinBGImage", "closeButton2", "currentSkillIcon", "nextSkillIcon",
                   "currentLevelTooltipButton", "nextLevelTooltipButton", "currentLevelTooltipPanel",
                   "nextLevelTooltipPanel", "currentLevelTooltipText", "nextLevelTooltipText",
                   "_curTooltipCloseButton", "_nextTooltipCloseButton", "skinCostContainer",
                   "_costType1SelectedMark", "materialCostContainer", "_costType2SelectedMark");
REGISTER_COMPONENT(WeaponSkinRankUpPopup, "skinBGImage", "closeButton2", "skinCostContainer",
                   "_costType1SelectedMark", "materialCostContainer", "_costType2SelectedMark");

namespace {
constexpr std::string_view kLevelFormat = "Lv. {0}";

// Lets the Draw methods pass a text part that is not set, which is then skipped.
void SetText(engine::UiText* text, const std::string& value) {
    if (text) text->SetText(value);
}

// The unit line of a hero skin, whole: every unit, or the skin's own.
std::string UnitLine(EUnitType target, float value) {
    if (target == kAllUnits)
        return LocalizationManager::GetLocalizedTextFormat("all_unit_final_damage_format", value);
    // The unit's name goes in before the value, and the localized text must number its places in
    // that order.
    return LocalizationManager::GetLocalizedTextFormat("unit_final_damage_format",
                                                       TextUtility::GetUnitName(target), value);
}

// Flips a tooltip panel; answers whether it is now open.
bool Flip(engine::Node* panel) {
    // A missing panel counts as closed, so the toggles stop there without touching the other
    // tooltip.
    if (!panel) return false;
    panel->SetActive(!panel->ActiveSelf());
    return panel->ActiveSelf();
}
}  // namespace

// ---------------------------------------------------------------- shared

void SkinRankUpPopupBase::Awake() {
    // The lambda calls the virtual HidePopup, so on the hero panel a close button also closes the
    // tooltips.
    for (auto& close : {closeButton, closeButton2})
        if (close) close->onClick.Connect(this, [this] { HidePopup(); });
    // The click handler cannot await, so the task is started and let go; its outcome shows through
    // the panel closing or staying open.
    if (rankUpButton) rankUpButton->onClick.Connect(this, [this] { RankUpSkinAsync().Forget(); });
    for (auto& mark : {_costType1SelectedMark, _costType2SelectedMark})
        if (mark) mark->SetActive(false);
    if (popupPanel) popupPanel->SetActive(false);
}

void SkinRankUpPopupBase::LookUpManagers() {
    // Looked up when the popup is shown, not in Awake, and kept once found.
    if (!_skinManager) _skinManager = Managers::Find<SkinManager>();
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
}

// A skin at rank 1 to 4 has a target of 2 to 5. Rank 5 would need a sixth rank, and rank 0 or
// below is refused too.
bool SkinRankUpPopupBase::CanShow(const SkinDataSO&, int32_t rank) const { return rank >= 1 && rank <= 4; }

// At the top rank nothing is drawn and the panel stays hidden.
void SkinRankUpPopupBase::ShowPopup(const SkinDataSO* row) {
    // Stored before the checks, so CurrentSkinData answers the requested row, or null, even when
    // nothing is drawn.
    _currentSkinData = row;
    LookUpManagers();
    if (!row || !_skinManager || !_skinManager->IsSkinUnlocked(row->SkinID())) return;
    _currentRank = _skinManager->GetSkinRank(row->SkinID());
    // Both ranks are set before CanShow is asked, so for a skin at rank 5 the members hold 5 and 6
    // although the panel is not drawn.
    _targetRank = _currentRank + 1;
    if (!CanShow(*row, _currentRank)) return;
    DrawContents();
    // Comes after the drawing, so the panel appears with the new skin's contents rather than the
    // previous ones.
    skin_panel::PlayPanelShow(popupPanel.Get());
}

void SkinRankUpPopupBase::DrawContents() {
    // Dereferenced without a test, as is the skin manager below: ShowPopup has checked both before
    // it calls this.
    const SkinDataSO& row = *_currentSkinData;
    skin_panel::ShowSprite(skinIcon.Get(), row.SkinIcon());
    if (skinBGImage) skinBGImage->SetSprite(BackgroundPath(row));
    // Both rows get the same number of stars, taken from the skin's highest rank, and differ only
    // in the rank passed: 2 and 3 for a skin at rank 2.
    const int32_t stars = skin_panel::StarCount(_skinManager->GetMaxRank(row.SkinID(), row.SkinType()));
    skin_panel::DrawStarRow(currentRankContainer.Get(), _currentRank, starFilledSprite, starEmptySprite,
                            nullptr, stars);
    skin_panel::DrawStarRow(nextRankContainer.Get(), _targetRank, starFilledSprite, starEmptySprite, nullptr,
                            stars);
    DrawValues(row);
    DrawCosts();
}

// The two costs of the next rank are alternatives; the button answers whether either is payable.
void SkinRankUpPopupBase::DrawCosts() {
    // Without a currency manager the cost parts and the button keep their state, while the rest of
    // the panel is still drawn.
    if (!_currentSkinData || !_currencyManager || !_skinManager) return;
    const SkinDataSO& row = *_currentSkinData;
    // The current row holds the price of the step to the next rank, so it is asked with the target
    // rank: a skin at rank 2 reads its cost for 3.
    skin_panel::ShowCost(skinCostComponent.Get(), *_currencyManager, row.RankUpCurrencyType(),
                         row.GetRankUpCost(_targetRank), true);
    skin_panel::ShowCost(materialCostComponent.Get(), *_currencyManager, row.SpecialMaterialCurrencyType(),
                         row.GetSpecialMaterialCost(_targetRank), true);
    // The payment is picked by RankUpSkinAsync, not by the player, so neither cost is marked as
    // selected.
    for (auto& mark : {_costType1SelectedMark, _costType2SelectedMark})
        if (mark) mark->SetActive(false);
    if (rankUpButton) rankUpButton->interactable = _skinManager->CanRankUpSkin(row.SkinID());
}

void SkinRankUpPopupBase::OnSelectCostType(int32_t) {
    if (_currentSkinData) DrawCosts();
}

// The rank-up currency first, the special material when only that is payable; a refusal leaves
// the panel open as it was.
engine::Task<> SkinRankUpPopupBase::RankUpSkinAsync() {
    if (!_currentSkinData || !_skinManager || !_currencyManager) co_return;
    ECurrencyType first{}, second{};
    int32_t firstCost = 0, secondCost = 0;
    // Costs are asked for again at the press instead of reusing the drawn ones, and the call fills
    // the four variables; a false answer ends the attempt.
    if (!_skinManager->TryGetRankUpCosts(_currentSkinData->SkinID(), first, firstCost, second, secondCost))
        co_return;
    // An empty result means neither cost can be paid.
    const auto pay = skin_panel::ChooseRankUpPayment(*_currencyManager, first, firstCost, second, secondCost);
    if (!pay) co_return;
    // The popup's own clean-up waits for the manager's answer, so a failed rank-up runs neither
    // OnRankedUp nor HidePopup.
    if (!co_await _skinManager->RankUpSkinAsync(_currentSkinData->SkinID(), *pay)) co_return;
    OnRankedUp();
    HidePopup();
}

void SkinRankUpPopupBase::HidePopup() {
    // The node is switched off in the callback handed to the hide animation. This is why the tab
    // has to activate the object again before the next ShowPopup.
    skin_panel::PlayPanelHide(popupPanel.Get(), this, [this] { GetNode()->SetActive(false); });
}

std::string SkinRankUpPopupBase::GetRankStarsString(int32_t rank) {
    std::string stars;
    // Rank 2 gives ★★☆☆☆. A rank of 0 or less gives five empty stars and one above five gives five
    // filled, so the count of characters never changes, though each takes several bytes.
    for (int32_t i = 0; i < skin_panel::kMaxStars; ++i) stars += i < rank ? "★" : "☆";
    return stars;
}

// ---------------------------------------------------------------- hero

void HeroSkinRankUpPopup::Awake() {
    SkinRankUpPopupBase::Awake();
    if (currentLevelTooltipButton)
        currentLevelTooltipButton->OnClick(this, &HeroSkinRankUpPopup::ToggleCurrentLevelTooltip);
    if (nextLevelTooltipButton)
        nextLevelTooltipButton->OnClick(this, &HeroSkinRankUpPopup::ToggleNextLevelTooltip);
    for (auto& close : {_curTooltipCloseButton, _nextTooltipCloseButton})
        if (close) close->OnClick(this, &HeroSkinRankUpPopup::CloseAllTooltips);
    // Both tooltips start closed, whatever state the panels were set up in.
    CloseAllTooltips();
}

std::string HeroSkinRankUpPopup::BackgroundPath(const SkinDataSO& row) const {
    return ResourceUtility::GetSkinRarityFramePathForIconList(row.SkinRarity());
}

// The skill's level is the skin's rank; the values are those of this row and of the next.
void HeroSkinRankUpPopup::DrawValues(const SkinDataSO& row) {
    if (const SkinSkillDataSO* skill = row.SkinSkill()) {
        skin_panel::ShowSprite(currentSkillIcon.Get(), skill->SkillIcon());
        skin_panel::ShowSprite(nextSkillIcon.Get(), skill->SkillIcon());
        SetText(currentSkillLevelText.Get(), engine::Compose(kLevelFormat, _currentRank));
        SetText(nextSkillLevelText.Get(), engine::Compose(kLevelFormat, _targetRank));
    }
    const SkinDataSO* next = _skinManager->GetNextSkinData(row.SkinID(), ESkinType::Hero);
    // Without a next row the current one stands in, still read at the target rank, so the
    // right-hand column is filled either way.
    const SkinDataSO& shownNext = next ? *next : row;
    SetText(currentCritDamageText.Get(),
            LocalizationManager::GetLocalizedTextFormat("critical_damage_format",
                                                        row.GetCriticalDamageBonus(_currentRank)));
    SetText(nextCritDamageText.Get(),
            LocalizationManager::GetLocalizedTextFormat("critical_damage_format",
                                                        shownNext.GetCriticalDamageBonus(_targetRank)));
    // Both unit lines take their target from the current row, so they name the same unit and
    // differ only in value.
    SetText(currentUnitDamageText.Get(),
            UnitLine(row.TargetUnitType(), row.GetUnitFinalDamageBonus(_currentRank)));
    SetText(nextUnitDamageText.Get(),
            UnitLine(row.TargetUnitType(), shownNext.GetUnitFinalDamageBonus(_targetRank)));
}

void HeroSkinRankUpPopup::HidePopup() {
    // The tooltips close before the panel starts to hide, so none is still open at the next
    // showing.
    CloseAllTooltips();
    SkinRankUpPopupBase::HidePopup();
}

void HeroSkinRankUpPopup::CloseAllTooltips() {
    for (auto& panel : {currentLevelTooltipPanel, nextLevelTooltipPanel})
        if (panel) panel->SetActive(false);
}

void HeroSkinRankUpPopup::ToggleCurrentLevelTooltip() {
    const SkinSkillDataSO* skill = _currentSkinData ? _currentSkinData->SkinSkill() : nullptr;
    // Flip comes first because its answer tells which way the panel went: on closing there is no
    // text to fill in and the other tooltip stays as it is.
    if (!skill || !Flip(currentLevelTooltipPanel.Get())) return;
    SetText(currentLevelTooltipText.Get(), skin_panel::SkillText(*skill));
    // Opening one tooltip closes the other, so the two are not open together.
    if (nextLevelTooltipPanel) nextLevelTooltipPanel->SetActive(false);
}

// At the top rank the next level's tooltip says so.
void HeroSkinRankUpPopup::ToggleNextLevelTooltip() {
    const SkinSkillDataSO* skill = _currentSkinData ? _currentSkinData->SkinSkill() : nullptr;
    if (!skill || !Flip(nextLevelTooltipPanel.Get())) return;
    // The rank is tested here as well because ShowPopup stores it even for a skin it does not
    // draw. At rank 5 next is null, and the text falls back to max_level; the same happens when a
    // next row has no skill.
    const SkinDataSO* next = _currentRank >= 1 && _currentRank <= 4 && _skinManager
                                 ? _skinManager->GetNextSkinData(_currentSkinData->SkinID(), ESkinType::Hero)
                                 : nullptr;
    const SkinSkillDataSO* nextSkill = next ? next->SkinSkill() : nullptr;
    SetText(nextLevelTooltipText.Get(), nextSkill ? skin_panel::SkillText(*nextSkill)
                                                  : LocalizationManager::GetLocalizedText("max_level"));
    if (currentLevelTooltipPanel) currentLevelTooltipPanel->SetActive(false);
}

// ---------------------------------------------------------------- weapon

bool WeaponSkinRankUpPopup::CanShow(const SkinDataSO& row, int32_t rank) const {
    // The base test runs first, so no row is looked up for a rank outside 1 to 4. A weapon skin at
    // rank 3 without a next row is refused here.
    return SkinRankUpPopupBase::CanShow(row, rank) && _skinManager &&
           _skinManager->GetNextSkinData(row.SkinID(), ESkinType::Weapon);
}

// The frame of the rarity that the skin's token carries.
std::string WeaponSkinRankUpPopup::BackgroundPath(const SkinDataSO& row) const {
    const CurrencyDataSO* token =
        _currencyManager ? _currencyManager->GetCurrencyData(row.RankUpCurrencyType()) : nullptr;
    // When no token data is found, the legendary frame is used.
    return ResourceUtility::GetChipRarityFramePath(token ? token->rarity : EChipRarityType::Legendary);
}

void WeaponSkinRankUpPopup::DrawValues(const SkinDataSO& row) {
    // The same lookup as in CanShow, repeated because the next row is not stored.
    const SkinDataSO* next = _skinManager->GetNextSkinData(row.SkinID(), ESkinType::Weapon);
    if (!next) return;
    SetText(currentDamageText.Get(),
            LocalizationManager::GetLocalizedTextFormat("hero_final_damage_format",
                                                        row.GetWeaponFinalDamageBonus(_currentRank)));
    // The right-hand value comes from the next row at the target rank, so a skin at rank 2 shows
    // its own value for 2 beside the next row's value for 3.
    SetText(nextDamageText.Get(),
            LocalizationManager::GetLocalizedTextFormat("hero_final_damage_format",
                                                        next->GetWeaponFinalDamageBonus(_targetRank)));
}

}  // namespace cb
