// Probe: every picture the manifest serves, rasterised as written and as rewritten, at many sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/art/art_fixture.h"
#include "engine/art/sprite_manifest.h"
#include "engine/render/image.h"
#include "engine/render/svg_outlines.h"

namespace {

// Two pictures that both failed to rasterise count as equal, and one failure alone as a
// difference. The sizes are compared before the bytes because std::equal is given no end for the
// second range and would read past a shorter one.
bool Same(const std::optional<engine::Image>& a, const std::optional<engine::Image>& b) {
    if (!a || !b) return !a && !b;
    return a->Pixels().size() == b->Pixels().size() &&
           std::equal(a->Pixels().begin(), a->Pixels().end(), b->Pixels().begin());
}

TEST(OutlinesProbe, EveryManifestPictureIsTheSameToTheByte) {
    auto manifest = engine::SpriteManifest::Load(art_test::AssetsRoot());
    std::vector<std::string> paths = manifest->DrawnPaths();
    for (auto& p : manifest->IconPaths()) paths.push_back(p);
    int rewritten = 0, compared = 0, differing = 0;
    for (const std::string& path : paths) {
        auto svg = manifest->Svg(path);
        if (!svg) continue;
        auto faster = engine::OutlinesWithoutEmptySegments(*svg);
        // With no rewritten form there is nothing to compare, so the picture is passed over and
        // not counted.
        if (!faster) continue;
        ++rewritten;
        auto size = engine::Image::SvgSize(*svg);
        if (!size) continue;
        auto size2 = engine::Image::SvgSize(*faster);
        EXPECT_TRUE(size2 && size2->x == size->x && size2->y == size->y) << path << " natural size";
        for (float scale : {0.11f, 0.25f, 0.5f, 0.77f, 1.0f, 1.5f, 2.37f}) {
            // Small pictures can round to nothing: 4 units at 0.11 is 0.44, which rounds to 0 and
            // is raised to 1.
            int w = std::max(1, int(std::lround(size->x * scale))), h = std::max(1, int(std::lround(size->y * scale)));
            for (int margin : {0, 2}) {
                ++compared;
                // The stretched form is asked for three pixels more width at the same height, so
                // that the picture's own proportions no longer fit.
                bool same = Same(engine::Image::RasterizeSvg(*svg, w, h, margin),
                                 engine::Image::RasterizeSvg(*faster, w, h, margin)) &&
                            Same(engine::Image::RasterizeSvgStretched(*svg, w + 3, h, margin),
                                 engine::Image::RasterizeSvgStretched(*faster, w + 3, h, margin));
                // The row form runs only from height 5 up, where h / 3 and h / 2 are 1 and 2; at
                // height 1 both would be 0.
                if (h > 4)
                    same = same && Same(engine::Image::RasterizeSvgRows(*svg, w, h, h / 3, h / 2, margin),
                                        engine::Image::RasterizeSvgRows(*faster, w, h, h / 3, h / 2, margin));
                // A difference is recorded without stopping, so one run lists each path, size and
                // margin that differs.
                if (!same) {
                    ++differing;
                    ADD_FAILURE() << path << " differs at " << w << "x" << h << " margin " << margin;
                }
            }
        }
    }
    // Each rewritten picture with a readable size adds 14 to the compared count, seven scales by
    // two margins. The printout shows how much the run really covered.
    std::printf("probe: %zu paths, %d rewritten, %d size sets compared, %d differ\n", paths.size(), rewritten,
                compared, differing);
}

}  // namespace
