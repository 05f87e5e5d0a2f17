// Whether the current scene is the battle of a mode that plays two fields: the mode says.
#include <optional>

#include "services/camera/camera_resolution_manager.h"
#include "services/camera/duel_view.h"

namespace cb {

namespace {

// Filled by a static initialiser, so built on first use.
std::optional<DuelView>& Registered() {
    static std::optional<DuelView> view;
    return view;
}

}  // namespace

DuelViewRegistration::DuelViewRegistration(DuelView view) { Registered() = view; }

const DuelView* detail::RegisteredDuelView() { return Registered() ? &*Registered() : nullptr; }

bool CameraResolutionManager::IsVanguardGameScene() const {
    const DuelView* view = detail::RegisteredDuelView();
    return view && view->isShowing && view->isShowing();
}

}  // namespace cb
