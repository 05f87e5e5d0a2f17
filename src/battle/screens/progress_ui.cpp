/*
 * Keeps one text line showing how much of the stage's snakes is destroyed. While enabled, it
 * listens for percentage changes and redraws the line on each; the first value is read from the
 * stage manager at the moment of subscribing. Without a stage manager it neither subscribes nor
 * draws.
 */
#include "battle/screens/progress_ui.h"

#include "battle/flow/stage/stage_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"

namespace cb {

REGISTER_COMPONENT(ProgressUI);

std::string ProgressUI::FormatProgress(const std::string& prefix, float remainingPercentage) {
    return engine::Compose("{0} : {1}%", prefix, TextUtility::SnakeDestroyedPercent(remainingPercentage));
}

void ProgressUI::Awake() {
    _prefixLocalize = LocalizationManager::GetLocalizedText("revival_04");
    _stageManager = Managers::Find<StageManager>();
}

void ProgressUI::OnEnable() {
    // The lookup in Awake may have found nothing, so each enable tries again until there is a
    // manager.
    if (!_stageManager) _stageManager = Managers::Find<StageManager>();
    if (!_stageManager || _subscribed) return;
    _subscribed = true;
    EventManager::Subscribe<SnakePercentageEventData>(GameEventType::SnakePercentageChanged, this,
                                                      &ProgressUI::HandleSnakePercentageChanged);
    // Draws the present value at once; otherwise the text would stay as it was until the next
    // event.
    Show(_stageManager->GetSnakeBodyPercentage());
}

void ProgressUI::OnDisable() {
    // An enable that found no stage manager never subscribed, so there is nothing to undo.
    if (!_subscribed) return;
    _subscribed = false;
    EventManager::Unsubscribe<SnakePercentageEventData>(GameEventType::SnakePercentageChanged, this,
                                                        &ProgressUI::HandleSnakePercentageChanged);
}

void ProgressUI::HandleSnakePercentageChanged(const SnakePercentageEventData& data) { Show(data.Percentage); }

void ProgressUI::Show(float remainingPercentage) {
    if (progressText) progressText->SetText(FormatProgress(_prefixLocalize, remainingPercentage));
}

}  // namespace cb
