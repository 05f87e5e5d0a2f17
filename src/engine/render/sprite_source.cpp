/*
 * Looks a path up in the live atlas, keeps the answer in found_, and turns it into a texture
 * region at the pixel size asked for. AcquireResolved and PrepareResolved use found_.id as it is,
 * so a Resolve that said yes must come first. The answer holds while the atlas serial and the
 * path, or its stamp, still match.
 */
#include "engine/render/sprite_source.h"

#include <cmath>
#include <mutex>
#include <set>
#include <string>

#include "engine/log/log.h"
#include "engine/app/probe_hash.h"
#include <cstdlib>
#include <x86intrin.h>
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"

namespace engine {
namespace {

// The paths that no atlas had, kept for the process: few, each a fault of the content.
std::string_view KeptMissingPath(std::string_view path) {
    static std::mutex guard;
    static std::set<std::string, std::less<>> kept;
    const std::lock_guard lock(guard);
    // A set's nodes never move, so the view returned stays good as more paths come in; a path
    // already kept gives back its first copy.
    return *kept.emplace(path).first;
}

}  // namespace

bool SpriteSource::Resolve(const StampedString& path) {
    Graphics* graphics = Graphics::Current();
    if (!graphics) return false;
    if (found_.atlas == graphics->Atlas().Serial() && path.Stamp() == found_.stamp) return found_.id != 0;
    const bool found = Resolve(path.str());
    // Stamped only when found_ really holds this path: without a Graphics the look-up returns
    // early and leaves the earlier entry in place.
    if (found_.atlas && found_.path == path.str()) found_.stamp = path.Stamp();
    return found;
}

bool SpriteSource::Resolve(std::string_view path) {
    Graphics* graphics = Graphics::Current();
    if (!graphics) return false;
    SpriteAtlas& atlas = graphics->Atlas();
    // Misses are kept as well, with id 0, so a missing path is neither looked up nor logged again
    // until the path or the atlas changes.
    if (found_.atlas == atlas.Serial() && path == found_.path) return found_.id != 0;
    static const bool probeSwap = std::getenv("PROBE_COIN_SWAP") != nullptr;
    const bool probeTimed = probe::g_on;
    const bool old = probeTimed && (probe::Coin() != probeSwap);
    _mm_lfence();
    const uint64_t t0 = __rdtsc();
    _mm_lfence();
    SpriteAtlas::Found found;
    if (old) {
        found_.probeOldPath = path;
        found.id = path.empty() ? 0 : atlas.Find(path);
    } else {
        found = path.empty() ? SpriteAtlas::Found{} : atlas.FindKept(path);
        found_.path = found.id || path.empty() ? found.keptName : KeptMissingPath(path);
    }
    _mm_lfence();
    const uint64_t t1 = __rdtsc();
    if (probeTimed) { probe::g_ticks[old] += t1 - t0; ++probe::g_calls[old]; }
    if (old) {
        found = path.empty() ? SpriteAtlas::Found{} : atlas.FindKept(path);
        found_.path = found.id || path.empty() ? found.keptName : KeptMissingPath(path);
    }
    found_.atlas = atlas.Serial();
    // A plain path brings no stamp. Keeping the previous one would let the stamped overload take
    // this entry for the path that stamp belonged to.
    found_.stamp = kNoStamp;
    found_.id = found.id;
    found_.natural = found_.id ? atlas.NaturalSize(found_.id) : Vec2{};
    found_.slice = atlas.Slice(found_.id);
    if (!path.empty() && found_.id == 0) Log::Error("Sprite \"{}\" is not in the sprite manifest", path);
    return found_.id != 0;
}

std::optional<TextureRegion> SpriteSource::AcquireResolved(float pixelWidth, float pixelHeight, bool grey) {
    return Graphics::Current()->Atlas().Acquire(found_.id, pixelWidth, pixelHeight, grey, region_);
}

std::optional<TextureRegion> SpriteSource::Acquire(std::string_view path, float pixelWidth, float pixelHeight,
                                                   bool grey) {
    if (!Resolve(path)) return std::nullopt;
    return AcquireResolved(pixelWidth, pixelHeight, grey);
}

std::optional<TextureRegion> SpriteSource::Acquire(const StampedString& path, float pixelWidth,
                                                   float pixelHeight, bool grey) {
    if (!Resolve(path)) return std::nullopt;
    return AcquireResolved(pixelWidth, pixelHeight, grey);
}

bool SpriteSource::Prepare(std::string_view path, const DrawList& list, SpriteDraw& draw, bool grey) {
    return Resolve(path) && PrepareResolved(list, draw, grey);
}

bool SpriteSource::PrepareResolved(const DrawList& list, SpriteDraw& draw, bool grey) {
    // Rasterised at the pixels it covers on this view.
    Vec2 scale = draw.transform.Scale();
    float ppu = list.PixelsPerUnit();
    // Absolute values, since a negative size or scale mirrors the sprite but covers as many
    // pixels: size -2 at scale 1.5 and 100 pixels per unit asks for 300.
    auto region = AcquireResolved(std::abs(draw.size.x * scale.x) * ppu,
                                  std::abs(draw.size.y * scale.y) * ppu, grey || list.grey);
    if (!region) return false;
    draw.region = *region;
    draw.naturalSize = found_.natural;
    // A border set by the caller wins over the manifest's slice.
    if (draw.border.IsZero()) draw.border = found_.slice;
    return true;
}

}  // namespace engine
