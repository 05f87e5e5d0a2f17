/*
 * Shows both sides' bonus cards of the round in two sections and stops the game clock while it is
 * open. Opening resolves the granted ids to card rows, builds one item per row and plays a short
 * entrance; closing destroys the items and restores the game's speed. Each section owns a list of
 * its item nodes, which is emptied before it is filled again. Since the clock stands at 0, the
 * entrance tweens have to run unscaled.
 */
#include "modes/vanguard/battle/vanguard_temp_card_popup.h"

#include "battle/cards/card_manager.h"
#include "battle/cards/ui/card_info_panels.h"
#include "battle/cards/ui/unit_card_item.h"
#include "battle/flow/field/game_speed_constants.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "modes/vanguard/vanguard_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(VanguardTempCardPopup, "_closeButton");

void VanguardTempCardPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    // Undone in Closed by RestoreTimeScale, which sets the speed afresh, so no earlier value is
    // kept here.
    engine::Time::SetScale(0);
    if (_opponentTitleText)
        _opponentTitleText->SetText(LocalizationManager::GetLocalizedText("opponent_temp_card"));
    if (_allyTitleText) _allyTitleText->SetText(LocalizationManager::GetLocalizedText("ally_temp_card"));
    BuildSection(_opponentCardContent.Get(), _opponentEmptyState.Get(), SideCards(true), _opponentItems);
    BuildSection(_allyCardContent.Get(), _allyEmptyState.Get(), SideCards(false), _allyItems);
    PlayShowAnimation();
}

// The side's cards of this round, by their granted ids; an id without a row is left out.
std::vector<const CardDataSO*> VanguardTempCardPopup::SideCards(bool forOpponent) {
    std::vector<const CardDataSO*> cards;
    auto vanguard = Managers::Find<VanguardManager>();
    auto cardManager = CardManager::Find();
    // Without either manager the list is empty, and the section shows its empty state.
    if (!vanguard || !cardManager) return cards;
    for (int32_t id : vanguard->GetGrantedBonusCardIds(forOpponent))
        if (const CardDataSO* card = cardManager->GetCardData(id)) cards.push_back(card);
    return cards;
}

void VanguardTempCardPopup::BuildSection(engine::Node* content, engine::Node* empty,
                                         const std::vector<const CardDataSO*>& cards,
                                         std::vector<engine::Ref<engine::Node>>& items) {
    // The old items go first, so that building a section twice does not show its cards twice.
    DestroyAll(items);
    if (empty) empty->SetActive(cards.empty());
    if (content) content->SetActive(!cards.empty());
    if (cards.empty() || _cardTemplate.empty() || !content) return;
    for (const CardDataSO* card : cards) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_cardTemplate, content);
        if (!node) continue;
        if (auto* item = node->GetComponent<UnitCardItem>())
            item->Initialize(UnitCardDisplayData::CreateFromCardData(card, true, 0), this);
        // Kept even if the node has no UnitCardItem, so that DestroyAll removes it as well.
        items.emplace_back(node);
    }
}

void VanguardTempCardPopup::PlayShowAnimation() {
    engine::Node* root = _contentRoot.Get();
    if (!root) return;
    // A tween still running from an earlier opening would pull against the new one.
    engine::Tweens::Kill(root);
    root->SetLocalScale({kStartScale, kStartScale});
    engine::Tweens::ScaleTo(root, {1, 1}, _animationDuration)->SetEase(engine::Ease::OutCubic)->SetUnscaled();
    if (engine::UiGroup* group = root->GetComponent<engine::UiGroup>()) {
        group->alpha = 0;
        // The fade's callbacks hold a Ref and test it, so a group destroyed during the fade is
        // skipped and not written to.
        engine::Ref<engine::UiGroup> held(group);
        engine::Tweens::To<float>(
            group, [held] { return held ? held->alpha : 0.0f; },
            [held](const float& alpha) {
                if (held) held->alpha = alpha;
            },
            1.0f, _animationDuration)
            ->SetUnscaled();
    }
}

void VanguardTempCardPopup::ShowCardDetail(const UnitCardDisplayData& card) {
    SelectedCardsInfoPanel::OpenCardDetail(card, false);
}

void VanguardTempCardPopup::DestroyAll(std::vector<engine::Ref<engine::Node>>& items) {
    for (auto& item : items)
        if (item) item->Destroy();
    items.clear();
}

void VanguardTempCardPopup::Closed(const UIParams& params) {
    // The entrance may still be running when the popup is closed early, so its scaling is stopped
    // before the cards go.
    if (_contentRoot) engine::Tweens::Kill(_contentRoot.Get());
    DestroyAll(_opponentItems);
    DestroyAll(_allyItems);
    GameSpeedConstants::RestoreTimeScale();
    VanguardPopupBase::Closed(params);
}

}  // namespace cb
