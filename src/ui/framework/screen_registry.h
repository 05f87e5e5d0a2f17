// Every screen type by its simple name, which is also its template's name ("UI/" + name). Each
// screen registers from its own .cpp, which also registers it as a template component:
//
//     REGISTER_SCREEN(ConfirmPopupUI);
//
// Tools (the driver's `open` step, the tour of screens) open screens by name through it.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/templates/component_registry.h"
#include "ui/framework/ui_params.h"

namespace cb {

class UIBase;
class UIManager;

class ScreenRegistry {
public:
    struct Entry {
        std::type_index type;
        std::string name;
        // Opens the screen of this type with the given parameters.
        std::function<UIBase*(UIManager&, const UIParams&)> show;
    };

    static void Add(Entry entry);
    static const Entry* Find(std::type_index type);
    static const Entry* FindByName(std::string_view name);
    // In name order.
    static std::vector<std::string> Names();
    // Opens a screen of another feature by its name through the screen manager, for a button: a
    // screen that no feature registers yet says "Coming soon." (ComingSoon::Say). Nothing opens
    // before the manager is made.
    static UIBase* ShowByName(std::string_view name, const UIParams& params = {});
    // The same for what the game opens by itself (a returning mode's lobby, an offer's first
    // showing): a screen not built yet opens nothing, and says nothing.
    static UIBase* ShowIfBuilt(std::string_view name, const UIParams& params = {});
    // Through the screen manager's `ShowAsync`, quiet as ShowIfBuilt: done once the screen's
    // opening has run.
    static engine::Task<engine::Ref<UIBase>> ShowByNameAsync(std::string name, UIParams params = {});
};

namespace detail {
template <typename T>
struct ScreenRegistration {
    explicit ScreenRegistration(const char* name);
};
}  // namespace detail

}  // namespace cb

#define REGISTER_SCREEN(T, ...)                       \
    REGISTER_COMPONENT(T __VA_OPT__(, ) __VA_ARGS__); \
    static const ::cb::detail::ScreenRegistration<T> CB_REG_CONCAT(cbScreenRegistration_, __LINE__)(#T)
