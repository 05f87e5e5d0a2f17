// The sounds of the shared widgets. Screens ask for a sound by its key ("ButtonClick", "BottomTab");
// the sound service plays them on real time, so they are heard while the game is paused. Until the
// sound service is up nothing plays, and asking is harmless.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace cb {

struct UISoundRequest {
    std::string name;
    float volume = 1;
    float pitch = 1;
};

class UISound {
public:
    using Player = std::function<void(const UISoundRequest&)>;

    // A sound on real time, at full volume and pitch unless told otherwise.
    static void Play(std::string_view name, float volume = 1, float pitch = 1);
    // The shared click, with a slight random pitch so repeated clicks do not drone.
    static void PlayButtonClick(float volume = 1);

    // The sound service installs its player here; null removes it.
    static void SetPlayer(Player player);
    // What was last asked for; for tests.
    static const UISoundRequest& LastRequest();
};

}  // namespace cb
