// The queue of popups that open on their own: offers, notices, reminders. One is shown at a time,
// only while no popup is on screen, and the next only after it has closed.
#include <set>
#include <string_view>

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "ui/framework/current_scene.h"
#include "ui/framework/ui_manager.h"

namespace cb {
namespace {

// Package offers that never interrupt a battle.
const std::set<std::string_view> kGameSceneBlockedAutoPopupTypes = {
    "GemPackagePopup", "RevivalPackagePopup", "EquipmentPackagePopup", "VVIPDiscountPackagePopup"};

}  // namespace

// Only one run of ProcessPopupQueue exists at a time: while the flag is up a new request is just
// appended, and the running loop finds it when it tests the queue again.
void UIManager::EnqueuePopup(std::type_index type, UIParams params) {
    _popupShowQueue.push_back({type, std::move(params)});
    if (_isProcessingPopupQueue) return;
    _isProcessingPopupQueue = true;
    ProcessPopupQueue().Forget();
}

engine::Task<> UIManager::ProcessPopupQueue() {
    try {
        while (!_popupShowQueue.empty()) {
            // Moved out and popped before the wait, so requests added meanwhile cannot disturb it
            // and a popup that fails is not tried again.
            QueuedPopup request = std::move(_popupShowQueue.front());
            _popupShowQueue.pop_front();
            try {
                co_await RunQueuedPopup(request.type, std::move(request.params));
            } catch (const engine::MissingObject&) {
                // Ends the whole loop through the outer handler, while any other standard
                // exception costs only its own popup.
                throw;
            } catch (const std::exception& e) {
                engine::Log::Warn("UIManager: a queued popup failed: {}", e.what());
            }
            co_await engine::NextFrame(DestroyToken());
        }
    } catch (...) {
        // Without this the flag would stay up and EnqueuePopup would never start the loop again.
        // Requests still queued remain, and the next call resumes with them.
        _isProcessingPopupQueue = false;
        throw;
    }
    _isProcessingPopupQueue = false;
}

engine::Task<> UIManager::RunQueuedPopup(std::type_index type, UIParams params) {
    co_await engine::NextFrame(DestroyToken());
    while (HasPopupOpen()) co_await engine::NextFrame(DestroyToken());
    // Tested after the wait, so the scene that counts is the one current when the popup would
    // show. A blocked request is dropped, not put back.
    if (IsAutoPopupBlockedInCurrentScene(type)) co_return;
    engine::Ref<UIBase> screen = co_await ShowScreenAsync(type, std::move(params));
    if (!screen) co_return;
    co_await WaitUntilUICloseAsync(screen);
}

bool UIManager::IsAutoPopupBlockedInCurrentScene(std::type_index type) const {
    const ScreenRegistry::Entry* entry = ScreenRegistry::Find(type);
    if (!entry || !kGameSceneBlockedAutoPopupTypes.count(entry->name)) return false;
    return CurrentSceneName() == kGameSceneName;
}

engine::Task<> UIManager::WaitUntilUICloseAsync(engine::Ref<UIBase> screen) {
    // Being inactive is not enough: the screen counts as closed once its node is gone, or once it
    // is inactive and _openUI no longer holds that node under its type.
    auto isClosed = [this, screen] {
        if (!screen || !screen->GetNode()) return true;
        engine::Node* node = screen->GetNode();
        if (node->ActiveSelf()) return false;
        const UIBase& closing = *screen;
        engine::Ref<engine::Node>* entry = _openUI.Find(std::type_index(typeid(closing)));
        return !entry || !*entry || entry->Get() != node;
    };
    while (!isClosed()) co_await engine::NextFrame(DestroyToken());
    co_await engine::NextFrame(DestroyToken());
}

}  // namespace cb
