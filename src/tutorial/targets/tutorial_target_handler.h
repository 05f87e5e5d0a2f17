// A tutorial target's handler: it knows which screen holds the target's button, finds the button
// there, and does what the button does when the player taps the overlay over it (presses the real
// button, calls the screen's own operation, or both). Handlers hold only their configuration and
// look everything up again on each call, so they follow screens that open, close and rebuild.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "tutorial/targets/tutorial_target_config.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace cb {

class UIBase;

class TutorialTargetHandler {
public:
    using Result = std::pair<bool, std::string>;

    explicit TutorialTargetHandler(TutorialTargetConfig config) : _config(std::move(config)) {}
    virtual ~TutorialTargetHandler() = default;

    virtual engine::RectTransform* FindTargetButton();
    // The generic press of the button (unless special handling), then the target's own action.
    virtual Result ExecuteLogic();
    virtual bool RequiresSpecialHandling() const { return _config.requiresSpecialHandling; }
    virtual Result ExecuteTargetSpecificLogic() = 0;
    // The node of the screen that holds the button, or none.
    virtual engine::Node* GetTargetUI();

    float GetAnimationDistance() const { return _config.animationDistance; }
    const TutorialTargetConfig& Config() const { return _config; }

    // The rectangle of the first button below `parent` (inactive ones included, in tree order)
    // whose node name contains `fragment`.
    static engine::RectTransform* FindButtonByName(engine::Node* parent, std::string_view fragment);
    // Invokes the press listeners of the first button on `node` or below it, interactable or not.
    static bool PressButtonOn(engine::Node* node);
    static engine::RectTransform* RectOf(engine::Node* node);
    static engine::RectTransform* RectOf(engine::RectTransform* rect) { return rect; }
    static engine::Node* NodeOf(UIBase* screen);

protected:
    // Presses the target's button when there is one; the step counts as done either way.
    Result PressTargetButton(std::string_view done);

    TutorialTargetConfig _config;
};

// Makes the handler of a target; each family of handlers registers its makers from its own file.
class TutorialTargetHandlerFactory {
public:
    using Maker = std::function<std::unique_ptr<TutorialTargetHandler>(TutorialTargetConfig)>;

    // None (and the tutorial blocker hidden) for a target without configuration.
    static std::unique_ptr<TutorialTargetHandler> CreateHandler(ETutorialTarget target);
    static std::unique_ptr<TutorialTargetHandler> CreateHandlerExplicit(ETutorialTarget target,
                                                                        TutorialTargetConfig config);

    // Makes `maker` the target's; returns the maker it replaces.
    static Maker Register(ETutorialTarget target, Maker maker);
    template <class Handler>
    static Maker Register(ETutorialTarget target) {
        return Register(target, [](TutorialTargetConfig config) -> std::unique_ptr<TutorialTargetHandler> {
            return std::make_unique<Handler>(std::move(config));
        });
    }
};

}  // namespace cb
