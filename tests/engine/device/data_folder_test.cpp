/*
 * Checks where the data folder lies, which folders are refused, and that paths given to it cannot
 * lead outside. An open folder object holds the folder's lock for as long as it lives, so the
 * tests end the holder, by reset or by leaving a block, before they expect another open to
 * succeed. The device test runs the same rule through the layer above, where the settings, the id
 * and the log live in that folder.
 */
#include "engine/device/data_folder.h"

#include "engine/device/device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "support/scratch_folder.h"
#include "support/test_file.h"

using engine::DataFolder;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the test. The old value is copied, as the text getenv
    // points to may change with the next setenv.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty old_ means the variable was not set before, so it is removed again rather than left
    // as an empty text.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataFolder, ResolvesTheCommandLineThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        // The chosen path wins even with XDG_DATA_HOME set, and is taken as it is, with no
        // "coilbreak" added below it.
        EXPECT_EQ(DataFolder::Resolve("/chosen"), "/chosen");
        EXPECT_EQ(DataFolder::Resolve(), "/xdg/data/coilbreak");
    }
    {
        // A relative XDG_DATA_HOME counts as not set, so the result falls back to the one under
        // HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(DataFolder::Resolve(), "/home/player/.local/share/coilbreak");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataFolder::Resolve(), "/home/player/.local/share/coilbreak");
}

TEST(DataFolder, ASecondInstanceIsTurnedAwayUntilTheFirstEnds) {
    cb::testing::ScratchFolder temp{"device"};
    auto path = temp / "data";
    std::string error;
    auto first = DataFolder::Open(path, &error);
    ASSERT_TRUE(first) << error;
    struct stat info{};
    stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Both opens come from this one process, so the lock has to hold between two openers in a
    // process, not just between processes.
    auto second = DataFolder::Open(path, &error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find("already running"), std::string::npos) << error;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;

    // Destroying the first object gives up the lock; no file has to be removed by hand before the
    // next open.
    first.reset();
    EXPECT_TRUE(DataFolder::Open(path, &error)) << error;
}

TEST(DataFolder, AnUnwritableFolderGivesOneSentenceAndTouchesNothing) {
    cb::testing::ScratchFolder temp{"device"};
    cb::testing::WriteTestFile(temp / "a-file", "kept");
    std::string error;
    // A plain file stands where a parent folder is needed. That stops root as well, whom missing
    // write permission would not stop.
    EXPECT_FALSE(DataFolder::Open(temp / "a-file" / "data", &error));
    EXPECT_NE(error.find("cannot write to its data folder"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '.') >= 1 && error.back() == '.', true) << error;
    EXPECT_FALSE(DataFolder::Open(temp / "a-file", &error));
    std::ifstream in(temp / "a-file");
    std::string contents((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(contents, "kept");
}

// Another user could plant links in such a folder, through which the game would write its logs and
// settings into the player's own files: it is refused whole, with nothing made inside.
TEST(DataFolder, AFolderAnotherUserMayChangeIsRefusedUntouched) {
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
        bool opens;
    };
    const uid_t me = ::geteuid();
    // Write permission for others is what refuses a folder, and the sticky bit does not redeem it.
    // Write permission for the group alone is accepted.
    std::vector<Case> cases = {
        {"open to others", 0777, me, false},
        {"open to others, sticky", 01777, me, false},
        {"written by the group", 0770, me, true},
        {"the player's", 0755, me, true},
    };
    // Giving a folder to another user takes root's rights, so this case is added only when the
    // tests run as root.
    if (me == 0) cases.push_back({"another user's", 0755, 65534, false});
    for (const Case& c : cases) {
        cb::testing::ScratchFolder temp{"device"};
        auto path = temp / "chosen";
        std::filesystem::create_directory(path);
        // The mode is set by chmod because the umask would cut bits such as 0777's from a folder
        // as it is created.
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0) << c.name;
        ASSERT_EQ(::chown(path.c_str(), c.owner, ::getegid()), 0) << c.name;
        std::string error;
        auto folder = DataFolder::Open(path, &error);
        EXPECT_EQ(bool(folder), c.opens) << c.name << ": " << error;
        if (c.opens) continue;
        EXPECT_NE(error.find("will not use the data folder " + path.string()), std::string::npos) << error;
        // The refusal has to come before the lock file is made, or the folder would no longer be
        // empty.
        EXPECT_TRUE(std::filesystem::is_empty(path)) << c.name;
    }
}

// A folder the game makes is the player's alone even where everyone's files start open to all.
TEST(DataFolder, AFolderItMakesOpensUnderAnOpenUmask) {
    cb::testing::ScratchFolder temp{"device"};
    // The umask belongs to the whole process. It is put back right after the open, ahead of the
    // assertions, which may leave the test early.
    mode_t old = ::umask(0);
    std::string error;
    auto folder = DataFolder::Open(temp / "made", &error);
    ::umask(old);
    ASSERT_TRUE(folder) << error;
    struct stat info{};
    ASSERT_EQ(::stat((temp / "made").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(DataFolder, CacheFilesStayInsideTheFolder) {
    cb::testing::ScratchFolder temp{"device"};
    std::string error;
    auto folder = DataFolder::Open(temp / "data", &error);
    ASSERT_TRUE(folder) << error;
    // BalanceData does not exist yet; the write makes it.
    EXPECT_TRUE(folder->WriteFile("BalanceData/CardData", "ciphered"));
    EXPECT_TRUE(folder->WriteFile("BalanceData/StageData", "ciphered too"));
    EXPECT_EQ(folder->ReadFile("BalanceData/CardData"), "ciphered");
    // The names come sorted and without the folder's own name in front.
    EXPECT_EQ(folder->ListFiles("BalanceData"), (std::vector<std::string>{"CardData", "StageData"}));
    EXPECT_TRUE(folder->DeleteFile("BalanceData/CardData"));
    EXPECT_FALSE(folder->ReadFile("BalanceData/CardData"));
    EXPECT_TRUE(folder->DeleteFolder("BalanceData"));
    EXPECT_TRUE(folder->ListFiles("BalanceData").empty());
    // Deleting a cache folder leaves the lock file, which lies beside it in the data folder.
    EXPECT_TRUE(std::filesystem::exists(temp / "data" / ".lock"));

    // "BalanceData/../../x" goes down one level and up two, so it ends outside. "./x" and "a/./b"
    // would stay inside, yet they are refused too.
    for (const char* bad : {"../outside", "/etc/passwd", "BalanceData/../../x", "", "./x", "a/./b"}) {
        EXPECT_FALSE(DataFolder::IsSafeRelativePath(bad)) << bad;
        EXPECT_FALSE(folder->WriteFile(bad, "x")) << bad;
        EXPECT_FALSE(folder->ReadFile(bad)) << bad;
        EXPECT_FALSE(folder->DeleteFile(bad)) << bad;
        EXPECT_FALSE(folder->DeleteFolder(bad)) << bad;
    }
    // This is where "../outside" would have landed, seen from the data folder.
    EXPECT_FALSE(std::filesystem::exists(temp / "outside"));
}

TEST(Device, OpensTheFolderThenItsFilesAndRefusesASecondInstanceUntouched) {
    cb::testing::ScratchFolder temp{"device"};
    std::string error;
    std::string id;
    {
        auto device = engine::Device::Open((temp / "data").string(), &error);
        ASSERT_TRUE(device) << error;
        EXPECT_EQ(engine::Device::Current(), device.get());
        EXPECT_EQ(engine::Device::CurrentSettings(), &device->Settings());
        id = device->Id();
        // Nothing flushes here: the value must reach the disk as the device ends with this block,
        // for the reopened one to read it below.
        device->Settings().SetString("SelectedLocale", "ja");

        auto second = engine::Device::Open((temp / "data").string(), &error);
        EXPECT_FALSE(second);
        EXPECT_NE(error.find("already running"), std::string::npos) << error;
        // Opening the log moves an existing one to .previous. That no such file exists shows the
        // second instance was turned away at the lock, before it touched the running game's log.
        EXPECT_FALSE(std::filesystem::exists(temp / "data" / "logs" / "coilbreak.log.previous"));
    }
    EXPECT_EQ(engine::Device::Current(), nullptr);
    EXPECT_EQ(engine::Device::CurrentSettings(), nullptr);
    auto again = engine::Device::Open((temp / "data").string(), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->Id(), id);
    EXPECT_EQ(again->Settings().GetString("SelectedLocale"), "ja");
    // Now the open went through, so the first run's log was moved aside.
    EXPECT_TRUE(std::filesystem::exists(temp / "data" / "logs" / "coilbreak.log.previous"));
}
