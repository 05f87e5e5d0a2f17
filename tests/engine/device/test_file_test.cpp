#include "support/test_file.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/atomic_file.h"
#include "support/scratch_folder.h"

using cb::testing::WriteTestFile;

// A test's own file that does not reach the disk, as on a full one, stops the test at the write
// and names the line that wrote, the file and why; one that does comes back byte for byte.
TEST(WriteTestFile, StopsTheTestAtAWriteThatDoesNotReachTheDisk) {
    cb::testing::ScratchFolder folder{"device"};
    const std::filesystem::path unwritable[] = {"/dev/full", folder / "missing" / "file", folder.Path()};
    for (const auto& file : unwritable) {
        const std::string expected =
            "test_file_test.cpp:" + std::to_string(__LINE__ + 2) + ": could not write " + file.string();
        try {
            WriteTestFile(file, "text");
            ADD_FAILURE() << "the write to " << file << " passed as written";
        } catch (const std::runtime_error& failure) {
            EXPECT_NE(std::string(failure.what()).find(expected), std::string::npos) << failure.what();
        }
    }

    const std::string bytes("with\0nul\r\nends", 14);
    WriteTestFile(folder / "file", "a longer text than the one written over it");
    WriteTestFile(folder / "file", bytes);
    EXPECT_EQ(engine::ReadWholeFile(folder / "file"), bytes);
}
