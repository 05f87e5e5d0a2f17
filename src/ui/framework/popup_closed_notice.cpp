/*
 * Builds a fresh payload per call and stamps it before dispatch; its fixed text doesn't say which
 * popup closed.
 */
#include "ui/framework/popup_closed_notice.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"

namespace cb {

void AnnouncePopupClosed() {
    SimpleEventData data("PopupClosed");
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::RewardPopupClosed, data);
}

}  // namespace cb
