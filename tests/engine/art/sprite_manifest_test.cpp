/*
 * Checks the manifest from two sides. The ShippedArt tests share one manifest of the real assets
 * and hold the art itself to its rules, such as no errors, no key colours left over and no two
 * icons alike. The SpriteManifest and Theme tests write a small scratch tree with chosen faults or
 * features, load it afresh and compare the errors and pictures with what was written. The SvgPart
 * test needs no files and reads its documents from strings.
 */
#include "engine/art/sprite_manifest.h"

#include <gtest/gtest.h>

#include "engine/art/art_fixture.h"
#include "engine/art/svg_part.h"
#include "engine/render/image.h"
#include "engine/templates/template_library.h"
#include "support/test_file.h"

#include <set>

using engine::SpriteManifest;

namespace {

const SpriteManifest& Shipped() {
    // Loaded on the first call and kept until the process ends, so the tests that use it pay for
    // one load. It is handed out as const because they all share it.
    static std::unique_ptr<SpriteManifest> manifest = SpriteManifest::Load(art_test::AssetsRoot());
    return *manifest;
}

// The circle is painted in #ff00ff, one of the key colours that must not survive into a finished
// picture, and its tint "act" is a colour the real theme defines.
constexpr const char* kGlyph =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-64 -64 128 128" data-tint="act"><circle r="40" fill="#ff00ff"/></svg>)";

}  // namespace

TEST(ShippedArt, LoadsWithoutErrors) {
    // AssetsRoot gives an empty path when no folder from the working directory upwards holds the
    // theme. Stopping here names that cause, before a load from an empty path buries it in other
    // errors.
    ASSERT_FALSE(art_test::AssetsRoot().empty());
    for (const std::string& error : Shipped().Errors()) ADD_FAILURE() << error;
    EXPECT_GT(Shipped().IconPaths().size(), 50u);
    EXPECT_GT(Shipped().DrawnPaths().size(), 0u);
}

// For every folder of the shipped art, and for a folder whose name begins another's: the paths
// directly in it, drawn first, as filtering every path gives them.
TEST(ShippedArt, AFoldersPathsAreTheOnesDirectlyInIt) {
    std::set<std::string> folders{"Sprites/Ski", "Sprites/Nowhere"};
    // Collects every ancestor folder of every path: "Sprites/UI/Frame/panel" adds "Sprites",
    // "Sprites/UI" and "Sprites/UI/Frame". Folders that hold only other folders are therefore
    // tested too.
    for (const auto& paths : {Shipped().DrawnPaths(), Shipped().IconPaths()})
        for (const std::string& path : paths)
            for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
                folders.insert(path.substr(0, slash));
    for (const std::string& folder : folders) {
        // The slow answer to compare with. "Sprites/UI/Frame/panel" belongs to "Sprites/UI/Frame"
        // but not to "Sprites/UI", since a further slash follows that prefix. The slash added to
        // the folder keeps "Sprites/Ski" from claiming a longer name that starts the same. The
        // comparison includes the order.
        std::vector<std::string> expected;
        for (const auto& paths : {Shipped().DrawnPaths(), Shipped().IconPaths()})
            for (const std::string& path : paths)
                if (path.starts_with(folder + "/") && path.find('/', folder.size() + 1) == std::string::npos)
                    expected.push_back(path);
        EXPECT_EQ(Shipped().PathsDirectlyIn(folder), expected) << folder;
    }
}

TEST(ShippedArt, EveryPathGivesAWellFormedDocument) {
    for (const auto& paths : {Shipped().IconPaths(), Shipped().DrawnPaths()}) {
        for (const std::string& path : paths) {
            std::optional<std::string> svg = Shipped().Svg(path);
            // Must stop the test rather than only record a failure, because the next lines read
            // the optional's value.
            ASSERT_TRUE(svg) << path;
            EXPECT_EQ(engine::CheckSvg(*svg), "") << path;
            // A key colour left in a picture shows as magenta or cyan: a part painted off its keys.
            std::string lower = *svg;
            // Hex colours may be written in either case, so the search is made on a lowered copy.
            // The lambda takes an unsigned char because std::tolower is undefined for negative
            // values, which a plain char can hold.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            for (std::string_view key : {"#ff00ff", "#990099", "#ff99ff", "#00ffff", "#009999", "#99ffff"})
                EXPECT_EQ(lower.find(key), std::string::npos) << path << " keeps " << key;
        }
    }
}

TEST(ShippedArt, NineSliceBordersLeaveAMiddleToStretch) {
    int sliced = 0;
    for (const auto& paths : {Shipped().IconPaths(), Shipped().DrawnPaths()}) {
        for (const std::string& path : paths) {
            std::optional<engine::SliceInsets> slice = Shipped().Slice(path);
            if (!slice) continue;
            ++sliced;
            // Read only for the picture's width and height, so the ids get no prefix and no error
            // text is asked for.
            auto part = engine::ReadSvgPart(*Shipped().Svg(path), "", nullptr);
            ASSERT_TRUE(part) << path;
            // The comparison is strict: borders of 40 and 60 on a width of 100 leave no middle and
            // fail.
            EXPECT_LT(slice->left + slice->right, part->width) << path;
            EXPECT_LT(slice->top + slice->bottom, part->height) << path;
        }
    }
    // Keeps the test from passing with nothing checked, should the manifest stop reporting slices.
    EXPECT_GT(sliced, 30);
}

TEST(ShippedArt, NoTwoIconsLookTheSame) {
    for (const auto& [first, second] : Shipped().LookAlikes())
        ADD_FAILURE() << first << " and " << second
                      << " compose the same picture; make one an alias or change it";
}

TEST(ShippedArt, ComposedIconsRasteriseWithTintsApplied) {
    std::optional<std::string> svg = Shipped().Svg("Sprites/Currency/Gold_Icon");
    ASSERT_TRUE(svg);
    std::optional<engine::Image> image = engine::Image::RasterizeSvg(*svg, 128, 128);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 128);
    EXPECT_GT(image->At(64, 64).a, 0.9f);  // the coin fills the middle
    EXPECT_LT(image->At(1, 1).a, 0.1f);    // a bare icon leaves its corners clear
}

TEST(SpriteManifest, ReportsBrokenEntriesWithFileAndLine) {
    art_test::ScratchAssets assets("broken");
    assets.Write("glyphs/dot.svg", kGlyph);
    assets.Write("glyphs/bad.svg", "<svg viewBox=\"0 0 10 10\"><circle fill=\"url(#nowhere)\"/></svg>");
    assets.Write("icons/a.json", R"({
  "Sprites/Good": { "glyph": "dot" },
  "Sprites/MissingGlyph": { "glyph": "nothing" },
  "Sprites/BadTint": { "glyph": "dot", "tint": "mauve" },
  "Sprites/Typo": { "glyf": "dot" },
  "NotASpritePath": { "glyph": "dot" },
  "Sprites/Loop": { "alias": "Sprites/Loop" }
})");
    // The repeat is expected to be charged to b.json, so the manifest has to take a.json first.
    assets.Write("icons/b.json", R"({ "Sprites/Good": { "glyph": "dot", "tint": "danger" } })");
    assets.Write("Effects/glow.svg",
                 R"(<svg viewBox="0 0 10 10" data-largest="40"><rect width="10" height="10"/></svg>)");
    assets.Write("Effects/vague.svg",
                 R"(<svg viewBox="0 0 10 10" data-largest="big"><rect width="10" height="10"/></svg>)");
    auto manifest = SpriteManifest::Load(assets.Root());
    // The errors are joined and searched for fragments, so neither their order nor further errors
    // matter to this test.
    std::string all;
    for (const std::string& e : manifest->Errors()) all += e + "\n";
    for (const char* expected :
         {"bad.svg: url(#nowhere)", "a.json:3: \"Sprites/MissingGlyph\": glyph \"nothing\"",
          "a.json:4: \"Sprites/BadTint\": tint colour \"mauve\"", "a.json:5:", "a.json:6: \"NotASpritePath\"",
          "a.json:7: alias", "b.json:1: \"Sprites/Good\" is declared twice",
          "vague.svg:1: data-largest \"big\" is not a number of pixels"})
        EXPECT_NE(all.find(expected), std::string::npos) << "missing \"" << expected << "\" in:\n" << all;
    // One bad entry does not spoil the rest: "Sprites/Good" is still served after its second
    // declaration was reported, while the alias that names itself is left out altogether.
    EXPECT_TRUE(manifest->Svg("Sprites/Good"));
    EXPECT_FALSE(manifest->Has("Sprites/Loop"));
    EXPECT_FALSE(manifest->Svg("Sprites/Unknown"));
    // The written 40 comes back as a number. A value that cannot be read gives nothing, the same
    // answer as for a picture that states none.
    EXPECT_EQ(manifest->Largest("Sprites/Effects/glow"), 40.f);
    EXPECT_EQ(manifest->Largest("Sprites/Effects/vague"), std::nullopt);
    EXPECT_EQ(manifest->Largest("Sprites/Good"), std::nullopt);
}

// A file that holds no object of sprite paths is refused whole, whatever is wrong with it; one that
// does is read member by member in the order written, a repeated path taking its later entry.
TEST(SpriteManifest, ReadsAnIconFileAsWrittenAndRefusesOneThatIsNoObject) {
    // In order: nothing, blanks, an array, a bare string, an unclosed object, a trailing comma, a
    // second object after the first, a comment, single quotes and an unknown escape. Some contain
    // a sound entry, yet exactly one error is expected for the whole file.
    for (const char* text : {"", "   ", "[]", "\"Sprites/A\"", "{", R"({ "Sprites/A": { "glyph": "dot" }, })",
                             R"({ "Sprites/A": { "glyph": "dot" } } {})", "// a note\n{}",
                             R"({ 'Sprites/A': {} })", R"({ "Sprites/A": { "glyph": "d\qt" } })"}) {
        art_test::ScratchAssets assets("odd");
        assets.Write("glyphs/dot.svg", kGlyph);
        assets.Write("icons/a.json", text);
        auto manifest = SpriteManifest::Load(assets.Root());
        ASSERT_EQ(manifest->Errors().size(), 1u) << text;
        EXPECT_NE(manifest->Errors()[0].find("a.json:1: not a JSON object of sprite paths"),
                  std::string::npos)
            << text << ": " << manifest->Errors()[0];
    }
    art_test::ScratchAssets assets("ordered");
    assets.Write("glyphs/dot.svg", kGlyph);
    // The file starts with a UTF-8 byte order mark, which must not count as a fault. It stands in
    // an ordinary literal because a raw one would keep the backslashes as text.
    assets.Write("icons/a.json",
                 "\xEF\xBB\xBF"
                 R"({
  "Sprites/Twice": { "glyph": "nothing" },
  "Sprites/Odd": { "zoom": 2, "glyf": "dot" },
  "Sprites/Twice": { "glyph": "dot", "scale": 1 },
  "Wrong/First": 1,
  "Wrong/Second": 2
})");
    auto manifest = SpriteManifest::Load(assets.Root());
    // Three errors for five members. The first "Sprites/Twice" names a missing glyph but is
    // replaced by the later one before it can be reported, and "Sprites/Odd" is reported once, for
    // "zoom", though "glyf" is wrong as well. Within one file a repeated path is no error, unlike
    // a repeat across two files.
    ASSERT_EQ(manifest->Errors().size(), 3u);
    EXPECT_NE(
        manifest->Errors()[0].find(R"(a.json:3: "Sprites/Odd" has an unknown or mistyped field "zoom")"),
        std::string::npos)
        << manifest->Errors()[0];
    EXPECT_NE(manifest->Errors()[1].find("\"Wrong/First\""), std::string::npos) << manifest->Errors()[1];
    EXPECT_NE(manifest->Errors()[2].find("\"Wrong/Second\""), std::string::npos) << manifest->Errors()[2];
    EXPECT_TRUE(manifest->Svg("Sprites/Twice"));
}

TEST(SpriteManifest, ExpandsVariantsAndFollowsAliases) {
    art_test::ScratchAssets assets("variants");
    assets.Write("glyphs/dot.svg", kGlyph);
    assets.Write(
        "frames/box.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 60" data-slice="10 12 14 16"><rect width="100" height="60" fill="#00ffff"/></svg>)");
    assets.Write(
        "Units/Hero.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)");
    assets.Write("icons/a.json", R"({
  "Sprites/Frame_{0}": { "each": "rarity", "frame": "box", "frameTint": "{0}" },
  "Sprites/Same": { "alias": "Sprites/Frame_Rare" },
  "Sprites/HeroAgain": { "alias": "Sprites/HeroAlias" },
  "Sprites/HeroAlias": { "alias": "Sprites/Units/Hero" },
  "Sprites/Twin": { "frame": "box", "frameTint": "Rare" },
  "Sprites/HeroBadge": { "glyph": "dot", "badge": "Sprites/Units/Hero", "corner": "bottomLeft" }
})");
    auto manifest = SpriteManifest::Load(assets.Root());
    // The message may call front() because gtest evaluates it only when the check fails, and then
    // the list is not empty.
    EXPECT_TRUE(manifest->Errors().empty()) << manifest->Errors().front();
    // Six entries are written, but the one with {0} in its name becomes one icon for each rarity,
    // which brings the paths to twelve.
    EXPECT_EQ(manifest->IconPaths().size(), 12u);
    // "HeroAgain" names "HeroAlias", which is written after it, so an alias must be able to point
    // forward as well as along a chain.
    EXPECT_EQ(manifest->Svg("Sprites/HeroAgain"), manifest->Svg("Sprites/Units/Hero"));  // a chain of aliases
    // The {0} in frameTint is filled in as well as the one in the path, so the box's #00ffff gives
    // way to the Epic colour.
    EXPECT_NE(manifest->Svg("Sprites/Frame_Epic")->find("#b565ff"), std::string::npos);
    EXPECT_EQ(manifest->Svg("Sprites/Same"), manifest->Svg("Sprites/Frame_Rare"));
    EXPECT_EQ(manifest->Slice("Sprites/Frame_Common"), (engine::SliceInsets{10, 12, 14, 16}));
    EXPECT_TRUE(manifest->Svg("Sprites/HeroBadge"));
    // An alias may look like what it names; a second entry of the same picture may not.
    auto alike = manifest->LookAlikes();
    // "Sprites/Twin" spells out the same frame and tint that the variant gives for Rare, so those
    // two are paired. "Sprites/Same" shows the same picture too but is an alias, so it adds no
    // pair.
    ASSERT_EQ(alike.size(), 1u);
    EXPECT_EQ(alike[0], (std::pair<std::string, std::string>{"Sprites/Frame_Rare", "Sprites/Twin"}));
}

TEST(SvgPart, RenamesIdsAndTheirReferences) {
    std::string error;
    // The raw string needs its own delimiter because the text holds a closing bracket followed by
    // a quote, in url(#g), which would end a plain one.
    auto part = engine::ReadSvgPart(
        R"svg(<svg viewBox="0 0 4 4" data-tint="act"><defs><linearGradient id="g"/></defs><rect fill="url(#g)"/></svg>)svg",
        "p-", &error);
    ASSERT_TRUE(part) << error;
    // The id and the reference to it must change together, or the fill would point at nothing. The
    // prefix lets parts that use the same id stand in one document.
    EXPECT_NE(part->body.find("id=\"p-g\""), std::string::npos);
    EXPECT_NE(part->body.find("url(#p-g)"), std::string::npos);
    EXPECT_EQ(part->data.at("tint"), "act");
    // In order: an element left unclosed, a root that is not svg, a missing viewBox and a viewBox
    // of no width.
    for (const char* bad : {"<svg viewBox=\"0 0 4 4\"><rect></svg>", "<g viewBox=\"0 0 4 4\"/>", "<svg/>",
                            "<svg viewBox=\"0 0 0 4\"/>"})
        EXPECT_NE(engine::CheckSvg(bad), "") << bad;
}

TEST(Theme, ReportsABadColourWithFileAndLine) {
    art_test::ScratchAssets assets("palette");
    cb::testing::WriteTestFile(assets.Root() / "theme" / "extra.xml",
                               "<Theme>\n  <Value name=\"rarity.Odd\" value=\"blue\"/>\n</Theme>\n");
    std::vector<std::string> errors;
    engine::Palette palette = engine::Palette::Load(assets.Root() / "theme", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("extra.xml:2: colour \"rarity.Odd\""), std::string::npos) << errors[0];
    // A rarity's colour is found by its short name as well as its full one. The colour that could
    // not be read is not kept, so its short name finds nothing.
    EXPECT_EQ(palette.Resolve("Epic"), palette.Resolve("rarity.Epic"));
    EXPECT_EQ(palette.Resolve("act"), engine::Color::Parse("#ffc233"));
    EXPECT_FALSE(palette.Resolve("Odd"));
}
