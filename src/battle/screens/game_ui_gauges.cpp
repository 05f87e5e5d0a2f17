// The HUD's gauges: the bunker's bar with its floating numbers, the stacked boss bar, one pooled
// bar per living elite, and the hero's steampack gauge that follows the hero.
#include "battle/enemies/base_enemy_controller.h"
#include "battle/screens/elite_health_bar.h"
#include "battle/screens/game_ui.h"

#include "battle/screens/health_layer_colors.h"
#include "battle/screens/screen_links.h"
#include "battle/units/screens/rules_notice_ui.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"

namespace cb {

namespace {

// Both limits are exclusive: 61 of 100 is high, exactly 60 of 100 is already medium, and exactly
// 30 of 100 is already low.
constexpr float kHighRatio = 0.6f, kMediumRatio = 0.3f;
constexpr engine::Vec2 kCanvasSize{1440, 3040};

}  // namespace

// ---------------------------------------------------------------- bunker

void GameUI::HandleBaseDamaged(const BaseDamageEventData& data) {
    // An event without its controller is dropped whole, so neither the bar nor a floating number
    // reacts to it.
    if (!data.BaseController) return;
    ShowBaseHealth(data.CurrentHealth, data.MaxHealth);
    // The bar is refreshed even for a blow of 0, but a number floats up only for a real loss.
    if (data.Damage > 0) ShowBaseFloatingNumber(data.Damage, false);
    // The first blow that a player sees land on the bunker is where the crawlers are named.
    if (data.Damage > 0) RulesNoticeUI::ShowCrawlersOnce();
}

void GameUI::HandleBaseHealed(const BaseHealEventData& data) {
    if (!data.BaseController) return;
    ShowBaseHealth(data.CurrentHealth, data.MaxHealth);
    if (data.HealAmount > 0) ShowBaseFloatingNumber(data.HealAmount, true);
}

// Takes absolute values, so a change of the maximum alone also moves the bar and its colour. Each
// widget is optional and is checked on its own.
void GameUI::ShowBaseHealth(float current, float max) {
    // A bunker whose maximum is not known yet reads as empty rather than as a division by zero.
    const float ratio = max > 0 ? current / max : 0;
    if (_baseHealthSlider) _baseHealthSlider->SetValue(ratio, false);
    if (_baseHealthFillImage)
        _baseHealthFillImage->color = ratio > kHighRatio     ? _baseHealthHighColor
                                      : ratio > kMediumRatio ? _baseHealthMediumColor
                                                             : _baseHealthLowColor;
    // F0 drops the decimals, so 0.4 of 100 reads "0/100" while the bar still has a sliver of fill.
    if (_baseHealthText) _baseHealthText->SetText(engine::Compose("{0:F0}/{1:F0}", current, max));
}

// The bunker's anchor lives in the UI while the numbers are placed in the world, so the anchor's
// point goes through the camera first. Without an anchor, a camera or a damage-text link no number
// is shown.
void GameUI::ShowBaseFloatingNumber(float amount, bool isHeal) {
    if (!_baseDamageTextParent || !_mainCamera || !ScreenLinks::HasDamageText()) return;
    auto* rect = _baseDamageTextParent->GetComponent<engine::RectTransform>();
    // The centre of the rectangle is used rather than the node's position, which need not be its
    // middle; a node without a rectangle falls back to its position.
    const engine::Vec2 screen = rect ? rect->WorldRect().Center() : _baseDamageTextParent->Position();
    const engine::Vec2 world = _mainCamera->ScreenToWorld(screen);
    if (isHeal)
        ScreenLinks::ShowHealText(amount, world);
    else
        ScreenLinks::ShowBaseDamageText(amount, world);
}

// ---------------------------------------------------------------- boss and elites

void GameUI::HandleBossHealthUpdate(const BossHealthUpdateEventData& data) {
    // The panel is switched before the early return below, so an update that ends the boss hides
    // the panel and leaves its texts and colours as they were.
    if (!data.BossController) return;
    if (_bossHealthPanel) _bossHealthPanel->SetActive(data.IsBossActive);
    if (!data.IsBossActive) return;
    // An update without a name keeps the name already on the panel. The name that does arrive is a
    // localization key, not display text.
    if (_bossNameText && !data.BossName.empty())
        _bossNameText->SetText(LocalizationManager::GetLocalizedText(data.BossName));
    if (_bossHealthPhaseText) _bossHealthPhaseText->SetText(engine::Compose("x{0}", data.HealthPhase));
    if (_bossHealthSlider) _bossHealthSlider->SetValue(data.PhaseProgress, false);
    // Fill and background come as a pair from the phase. With phase 3 the fill is colour 1 and the
    // background colour 2, which is the fill that phase 2 will have.
    const auto colors =
        HealthLayerColors::ForPhase(data.HealthPhase, _bossHealthColors, _bossHealthFinalBackgroundColor);
    if (_bossHealthFillImage) _bossHealthFillImage->color = colors.fill;
    if (_bossHealthBackgroundImage) _bossHealthBackgroundImage->color = colors.background;
}

// Runs one elite's bar through its life: taken on the first active update, refreshed by later
// ones, and hidden and pooled when the elite ends. The map from elite to bar decides which of
// these applies.
void GameUI::HandleEliteHealthUpdate(const EliteHealthUpdateEventData& data) {
    if (!data.EliteController) return;
    BaseEnemyController* elite = data.EliteController.Get();
    // An entry may exist while its bar is gone, so both the entry and the reference are tested.
    // Such an entry counts as having no bar, and the insert further down replaces it.
    auto* found = _activeEliteHealthBars.Find(elite);
    EliteHealthBar* bar = found && *found ? found->Get() : nullptr;
    if (data.IsEliteActive) {
        // Elites are pooled: the same object in a later life is a new elite and gets its bar anew.
        if (bar && bar->TrackedSpawnVersion() == elite->SpawnVersion()) {
            bar->UpdateHealthBar(data);
            return;
        }
        // A bar left over from the elite's former life is initialised again in place; only an
        // elite with no bar takes one from the pool.
        if (!bar) bar = TakeEliteHealthBar();
        if (!bar) return;
        bar->Initialize(elite, data);
        _activeEliteHealthBars.InsertOrAssign(elite, engine::Ref<EliteHealthBar>(bar));
        return;
    }
    // A second ending update finds no entry and stops here, which keeps the same bar from entering
    // the pool twice and being handed to two elites.
    if (!bar) return;
    bar->Hide();
    _eliteHealthBarPool.push_back(engine::Ref<EliteHealthBar>(bar));
    _activeEliteHealthBars.Erase(elite);
}

// Hands out the oldest pooled bar, or builds one from the prefab when the pool has none left.
// Returns null if there is no prefab or container, and the caller then shows no bar.
EliteHealthBar* GameUI::TakeEliteHealthBar() {
    while (!_eliteHealthBarPool.empty()) {
        // The reference is copied before the pop destroys the front element. Bars that died while
        // pooled are dropped by the loop.
        engine::Ref<EliteHealthBar> bar = _eliteHealthBarPool.front();
        _eliteHealthBarPool.pop_front();
        if (bar) return bar.Get();
    }
    if (_eliteHealthBarPrefab.Empty() || !_eliteHealthBarContainer) return nullptr;
    engine::Node* copy = _eliteHealthBarPrefab.Instantiate(_eliteHealthBarContainer.Get());
    if (!copy) return nullptr;
    return copy->GetOrAddComponent<EliteHealthBar>();
}

// The entries stay in place during the loop and are cleared in one go after it, since erasing
// inside would disturb the iteration.
void GameUI::ReturnAllEliteHealthBars() {
    for (auto& [elite, bar] : _activeEliteHealthBars) {
        if (!bar) continue;
        bar->Hide();
        _eliteHealthBarPool.push_back(bar);
    }
    _activeEliteHealthBars.Clear();
}

// ---------------------------------------------------------------- steampack

void GameUI::HandleSteampackUpdate(const SteampackUpdateEventData& data) {
    if (!data.Marine) return;
    // Remembered here for UpdateSteampackPosition, which moves the panel between these events.
    _trackedMarine = data.Marine;
    // A selected card shows the panel; an update without one leaves its visibility alone.
    if (data.CardSelected && _steampackPanel) _steampackPanel->SetActive(true);
    if (_steampackSlider) _steampackSlider->SetValue(data.SliderValue, false);
    if (_steampackFillImage)
        _steampackFillImage->color = data.IsActive ? _steampackActiveColor : _steampackInactiveColor;
}

// Does its work only while the panel is visible, and leaves the panel where it was if the hero has
// no position.
void GameUI::UpdateSteampackPosition() {
    if (!_trackedMarine || !_steampackPanelRect || !_mainCamera || !_steampackPanel ||
        !_steampackPanel->ActiveInHierarchy())
        return;
    const std::optional<engine::Vec2> hero = ScreenLinks::HeroWorldPosition(_trackedMarine);
    if (!hero) return;
    // The offset goes in before the clamp, so the clamp has the last word on where the panel
    // lands.
    engine::Vec2 point = _mainCamera->WorldToScreen(*hero) + _uiOffset;
    point = EliteHealthBar::ClampToScreen(point, _steampackPanelRect->Size(), kCanvasSize);
    _steampackPanelRect->SetAnchoredPosition(point);
}

}  // namespace cb
