/*
 * Finds a tutorial target's button on its screen, presses it, and makes the handler object for a
 * target. The search starts at the node of the open screen, tries the configured path, then the
 * name fragments; a missing manager, screen or button gives null, not an error. Makers sit in one
 * shared map and must be registered before a handler is asked for; creation then joins the
 * target's settings with its maker.
 */
#include "tutorial/targets/tutorial_target_handler.h"

#include <map>
#include <utility>

#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "lobby/screens/lobby_main_ui.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// Built on first use, so a Register call made during another file's static initialisation finds
// the map ready.
std::map<ETutorialTarget, TutorialTargetHandlerFactory::Maker>& Makers() {
    static std::map<ETutorialTarget, TutorialTargetHandlerFactory::Maker> makers;
    return makers;
}

}  // namespace

// ---------------------------------------------------------------- the base's defaults

engine::Node* TutorialTargetHandler::GetTargetUI() {
    auto ui = UIManager::Find();
    return ui ? NodeOf(ui->IsOpened<LobbyMainUI>()) : nullptr;
}

engine::RectTransform* TutorialTargetHandler::FindTargetButton() {
    // The empty path returns before the fragments are tried: alternatives count only beside a
    // path.
    if (!UIManager::Find() || _config.buttonPath.empty()) return nullptr;
    engine::Node* screen = GetTargetUI();
    if (!screen) return nullptr;
    // A child without a rectangle does not end the search; the fragments still get their turn.
    if (engine::Node* child = screen->Find(_config.buttonPath))
        if (engine::RectTransform* rect = RectOf(child)) return rect;
    for (const std::string& fragment : _config.alternativePaths)
        if (engine::RectTransform* rect = FindButtonByName(screen, fragment)) return rect;
    return nullptr;
}

TutorialTargetHandler::Result TutorialTargetHandler::ExecuteLogic() {
    // The target's own action runs and gives the result whether or not a button was found or
    // pressed. A handler that takes this generic press must not also call PressTargetButton, or an
    // interactable button would fire twice.
    if (!RequiresSpecialHandling())
        if (engine::RectTransform* rect = FindTargetButton()) {
            std::vector<engine::Button*> buttons;
            rect->GetNode()->GetComponentsInChildren<engine::Button>(buttons, true);
            // Only the first button counts; if it is not interactable, later ones are not tried.
            if (!buttons.empty() && buttons.front()->IsInteractable()) buttons.front()->onClick.Emit();
        }
    return ExecuteTargetSpecificLogic();
}

engine::RectTransform* TutorialTargetHandler::FindButtonByName(engine::Node* parent,
                                                               std::string_view fragment) {
    // Every name contains the empty string, so an empty fragment would match the first button
    // below the parent.
    if (!parent || fragment.empty()) return nullptr;
    std::vector<engine::Button*> buttons;
    parent->GetComponentsInChildren<engine::Button>(buttons, true);
    for (engine::Button* button : buttons)
        if (button->GetNode() != parent && button->GetNode()->Name().find(fragment) != std::string::npos)
            return RectOf(button->GetNode());
    return nullptr;
}

bool TutorialTargetHandler::PressButtonOn(engine::Node* node) {
    if (!node) return false;
    std::vector<engine::Button*> buttons;
    node->GetComponentsInChildren<engine::Button>(buttons, true);
    // False means there was no node or no button; true says only that the listeners were invoked.
    if (buttons.empty()) return false;
    buttons.front()->onClick.Emit();
    return true;
}

TutorialTargetHandler::Result TutorialTargetHandler::PressTargetButton(std::string_view done) {
    if (engine::RectTransform* button = FindTargetButton()) PressButtonOn(button->GetNode());
    return {true, std::string(done)};
}

// Null in gives null out, so lookups can be chained without a check at each link.
engine::RectTransform* TutorialTargetHandler::RectOf(engine::Node* node) {
    return node ? node->GetComponent<engine::RectTransform>() : nullptr;
}

engine::Node* TutorialTargetHandler::NodeOf(UIBase* screen) { return screen ? screen->GetNode() : nullptr; }

// ---------------------------------------------------------------- the factory

TutorialTargetHandlerFactory::Maker TutorialTargetHandlerFactory::Register(ETutorialTarget target,
                                                                           Maker maker) {
    // Indexing adds an empty maker for a new target, so a first registration returns an empty
    // function. A later one returns the maker it displaced and takes over.
    return std::exchange(Makers()[target], std::move(maker));
}

// Null comes back for a target without settings, one without a maker, and one whose maker throws,
// so callers must check. The blocker is hidden only in the first case.
std::unique_ptr<TutorialTargetHandler> TutorialTargetHandlerFactory::CreateHandler(ETutorialTarget target) {
    std::optional<TutorialTargetConfig> config = TutorialNavigationConfig::GetConfig(target);
    if (!config) {
        if (auto tutorial = Managers::Find<TutorialManager>()) tutorial->HideTutorialBlocker();
        return nullptr;
    }
    try {
        return CreateHandlerExplicit(target, std::move(*config));
    } catch (const std::exception& error) {
        // The settings were moved out by the call above, so the warning relies on the target
        // alone.
        engine::Log::Warn("the tutorial target {} has no handler: {}", engine::EnumName(target),
                          error.what());
        return nullptr;
    }
}

std::unique_ptr<TutorialTargetHandler> TutorialTargetHandlerFactory::CreateHandlerExplicit(
    ETutorialTarget target, TutorialTargetConfig config) {
    auto& makers = Makers();
    auto found = makers.find(target);
    if (found == makers.end()) return nullptr;
    return found->second(std::move(config));
}

}  // namespace cb
