// Takes the player to the place where something is obtained: checks that the place is open, then
// opens its screen with every screen that lies beneath it, or switches the lobby's stage ladder,
// or says that the content is locked. Routes run only in the lobby.
#pragma once
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/features/acquisition_routes.h"
#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_params.h"

namespace cb {

enum class EAcquisitionRouteType : int32_t;
class ContentUnlockManager;
class PlayerDataManager;
class SceneManager;
class UIBase;
class UIManager;

class AcquisitionRouteManager : public BaseManager, public AcquisitionRoutes {
public:
    static constexpr size_t kMaxChainLength = 11;
    static constexpr int32_t kPassPlayCount = 4;
    static constexpr std::string_view kLastClearListStageTypeKey = "LastOpenedClearListStageType";

    // A destination: its screen (none for the routes without one) and whether open popups stay.
    struct Target {
        std::optional<std::type_index> type;
        bool justPopup = false;
    };

    engine::Task<> InitializeAsync() override;

    engine::Task<> ExecuteAcquisitionRoute(EAcquisitionRouteType routeType) override;
    engine::Task<> NavigateToRoute(EAcquisitionRouteType routeType);
    Target GetTargetUIType(EAcquisitionRouteType routeType);
    engine::Task<> NavigateToUIWithHierarchy(std::type_index target, bool justPopup, UIParams arguments);
    // The destination, then its parent, its parent's parent and so on.
    std::vector<std::type_index> BuildUIHierarchy(std::type_index target);
    UIBase* GetOpenedUIInstance(std::type_index type);
    std::optional<std::type_index> GetParentUITypeFromPrefab(std::type_index type);
    engine::Task<> OpenUIByType(std::type_index type, UIParams arguments);
    engine::Task<> NavigateToSpecialRoute(EAcquisitionRouteType routeType);
    engine::Task<> NavigateToNormal();
    engine::Task<> NavigateToElite();
    engine::Task<> NavigateToClearReward();
    engine::Task<> NavigateToVanguardLobby();
    // What a destination opens with: the tab, mode or event the route leads to.
    static UIParams ArgumentsFor(std::type_index target, EAcquisitionRouteType routeType);

private:
    engine::Task<> CloseOpenScreensAsync();
    bool IsOpen(int32_t content);
    bool HasPlayedForPass();
    static void ShowLockedToast();

    engine::Ref<SceneManager> _sceneManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<ContentUnlockManager> _contentUnlockManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
};

}  // namespace cb
