// Rasterises every sprite and composed icon with the game's own SVG rasteriser and lays them out
// on contact sheets, so that the whole art kit can be looked at in a few pictures.
//
//   coilbreak-art [--assets DIR] [--out DIR] [--cell PIXELS] [--filter TEXT]
//   coilbreak-art --one SPRITE_PATH --size WIDTH [--out DIR]
//   coilbreak-art --effects [--out DIR]   (every effect, shot at seven moments of its life)
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effect_strip.h"
#include "engine/art/sprite_manifest.h"
#include "engine/render/image.h"
#include "engine/text/font_face.h"
#include "engine/text/font_library.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Image;
using engine::SpriteManifest;

// Eight columns by eight rows make at most 64 pictures on a sheet.
constexpr int kColumns = 8;
constexpr int kRowsPerSheet = 8;
// Used between cells and also as the margin around the sheet.
constexpr int kGap = 12;
constexpr int kLabelSize = 18;
// A label starts 2 pixels under its cell and its baseline lies 18 below that, so 6 of the 26
// pixels are left for the tails of letters.
constexpr int kLabelHeight = 26;
constexpr Color kSheetColor = Color::Rgba8(0x14, 0x1a, 0x33);
constexpr Color kCellColor = Color::Rgba8(0x1d, 0x24, 0x47);

struct Options {
    fs::path assets = "assets";
    fs::path out = "build/art";
    // Side of a square cell in pixels; effect strips use it as the height of the picture and the
    // width of each shot.
    int cell = 192;
    // Empty keeps every path, since an empty string is found in any text.
    std::string filter;
    std::string one;
    // Zero or less means no width was asked for, and main then takes 1024.
    int oneWidth = 0;
    bool effects = false;
};

// False means that the usage text should be shown: an unknown option, or a cell of 16 pixels or
// less.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves `i` on past the value, so the loop does not read it as an option. An option that
        // ends the line gets an empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--assets")
            o.assets = next();
        else if (arg == "--out")
            o.out = next();
        else if (arg == "--cell")
            o.cell = std::atoi(next().c_str());
        else if (arg == "--filter")
            o.filter = next();
        else if (arg == "--one")
            o.one = next();
        else if (arg == "--size")
            o.oneWidth = std::atoi(next().c_str());
        else if (arg == "--effects")
            o.effects = true;
        else
            return false;
    }
    // `atoi` gives 0 for text that is not a number, so a malformed --cell is refused here too.
    return o.cell > 16;
}

// The picture of one path, fitted inside a square of `side` with its proportions kept.
std::optional<Image> Render(const SpriteManifest& manifest, const std::string& path, int side) {
    // No value comes back when the manifest has no SVG for the path, so callers treat that like
    // any picture that cannot be drawn.
    std::optional<std::string> svg = manifest.Svg(path);
    if (!svg) return std::nullopt;
    return Image::RasterizeSvg(*svg, side, side);
}

// Writes the last part of a sprite path under its cell, in the game's own type, cut to fit.
class Labeller {
public:
    Labeller() : face_(engine::FontFiles::FindSystemFonts().latin, 0) {}

    // Works in two passes: the first measures letters until the width is used up, the second draws
    // the ones that fitted, centred under the cell.
    void Write(Image& page, std::string_view path, int x, int y, int width) {
        // Without a slash `rfind` gives `npos`, and adding 1 wraps it to 0, so the whole path is
        // the name.
        std::string_view name = path.substr(path.rfind('/') + 1);
        float pen = 0;
        std::string shown;
        for (char c : name) {
            float advance = face_.Measure(static_cast<unsigned char>(c), false).advance * kLabelSize;
            if (pen + advance > width) break;
            pen += advance;
            shown += c;
        }
        // `pen` now holds the width of the letters kept. A name 100 pixels wide under a 192 pixel
        // cell starts 46 pixels in.
        int penX = x + int((width - pen) / 2), baseline = y + kLabelSize;
        for (char c : shown) {
            auto cp = static_cast<char32_t>(static_cast<unsigned char>(c));
            if (auto glyph = face_.Rasterise(cp, kLabelSize, 0, false)) {
                for (int gy = 0; gy < glyph->height; ++gy)
                    for (int gx = 0; gx < glyph->width; ++gx) {
                        float a = glyph->alpha[size_t(gy) * glyph->width + gx] / 255.f;
                        // `top` counts upwards from the baseline while the rows of the page count
                        // downwards, hence the subtraction.
                        int px = penX + glyph->left + gx, py = baseline - glyph->top + gy;
                        page.Set(px, py, Color::Lerp(page.At(px, py), kLabelColor, a).WithAlpha(1));
                    }
            }
            // Rounds the advance to whole pixels, because glyphs are placed on whole pixels. The
            // pen moves on even when no glyph came back.
            penX += int(face_.Measure(cp, false).advance * kLabelSize + 0.5f);
        }
    }

private:
    static constexpr Color kLabelColor = Color::Rgba8(0x9a, 0xa5, 0xd6);
    engine::FontFace face_;
};

void FillRect(Image& page, int x, int y, int w, int h, Color color) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) page.Set(px, py, color);
}

// Draws `source` over the page with its alpha; the page itself is opaque.
void Blend(Image& page, const Image& source, int x, int y) {
    for (int sy = 0; sy < source.Height(); ++sy) {
        for (int sx = 0; sx < source.Width(); ++sx) {
            // The source's alpha serves only as the weight of the mix, so its colour is made
            // opaque first. At alpha 0.5 the result lies midway between the two colours.
            Color s = source.At(sx, sy), d = page.At(x + sx, y + sy);
            page.Set(x + sx, y + sy, Color::Lerp(d, s.WithAlpha(1), s.a).WithAlpha(1));
        }
    }
}

// Returns how many pictures or sheets failed. A failure is reported and counted but does not stop
// the rest.
int WriteSheets(const SpriteManifest& manifest, const std::vector<std::string>& paths,
                const std::string& kind, const Options& o, std::ofstream& index, Labeller& labels) {
    int failures = 0, perSheet = kColumns * kRowsPerSheet;
    for (size_t first = 0, sheet = 0; first < paths.size(); first += perSheet, ++sheet) {
        size_t count = std::min(paths.size() - first, size_t(perSheet));
        // Rounds up, so the last sheet is only as tall as it needs to be. With 150 paths the
        // sheets hold 64, 64 and 22, and the last has (22 + 7) / 8 = 3 rows.
        int rows = int((count + kColumns - 1) / kColumns);
        int rowHeight = o.cell + kLabelHeight + kGap;
        Image page(kColumns * (o.cell + kGap) + kGap, rows * rowHeight + kGap, kSheetColor);
        std::string name = fmt::format("{}_{}.png", kind, sheet);
        for (size_t i = 0; i < count; ++i) {
            // With 192 pixel cells, picture 10 falls in column 2 of row 1, counted from 0, at x =
            // 12 + 2 * 204 = 420 and y = 12 + 230 = 242.
            int x = kGap + int(i % kColumns) * (o.cell + kGap), y = kGap + int(i / kColumns) * rowHeight;
            FillRect(page, x, y, o.cell, o.cell, kCellColor);
            const std::string& path = paths[first + i];
            // The label goes on before the picture is tried, so a failed one leaves an empty cell
            // with its name under it.
            labels.Write(page, path, x, y + o.cell + 2, o.cell);
            std::optional<Image> image = Render(manifest, path, o.cell);
            if (!image) {
                std::fprintf(stderr, "%s: cannot be rasterised\n", path.c_str());
                ++failures;
                continue;
            }
            // Keeping its proportions may leave the picture smaller than the cell, so it is
            // centred both ways.
            Blend(page, *image, x + (o.cell - image->Width()) / 2, y + (o.cell - image->Height()) / 2);
            // Rows and columns are counted from 1 here, for a reader looking at the sheet.
            index << fmt::format("{} row {} column {}: {}\n", name, i / kColumns + 1, i % kColumns + 1, path);
        }
        if (!page.SavePng((o.out / name).string())) {
            std::fprintf(stderr, "%s: cannot be written\n", (o.out / name).c_str());
            ++failures;
        }
    }
    return failures;
}

// Battle effects play in world units, a few units across; canvas effects in canvas pixels.
constexpr float kWorldHalfHeight = 1.6f;
constexpr float kCanvasHalfHeight = 700;

// Returns an exit code, 0 or 1, where WriteSheets returns a count.
int WriteEffects(std::shared_ptr<const SpriteManifest> manifest, const Options& o) {
    int failures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(o.assets / "effects")) {
        if (entry.path().extension() != ".json") continue;
        // The folder directly above the file decides the scale: `ui` means canvas pixels, any
        // other name world units.
        bool onCanvas = entry.path().parent_path().filename() == "ui";
        fs::path file = o.out / ("effect_" + entry.path().stem().string() + ".png");
        if (!WriteEffectStrip(entry.path(), manifest, onCanvas ? kCanvasHalfHeight : kWorldHalfHeight, o.cell,
                              file)) {
            std::fprintf(stderr, "%s: cannot be shot\n", entry.path().c_str());
            ++failures;
        }
    }
    std::printf("effect strips in %s\n", o.out.c_str());
    return failures == 0 ? 0 : 1;
}

}  // namespace

// Exits with 2 for bad arguments, 1 when something failed and 0 otherwise. --effects is looked at
// before --one, so it wins when both are given.
int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: coilbreak-art [--assets DIR] [--out DIR] [--cell PIXELS] [--filter TEXT]\n"
                     "       coilbreak-art --one SPRITE_PATH --size WIDTH [--out DIR]\n"
                     "       coilbreak-art --effects [--out DIR]\n");
        return 2;
    }
    std::shared_ptr<const SpriteManifest> manifest = SpriteManifest::Load(o.assets);
    // Manifest errors do not stop the run; the sheets are still made, and the last line turns the
    // errors into exit code 1.
    for (const std::string& error : manifest->Errors()) std::fprintf(stderr, "%s\n", error.c_str());
    fs::create_directories(o.out);

    if (o.effects) return WriteEffects(manifest, o);

    if (!o.one.empty()) {
        std::optional<Image> image = Render(*manifest, o.one, o.oneWidth > 0 ? o.oneWidth : 1024);
        fs::path file = o.out / (fs::path(o.one).filename().string() + ".png");
        if (!image || !image->SavePng(file.string())) {
            std::fprintf(stderr, "%s: cannot be rasterised\n", o.one.c_str());
            return 1;
        }
        std::printf("%s\n", file.c_str());
        return 0;
    }

    // Takes the list by value, so it filters a copy of its own. The match is case-sensitive and
    // may lie anywhere in the path.
    auto keep = [&](std::vector<std::string> paths) {
        std::erase_if(paths, [&](const std::string& p) { return p.find(o.filter) == std::string::npos; });
        return paths;
    };
    std::ofstream index(o.out / "index.txt");
    Labeller labels;
    // Both calls write to the same index. Its lines name their sheet, so they can be read in
    // whichever order the two calls run.
    int failures = WriteSheets(*manifest, keep(manifest->IconPaths()), "icons", o, index, labels) +
                   WriteSheets(*manifest, keep(manifest->DrawnPaths()), "drawn", o, index, labels);
    std::printf("contact sheets in %s (see index.txt)\n", o.out.c_str());
    return failures == 0 && manifest->Errors().empty() ? 0 : 1;
}
