/*
 * Holds stateless steps for the upgrade screens, each usable without the others. They take plain
 * node or widget pointers, which the caller keeps owning, and a null widget ends ColorTab, Replay
 * and SetSprite without an effect.
 */
#include "meta/upgrades/ui/upgrade_screen_helpers.h"

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "tutorial/tutorial_manager.h"

namespace cb {

void UpgradeScreens::ReportTutorialClick(int32_t block, ETutorialTarget target, engine::Node* clicked) {
    auto tutorial = Managers::Find<TutorialManager>();
    // Presses are offered at any time by the callers, so this is the one place that drops those
    // outside a running tutorial or in a different block.
    if (!tutorial || !tutorial->IsTutorialActive() || tutorial->GetCurrentBlock() != block) return;
    TutorialNavigationCompleteEvent event(target, engine::RefBase(clicked),
                                          std::string(TutorialReports::kUserClick), true,
                                          std::string(TutorialReports::kSuccess));
    // The time is set before Dispatch, so that handlers receive a complete event.
    event.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::TutorialNavigationCompleted, event);
}

void UpgradeScreens::ColorTab(engine::Button* button, engine::Color buttonColor,
                              engine::Color innerImageColor, engine::Color textColor) {
    if (!button) return;
    engine::Node* node = button->GetNode();
    auto* own = node->GetComponent<engine::UiImage>();
    if (own) own->color = buttonColor;
    std::vector<engine::UiImage*> images;
    node->GetComponentsInChildren<engine::UiImage>(images, true);
    // The search covers the button's own node as well, so its image is passed over here to keep
    // the colour it got above.
    for (engine::UiImage* image : images)
        if (image != own) image->color = innerImageColor;
    std::vector<engine::UiText*> texts;
    node->GetComponentsInChildren<engine::UiText>(texts, true);
    for (engine::UiText* text : texts) text->color = textColor;
}

void UpgradeScreens::Replay(engine::Node* effect) {
    if (!effect) return;
    effect->SetActive(false);
    effect->SetActive(true);
    // An emitter plays by itself only at its first frame; a replayed effect starts it again.
    std::vector<engine::ParticleEmitter*> emitters;
    // True takes in emitters on inactive children too, as in the searches of ColorTab.
    effect->GetComponentsInChildren<engine::ParticleEmitter>(emitters, true);
    for (engine::ParticleEmitter* emitter : emitters) emitter->Play();
}

bool UpgradeScreens::SetSprite(engine::UiImage* image, std::string_view path) {
    if (!image || path.empty()) return false;
    // The load is tried before the image is touched, so a missing sprite keeps the old picture and
    // the caller gets false.
    if (!ResourceUtility::LoadSprite(path)) return false;
    image->SetSprite(std::string(path));
    return true;
}

// Amounts up to 999 stay whole, and larger ones are cut to one decimal: 999 gives "x999", 1500
// gives "x1.5K" and 2500000 gives "x2.5M".
std::string UpgradeScreens::FormatCost(int32_t amount) {
    if (amount > 999999) return engine::Compose("x{0:F1}M", static_cast<float>(amount) / 1000000.0f);
    if (amount > 999) return engine::Compose("x{0:F1}K", static_cast<float>(amount) / 1000.0f);
    return engine::Compose("x{0}", amount);
}

}  // namespace cb
