/*
 * Play records each request in a shared last request, then hands that same record to the installed
 * player, if there is one.
 */
#include "ui/framework/ui_sound.h"

#include "engine/app/random.h"
#include "engine/app/reset_registry.h"

namespace cb {
namespace {

constexpr float kClickPitchSpread = 0.05f;

UISound::Player s_player;
UISoundRequest s_last;
// Its own random source: a click must not disturb the game's draws.
engine::Random s_clickPitch(0x5eed);

const engine::ResetRegistration kResetLast("last ui sound", [] { s_last = {}; });

}  // namespace

void UISound::Play(std::string_view name, float volume, float pitch) {
    // Kept even with no player installed, so LastRequest still reports it.
    s_last = {std::string(name), volume, pitch};
    if (s_player) s_player(s_last);
}

void UISound::PlayButtonClick(float volume) {
    // With a spread of 0.05 the pitch falls between 0.95 and 1.05.
    Play("ButtonClick", volume, s_clickPitch.Range(1 - kClickPitchSpread, 1 + kClickPitchSpread));
}

void UISound::SetPlayer(Player player) { s_player = std::move(player); }

const UISoundRequest& UISound::LastRequest() { return s_last; }

}  // namespace cb
