/*
 * Turns a particle effect file into a strip of seven shots in one PNG. The effect is read from
 * JSON, a headless platform supplies a renderer, and one particle system is stepped forward from
 * shot to shot. Each shot is drawn through a camera of its own into its slice of the shared
 * target, which is read back once at the end.
 */
#include "effect_strip.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/device/atomic_file.h"
#include "engine/platform/platform.h"
#include "engine/records/record_json.h"
#include "engine/render/camera_view.h"
#include "engine/render/draw_list.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"

namespace {

using namespace engine;

// Moments of an effect's life worth seeing, in seconds after it starts.
constexpr float kMoments[] = {0.03f, 0.08f, 0.16f, 0.28f, 0.45f, 0.7f, 1.0f};
constexpr float kStep = 1.f / 60;
constexpr Color kBackdrop = Color::Rgba8(0x2a, 0x23, 0x57);

// Reports both an unreadable file and bad JSON on stderr, so the caller only has to return false.
std::optional<ParticleEffect> ReadEffect(const std::filesystem::path& file) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
        return std::nullopt;
    }
    try {
        return ReadJsonText<ParticleEffect>(*text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
        return std::nullopt;
    }
}

}  // namespace

bool WriteEffectStrip(const std::filesystem::path& effectFile, std::shared_ptr<const SpriteManifest> sprites,
                      float halfHeight, int cell, const std::filesystem::path& out) {
    std::optional<ParticleEffect> effect = ReadEffect(effectFile);
    if (!effect) return false;
    constexpr int kFrames = std::size(kMoments);
    PlatformOptions options;
    options.headless = true;
    options.width = cell * kFrames;
    options.height = cell;
    auto platform = Platform::Start(options);
    if (!platform) return false;
    Renderer& renderer = platform->GetRenderer();
    SpriteAtlas atlas(renderer);
    ServeFromManifest(atlas, std::move(sprites));
    SpriteId sprite = atlas.Find(effect->sprite);

    ParticleSystem system(std::make_shared<ParticleEffect>(*effect));
    // A fixed seed makes repeated runs of an effect comparable.
    system.SetSeed(7);
    system.Play();
    renderer.Clear(kBackdrop);
    PixelRect area{0, 0, options.width, options.height};
    Affine emitter{};
    float time = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        // `time` carries over between shots, so a shot falls on the first step at or after its
        // moment: 0.03 s is reached after two steps, at about 0.033 s.
        for (; time < kMoments[frame]; time += kStep) system.Simulate(kStep, emitter);
        CameraView camera;
        camera.halfHeight = halfHeight;
        // The viewport is given in fractions of the target, so each shot gets one seventh of the
        // width.
        camera.viewport = {float(frame) / kFrames, 0, 1.f / kFrames, 1};
        DrawList list;
        camera.Begin(list, area);
        atlas.BeginFrame();
        // The largest particle size, in pixels, decides how big a sprite to ask for.
        float pixels = effect->size.max * list.PixelsPerUnit();
        std::optional<TextureRegion> region =
            sprite ? atlas.Acquire(sprite, pixels, pixels) : std::optional<TextureRegion>();
        system.Write(list, emitter, region.value_or(TextureRegion{}), SortKey{});
        list.Finish();
        renderer.Draw(list);
    }
    return renderer.ReadPixels().SavePng(out.string());
}
