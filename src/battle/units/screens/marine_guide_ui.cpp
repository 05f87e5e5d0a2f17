#include "battle/units/screens/marine_guide_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/mode/battle_modes.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "engine/values/scratch_list.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(MarineGuideUI, "_guideText");

void MarineGuideUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
    if (_guideText) _guideText->SetText(LocalizationManager::GetLocalizedText(kGuideTextKey));
}

// Where a touch aims, the hand taps in place: the double arrow and the sideways swing ask for a drag.
void MarineGuideUI::ShowAimHint(bool aims) {
    _aims = aims;
    if (_guideText)
        _guideText->SetText(LocalizationManager::GetLocalizedText(aims ? kAimTextKey : kGuideTextKey));
    if (engine::Node* arrows = GetNode()->FindDescendant(kArrowsName)) arrows->SetActive(!aims);
}

// The hint lies beneath every other popup of its layer: a card offer or the revive offer that
// opens over a battle must not be covered by it, whichever opened first.
void MarineGuideUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    GetNode()->SetAsFirstSibling();
}

// Whether another popup (a card offer, the revive offer), the tutorial's speech or a cover of the
// duel's HUD (its intro, a round's close, its clash) stands over the field: the hint then steps aside, so
// that its words are never read through another screen's.
bool MarineGuideUI::AnotherScreenOver() {
    auto ui = UIManager::Find();
    if (!ui) return false;
    engine::ScratchList<UIBase*> live;  // asked every frame
    ui->LiveOpenScreens(*live);
    for (UIBase* screen : *live)
        if (screen != this && screen->uiPosition == eUIPosition::Popup) return true;
    if (BattleModes::Of(GameModeType::Vanguard).CoversTheField()) return true;
    const ScreenRegistry::Entry* speech = ScreenRegistry::FindByName(kTutorialSpeech);
    return speech && ui->OpenScreen(speech->type);
}

// Real time, so the hint keeps its pace at any game speed.
void MarineGuideUI::Update() {
    const bool shown = !AnotherScreenOver();
    for (engine::Node* part : GetNode()->Children())
        if (part->ActiveSelf() != shown) part->SetActive(shown);
    if (!_hand) return;
    auto* rect = _hand->GetComponent<engine::RectTransform>();
    if (!rect) return;
    if (!_handPlaced) {
        _handX = rect->AnchoredPosition().x;
        _handPlaced = true;
    }
    _time += engine::Time::UnscaledDelta();
    const float phase = std::sin(_time / period * 2 * std::numbers::pi_v<float>);
    if (_aims) {
        rect->SetAnchoredPosition({_handX, rect->AnchoredPosition().y});
        _hand->SetLocalScale(1 - kTapDip * std::max(0.0f, phase));
        return;
    }
    rect->SetAnchoredPosition({_handX + phase * swing, rect->AnchoredPosition().y});
}

}  // namespace cb
