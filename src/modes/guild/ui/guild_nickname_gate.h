// Guild actions that show the player's name to others need a chosen nickname: the gate runs the
// action at once for a player who has set one, and after the nickname popup otherwise.
#pragma once
#include <functional>

namespace cb {

class GuildNicknameGate {
public:
    static void Require(std::function<void()> onPassed, std::function<void()> onCancelled = {});
};

}  // namespace cb
