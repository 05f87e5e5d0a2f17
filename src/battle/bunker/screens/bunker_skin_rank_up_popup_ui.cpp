/*
 * Compares a bunker skin's current row with its next one and buys the step between them. Opened
 * takes the row from the first parameter, Initialize looks up the two managers, and UpdateDisplay
 * draws both halves before it refreshes the costs and the confirm button. A press on confirm runs
 * RankUpSkinAsync, which picks a payment from the two costs and closes the popup on success. In
 * the other cases the button's state is worked out again from the manager.
 */
#include "battle/bunker/screens/bunker_skin_rank_up_popup_ui.h"

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/skin_panel_parts.h"

namespace cb {

REGISTER_SCREEN(BunkerSkinRankUpPopupUI, "_backgroundButton", "currentSkillIcon", "nextSkillIcon");

namespace {
void SetSprite(engine::UiImage* image, const std::optional<Sprite>& sprite) {
    // Without a sprite the image keeps the picture it already has.
    if (image && sprite) image->SetSprite(sprite->path);
}
}  // namespace

std::string BunkerSkinRankUpPopupUI::HealthLine(float addMaxHp) {
    // F0 drops the decimals, so a bonus of 150 gives the label, a space and "+150".
    return UIText::Get("bunker_stat_hp") + " " + engine::Compose("+{0:F0}", addMaxHp);
}

void BunkerSkinRankUpPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_confirmButton) _confirmButton->onClick.Connect(this, [this] { RankUpSkinAsync().Forget(); });
    if (_closeButton) _closeButton->OnClick(this, &BunkerSkinRankUpPopupUI::Close);
    if (_backgroundButton) _backgroundButton->OnClick(this, &BunkerSkinRankUpPopupUI::Close);
}

void BunkerSkinRankUpPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // An opening without parameters keeps the earlier row and draws nothing.
    if (params.Count() == 0) return;
    // The parameter is itself a pointer, so Get yields a pointer to a pointer, and each of the two
    // can be null.
    const BunkerSkinDataSO* const* row = params.Get<const BunkerSkinDataSO*>(0);
    _currentSkinData = row ? *row : nullptr;
    Initialize();
}

void BunkerSkinRankUpPopupUI::Initialize() {
    _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    UpdateDisplay();
}

void BunkerSkinRankUpPopupUI::UpdateDisplay() {
    const BunkerSkinDataSO* row = _currentSkinData;
    if (!row || !_bunkerSkinManager) return;
    const int32_t rank = _bunkerSkinManager->GetUnlockedSkinRank(row->skinId);
    const BunkerSkinDataSO* next = _bunkerSkinManager->GetNextSkinData(row->skinId);
    // The comparison needs both rows: with no next one, neither half is touched.
    if (!next) return;
    SetSprite(skinIcon.Get(), ResourceUtility::GetBunkerSkinIcon(row->skinId));
    if (_currentEffectValueText) _currentEffectValueText->SetText(HealthLine(row->addMaxHp));
    if (_currentSkillValueText)
        _currentSkillValueText->SetText(_bunkerSkinManager->GetEffectDescription(row));
    skin_panel::DrawStarImages(_currentRankImages, rank, starFilledSprite, starEmptySprite);
    if (_nextEffectValueText) _nextEffectValueText->SetText(HealthLine(next->addMaxHp));
    if (_nextSkillValueText) _nextSkillValueText->SetText(_bunkerSkinManager->GetEffectDescription(next));
    // The right half is drawn one rank ahead: rank 2 on the left stands beside 3 here.
    skin_panel::DrawStarImages(_nextRankImages, rank + 1, starFilledSprite, starEmptySprite);
    // The icon is looked up by skin id without a rank, so one lookup serves both halves.
    const auto skill = ResourceUtility::GetBunkerSkinSkillIcon(row->skinId);
    SetSprite(currentSkillIcon.Get(), skill);
    SetSprite(nextSkillIcon.Get(), skill);
    if (currentSkillLevelText) currentSkillLevelText->SetText(engine::Compose("Lv. {0}", row->rank));
    if (nextSkillLevelText) nextSkillLevelText->SetText(engine::Compose("Lv. {0}", row->rank + 1));
    UpdateCostButtons();
    UpdateConfirmButtonState();
}

void BunkerSkinRankUpPopupUI::UpdateCostButtons() {
    if (!_currentSkinData || !_bunkerSkinManager || !_currencyManager) return;
    ECurrencyType first{}, second{};
    int32_t firstCost = 0, secondCost = 0;
    if (!_bunkerSkinManager->TryGetRankUpCosts(_currentSkinData->skinId, first, firstCost, second,
                                               secondCost))
        return;
    skin_panel::ShowCost(skinCostComponent.Get(), *_currencyManager, first, firstCost, false);
    skin_panel::ShowCost(materialCostComponent.Get(), *_currencyManager, second, secondCost, false);
}

void BunkerSkinRankUpPopupUI::UpdateConfirmButtonState() {
    if (!_confirmButton) return;
    // A missing row or manager ends the chain early and leaves the button disabled.
    _confirmButton->interactable =
        _currentSkinData && _bunkerSkinManager && _bunkerSkinManager->CanRankUpSkin(_currentSkinData->skinId);
}

engine::Task<> BunkerSkinRankUpPopupUI::RankUpSkinAsync() {
    if (!_currentSkinData || !_bunkerSkinManager || !_currencyManager) co_return;
    // Disabled before the first co_await, so that a second tap cannot start another purchase while
    // this one is under way.
    if (_confirmButton) _confirmButton->interactable = false;
    ECurrencyType first{}, second{};
    int32_t firstCost = 0, secondCost = 0;
    // Copied, since _currentSkinData may be replaced by another opening while the coroutine is
    // suspended.
    const std::string skinId = _currentSkinData->skinId;
    if (_bunkerSkinManager->TryGetRankUpCosts(skinId, first, firstCost, second, secondCost)) {
        const std::optional<ECurrencyType> pay =
            skin_panel::ChooseRankUpPayment(*_currencyManager, first, firstCost, second, secondCost);
        // An empty choice stops here without a request and falls through to the button update
        // below.
        if (pay && co_await _bunkerSkinManager->RankUpSkinAsync(skinId, *pay)) {
            Close();
            co_return;
        }
    }
    // Reached when there are no costs, no payment was chosen or the rank-up was refused. The
    // button was disabled above and would otherwise stay so.
    UpdateConfirmButtonState();
}

void BunkerSkinRankUpPopupUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<BunkerSkinRankUpPopupUI>();
}

}  // namespace cb
