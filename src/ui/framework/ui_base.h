// The base of every screen, popup, HUD and overlay: the component on the root of its template. The
// screen manager opens and closes screens through the hooks below, in this order:
//
//   open:   OnCreate (once, before anything else) -> opened(params) = Opened -> activate
//   again:  OnShowWhileOpen(params) while the screen is open and active
//   close:  closed(params) = Closed -> co_await ClosedAsync -> destroy, or keep for reuse
//
// Opened runs while a reused screen is still inactive; the part of OpenedAsync after its first wait
// runs with it active. Screens hold no rules or saved state: they read managers and call them.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_params.h"
#include "ui/framework/ui_position.h"

namespace cb {

class UIBase : public engine::Component {
public:
    using Callback = std::function<void(const UIParams&)>;

    eUIPosition uiPosition = eUIPosition::UI;
    UIOptions uiOptions;
    // The locale whose texts the screen was built with; the manager shows it again only in that one.
    std::string builtLocale;
    // What the screen manager calls; bound by the creation hook. Empty before it has run.
    Callback opened;
    Callback closed;

    UIBase() = default;
    UIBase(const UIBase& other);

    // The screen from which this one is normally reached.
    virtual std::optional<std::type_index> ParentUIType() const { return std::nullopt; }
    // The lobby tab this screen belongs to; the tab bar follows the topmost such screen.
    virtual std::optional<EBottomTabType> OwningBottomTab() const { return std::nullopt; }

    // Runs the creation hook unless it has run, and wakes an inactive screen (its destroy hook then
    // frees what that made). The manager calls it on each screen it loads, before its first opening.
    void EnsureCreated();

    // Hides at once, outside the close sequence; for a screen's owner. The manager never calls it.
    virtual void HideDirect() {}
    virtual engine::Task<> OpenedAsync(UIParams params);
    virtual void Opened(const UIParams& params);
    virtual void OnShowWhileOpen(const UIParams& params) {}
    // Every screen of the Popup layer that calls this announces its closing.
    virtual void Closed(const UIParams& params);
    // Awaited before the screen is destroyed or cached: closing animations play here.
    virtual engine::Task<> ClosedAsync(UIParams params);

    void SetActive(bool active);
    bool IsOpenAndActive() const;

protected:
    // The creation hook. Overrides call the base first, then set their layer and options.
    virtual void OnCreate();

private:
    void Awake() override { EnsureCreated(); }
    bool _created = false;
};

}  // namespace cb
