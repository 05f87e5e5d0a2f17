// Opens, finds and closes every screen of the game by its type. It owns the nine layer canvases
// (alive for the whole run), the open screen of each type, the closed screens kept for reuse, the
// queue of popups that open on their own one at a time, and keeps the lobby's tab bar on the tab
// of the topmost screen that belongs to one.
//
//     if (auto ui = UIManager::Find()) ui->Show<DescriptionPopup>({title, body});
//
// A closed screen leaves the registry at once but lives until its closing hooks are done, and is
// destroyed at the end of a frame after that: a button may call Hide and then read its own fields.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "engine/values/scratch_list.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Node;
}

namespace cb {

class UIManager : public BaseManager {
public:
    // The manager, or nothing before the composition root made it.
    static engine::Ref<UIManager> Find();

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- Opening and finding
    template <class T>
    T* Show(UIParams params = {}) {
        return dynamic_cast<T*>(ShowScreen(typeid(T), {}, params));
    }
    // A newly loaded screen comes from "UI/" + prefab; an open or cached one is used as it is.
    template <class T>
    T* ShowWithPrefab(std::string prefab, UIParams params = {}) {
        return dynamic_cast<T*>(ShowScreen(typeid(T), prefab, params));
    }
    // Shows, then runs the screen's OpenedAsync once more and waits for that run.
    template <class T>
    engine::Task<engine::Ref<T>> ShowAsync(UIParams params = {}) {
        engine::Ref<UIBase> screen = co_await ShowScreenAsync(typeid(T), params);
        co_return engine::Ref<T>(dynamic_cast<T*>(screen.Get()));
    }
    // The open screen (isOpened), else the cached one, taken out of the cache, else a newly loaded
    // one on no canvas. What is not open belongs to the caller.
    template <class T>
    T* Get(bool& isOpened, std::string prefab = {}) {
        return dynamic_cast<T*>(GetScreen(typeid(T), isOpened, prefab));
    }
    // The open screen of T while its object exists and is active.
    template <class T>
    T* IsOpened() {
        return dynamic_cast<T*>(OpenScreen(typeid(T)));
    }
    bool HasOpenUIAtPosition(eUIPosition layer);
    bool HasPopupOpen() { return HasOpenUIAtPosition(eUIPosition::Popup); }
    template <class I>
    bool HasOpenUIWithInterface() {
        engine::ScratchList<UIBase*> live;
        LiveOpenScreens(*live);
        for (UIBase* screen : *live)
            if (dynamic_cast<I*>(screen)) return true;
        return false;
    }

    // ---- Closing
    template <class T>
    void Hide(UIParams params = {}) {
        HideScreenAsync(typeid(T), params).Forget();
    }
    template <class T>
    engine::Task<> HideAsync(UIParams params = {}) {
        return HideScreenAsync(typeid(T), params);
    }
    void Hide(UIBase* screen, UIParams params = {});
    engine::Task<> HideAllUIAtPosition(eUIPosition layer, std::optional<std::type_index> excluded = {});
    engine::Task<> HideAllPopups(std::optional<std::type_index> excluded = {}) {
        return HideAllUIAtPosition(eUIPosition::Popup, excluded);
    }
    engine::Task<> HideAllSubUI(std::optional<std::type_index> excluded = {}) {
        return HideAllUIAtPosition(eUIPosition::SubUI, excluded);
    }

    // ---- Popups that open on their own, one at a time
    template <class T>
    void ShowQueued(UIParams params = {}) {
        EnqueuePopup(typeid(T), std::move(params));
    }
    // The same for a screen known by its type only (a feature's screen opened by name).
    void ShowQueued(std::type_index type, UIParams params = {}) { EnqueuePopup(type, std::move(params)); }
    void ClearPopupQueue() { _popupShowQueue.clear(); }
    template <class T>
    void HideAndCleanQueue(UIParams params = {}) {
        ClearPopupQueue();
        Hide<T>(std::move(params));
    }
    bool IsAutoPopupBlockedInCurrentScene(std::type_index type) const;
    bool IsProcessingPopupQueue() const { return _isProcessingPopupQueue; }
    size_t QueuedPopupCount() const { return _popupShowQueue.size(); }
    engine::Task<> WaitUntilUICloseAsync(engine::Ref<UIBase> screen);

    // ---- Layers and the tab bar
    // Which layer lies in front, for finding the topmost tab-owning screen.
    static int GetUIRenderRank(eUIPosition layer);
    // The canvas of a layer, or null before initialisation.
    engine::Node* LayerCanvas(eUIPosition layer) const;
    void SyncBottomTabToTopOwningUI();
    // Escape, or a phone's back key (ui_manager_back.cpp): the frontmost screen's own way back.
    void HandleBack();

    // ---- By type, for code that holds no C++ type (tools, the registry)
    UIBase* ShowScreen(std::type_index type, const std::string& prefab, const UIParams& params);
    engine::Task<engine::Ref<UIBase>> ShowScreenAsync(std::type_index type, UIParams params);
    UIBase* GetScreen(std::type_index type, bool& isOpened, const std::string& prefab = {});
    UIBase* OpenScreen(std::type_index type);
    engine::Task<> HideScreenAsync(std::type_index type, UIParams params);
    // Open screens whose objects exist and are active, in registry order.
    std::vector<UIBase*> LiveOpenScreens() const;
    // The same into a list the caller has (a ScratchList for what asks every frame).
    void LiveOpenScreens(std::vector<UIBase*>& live) const;
    // The open screens, the frontmost first: by layer, then by their order on it.
    std::vector<UIBase*> OpenScreensFrontFirst() const;

private:
    struct QueuedPopup {
        std::type_index type;
        UIParams params;
    };

    static std::string CanvasAddress(eUIPosition layer);
    static std::string CanvasTemplateName(eUIPosition layer);
    UIBase* LoadScreen(std::type_index type, const std::string& prefab);
    // Closes a screen already taken out of the registry: hooks, then destroy or cache.
    engine::Task<> CloseTakenScreen(engine::Ref<UIBase> screen, UIParams params, bool callClosed);
    void FinishClose(UIBase& screen, std::type_index type);
    void FrontUpdate(eUIPosition layer);
    void EnqueuePopup(std::type_index type, UIParams params);
    engine::Task<> ProcessPopupQueue();
    engine::Task<> RunQueuedPopup(std::type_index type, UIParams params);

    std::vector<engine::Ref<engine::Node>> _parents;
    engine::OrderedMap<std::type_index, engine::Ref<engine::Node>> _openUI;
    engine::OrderedMap<std::type_index, engine::Ref<engine::Node>> _closeUI;
    std::deque<QueuedPopup> _popupShowQueue;
    bool _isProcessingPopupQueue = false;
};

namespace detail {
template <typename T>
ScreenRegistration<T>::ScreenRegistration(const char* name) {
    ScreenRegistry::Add({typeid(T), name, [](UIManager& ui, const UIParams& params) -> UIBase* {
                             return ui.Show<T>(params);
                         }});
}
}  // namespace detail

}  // namespace cb
