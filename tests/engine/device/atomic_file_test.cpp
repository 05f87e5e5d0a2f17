#include "engine/device/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scratch_folder.h"
#include "support/test_file.h"

namespace {

// A file comes back byte for byte, whatever its size against the reads; what is not a plain file
// comes back as nothing, and a named pipe without a writer does not hold the reader up.
TEST(ReadWholeFile, GivesEveryByteOfAPlainFileAndNothingOfAnythingElse) {
    cb::testing::ScratchFolder folder{"device"};
    std::string large(300'000, 'x');
    for (size_t i = 0; i < large.size(); i += 4099) large[i] = char(i % 251);
    const std::string cases[] = {"", "a", std::string("with\0nul\nand\r\nends", 18), large};
    for (const std::string& bytes : cases) {
        cb::testing::WriteTestFile(folder / "file", bytes);
        EXPECT_EQ(engine::ReadWholeFile(folder / "file"), bytes) << bytes.size() << " bytes";
    }
    EXPECT_EQ(engine::ReadWholeFile(folder / "missing"), std::nullopt);
    EXPECT_EQ(engine::ReadWholeFile(folder.Path()), std::nullopt) << "a folder";
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(engine::ReadWholeFile(folder / "pipe"), std::nullopt) << "a named pipe";
    std::filesystem::create_symlink(folder / "file", folder / "link");
    EXPECT_EQ(engine::ReadWholeFile(folder / "link"), large) << "a link to a file";
}

}  // namespace
