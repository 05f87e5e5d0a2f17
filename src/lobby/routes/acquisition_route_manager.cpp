/*
 * Takes the player from a place that names a way to get something to the screen where it can be
 * got. ExecuteAcquisitionRoute accepts requests only in the lobby scene and passes them to
 * NavigateToRoute, which looks the route up in kRoutes and checks its gate. An open route has its
 * screen shown on top of that screen's parents, with arguments that pick the right tab. Routes
 * without a row, and those whose gate is closed, go to NavigateToSpecialRoute, which handles four
 * of them itself and answers the rest with the locked toast.
 */
#include "lobby/routes/acquisition_route_manager.h"

#include "boot/scenes/scene_manager.h"
#include "boot/scenes/scene_names.h"
#include "core/managers/manager_definition.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/equipment/work_shop_mode.h"
#include "meta/minions/minion_tab_type.h"
#include "meta/passes/battle_pass_tab.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/coming_soon.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

const ManagerRegistration<AcquisitionRouteManager> kRow("AcquisitionRouteManager");

using Route = EAcquisitionRouteType;

// What must hold for a route's screen to open.
enum class Gate { None, Content, Pass, MinionPass, Ark, AnyEvent, HalfAnniversary };

// One way to a screen. The content field is read for the Content, MinionPass and Ark gates. With
// justPopup set, the screen opens over whatever is showing; otherwise open popups and sub-screens
// are closed first.
struct RouteRow {
    Route route;
    std::string_view screen;
    Gate gate;
    EContentType content;
    bool justPopup;
};

constexpr EContentType kNoContent = EContentType::Feature_Patrol;  // unread where the gate is not Content

// RowOf takes the first match, so a route should have one row here. Several routes may share a
// screen, in which case ArgumentsFor tells them apart. Normal, Elite, ClearReward and Vanguard
// have no row on purpose, since NavigateToSpecialRoute handles them in code.
constexpr RouteRow kRoutes[] = {
    {Route::Shop, "ShopMainUI", Gate::None, kNoContent, false},
    {Route::Patrol, "PatrolUI", Gate::Content, EContentType::Feature_Patrol, true},
    {Route::Stamina, "StaminaPurchasePopupUI", Gate::None, kNoContent, true},
    {Route::Swarm, "HordeDungeonUI", Gate::Content, EContentType::Dungeon_Horde, false},
    {Route::LevelPass, "AllBattlePassUI", Gate::Pass, kNoContent, false},
    {Route::DailyPass, "AllBattlePassUI", Gate::Pass, kNoContent, false},
    {Route::DailyQuest, "DailyQuestUI", Gate::None, kNoContent, true},
    {Route::Decompose, "EquipmentWorkShopPopup", Gate::None, kNoContent, false},
    {Route::Gacha, "ShopMainUI", Gate::None, kNoContent, false},
    {Route::Luck, "LobbyDungeonLuckyUI", Gate::Content, EContentType::Dungeon_Elite, false},
    {Route::HeroUpgrade, "HeroUpgradeUI", Gate::None, kNoContent, false},
    {Route::UnitUpgrade, "UnitUpgradeUI", Gate::None, kNoContent, false},
    {Route::Membership, "MembershipUI", Gate::None, kNoContent, false},
    {Route::Enhance, "EquipmentWorkShopPopup", Gate::None, kNoContent, false},
    {Route::Equipment, "EquipmentPopup", Gate::None, kNoContent, false},
    {Route::Ark, "ArkLobbyUI", Gate::Ark, EContentType::Dungeon_Ark, false},
    {Route::Minion, "MinionMainUI", Gate::Content, EContentType::Feature_Minion, false},
    {Route::MinionPass, "AllBattlePassUI", Gate::MinionPass, EContentType::Feature_Minion, false},
    {Route::Simul, "PunchKingLobbyUI", Gate::Content, EContentType::Dungeon_PunchKing, false},
    {Route::LuckyRoll, "EventMainUI", Gate::AnyEvent, kNoContent, false},
    {Route::LuckyRoll2, "EventMainUI", Gate::AnyEvent, kNoContent, false},
    {Route::LuckyMinion, "EventMainUI", Gate::AnyEvent, kNoContent, false},
    {Route::MinionManagement, "MinionMainUI", Gate::Content, EContentType::Feature_Minion, false},
    {Route::Zozavuzu, "EventMainUI", Gate::AnyEvent, kNoContent, false},
    {Route::BurgerPyramid, "EventMainUI", Gate::AnyEvent, kNoContent, false},
    {Route::RaceTower, "RaceTowerLobbyUI", Gate::Content, EContentType::Dungeon_RaceTower, false},
    {Route::RelicGacha, "RelicGachaMainUI", Gate::Content, EContentType::Feature_Relic, true},
    {Route::BunkerUpgrade, "BunkerUpgradeUI", Gate::Content, EContentType::Feature_BunkerUpgrade, false},
    {Route::HalfAnniversary, "HalfAnniversaryUI", Gate::HalfAnniversary, kNoContent, false},
};

const RouteRow* RowOf(Route route) {
    for (const RouteRow& row : kRoutes)
        if (row.route == route) return &row;
    return nullptr;
}

std::optional<std::type_index> TypeNamed(std::string_view name) {
    const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(name);
    return entry ? std::optional<std::type_index>(entry->type) : std::nullopt;
}

// Compares registered names, so a screen can be recognised here without its class being included.
// An unregistered type matches nothing.
bool Is(std::type_index type, std::string_view name) {
    const ScreenRegistry::Entry* entry = ScreenRegistry::Find(type);
    return entry && entry->name == name;
}

}  // namespace

engine::Task<> AcquisitionRouteManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _sceneManager = Managers::Find<SceneManager>();
    _uiManager = UIManager::Find();
    _contentUnlockManager = Managers::Find<ContentUnlockManager>();
}

engine::Task<> AcquisitionRouteManager::ExecuteAcquisitionRoute(EAcquisitionRouteType routeType) {
    // InitializeAsync may have run before the scene manager could be found, so a null reference is
    // looked up again. Without a scene manager, or outside the lobby, the request is dropped
    // without a message.
    if (!_sceneManager) _sceneManager = Managers::Find<SceneManager>();
    if (!_sceneManager || _sceneManager->CurrentSceneName != scenes::kLobby) co_return;
    // Negative route values are refused before the lookup, so they do not end in the locked toast.
    if (static_cast<int32_t>(routeType) < 0) co_return;
    try {
        co_await NavigateToRoute(routeType);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the way to {} stopped: {}", engine::EnumName(routeType), error.what());
    }
}

engine::Task<> AcquisitionRouteManager::NavigateToRoute(EAcquisitionRouteType routeType) {
    // A way that leads to a screen still to come says so, whether or not its gate is open yet.
    if (const RouteRow* row = RowOf(routeType); row && !ScreenRegistry::FindByName(row->screen)) {
        ComingSoon::Say(row->screen);
        co_return;
    }
    const Target target = GetTargetUIType(routeType);
    // An empty type means either no row or a closed gate. Normal has no row and gets its own
    // handler; Patrol while locked also arrives here, matches no special case and ends in the
    // toast.
    if (!target.type) {
        co_await NavigateToSpecialRoute(routeType);
        co_return;
    }
    co_await NavigateToUIWithHierarchy(*target.type, target.justPopup, ArgumentsFor(*target.type, routeType));
}

// Checks the screen and the route together, because the same screen serves several routes. Enhance
// opens the workshop in its enhancement mode, while Decompose opens the same screen with no
// arguments. Routes not named here get empty arguments.
UIParams AcquisitionRouteManager::ArgumentsFor(std::type_index target, EAcquisitionRouteType routeType) {
    if (Is(target, "EquipmentWorkShopPopup") && routeType == Route::Enhance)
        return {EWorkShopMode::Enhancement};
    if (Is(target, "MinionMainUI") && routeType == Route::MinionManagement)
        return {MinionTabType::MinionManagement};
    if (Is(target, "AllBattlePassUI") && routeType == Route::MinionPass) return {EBattlePassTab::Minion};
    // The pass screen shows its daily tab unless told otherwise.
    if (Is(target, "AllBattlePassUI") && routeType == Route::LevelPass) return {EBattlePassTab::Level};
    if (Is(target, "EventMainUI")) {
        switch (routeType) {
            case Route::LuckyRoll:
                return {EEventType::LuckyRoll};
            case Route::LuckyRoll2:
                return {EEventType::LuckyRoll2};
            case Route::LuckyMinion:
                return {EEventType::LuckyMinion};
            case Route::Zozavuzu:
                return {EEventType::Zozavuzu};
            case Route::BurgerPyramid:
                return {EEventType::BurgerPyramid};
            default:
                break;
        }
    }
    return {};
}

bool AcquisitionRouteManager::IsOpen(int32_t content) {
    if (!_contentUnlockManager) _contentUnlockManager = Managers::Find<ContentUnlockManager>();
    // Without a content manager everything counts as locked.
    return _contentUnlockManager &&
           _contentUnlockManager->IsContentUnlocked(static_cast<EContentType>(content));
}

bool AcquisitionRouteManager::HasPlayedForPass() {
    if (!_playerDataManager) _playerDataManager = Managers::Find<PlayerDataManager>();
    return _playerDataManager && _playerDataManager->TotalGamePlayCount >= kPassPlayCount;
}

// Returns an empty target both for a route without a row and for one whose gate is closed; the
// caller treats the two alike.
AcquisitionRouteManager::Target AcquisitionRouteManager::GetTargetUIType(EAcquisitionRouteType routeType) {
    const RouteRow* row = RowOf(routeType);
    if (!row) return {};
    bool open = true;
    switch (row->gate) {
        case Gate::None:
            break;
        case Gate::Content:
            open = IsOpen(static_cast<int32_t>(row->content));
            break;
        case Gate::Pass:
            open = HasPlayedForPass();
            break;
        case Gate::MinionPass:
            // Both conditions are needed: the minion feature must be unlocked and the player must
            // have reached the play count the other passes ask for.
            open = IsOpen(static_cast<int32_t>(row->content)) && HasPlayedForPass();
            break;
        case Gate::Ark: {
            auto ark = Managers::Find<ArkManager>();
            // The unlock alone is not enough, as the local schedule must also show the mode.
            open = IsOpen(static_cast<int32_t>(row->content)) && ark && ark->IsArkVisibleByLocalSchedule();
            break;
        }
        case Gate::AnyEvent: {
            auto calendar = Managers::Find<EventScheduleManager>();
            // Asks only whether some event is running, not which one; the route's own event is
            // passed to the screen by ArgumentsFor.
            open = calendar && !calendar->GetActiveEventSchedules().empty();
            break;
        }
        case Gate::HalfAnniversary: {
            auto event = Managers::Find<HalfAnniversaryManager>();
            open = event && event->IsEventActive();
            break;
        }
    }
    if (!open) return {};
    return {TypeNamed(row->screen), row->justPopup};
}

engine::Task<> AcquisitionRouteManager::CloseOpenScreensAsync() {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    co_await ui->HideAllPopups();
    co_await ui->HideAllSubUI();
}

engine::Task<> AcquisitionRouteManager::NavigateToUIWithHierarchy(std::type_index target, bool justPopup,
                                                                  UIParams arguments) {
    // The chain is worked out before anything closes, because screens that are still open can be
    // asked directly for their parent.
    const std::vector<std::type_index> chain = BuildUIHierarchy(target);
    if (!justPopup) co_await CloseOpenScreensAsync();
    // The chain starts with the target and ends with its outermost parent, so it is walked
    // backwards to open parents first. With a chain of target and parent, i is 1 for the parent,
    // which gets empty arguments, then 0 for the target, which gets the real ones. The test
    // compares before decrementing, so the unsigned index stops correctly after 0.
    for (size_t i = chain.size(); i-- > 0;) co_await OpenUIByType(chain[i], i == 0 ? arguments : UIParams{});
}

// Follows parent links upwards from the target, which is always the first entry. An open screen is
// asked for its parent; a closed one has it read from its template.
std::vector<std::type_index> AcquisitionRouteManager::BuildUIHierarchy(std::type_index target) {
    std::vector<std::type_index> chain;
    std::optional<std::type_index> current = target;
    while (current) {
        chain.push_back(*current);
        // Stops the walk when parent links form a circle, such as two screens naming each other,
        // which would otherwise never end.
        if (chain.size() >= kMaxChainLength) break;
        UIBase* open = GetOpenedUIInstance(*current);
        current = open ? open->ParentUIType() : GetParentUITypeFromPrefab(*current);
    }
    return chain;
}

UIBase* AcquisitionRouteManager::GetOpenedUIInstance(std::type_index type) {
    try {
        auto ui = UIManager::Find();
        return ui ? ui->OpenScreen(type) : nullptr;
    } catch (const std::exception&) {
        // A failed lookup counts as not open, so the caller falls back to the template.
        return nullptr;
    }
}

// The screen's template is built under an inactive holder, so nothing of it wakes, and read.
std::optional<std::type_index> AcquisitionRouteManager::GetParentUITypeFromPrefab(std::type_index type) {
    const ScreenRegistry::Entry* entry = ScreenRegistry::Find(type);
    if (!entry || !engine::TemplateLibrary::Main().Has(entry->name)) return std::nullopt;
    engine::Node* holder = engine::Node::Create("ParentTypeProbe");
    holder->SetActive(false);
    std::optional<std::type_index> parent;
    try {
        if (engine::Node* screen = engine::TemplateLibrary::Main().Instantiate(entry->name, holder))
            if (UIBase* base = screen->GetComponent<UIBase>()) parent = base->ParentUIType();
    } catch (const std::exception&) {
        // A template that cannot be built or read is treated as having no parent, which ends the
        // chain at that screen.
        parent.reset();
    }
    // Stands after the handler so that the temporary holder is removed whether the read worked or
    // threw a standard exception.
    holder->Destroy();
    return parent;
}

engine::Task<> AcquisitionRouteManager::OpenUIByType(std::type_index type, UIParams arguments) {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    co_await ui->ShowScreenAsync(type, std::move(arguments));
}

engine::Task<> AcquisitionRouteManager::NavigateToSpecialRoute(EAcquisitionRouteType routeType) {
    switch (routeType) {
        case Route::Normal:
            co_await NavigateToNormal();
            break;
        case Route::Elite:
            co_await NavigateToElite();
            break;
        case Route::ClearReward:
            co_await NavigateToClearReward();
            break;
        case Route::Vanguard:
            co_await NavigateToVanguardLobby();
            break;
        default:
            // Also the answer for every table route whose gate is closed, not just for values
            // without a handler.
            ShowLockedToast();
            break;
    }
}

// Needs no unlock check. Closing the other screens brings the player back to the lobby, and the
// ladder is switched only if the main screen is open.
engine::Task<> AcquisitionRouteManager::NavigateToNormal() {
    co_await CloseOpenScreensAsync();
    if (auto ui = UIManager::Find())
        if (LobbyMainUI* lobby = ui->IsOpened<LobbyMainUI>()) lobby->SwitchStageType(EStageType::Normal);
}

engine::Task<> AcquisitionRouteManager::NavigateToElite() {
    // Checked before anything closes, so a locked route leaves the player's open screens as they
    // were.
    if (!IsOpen(static_cast<int32_t>(EContentType::Dungeon_Elite))) {
        ShowLockedToast();
        co_return;
    }
    co_await CloseOpenScreensAsync();
    if (auto ui = UIManager::Find())
        if (LobbyMainUI* lobby = ui->IsOpened<LobbyMainUI>()) lobby->SwitchStageType(EStageType::Elite);
}

engine::Task<> AcquisitionRouteManager::NavigateToClearReward() {
    co_await CloseOpenScreensAsync();
    // Stays 0 when the lobby manager or its stage module is not there; the list is still opened.
    int32_t stageId = 0;
    if (auto lobby = Managers::Find<LobbyUIManager>(); lobby && lobby->GetStageModule())
        stageId = lobby->GetStageModule()->SelectedStageID();
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // The ladder comes from the device settings under kLastClearListStageTypeKey, not from the
    // lobby's current selection. With no settings or no stored value it is the stage type numbered
    // 0.
    const auto stageType =
        static_cast<EStageType>(settings ? settings->GetInt(kLastClearListStageTypeKey, 0) : 0);
    if (std::optional<std::type_index> list = TypeNamed("TreasureBoxListUI"))
        co_await OpenUIByType(*list, UIParams{stageType, stageId});
}

engine::Task<> AcquisitionRouteManager::NavigateToVanguardLobby() {
    if (!IsOpen(static_cast<int32_t>(EContentType::Dungeon_Vanguard))) {
        ShowLockedToast();
        co_return;
    }
    // Closes no screens here; once the content is unlocked, entering is left to the mode's own
    // manager.
    if (auto vanguard = Managers::Find<VanguardManager>()) co_await vanguard->TryEnterVanguardLobbyAsync();
}

void AcquisitionRouteManager::ShowLockedToast() {
    ToastManager::ShowToast(UIText::Get("ui_locked"), ToastManager::kDefaultRowSeconds, ToastType::Default);
}

}  // namespace cb
