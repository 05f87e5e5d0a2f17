/*
 * Runs a two-tab popup that shows enemies on one tab and rules on the other. Opened picks the tab,
 * sets the panels to match, fills the enemy side only if that tab is showing, and then starts the
 * opening animation. SwitchTab repeats the same fill each time the enemy tab is entered.
 * _currentTab drives the panels, text colours and indicator, so it has to be set before the
 * methods that draw them. Closed and OnDestroy both stop the animation and destroy the list's
 * displays.
 */
#include "modes/vanguard/screens/vanguard_info_popup.h"

#include <utility>

#include "battle/enemies/info/enemy_display_component.h"
#include "battle/flow/battle_types.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/vanguard/vanguard_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(VanguardInfoPopup, "_closeButton", "_backgroundGroup", "_tabIndicatorImage", "_singleDisplay",
                "_multiDisplay", "_prevButton", "_nextButton", "_regularContainer", "_singleLayout",
                "_multiLayout");

namespace {
constexpr float kMirrorSeconds = 0.2f;
constexpr float kDimAlpha = 0.8f;
// A node the template leaves unset is skipped, so callers need no null check of their own.
void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}
void PlayTab() { AudioUtils::RequestPlaySFXUnscaled("BottomTab"); }
}  // namespace

VanguardInfoPopup* VanguardInfoPopup::Open(UIParams params) {
    engine::Ref<UIManager> ui = UIManager::Find();
    return ui ? ui->ShowWithPrefab<VanguardInfoPopup>(kTemplateName, std::move(params)) : nullptr;
}

void VanguardInfoPopup::OnCreate() {
    VanguardPopupBase::OnCreate();
    // The handlers are connected once even if OnCreate runs again. With a second connection, one
    // click on an arrow would step the carousel twice.
    if (!_bound) {
        _bound = true;
        if (_backgroundButton) _backgroundButton->OnClick(this, &VanguardInfoPopup::ClosePopup);
        if (_prevButton) _prevButton->onClick.Connect(this, [this] { StepElite(-1); });
        if (_nextButton) _nextButton->onClick.Connect(this, [this] { StepElite(1); });
        if (_enemiesTabButton)
            _enemiesTabButton->onClick.Connect(this, [this] { SwitchTab(VanguardInfoTab::Enemies); });
        if (_rulesTabButton)
            _rulesTabButton->onClick.Connect(this, [this] { SwitchTab(VanguardInfoTab::Rules); });
    }
    // Starts collapsed and transparent, so nothing is seen at full size before PlayShowAnimation
    // grows it.
    if (_popupContainer) _popupContainer->SetLocalScale(0);
    if (_backgroundGroup) _backgroundGroup->alpha = 0;
}

// No source names the season's enemies yet: both lists stay empty and the tab says so.
void VanguardInfoPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    _vanguardManager = Managers::Find<VanguardManager>();
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText("vanguard_title"));
    _eliteIds.clear();
    _regularIds.clear();
    const auto* tab = params.Get<VanguardInfoTab>(0);
    // _rulesOnly outranks the parameter: asking for Enemies still gives Rules there. Without a
    // parameter the enemy tab opens.
    _currentTab = _rulesOnly ? VanguardInfoTab::Rules : tab ? *tab : VanguardInfoTab::Enemies;
    UpdateTabDisplay();
    if (_rulesOnly)
        for (const auto* node : {&_enemiesIndicator, &_rulesIndicator}) Show(*node, false);
    if (_rulesOnly)
        for (engine::Button* button : {_enemiesTabButton.Get(), _rulesTabButton.Get()})
            if (button) button->GetNode()->SetActive(false);
    // Snaps the indicator into place on opening; only a tab switch animates it.
    SetIndicatorMirror(false);
    // When the popup opens on the rules, the enemy side is left unfilled until SwitchTab enters
    // it.
    if (_currentTab == VanguardInfoTab::Enemies) {
        _eliteIndex = 0;
        ShowElites();
        ShowRegularEnemies();
    }
    PlayShowAnimation();
}

void VanguardInfoPopup::Closed(const UIParams& params) {
    if (_showSequence) _showSequence->Kill();
    ClearRegularEnemies();
    VanguardPopupBase::Closed(params);
}

void VanguardInfoPopup::OnDestroy() {
    if (_showSequence) _showSequence->Kill();
    ClearRegularEnemies();
}

void VanguardInfoPopup::UpdateTabDisplay() {
    const bool enemies = _currentTab == VanguardInfoTab::Enemies;
    Show(_enemiesIndicator, enemies && !_rulesOnly);
    Show(_enemiesPanel, enemies);
    Show(_rulesIndicator, !enemies && !_rulesOnly);
    Show(_rulesPanel, !enemies);
    if (_enemiesTabText) _enemiesTabText->color = enemies ? _activeTabTextColor : _inactiveTabTextColor;
    if (_rulesTabText) _rulesTabText->color = enemies ? _inactiveTabTextColor : _activeTabTextColor;
}

// One image serves both tabs: an x scale of 1 stands for Enemies and -1 flips it for Rules, while
// y keeps its value.
void VanguardInfoPopup::SetIndicatorMirror(bool animate) {
    if (!_tabIndicatorImage) return;
    engine::Node* node = _tabIndicatorImage->GetNode();
    const engine::Vec2 scale = node->LocalScale();
    const engine::Vec2 target{_currentTab == VanguardInfoTab::Enemies ? 1.0f : -1.0f, scale.y};
    if (!animate) return node->SetLocalScale(target);
    // Unscaled time lets the flip finish even while the game's time scale is zero.
    engine::Tweens::ScaleTo(node, target, kMirrorSeconds)->SetEase(engine::Ease::OutQuad)->SetUnscaled(true);
}

// The sound answers every click, but a click on the current tab stops there and rebuilds nothing.
void VanguardInfoPopup::SwitchTab(VanguardInfoTab tab) {
    PlayTab();
    if (tab == _currentTab) return;
    _currentTab = tab;
    UpdateTabDisplay();
    SetIndicatorMirror(true);
    if (tab == VanguardInfoTab::Enemies) {
        _eliteIndex = 0;
        ShowElites();
        ShowRegularEnemies();
    }
}

// The number of elites picks exactly one view: the overlay for 0, the single layout for 1, the
// carousel for 2 or more.
void VanguardInfoPopup::ShowElites() {
    const size_t count = _eliteIds.size();
    Show(_noEnemyOverlay, count == 0);
    Show(_singleLayout, count == 1);
    Show(_multiLayout, count >= 2);
    if (count == 1 && _singleDisplay)
        _singleDisplay->SetupAsync(EStageType::Normal, _eliteIds.front(), nullptr).Forget();
    if (count >= 2 && _multiDisplay) {
        _multiDisplay->Initialize(static_cast<int>(count));
        ShowCurrentElite();
    }
}

void VanguardInfoPopup::ShowCurrentElite() {
    if (!_multiDisplay || _eliteIndex >= static_cast<int>(_eliteIds.size())) return;
    _multiDisplay->SetupAsync(EStageType::Normal, _eliteIds[static_cast<size_t>(_eliteIndex)], nullptr)
        .Forget();
    _multiDisplay->SetToggleState(_eliteIndex);
    // Both arrows stay on at either end of the list, since StepElite wraps around.
    for (engine::Button* button : {_prevButton.Get(), _nextButton.Get()})
        if (button) button->GetNode()->SetActive(true);
}

void VanguardInfoPopup::StepElite(int step) {
    PlayTab();
    const int count = static_cast<int>(_eliteIds.size());
    // Leaving here also keeps the modulo below from dividing by zero on an empty list.
    if (count < 2) return;
    // In C++ the remainder of a negative number is negative, hence the added count. With 3 elites,
    // stepping -1 from 0 gives (-1 + 3) % 3 = 2, and stepping 1 from 2 gives 0.
    _eliteIndex = ((_eliteIndex + step) % count + count) % count;
    ShowCurrentElite();
}

void VanguardInfoPopup::ClearRegularEnemies() {
    for (auto& display : _normalDisplays)
        if (display) display->GetNode()->Destroy();
    _normalDisplays.clear();
}

void VanguardInfoPopup::ShowRegularEnemies() {
    // Removes the previous displays first, or each return to the tab would add a second copy of
    // the list.
    ClearRegularEnemies();
    if (_enemyDisplayTemplate.Empty() || !_regularContainer) return;
    for (int32_t id : _regularIds) {
        engine::Node* node = _enemyDisplayTemplate.Instantiate(_regularContainer.Get());
        auto* display = node ? node->GetComponent<EnemyDisplayComponent>() : nullptr;
        if (!display) {
            // An instance without the display component would stay in the container untracked, so
            // it is destroyed at once.
            if (node) node->Destroy();
            continue;
        }
        display->SetupAsync(EStageType::Normal, id, nullptr).Forget();
        // The list is still empty for the first display, which therefore gets no partition line.
        // This must run before the display is added.
        display->SetPartitionLineActive(!_normalDisplays.empty());
        _normalDisplays.emplace_back(display);
    }
}

void VanguardInfoPopup::PlayShowAnimation() {
    // Reopening during an earlier animation would otherwise leave two sequences driving the same
    // nodes.
    if (_showSequence) _showSequence->Kill();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    if (_backgroundGroup)
        sequence->Join(UiTweens::GroupAlpha(_backgroundGroup.Get(), kDimAlpha, _animationDuration));
    if (_popupContainer) {
        _popupContainer->SetLocalScale(0);
        sequence->Join(engine::Tweens::ScaleTo(_popupContainer.Get(), {1, 1}, _animationDuration)
                           ->SetEase(engine::Ease::OutBack));
    }
    // Kept so that Closed and OnDestroy can stop the animation before it ends.
    _showSequence = engine::Ref<engine::Sequence>(sequence);
}

}  // namespace cb
