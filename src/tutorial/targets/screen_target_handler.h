// What the target handlers share: the open screen of a type, the results they report, and the
// handler whose button one getter of one open screen gives.
#pragma once
#include <string>
#include <string_view>

#include "tutorial/targets/tutorial_target_handler.h"
#include "ui/framework/ui_manager.h"

namespace cb::tutorial_targets {

using Result = TutorialTargetHandler::Result;

inline constexpr std::string_view kNoScreenManager = "UIManager not found";

template <class Screen>
Screen* OpenScreen() {
    auto ui = UIManager::Find();
    return ui ? ui->IsOpened<Screen>() : nullptr;
}

inline Result Ok(std::string_view message) { return {true, std::string(message)}; }
inline Result Failed(std::string_view message) { return {false, std::string(message)}; }

// Opens or closes a screen as its button would.
template <class Screen>
Result ShowScreen(std::string_view opened) {
    auto ui = UIManager::Find();
    if (!ui) return Failed(kNoScreenManager);
    ui->Show<Screen>();
    return Ok(opened);
}
template <class Screen>
Result HideScreen(std::string_view closed) {
    auto ui = UIManager::Find();
    if (!ui) return Failed(kNoScreenManager);
    ui->Hide<Screen>();
    return Ok(closed);
}

// A target whose button `Getter` of the open `Screen` gives; no screen, no button.
template <class Screen, auto Getter>
class ScreenButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<Screen>()); }
    engine::RectTransform* FindTargetButton() override {
        Screen* screen = OpenScreen<Screen>();
        return screen ? RectOf((screen->*Getter)()) : nullptr;
    }
};

}  // namespace cb::tutorial_targets
