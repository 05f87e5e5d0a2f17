/*
 * Checks how assets are found, cached, reported and kept inside their folder, using a small
 * text-backed type registered before the tests run. Tests write their own files into a scratch
 * folder, and those that load make an Assets over it. Tests that count errors start a log capture
 * just before the loads, so the counts cover those calls alone. The type registration and the
 * process environment are shared by the whole run.
 */
#include "engine/assets/assets.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "asset_fixture.h"

using engine::Assets;
using engine::AssetSource;
using engine::TextAsset;

namespace {

// A kind of asset of the tests' own, read from ".shape" files; "broken" in a file fails its load.
struct Shape {
    std::string text;
};

// Runs while globals are initialised, before gtest starts a test, so the type is known to the
// Assets objects made below. The returned true only gives the constant a value.
const bool kShapeRegistered = [] {
    engine::AssetTypes::Register<Shape>("shape", {".shape", ".shp"},
                                        [](const AssetSource& source) -> std::shared_ptr<Shape> {
                                            auto text = source.ReadAll();
                                            // Null is how a loader says it failed; the broken file
                                            // further down ends as a "could not be loaded" error
                                            // because of it.
                                            if (!text || text->find("broken") != std::string::npos)
                                                return nullptr;
                                            return std::make_shared<Shape>(Shape{*text});
                                        });
    return true;
}();

}  // namespace

TEST(Assets, LoadsByPathOnceAndPrefersTheFirstExtension) {
    AssetFolder folder;
    folder.Write("sprites/ui/button.shp", "second choice");
    // Written after the .shp file, so the result rests on the order of registered extensions and
    // not on which file came first.
    folder.Write("sprites/ui/button.shape", "first choice");
    Assets assets(folder.Path());
    // The file exists but nothing has loaded it yet: Cached looks without loading.
    EXPECT_FALSE(assets.Cached<Shape>("sprites/ui/button"));
    auto shape = assets.Load<Shape>("sprites/ui/button");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->text, "first choice");
    // Compares shared pointers, not text, so an equal copy would fail.
    EXPECT_EQ(assets.Load<Shape>("sprites/ui/button"), shape);
    EXPECT_EQ(assets.Cached<Shape>("sprites/ui/button"), shape);
    // A path that spells out its extension names that one file, which keeps the less preferred one
    // reachable.
    EXPECT_EQ(assets.Load<Shape>("sprites/ui/button.shp")->text, "second choice");
}

// Music is loaded unkept: handed out again while its player holds it, made anew once let go.
TEST(Assets, AnUnkeptLoadLastsAsLongAsItIsHeld) {
    AssetFolder folder;
    folder.Write("audio/track.shape", "loop");
    folder.Write("audio/kept.shape", "kept");
    Assets assets(folder.Path());
    auto first = assets.LoadUnkept<Shape>("audio/track");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "loop");
    EXPECT_EQ(assets.Cached<Shape>("audio/track"), first);
    EXPECT_EQ(assets.LoadUnkept<Shape>("audio/track"), first);
    // Drops the last holder. A cache that kept its own strong reference would still return the
    // asset on the next check.
    first.reset();
    EXPECT_FALSE(assets.Cached<Shape>("audio/track"));
    auto again = assets.LoadUnkept<Shape>("audio/track");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, "loop");
    auto kept = assets.Load<Shape>("audio/kept");
    // An asset that Load already keeps is handed out as it is, not built a second time.
    EXPECT_EQ(assets.LoadUnkept<Shape>("audio/kept"), kept);
}

TEST(Assets, AWrongTypeAtAPathIsNoneAndSaysSo) {
    AssetFolder folder;
    folder.Write("tables/cards.json", R"({"datas": []})");
    Assets assets(folder.Path());
    LogCapture log;
    // TryLoad is silent about an absent file, but a file found there under another type's
    // extension is still an error.
    EXPECT_FALSE(assets.TryLoad<Shape>("tables/cards"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("tables/cards.json, which is not a shape"), std::string::npos)
        << log.errors[0];
    // The same path as the right type is there all the same.
    ASSERT_TRUE(assets.Load<TextAsset>("tables/cards"));
    EXPECT_EQ(assets.Load<TextAsset>("tables/cards")->text, R"({"datas": []})");
}

TEST(Assets, AMissingAssetIsReportedOnceUnlessItMayBeAbsent) {
    AssetFolder folder;
    folder.Write("sprites/broken.shape", "broken");
    Assets assets(folder.Path());
    LogCapture log;
    EXPECT_FALSE(assets.TryLoad<Shape>("sprites/absent"));
    EXPECT_TRUE(log.errors.empty());
    // Three misses give one line: the silent TryLoad before must not use up the report, and the
    // second Load must not repeat it.
    EXPECT_FALSE(assets.Load<Shape>("sprites/absent"));
    EXPECT_FALSE(assets.Load<Shape>("sprites/absent"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("missing asset \"sprites/absent\""), std::string::npos) << log.errors[0];

    EXPECT_FALSE(assets.Load<Shape>("sprites/broken"));
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[1].find("sprites/broken.shape: could not be loaded as shape"), std::string::npos);
}

TEST(Assets, LoadsAFolderInSortedOrderWithItsSubfolders) {
    AssetFolder folder;
    folder.Write("tables/b.shape", "b");
    folder.Write("tables/a.shape", "a");
    folder.Write("tables/a.shp", "a again, not twice");
    folder.Write("tables/deeper/c.shape", "c");
    folder.Write("tables/notes.txt", "not a shape");
    folder.Write("other/d.shape", "d");
    Assets assets(folder.Path());
    std::vector<std::string> seen;
    // Paths come back without extension, which is why a.shape and a.shp make one entry, with the
    // preferred file's text.
    for (auto& [path, shape] : assets.LoadFolder<Shape>("tables")) seen.push_back(path + "=" + shape->text);
    EXPECT_EQ(seen, (std::vector<std::string>{"tables/a=a", "tables/b=b", "tables/deeper/c=c"}));
    EXPECT_EQ(assets.Cached<Shape>("tables/b")->text, "b");
    EXPECT_TRUE(assets.LoadFolder<Shape>("nowhere").empty());
}

TEST(Assets, PathsFromContentStayInsideTheFolder) {
    AssetFolder folder;
    folder.Write("inside.shape", "in");
    // The root is a subfolder and inside.shape sits one level above it, so "../inside" names a
    // real file that a missing check could hand out.
    Assets assets(folder.Path() / "sub");
    LogCapture log;
    for (const char* path : {"../inside", "/etc/passwd", "a/../../inside", "", "a\\b"}) {
        EXPECT_FALSE(Assets::IsSafePath(path)) << path;
        EXPECT_FALSE(assets.Load<Shape>(path)) << path;
    }
    // One error for each of the five refused loads, the empty path included; IsSafePath itself
    // adds none.
    EXPECT_EQ(log.errors.size(), 5u);
    EXPECT_TRUE(assets.LoadFolder<Shape>("..").empty());
    // Parts as a path reads them: runs of slashes part two names, a slash at the end leaves an
    // empty last part, and only "." and ".." are steps out of place.
    for (const char* path : {"a", "a/b/c", "a//b", "...", "a/...", ".a", "a.", "x/.hidden/y"})
        EXPECT_TRUE(Assets::IsSafePath(path)) << path;
    for (const char* path : {"a/", "a//", "//a", ".", "..", "./a", "a/.", "a/./b", "a/..", "a//../b"})
        EXPECT_FALSE(Assets::IsSafePath(path)) << path;
}

TEST(Assets, FindsTheRootBesideTheBuildFileOrWhereTheOverrideSays) {
    AssetFolder folder;
    folder.Write("CMakeLists.txt", "");
    folder.Write("assets/theme/theme.xml", "<Theme/>");
    folder.Write("build/dev/tests/placeholder", "");
    folder.Write("build/assets/decoy", "");  // an assets folder with no build file beside it
    // Clears an override inherited from the shell, which would otherwise decide the search.
    unsetenv("COILBREAK_ASSETS");
    // The walk goes up from tests through dev to build, whose assets folder is passed over, and
    // ends at the folder above.
    EXPECT_EQ(Assets::FindRoot(folder.Path() / "build" / "dev" / "tests"), folder.Path() / "assets");
    EXPECT_EQ(Assets::FindRoot(std::filesystem::path("/")), std::nullopt);

    // The override points at the very folder the search rejected, so a match shows that it wins
    // over the search.
    setenv("COILBREAK_ASSETS", (folder.Path() / "build" / "assets").c_str(), 1);
    EXPECT_EQ(Assets::FindRoot(folder.Path()), folder.Path() / "build" / "assets");
    // The environment belongs to the whole process; a value left set would steer later tests.
    unsetenv("COILBREAK_ASSETS");
}
