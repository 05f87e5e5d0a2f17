// What a particle effect looks like, as art files describe it: how and where particles are born,
// how they move, and how their size and colour change over their life. Read once, shared by
// every ParticleSystem that plays it. Effect files are its JSON: enumerations by name, colours
// as "#rrggbbaa", ranges as {"min", "max"}.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/records/fields.h"
#include "engine/render/color_gradient.h"
#include "engine/render/draw_types.h"
#include "engine/values/enum_names.h"

namespace engine {

struct FloatRange {
    float min = 0;
    float max = 0;
    static constexpr FloatRange Of(float v) { return {v, v}; }
    FIELDS(min, max)
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle of the effect
    int count = 10;
    int cycles = 1;  // how many times it repeats
    float interval = 0.1f;
    FIELDS(time, count, cycles, interval)
};

// Point; Circle: anywhere inside radius, or on its rim with fromEdge; Box: anywhere inside box;
// Line: along a line of box.x, centred.
CB_ENUM(EmitterShape, uint8_t, Point, Circle, Box, Line)

// Local: particles move with the emitter (a halo). World: they stay where they were born (smoke).
CB_ENUM(SimulationSpace, uint8_t, Local, World)

struct ParticleEffect {
    std::string sprite;  // atlas name; empty draws plain squares of colour
    float duration = 1;  // seconds of one cycle of emission
    bool loop = true;
    float startDelay = 0;
    int maxParticles = 100;

    float rate = 10;  // particles a second
    std::vector<ParticleBurst> bursts;

    FloatRange lifetime = FloatRange::Of(1);
    FloatRange speed = FloatRange::Of(1);
    FloatRange size = FloatRange::Of(0.2f);
    FloatRange rotation = FloatRange::Of(0);  // degrees at birth
    FloatRange spin = FloatRange::Of(0);      // degrees a second
    float angle = 90;      // degrees, the direction of emission in the emitter's space (90 = up)
    float spread = 360;    // degrees, the width of the cone around it
    bool outward = false;  // on a circle, fly away from the centre instead of along angle

    Vec2 gravity;    // units a second squared, in world space
    float drag = 0;  // share of speed lost a second
    bool alignToVelocity = false;

    Color startColor = Color::White();
    Color startColorAlt = Color::White();  // each particle picks between the two
    ColorGradient colorOverLife;
    FloatCurve sizeOverLife;

    EmitterShape shape = EmitterShape::Point;
    float radius = 0;
    Vec2 box;
    bool fromEdge = false;

    SimulationSpace space = SimulationSpace::Local;
    BlendMode blend = BlendMode::Alpha;
    std::string sortingLayer;  // empty: "Default"
    int order = 0;

    FIELDS(sprite, duration, loop, startDelay, maxParticles, rate, bursts, lifetime, speed, size, rotation,
           spin, angle, spread, outward, gravity, drag, alignToVelocity, startColor, startColorAlt,
           colorOverLife, sizeOverLife, shape, radius, box, fromEdge, space, blend, sortingLayer, order)
};

}  // namespace engine
