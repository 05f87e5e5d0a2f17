// The frame rate of a screen the player leaves alone. Outside a battle, once the player has not
// touched the game for a few seconds, frames come at half the rate: an idle lobby's animations
// (its stars, the chests' rays, the snake on its platform) still move, and the machine is not kept
// busy by a screen nobody handles. The first touch brings the full rate back; a battle, which the
// player may watch without touching, always runs at the full rate.
#pragma once
#include <cstdint>
#include <string_view>

namespace coilbreak {

class IdlePace {
public:
    static constexpr double kIdleAfterSeconds = 3;
    static constexpr int kIdleFrameRate = 30;

    // Notes the input events seen so far (a count that grows with each one) at `now`, in seconds.
    void Seen(std::uint64_t inputEvents, double now);
    // The frame rate to hold at `now` in the scene named, given the rate the game asked for.
    int FrameRate(int requested, std::string_view scene, double now) const;

private:
    std::uint64_t events_ = 0;
    double lastInput_ = 0;
};

}  // namespace coilbreak
