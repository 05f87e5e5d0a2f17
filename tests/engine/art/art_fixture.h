// Finds the project's assets folder from wherever the test runs, and writes small art trees of
// its own for the cases that need a fault on purpose.
#pragma once
#include <filesystem>
#include <string>

#include "support/scratch_folder.h"
#include "support/test_file.h"

namespace art_test {

inline std::filesystem::path AssetsRoot() {
    for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "assets" / "theme" / "values.xml")) return dir / "assets";
        if (dir == dir.parent_path()) break;
    }
    return {};
}

// A throw-away assets tree: the real theme, and only the files a test writes.
class ScratchAssets {
public:
    explicit ScratchAssets(const std::string& name) : root_("art-" + name) {
        std::filesystem::create_directories(root_ / "theme");
        std::filesystem::copy_file(AssetsRoot() / "theme" / "values.xml", root_ / "theme" / "values.xml");
    }

    void Write(const std::string& relative, const std::string& text) const {
        auto file = root_ / "sprites" / relative;
        std::filesystem::create_directories(file.parent_path());
        cb::testing::WriteTestFile(file, text);
    }
    const std::filesystem::path& Root() const { return root_.Path(); }

private:
    cb::testing::ScratchFolder root_;
};

}  // namespace art_test
