#include "meta/minions/screens/minion_result_popup.h"

#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_skill_box.h"
#include "meta/minions/screens/minion_widgets.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(MinionResultPopup, "_mainPanelCanvasGroup");

namespace {
constexpr float kIntroSeconds = 0.3f;
}  // namespace

MinionSkillBox* MinionResultPopup::SkillBox() const { return _createdSkillBox.Get(); }

void MinionResultPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _canvasGroup = engine::Ref<engine::UiGroup>(GetNode()->GetComponent<engine::UiGroup>());
    if (!_canvasGroup)
        _canvasGroup = engine::Ref<engine::UiGroup>(GetNode()->AddComponent<engine::UiGroup>());
    _canvasGroup->alpha = 0;
    if (_mainPanel && !_mainPanelCanvasGroup) {
        auto* group = _mainPanel->GetNode()->GetComponent<engine::UiGroup>();
        if (!group) group = _mainPanel->GetNode()->AddComponent<engine::UiGroup>();
        _mainPanelCanvasGroup = engine::Ref<engine::UiGroup>(group);
    }
    if (_backgroundButton) _backgroundButton->OnClick(this, &MinionResultPopup::OnBackgroundClicked);
}

void MinionResultPopup::OnDestroy() {
    Cleanup();
    if (_backgroundButton) _backgroundButton->onClick.DisconnectOwner(this);
    ClearContent();
}

void MinionResultPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* payload = params.Get<MinionResultPayload>(0);
    if (!payload) {
        CloseImmediately();
        return;
    }
    _payload = *payload;
    ApplyPayload();
    _cts->Cancel();
    _cts.Renew();
    PlaySequence(_cts->Token()).Forget();
}

void MinionResultPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Cleanup();
    ClearContent();
}

void MinionResultPopup::ApplyPayload() {
    ClearContent();
    if (_titleText) _titleText->SetText(UIText::Get(_payload->IsLevelUp ? _levelupKey : _rankupKey));
    SetupStatBoxes();
    if (!_payload->IsLevelUp) SetupRankUpDisplay();
    if (_contentRoot) engine::UiLayout::RebuildNow(_contentRoot.Get());
}

void MinionResultPopup::SetupStatBoxes() {
    if (!_contentRoot) return;
    for (const auto& group : _payload->StatGroups) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_statBoxPrefab, _contentRoot.Get());
        auto* box = node ? node->GetComponent<MinionStatBox>() : nullptr;
        if (!box) continue;
        _createdStatBoxes.emplace_back(box);
        box->Initialize(UIText::Get(group.HeaderKey), group.Stats, true, false);
    }
}

// Only a promotion into a new rarity opens a skill; a rank step shows the stats alone.
void MinionResultPopup::SetupRankUpDisplay() {
    if (_payload->CurrentRarity == _payload->NextRarity || !_payload->UnlockedSkill || !_contentRoot) return;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_skillBoxPrefab, _contentRoot.Get());
    auto* box = node ? node->GetComponent<MinionSkillBox>() : nullptr;
    if (!box) return;
    _createdSkillBox = engine::Ref<MinionSkillBox>(box);
    auto minions = Managers::Find<MinionManager>();
    if (!minions || !minions->GetMinionData(_payload->MinionId)) return;
    box->Initialize(_payload->MinionId, _payload->NextRarity, std::nullopt);
    box->PlayUnlockEffectForRarity(_payload->NextRarity);
}

void MinionResultPopup::KillTweens() {
    if (_canvasGroup) engine::Tweens::Kill(_canvasGroup.Get());
    if (_mainPanel) engine::Tweens::Kill(_mainPanel.Get());
    if (_mainPanelCanvasGroup) engine::Tweens::Kill(_mainPanelCanvasGroup.Get());
}

engine::Task<> MinionResultPopup::PlaySequence(engine::CancelToken token) {
    _animationFinished = false;
    _skipRequested = false;
    KillTweens();
    _canvasGroup->alpha = 0;
    UiTweens::GroupAlpha(_canvasGroup.Get(), 1, _fadeSeconds);
    PlayPanelIntro();
    try {
        co_await engine::Delay(kIntroSeconds, token);
    } catch (const engine::TaskCanceled&) {
        if (_skipRequested) FinishVisualsImmediately();
        _animationFinished = true;
        co_return;
    }
    _animationFinished = true;
    StartAutoCloseTimer();
}

void MinionResultPopup::PlayPanelIntro() {
    if (!_mainPanel || !_mainPanelCanvasGroup) return;
    engine::Tweens::Kill(_mainPanel.Get());
    engine::Tweens::Kill(_mainPanelCanvasGroup.Get());
    if (!_panelRest) _panelRest = _mainPanel->AnchoredPosition();
    const engine::Vec2 rest = *_panelRest;
    _mainPanel->SetAnchoredPosition(rest - engine::Vec2{0, _panelSlideDistance});
    _mainPanelCanvasGroup->alpha = 0;
    UiTweens::AnchoredPosition(_mainPanel.Get(), rest, _panelSlideSeconds)->SetEase(_panelSlideEase);
    UiTweens::GroupAlpha(_mainPanelCanvasGroup.Get(), 1, _panelSlideSeconds)->SetEase(_panelSlideEase);
}

// A skip lands the whole intro where it ends: the panel at rest and fully shown, not wherever its
// slide and fade stood.
void MinionResultPopup::FinishVisualsImmediately() {
    KillTweens();
    if (_canvasGroup) _canvasGroup->alpha = 1;
    if (_mainPanel && _panelRest) _mainPanel->SetAnchoredPosition(*_panelRest);
    if (_mainPanelCanvasGroup) _mainPanelCanvasGroup->alpha = 1;
}

void MinionResultPopup::OnBackgroundClicked() {
    if (_animationFinished) {
        CloseImmediately();
        return;
    }
    _skipRequested = true;
    _cts->Cancel();
    FinishVisualsImmediately();
    _animationFinished = true;
    StartAutoCloseTimer();
}

void MinionResultPopup::StartAutoCloseTimer() {
    _autoCloseCts->Cancel();
    _autoCloseCts.Renew();
    AutoCloseAsync(_autoCloseCts->Token()).Forget();
}

engine::Task<> MinionResultPopup::AutoCloseAsync(engine::CancelToken token) {
    try {
        co_await engine::Delay(_autoCloseSeconds, token);
    } catch (const engine::TaskCanceled&) {
        co_return;
    }
    co_await FadeOutAndClose(token);
}

engine::Task<> MinionResultPopup::FadeOutAndClose(engine::CancelToken token) {
    KillTweens();
    std::vector<engine::Task<>> fades;
    if (_canvasGroup) fades.push_back(UiTweens::GroupAlpha(_canvasGroup.Get(), 0, _fadeSeconds)->AsTask());
    if (_mainPanelCanvasGroup)
        fades.push_back(UiTweens::GroupAlpha(_mainPanelCanvasGroup.Get(), 0, _fadeSeconds)->AsTask());
    try {
        if (!fades.empty()) co_await engine::WhenAll(std::move(fades)).WithCancel(token);
    } catch (const engine::TaskCanceled&) {
        KillTweens();
        co_return;  // closed or reopened meanwhile: this timer no longer owns the popup
    }
    ClosePopup();
}

void MinionResultPopup::CloseImmediately() {
    _cts->Cancel();
    _autoCloseCts->Cancel();
    ClosePopup();
}

void MinionResultPopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void MinionResultPopup::Cleanup() {
    KillTweens();
    _cts->Cancel();
    _autoCloseCts->Cancel();
    _animationFinished = false;
    _skipRequested = false;
}

void MinionResultPopup::ClearContent() {
    for (auto& box : _createdStatBoxes)
        if (box) box->GetNode()->Destroy();
    _createdStatBoxes.clear();
    if (_createdSkillBox) _createdSkillBox->GetNode()->Destroy();
    _createdSkillBox = {};
}

}  // namespace cb
