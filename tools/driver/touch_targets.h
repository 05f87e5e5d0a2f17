// What a player can touch on the screen now: the widgets that react to a tap and that a tap at
// their centre reaches. Steps that play as a player does tap some of them by their role, the
// monkey at random; none at all for a while is a screen that the player cannot leave.
#pragma once
#include <string>
#include <vector>

#include "engine/math/vec2.h"

namespace engine {
class Node;
}

namespace driver {

// Active, on a canvas, and a tap at its centre reaches it (or something inside it).
bool Tappable(const engine::Node* node);
// Every live widget of the running scenes that a tap works (a button that can be pressed, a
// backdrop that closes its popup) or a drag moves (not a list's scrolling), and that a tap
// reaches. In the order of the scenes' trees.
std::vector<engine::Node*> TouchTargets();
// The centre of a widget on the canvas.
engine::Vec2 CentreOf(const engine::Node& node);
// The screens open now, by name, for a step's failure: "LobbyUI, SettingsUI" or "nothing".
std::string OpenScreenNames();
// The same screens' names, one each.
std::vector<std::string> OpenScreens();

}  // namespace driver
