/*
 * Moves screens between two registries keyed by type: one for open screens, one for closed screens
 * awaiting reuse. Opening tries the open entry, then the cached one, then builds from a template,
 * and puts the result on its layer's canvas. Closing takes the entry out first, runs the closing
 * hooks, then destroys or caches the screen. Both paths end by matching the lobby tab bar to the
 * frontmost tab-owning screen where that applies. InitializeAsync has to finish before screens can
 * be shown, since they need a canvas.
 */
#include "ui/framework/ui_manager.h"

#include <algorithm>

#include "core/managers/manager_definition.h"
#include "core/text/localization_library.h"
#include "engine/log/log.h"
#include "engine/object/type_name.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/templates/template_library.h"
#include "engine/ui/event_system.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/current_scene.h"

namespace cb {
namespace {

const ManagerRegistration<UIManager> kUIManagerRow("UIManager");

// The canvas templates by layer index; the Navigator layer's canvas keeps its historic name.
constexpr const char* kCanvasNames[kLayerCount] = {"@UI",         "@HUD",           "@Popup",
                                                   "@Navigation", "@Chat",          "@Tutorial",
                                                   "@SubUI",      "@TutorialSubUI", "@ServerLoading"};
constexpr int kRenderRanks[] = {10, 20, 30, 40, 50, 90, 15};
constexpr int kFrontRenderRank = 90;
// Spreads the layers so far apart that sibling order decides only within one rank: Popup child 3
// scores 30 * 10000 + 3 = 300003 and beats HUD child 7 at 200007. The closest ranks, 10 and 15,
// still leave 50000 places between them.
constexpr int kRankStride = 10000;

// Screen templates live at "UI/" + name; the template library knows them by name alone.
constexpr std::string_view kScreenFolder = "UI/";
constexpr std::string_view kCanvasTemplatePrefix = "Layer";

engine::Node* NodeOf(const engine::Ref<engine::Node>& ref) { return ref ? ref.Get() : nullptr; }

const std::string& SelectedLocale() { return LocalizationLibrary::Instance().SelectedLocale(); }

// A screen keeps the texts it was built with, from its template and its creation hook: after the
// player chose another language it is built anew rather than shown again.
bool SpeaksSelectedLocale(const UIBase& screen) { return screen.builtLocale == SelectedLocale(); }

// A screen type as messages name it: its class name, which is also its template's.
std::string ScreenName(std::type_index type) { return engine::ShortTypeName(type.name()); }

}  // namespace

engine::Ref<UIManager> UIManager::Find() { return GetManager<UIManager>(); }

std::string UIManager::CanvasAddress(eUIPosition layer) {
    return std::string(kScreenFolder) + kCanvasNames[static_cast<int>(layer)];
}

// A canvas address "UI/@Popup" names the template "LayerPopup": markup reads a leading '@' as a
// text key.
std::string UIManager::CanvasTemplateName(eUIPosition layer) {
    return std::string(kCanvasTemplatePrefix) + (kCanvasNames[static_cast<int>(layer)] + 1);
}

int UIManager::GetUIRenderRank(eUIPosition layer) {
    // The table holds seven ranks for nine layers; a layer without an entry takes the front rank,
    // 90, which it shares with Tutorial. SubUI's 15 puts it between UI and HUD despite its later
    // index.
    const int* rank = engine::AtEnum(kRenderRanks, layer);
    return rank ? *rank : kFrontRenderRank;
}

engine::Task<> UIManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // A repeated call must stop here, or it would build a second set of canvases and connect the
    // back handler again.
    if (!_parents.empty()) co_return;
    // Gathered locally and published only when complete, so LayerCanvas returns null until every
    // layer has loaded, and a failed load leaves the manager uninitialised.
    std::vector<engine::Ref<engine::Node>> canvases;
    for (int i = 0; i < kLayerCount; ++i) {
        std::string name = CanvasTemplateName(static_cast<eUIPosition>(i));
        engine::Node* canvas = engine::TemplateLibrary::Main().Instantiate(name, nullptr);
        if (!canvas)
            throw std::runtime_error("the layer canvas " + CanvasAddress(static_cast<eUIPosition>(i)) +
                                     " did not load");
        canvases.emplace_back(canvas);
    }
    _parents = std::move(canvases);
    for (auto& canvas : _parents) canvas->KeepAcrossScenes();
    engine::EventSystem::Get().onBack.Connect(this, &UIManager::HandleBack);
}

// Destroys open and cached screens directly, without their closing hooks. The canvases stay in
// _parents, so a later InitializeAsync reuses them.
void UIManager::Cleanup() {
    for (auto& [type, node] : _openUI)
        if (node) node->Destroy();
    for (auto& [type, node] : _closeUI)
        if (node) node->Destroy();
    _openUI.Clear();
    _closeUI.Clear();
    BaseManager::Cleanup();
}

engine::Node* UIManager::LayerCanvas(eUIPosition layer) const {
    // The unsigned cast turns a negative layer value into a huge index, so the one range check
    // covers both ends.
    auto index = static_cast<size_t>(layer);
    if (index >= _parents.size()) return nullptr;
    return NodeOf(_parents[index]);
}

// ---------------------------------------------------------------- opening

UIBase* UIManager::ShowScreen(std::type_index type, const std::string& prefab, const UIParams& params) {
    if (engine::Ref<engine::Node>* entry = _openUI.Find(type)) {
        engine::Node* node = NodeOf(*entry);
        UIBase* open = node ? node->GetComponent<UIBase>() : nullptr;
        // The exact type is compared, so an object of a derived class under this key does not
        // count as live.
        const bool live = open && node->ActiveSelf() && std::type_index(typeid(*open)) == type;
        if (live && SpeaksSelectedLocale(*open)) {
            open->OnShowWhileOpen(params);
            node->SetAsLastSibling();
            return open;
        }
        // The entry has to go before GetScreen runs below, which would otherwise return this same
        // screen as the open one. A live screen in the wrong language closes through its hooks
        // while its replacement is built.
        _openUI.Erase(type);
        if (live) CloseTakenScreen(engine::Ref<UIBase>(open), UIParams{}, true).Forget();
    }
    bool isOpened = false;
    UIBase* screen = GetScreen(type, isOpened, prefab);
    if (!screen) return nullptr;
    engine::Node* canvas = LayerCanvas(screen->uiPosition);
    if (!canvas) {
        // Nobody else holds it: a refused screen must not linger.
        screen->GetNode()->Destroy();
        return nullptr;
    }
    engine::Node* node = screen->GetNode();
    node->SetParent(canvas, false);
    node->SetAsLastSibling();
    _openUI.InsertOrAssign(type, engine::Ref<engine::Node>(node));
    if (screen->opened) screen->opened(params);
    screen->uiOptions.isActiveOnLoad = true;
    node->SetActive(true);
    // This must follow activation: the sync looks at active screens only and would otherwise miss
    // this one.
    if (screen->OwningBottomTab()) SyncBottomTabToTopOwningUI();
    return screen;
}

engine::Task<engine::Ref<UIBase>> UIManager::ShowScreenAsync(std::type_index type, UIParams params) {
    engine::Ref<UIBase> screen(ShowScreen(type, {}, params));
    if (screen) co_await screen->OpenedAsync(params);
    co_return screen;
}

// Unlike OpenScreen, this accepts an open screen that is inactive. An entry whose object is gone
// is dropped, and the search goes on to the cache and then to the template.
UIBase* UIManager::GetScreen(std::type_index type, bool& isOpened, const std::string& prefab) {
    isOpened = false;
    if (engine::Ref<engine::Node>* entry = _openUI.Find(type)) {
        engine::Node* node = NodeOf(*entry);
        if (UIBase* open = node ? node->GetComponent<UIBase>() : nullptr) {
            isOpened = true;
            return open;
        }
        _openUI.Erase(type);
    }
    if (engine::Ref<engine::Node>* entry = _closeUI.Find(type)) {
        engine::Node* node = NodeOf(*entry);
        UIBase* cached = node && !node->IsDestroyPending() ? node->GetComponent<UIBase>() : nullptr;
        // The cache gives up its entry whatever the outcome, so a screen is never both cached and
        // in the caller's hands.
        _closeUI.Erase(type);
        if (cached && SpeaksSelectedLocale(*cached)) return cached;
        if (cached) node->Destroy();
    }
    return LoadScreen(type, prefab);
}

UIBase* UIManager::LoadScreen(std::type_index type, const std::string& prefab) {
    std::string name = prefab;
    if (name.empty()) {
        const ScreenRegistry::Entry* entry = ScreenRegistry::Find(type);
        if (!entry) {
            engine::Log::Error("UIManager: the screen type {} never registered (REGISTER_SCREEN)",
                               ScreenName(type));
            return nullptr;
        }
        name = entry->name;
    }
    if (!engine::TemplateLibrary::Main().Has(name)) {
        engine::Log::Error("UIManager: no screen template at {}{}", kScreenFolder, name);
        return nullptr;
    }
    engine::Node* node = nullptr;
    try {
        node = engine::TemplateLibrary::Main().Instantiate(name, nullptr);
    } catch (const std::exception& e) {
        engine::Log::Error("UIManager: {}{} failed to build: {}", kScreenFolder, name, e.what());
        return nullptr;
    }
    if (!node) return nullptr;
    UIBase* screen = node->GetComponent<UIBase>();
    // The exact type is required, because the registries are keyed by it and Hide looks a screen
    // up by its runtime type.
    if (!screen || std::type_index(typeid(*screen)) != type) {
        engine::Log::Error("UIManager: {}{} holds no screen of the type asked for", kScreenFolder, name);
        node->Destroy();
        return nullptr;
    }
    // Recorded before the creation hook, which also makes texts. EnsureCreated then binds the
    // opened and closed callbacks that ShowScreen and the closing path call.
    screen->builtLocale = SelectedLocale();
    screen->EnsureCreated();
    return screen;
}

UIBase* UIManager::OpenScreen(std::type_index type) {
    engine::Ref<engine::Node>* entry = _openUI.Find(type);
    if (!entry) return nullptr;
    engine::Node* node = NodeOf(*entry);
    UIBase* screen = node ? node->GetComponent<UIBase>() : nullptr;
    if (screen && node->ActiveSelf() && !node->IsDestroyPending()) return screen;
    // The lookup also prunes: an entry that is inactive, gone or about to be destroyed is
    // forgotten here, so a later ShowScreen does not meet it.
    _openUI.Erase(type);
    return nullptr;
}

std::vector<UIBase*> UIManager::LiveOpenScreens() const {
    std::vector<UIBase*> live;
    LiveOpenScreens(live);
    return live;
}

// Appends without clearing the list first, and skips dead entries without erasing them, leaving
// the registry unchanged.
void UIManager::LiveOpenScreens(std::vector<UIBase*>& live) const {
    for (const auto& [type, ref] : _openUI) {
        engine::Node* node = NodeOf(ref);
        if (!node || !node->ActiveSelf() || node->IsDestroyPending()) continue;
        if (UIBase* screen = node->GetComponent<UIBase>()) live.push_back(screen);
    }
}

std::vector<UIBase*> UIManager::OpenScreensFrontFirst() const {
    // Screens of equal place keep the order they were opened in.
    std::vector<std::pair<int, UIBase*>> ranked;
    for (UIBase* screen : LiveOpenScreens())
        ranked.emplace_back(
            GetUIRenderRank(screen->uiPosition) * kRankStride + screen->GetNode()->SiblingIndex(), screen);
    std::vector<size_t> order(ranked.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indices are sorted instead of the pairs because std::sort may reorder equals; comparing a <
    // b on a tie restores the registry order.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return ranked[a].first != ranked[b].first ? ranked[a].first > ranked[b].first : a < b;
    });
    std::vector<UIBase*> screens;
    for (size_t i : order) screens.push_back(ranked[i].second);
    return screens;
}

bool UIManager::HasOpenUIAtPosition(eUIPosition layer) {
    engine::ScratchList<UIBase*> live;
    LiveOpenScreens(*live);
    for (UIBase* screen : *live)
        if (screen->uiPosition == layer) return true;
    return false;
}

// ---------------------------------------------------------------- closing

engine::Task<> UIManager::HideScreenAsync(std::type_index type, UIParams params) {
    engine::Ref<engine::Node>* entry = _openUI.Find(type);
    if (!entry) co_return;
    engine::Node* node = NodeOf(*entry);
    UIBase* screen = node ? node->GetComponent<UIBase>() : nullptr;
    if (!screen) {
        _openUI.Erase(type);
        co_return;
    }
    // Taken out before the wait, so a second hide during the closing animation finds no entry and
    // the hooks run once.
    _openUI.Erase(type);
    co_await CloseTakenScreen(engine::Ref<UIBase>(screen), std::move(params), true);
}

void UIManager::Hide(UIBase* screen, UIParams params) {
    if (!screen) return;
    // The runtime type gives the registry key, so a UIBase pointer is enough to find the entry of
    // the concrete screen.
    std::type_index type = typeid(*screen);
    engine::Ref<engine::Node>* entry = _openUI.Find(type);
    if (!entry) return;
    engine::Node* node = NodeOf(*entry);
    if (!node) {
        _openUI.Erase(type);
        return;
    }
    // Another instance of the type is the live one (a stale handle closing twice): leave it be.
    if (node != screen->GetNode()) return;
    _openUI.Erase(type);
    CloseTakenScreen(engine::Ref<UIBase>(screen), std::move(params), true).Forget();
}

engine::Task<> UIManager::CloseTakenScreen(engine::Ref<UIBase> screen, UIParams params, bool callClosed) {
    UIBase& closing = *screen;
    // Layer and type are read up front: the screen may be gone after the wait, yet the warning and
    // the final tab sync still need them.
    const eUIPosition layer = closing.uiPosition;
    const std::type_index type = typeid(closing);
    try {
        // HideAllUIAtPosition passes false because it has already called closed itself.
        if (callClosed && screen->closed) screen->closed(params);
        co_await screen->ClosedAsync(params);
        if (screen) FinishClose(*screen, type);
    } catch (const std::exception& e) {
        engine::Log::Warn("UIManager: closing {} failed: {}", ScreenName(type), e.what());
        // A screen whose closing hook threw is destroyed and not cached, so a half-closed one is
        // not shown again.
        if (screen && screen->GetNode()) screen->GetNode()->Destroy();
    }
    FrontUpdate(layer);
}

void UIManager::FinishClose(UIBase& screen, std::type_index type) {
    engine::Node* node = screen.GetNode();
    if (screen.uiOptions.isDestroyOnHide || !SpeaksSelectedLocale(screen)) {
        node->Destroy();
        return;
    }
    node->SetActive(false);
    // One closed screen is kept per type. If a screen is reopened as a new instance while the old
    // one still plays its closing animation, both can arrive here in turn; the later one replaces
    // the earlier, which is destroyed.
    if (engine::Ref<engine::Node>* older = _closeUI.Find(type)) {
        engine::Node* olderNode = NodeOf(*older);
        if (olderNode && olderNode != node) olderNode->Destroy();
    }
    _closeUI.InsertOrAssign(type, engine::Ref<engine::Node>(node));
    node->SetAsFirstSibling();
}

engine::Task<> UIManager::HideAllUIAtPosition(eUIPosition layer, std::optional<std::type_index> excluded) {
    // Collected first, because the closing loop erases from _openUI and the hooks it calls may
    // change that registry too.
    std::vector<std::pair<std::type_index, engine::Ref<UIBase>>> collected;
    for (const auto& [type, ref] : _openUI) {
        engine::Node* node = NodeOf(ref);
        UIBase* screen = node ? node->GetComponent<UIBase>() : nullptr;
        if (!screen || screen->uiPosition != layer) continue;
        if (excluded && *excluded == type) continue;
        collected.emplace_back(type, engine::Ref<UIBase>(screen));
    }
    std::vector<engine::Task<>> closes;
    for (auto& [type, screen] : collected) {
        _openUI.Erase(type);
        if (!screen) continue;
        try {
            if (screen->closed) screen->closed(UIParams{});
            closes.push_back(CloseTakenScreen(screen, UIParams{}, false));
        } catch (const std::exception& e) {
            engine::Log::Warn("UIManager: closing {} failed: {}", ScreenName(type), e.what());
        }
    }
    // The closes are awaited together, so the layer is done when its slowest screen is. The sync
    // after it runs even if nothing was open.
    if (!closes.empty()) co_await engine::WhenAll(std::move(closes));
    FrontUpdate(layer);
}

void UIManager::FrontUpdate(eUIPosition layer) {
    if (LayerCanvas(layer)) SyncBottomTabToTopOwningUI();
}

// ---------------------------------------------------------------- the tab bar

void UIManager::SyncBottomTabToTopOwningUI() {
    if (CurrentSceneName() != kLobbySceneName) return;
    BottomTabHUD* bar = IsOpened<BottomTabHUD>();
    if (!bar) return;
    // Lobby is the answer when no open screen owns a tab. A frontmost popup without one is passed
    // over, so the bar follows the nearest owner behind it.
    EBottomTabType tab = EBottomTabType::Lobby;
    for (UIBase* screen : OpenScreensFrontFirst())
        if (std::optional<EBottomTabType> owning = screen->OwningBottomTab()) {
            tab = *owning;
            break;
        }
    bar->SetBottomTab(tab);
}

}  // namespace cb
