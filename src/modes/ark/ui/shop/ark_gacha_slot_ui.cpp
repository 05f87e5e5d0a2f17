/*
 * Shows one draw result as a two-sided card and plays its appearance, its turn and its flight.
 * Init has to run first: it binds the button, closes the card, fills the front through ShowCard or
 * ShowModule, and finds the group and rect that PlayAppear and PlaySelectToTarget need. PlayAppear
 * fades the closed card in, FlipOpen swaps back for front, and PlaySelectToTarget shrinks the card
 * into a target. Each of the three is a task to await, with a flag choosing real or scaled time.
 */
#include "modes/ark/ui/shop/ark_gacha_slot_ui.h"

#include <string>

#include "battle/cards/card_data_so.h"
#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/upgrades/card_visual_config.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/modules/ark_module_popups.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(ArkGachaSlotUI, "_combineInfoPanel", "_combineMainUnitIcon", "_combineConditionUnitIcon",
                   "_combineMainRankText", "_combineConditionRankText", "_acquiredCardVisual");

namespace {

constexpr float kStartScale = 0.7f;
// A quarter turn about the upright axis, drawn as the face narrowing to nothing.
constexpr float kTurnSeconds = 0.2f;
constexpr float kFlyScale = 0.2f;

using ArkUi::Show;
using ArkUi::Write;

// A zero or negative delay finishes without waiting at all. Callers pass their DestroyToken, which
// ties the wait to the life of the slot.
engine::Task<> WaitSeconds(float seconds, bool unscaled, engine::CancelToken token) {
    if (seconds <= 0) co_return;
    if (unscaled)
        co_await engine::RealDelay(seconds, token);
    else
        co_await engine::Delay(seconds, token);
}

}  // namespace

// Puts the slot back into its closed, invisible state before filling it, so a second call on the
// same slot starts afresh. With a null result it stops after placing the slot, leaving texts and
// frames as they were.
void ArkGachaSlotUI::Init(std::shared_ptr<ArkGachaResult> result, ClickAction onClick,
                          engine::Vec2 anchoredPosition) {
    _result = std::move(result);
    _onClick = std::move(onClick);
    // The handler reads _result when the tap comes, so after another Init it hands back the newer
    // result.
    ArkUi::Bind(_button, this, [this] {
        if (_onClick) _onClick(_result);
    });
    _canvasGroup = UiTweens::GroupOf(GetNode());
    _rectTransform = GetNode()->GetComponent<engine::RectTransform>();
    Show(_backSide, true);
    if (_backSide) _backSide->SetLocalScale({1, 1});
    Show(_frontSide, false);
    // Zero width matches the point at which FlipOpen begins to widen the front.
    if (_frontSide) _frontSide->SetLocalScale({0, 1});
    ResetAppearance();
    if (_rectTransform) _rectTransform->SetAnchoredPosition(anchoredPosition);
    if (!_result) return;
    if (_result->IsCard && _result->CardData)
        ShowCard(*_result->CardData);
    else if (!_result->IsCard && _result->ModuleData)
        ShowModule(*_result->ModuleData);
    Show(_acquiredCardVisual, _result->IsAquired);
    // An acquired result can be looked at but not tapped; SetInteractable keeps to the same rule.
    if (_button) _button->interactable = !_result->IsAquired;
}

// Raycasts stay blocked off here until PlayAppear has finished, so a card still fading in takes no
// tap.
void ArkGachaSlotUI::ResetAppearance() {
    if (!_canvasGroup) return;
    _canvasGroup->alpha = 0;
    _canvasGroup->blocksRaycasts = false;
    GetNode()->SetLocalScale(kStartScale);
}

void ArkGachaSlotUI::ShowCard(const CardDataSO& card) {
    Write(_nameText, UIText::Get(card.cardName));
    Write(_descText, UIText::Get(card.cardDescription));
    Write(_rankText, std::to_string(card.cardRank));
    // ShowModule switches the rank off, so a slot that showed a module before needs it switched on
    // again.
    if (_rankText) _rankText->GetNode()->SetActive(true);
    if (_iconImage) _iconImage->SetSprite(CardVisualConfig::GetUnitIconPath(card.targetUnit));
    Show(_cardFrame, true);
    Show(_moduleFrame, false);
    // All four kind frames go off first, so that exactly one is left showing whatever the slot
    // held before.
    for (const auto& frame : {_normalCardFrame, _chainCardFrame, _promotionCardFrame, _comboCardFrame})
        Show(frame, false);
    switch (card.cardType) {
        case ECardType::Chain:
            Show(_chainCardFrame, true);
            break;
        case ECardType::Promotion:
            Show(_promotionCardFrame, true);
            break;
        case ECardType::Combo:
            Show(_comboCardFrame, true);
            break;
        // Any type without a frame of its own falls back to the normal frame.
        default:
            Show(_normalCardFrame, true);
            break;
    }
    ShowCombineInfo(card);
}

// A module has no rank, kind or combine condition, so everything ShowCard may have switched on for
// those is hidden here.
void ArkGachaSlotUI::ShowModule(const ArkModuleDataSO& module) {
    Write(_nameText, ArkModuleDetailPopup::ModuleName(module));
    Write(_descText, ArkModuleDetailPopup::ModuleDescription(module));
    if (_rankText) _rankText->GetNode()->SetActive(false);
    if (_iconImage)
        _iconImage->SetSprite(engine::Compose("Sprites/ArkModules/ArkModule_{0}", module.moduleId));
    Show(_cardFrame, false);
    Show(_moduleFrame, true);
    for (const auto& frame : {_normalCardFrame, _chainCardFrame, _promotionCardFrame, _comboCardFrame})
        Show(frame, false);
    Show(_combineInfoPanel, false);
}

// A combo card names the unit and rank it needs beside its own; the names read as the deck rules
// read them, the last character the rank.
void ArkGachaSlotUI::ShowCombineInfo(const CardDataSO& card) {
    const bool shown = card.cardType == ECardType::Combo && card.combineCondition != EUnitRankType::None;
    Show(_combineInfoPanel, shown);
    if (!shown) return;
    const auto [unit, rank] = ArkManager::ParseCombineCondition(card.combineCondition);
    Write(_combineMainRankText, std::to_string(card.cardRank));
    Write(_combineConditionRankText, std::to_string(rank));
    for (const auto& text : {_combineMainRankText, _combineConditionRankText})
        if (text) text->color = kNormalComboCardColor;
    SetComboIcon(_combineMainUnitIcon, card.targetUnit);
    SetComboIcon(_combineConditionUnitIcon, unit);
}

// When no sprite is found the icon is made fully transparent, and a later success restores white,
// so neither state leaks into the next card.
void ArkGachaSlotUI::SetComboIcon(const engine::Ref<engine::UiImage>& icon, EUnitType unit) {
    if (!icon) return;
    std::optional<Sprite> sprite = ResourceUtility::LoadSprite(ResourceUtility::GetUnitIconPath(unit));
    icon->sprite = sprite ? sprite->path : std::string();
    icon->color = sprite ? engine::Color::White() : engine::Color::Clear();
}

// Resets before the delay, so the card stays unseen while it waits its turn. Fade and scaling
// start together, the scale running from 0.7 to 1.
engine::Task<> ArkGachaSlotUI::PlayAppear(float delay, bool ignoreTimeScale) {
    ResetAppearance();
    if (!_canvasGroup) co_return;
    co_await WaitSeconds(delay, ignoreTimeScale, DestroyToken());
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->SetUnscaled(ignoreTimeScale);
    sequence->Insert(0, UiTweens::GroupAlpha(_canvasGroup.Get(), 1, _fadeInDuration));
    sequence->Insert(
        0, engine::Tweens::ScaleTo(GetNode(), {1, 1}, _scaleInDuration)->SetEase(engine::Ease::OutBack));
    co_await sequence->AsTask();
    // The group is tested again because the slot may have gone while the sequence ran. The end
    // values are then set outright, since OutBack overshoots 1 on its way.
    if (!_canvasGroup) co_return;
    _canvasGroup->alpha = 1;
    GetNode()->SetLocalScale(1);
    _canvasGroup->blocksRaycasts = true;
}

// Narrows the back to nothing, swaps the sides while neither has any width, then widens the front.
// Each half takes 0.2 s, so with a delay of 0.1 s the card is open after about 0.5 s. Without a
// back side the first half is skipped.
engine::Task<> ArkGachaSlotUI::FlipOpen(float delay, bool ignoreTimeScale) {
    co_await WaitSeconds(delay, ignoreTimeScale, DestroyToken());
    if (_backSide)
        co_await engine::Tweens::ScaleTo(_backSide.Get(), {0, 1}, kTurnSeconds)
            ->SetEase(engine::Ease::InQuad)
            ->SetUnscaled(ignoreTimeScale)
            ->AsTask();
    Show(_backSide, false);
    Show(_frontSide, true);
    if (!_frontSide) co_return;
    _frontSide->SetLocalScale({0, 1});
    co_await engine::Tweens::ScaleTo(_frontSide.Get(), {1, 1}, kTurnSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->SetUnscaled(ignoreTimeScale)
        ->AsTask();
}

// Returns at once, without any movement, unless the target, the slot's rect, a parent with a rect
// and a canvas above are all there.
engine::Task<> ArkGachaSlotUI::PlaySelectToTarget(engine::Ref<engine::RectTransform> target, float duration,
                                                  bool ignoreTimeScale) {
    if (!target || !_rectTransform || !GetNode()->Parent() ||
        !GetNode()->Parent()->GetComponent<engine::RectTransform>() ||
        !GetNode()->GetComponentInParent<engine::Canvas>(true))
        co_return;
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->SetUnscaled(ignoreTimeScale);
    sequence->Insert(
        0,
        engine::Tweens::ScaleTo(GetNode(), {kFlyScale, kFlyScale}, duration)->SetEase(engine::Ease::InQuad));
    // The target's position is read once, at the start, so a target that moves during the flight
    // is not followed. All three tweens share InQuad: at half the duration a quarter of the way is
    // done, so a card starting at scale 1 is at 0.8 and its alpha at 0.75.
    sequence->Insert(0, engine::Tweens::Move(GetNode(), target->GetNode()->Position(), duration)
                            ->SetEase(engine::Ease::InQuad));
    if (_canvasGroup)
        sequence->Insert(
            0, UiTweens::GroupAlpha(_canvasGroup.Get(), 0, duration)->SetEase(engine::Ease::InQuad));
    co_await sequence->AsTask();
}

// Enabling a whole row of slots through this cannot reopen an acquired one. Before Init has given
// a result it does nothing.
void ArkGachaSlotUI::SetInteractable(bool interactable) {
    if (!_result || !_button) return;
    _button->interactable = interactable && !_result->IsAquired;
}

}  // namespace cb
