// The frost that DrFrost's bands draw is where they hit: each band's picture covers its trigger's
// bounds, shows over what the trigger reaches and stays clear wherever it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "battle/flow/pools/prefab_library.h"
#include "engine/art/art_fixture.h"
#include "engine/art/sprite_manifest.h"
#include "engine/physics/collider.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "units_fixture.h"

namespace cb::testing {
namespace {

constexpr int kPixels = 240;     // the picture's size in each direction, stretched to the sprite
constexpr int kSamples = 48;     // points tested in each direction
constexpr float kClear = 0.02f;  // an alpha at most this shows nothing

class FrostArtTest : public UnitsTest {
protected:
    FrostArtTest() : UnitsTest(false) {}
};

// The main band (a box), the Dragoon's mini blizzard (a disc) and the fan's wedge, which narrows
// toward the unit: drawn as the blizzard's band stretched into a box, its far corners showed frost
// that hurt no one and the walkers hurt near the unit stood outside it.
TEST_F(FrostArtTest, EachBandDrawsTheShapeItHits) {
    const auto manifest = engine::SpriteManifest::Load(art_test::AssetsRoot());
    ASSERT_TRUE(manifest);
    const struct {
        const char* path;
        const char* picture;
    } bands[] = {{"Prefabs/Units/DrFrostBlizzard", "Band"},
                 {"Prefabs/Units/DrFrostMiniBlizzard", "Disc"},
                 {"Prefabs/Units/DrFrostFanBlizzard", "Wedge"}};
    for (const auto& band : bands) {
        SCOPED_TRACE(band.path);
        ASSERT_TRUE(PrefabLibrary::Load(band.path));
        engine::Node* node = PrefabLibrary::Instantiate(band.path, 0, 0);
        ASSERT_NE(node, nullptr);
        auto* trigger = node->GetComponent<engine::Collider>();
        engine::Node* child = node->FindChild(band.picture);
        auto* sprite = child ? child->GetComponent<engine::SpriteRenderer>() : nullptr;
        ASSERT_NE(trigger, nullptr);
        ASSERT_NE(sprite, nullptr);
        // Standing at the origin unturned and unscaled, the band's place is its own shape's.
        const engine::Rect bounds = trigger->Bounds();
        const engine::Vec2 size = sprite->size;
        const engine::Vec2 low = child->LocalPosition() - size * 0.5f;
        EXPECT_NEAR(low.x, bounds.Left(), 1e-4f);
        EXPECT_NEAR(low.y, bounds.Bottom(), 1e-4f);
        EXPECT_NEAR(size.x, bounds.w, 1e-4f);
        EXPECT_NEAR(size.y, bounds.h, 1e-4f);

        const std::optional<std::string> svg = manifest->Svg(std::string(sprite->sprite));
        ASSERT_TRUE(svg) << std::string(sprite->sprite);
        const std::optional<engine::Image> image =
            engine::Image::RasterizeSvgStretched(*svg, kPixels, kPixels);
        ASSERT_TRUE(image);
        // Past the edge by this much a point is clear of the picture's soft rim.
        const float margin = 0.03f * std::max(size.x, size.y);
        int inside = 0, drawnInside = 0, drawnOutside = 0;
        engine::Vec2 firstOutside;
        for (int i = 0; i < kSamples; ++i)
            for (int j = 0; j < kSamples; ++j) {
                const float u = (static_cast<float>(i) + 0.5f) / kSamples;
                const float v = (static_cast<float>(j) + 0.5f) / kSamples;
                const engine::Vec2 point{low.x + u * size.x, low.y + v * size.y};
                // Rows run from the top of the picture.
                const float alpha =
                    image->At(static_cast<int>(u * kPixels), static_cast<int>((1 - v) * kPixels)).a;
                if (trigger->OverlapPoint(point)) {
                    ++inside;
                    drawnInside += alpha > kClear;
                } else if (engine::Vec2::Distance(trigger->ClosestPoint(point), point) > margin &&
                           alpha > kClear && drawnOutside++ == 0) {
                    firstOutside = point;
                }
            }
        EXPECT_EQ(drawnOutside, 0) << "frost drawn outside what it hits, first at " << firstOutside.x << ", "
                                   << firstOutside.y;
        ASSERT_GT(inside, 0);
        // Each picture keeps a soft rim inside its trigger's edge: the main band's is 8 % of its
        // height on either side, so a fifth of the points it hits may show nothing.
        EXPECT_GE(drawnInside, inside * 4 / 5)
            << "of " << inside << " points it hits, " << drawnInside << " are drawn";
        node->Destroy();
    }
}

}  // namespace
}  // namespace cb::testing
