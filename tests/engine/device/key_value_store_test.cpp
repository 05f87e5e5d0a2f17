#include "engine/device/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/clock.h"
#include "engine/app/time.h"
#include "engine/device/atomic_file.h"
#include "engine/device/device_id.h"
#include "engine/log/log.h"
#include "engine/tasks/worker.h"
#include "support/scratch_folder.h"
#include "support/test_file.h"

using engine::KeyValueStore;

namespace {

mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info{};
    stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

// A frame, then a wait (of at most ten seconds) for the worker to run out of jobs: it runs them in
// order, so a write that the frame handed it has landed, and the next frame takes its outcome.
// Whether it took a while, a slow disk say, then changes nothing that the frames see.
bool FrameAndItsWrite(engine::App& app) {
    app.Frame();
    return engine::StartOnWorker([] {}).wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

}  // namespace

TEST(KeyValueStore, KeepsEachTypeAcrossARestart) {
    cb::testing::ScratchFolder folder{"device"};
    auto file = folder / "settings.json";
    {
        KeyValueStore store(file);
        store.SetString("AccessToken", "tok\"en\n한국어");
        store.SetInt("FPS", 60);
        store.SetInt("Low", std::numeric_limits<int>::min());
        store.SetFloat("BGMVolume", 0.1f);
        store.SetString("SelectedLocale", "zh-TW");
        EXPECT_TRUE(store.HasUnsavedChanges());
    }  // an orderly quit flushes
    KeyValueStore store(file);
    EXPECT_EQ(store.GetString("AccessToken"), "tok\"en\n한국어");
    EXPECT_EQ(store.GetInt("FPS"), 60);
    EXPECT_EQ(store.GetInt("Low"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("BGMVolume"), 0.1f);
    EXPECT_FALSE(store.HasUnsavedChanges());
    // A key of another type, or none, gives the fallback.
    EXPECT_EQ(store.GetFloat("FPS", 2.5f), 2.5f);
    EXPECT_EQ(store.GetInt("AccessToken", -1), -1);
    EXPECT_EQ(store.GetString("Missing", "fallback"), "fallback");
    store.DeleteKey("FPS");
    store.Flush();
    EXPECT_FALSE(KeyValueStore(file).HasKey("FPS"));
}

// Each write brings the document of the last one to the values in place: after keys dropped, new
// and of another type, and one that the file held in no known type, the file reads as a store's
// that was only ever given the last values.
TEST(KeyValueStore, AWriteAfterChangesGivesTheFileOfOneGivenOnlyTheLastValues) {
    cb::testing::ScratchFolder folder{"device"};
    auto file = folder / "settings.json";
    cb::testing::WriteTestFile(
        file, R"({"Dropped": 1, "List": [1, 2], "Token": "an old token, long enough", "Volume": 0.5})");
    KeyValueStore store(file);
    store.SetString("Token", "a token");
    store.DeleteKey("Dropped");
    store.SetInt("Volume", 3);
    store.SetString("Added", "new");
    ASSERT_TRUE(store.Flush());
    store.SetString("Volume", "loud");
    store.SetFloat("Token", 0.25f);
    store.SetString("Added", "a text longer than the last one by far");
    ASSERT_TRUE(store.Flush());

    auto fresh = folder / "fresh.json";
    {
        KeyValueStore only(fresh);
        only.SetString("Added", "a text longer than the last one by far");
        only.SetFloat("Token", 0.25f);
        only.SetString("Volume", "loud");
    }
    EXPECT_EQ(engine::ReadWholeFile(file), engine::ReadWholeFile(fresh));
}

TEST(KeyValueStore, FileIsReadableByItsOwnerOnly) {
    cb::testing::ScratchFolder folder{"device"};
    auto file = folder / "settings.json";
    mode_t old = umask(0);
    // A temporary file left with wide rights by something else is narrowed before use.
    cb::testing::WriteTestFile(engine::TemporaryFileFor(file), "x");
    chmod(engine::TemporaryFileFor(file).c_str(), 0666);
    {
        KeyValueStore store(file);
        store.SetString("AccessToken", "secret");
        ASSERT_TRUE(store.Flush());
    }
    umask(old);
    EXPECT_EQ(ModeOf(file), 0600u);
    chmod(file.c_str(), 0644);  // copied in from another machine
    KeyValueStore reopened(file);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(reopened.GetString("AccessToken"), "secret");
}

TEST(KeyValueStore, ALeftoverTemporaryFileFromACrashIsIgnored) {
    cb::testing::ScratchFolder folder{"device"};
    auto file = folder / "settings.json";
    {
        KeyValueStore store(file);
        store.SetInt("FPS", 30);
    }
    cb::testing::WriteTestFile(engine::TemporaryFileFor(file), "{\"FPS\": 12");  // a write cut off half-way
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("FPS"), 30);
    EXPECT_FALSE(std::filesystem::exists(engine::TemporaryFileFor(file)));
}

TEST(KeyValueStore, AKillMidWriteLeavesTheOldFileOrTheNew) {
    cb::testing::ScratchFolder folder{"device"};
    auto file = folder / "settings.json";
    for (int round = 0; round < 8; ++round) {
        pid_t child = fork();
        if (child == 0) {
            KeyValueStore store(file);
            std::string filler(20000, 'f');
            for (int i = store.GetInt("n");; ++i) {
                store.SetInt("n", i);
                store.SetString("filler", filler + std::to_string(i));
                store.Flush();
            }
        }
        usleep(useconds_t(3000 + round * 2500));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        KeyValueStore store(file);
        int n = store.GetInt("n", -1);
        EXPECT_EQ(store.GetString("filler"), n < 0 ? "" : std::string(20000, 'f') + std::to_string(n));
    }
    for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
}

TEST(KeyValueStore, AnUnreadableFileIsSetAsideNotLost) {
    cb::testing::ScratchFolder folder{"device"};
    auto file = folder / "settings.json";
    cb::testing::WriteTestFile(file, "{not settings");
    KeyValueStore store(file);
    EXPECT_FALSE(store.HasKey("FPS"));
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().starts_with("settings.json.unreadable-")) {
            ++kept;
            EXPECT_EQ(engine::ReadWholeFile(entry.path()), "{not settings");
        }
    }
    EXPECT_EQ(kept, 1);
}

// Written at once, or handed to the worker first (whose failure the next flush takes, and then
// fails itself).
TEST(KeyValueStore, AFailedWriteKeepsTheValuesAndTriesAgain) {
    for (const bool fromTheWorker : {false, true}) {
        SCOPED_TRACE(fromTheWorker ? "from the worker" : "at once");
        cb::testing::ScratchFolder folder{"device"};
        auto file = folder / "later" / "settings.json";  // its folder does not exist yet
        KeyValueStore store(file);
        store.SetInt("FPS", 45);
        auto flush = [&] {
            if (fromTheWorker) store.FlushSoon();
            return store.Flush();
        };
        int errors = engine::Log::ErrorCount();
        EXPECT_FALSE(flush());
        EXPECT_FALSE(flush());
        EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);  // said once, not every frame
        EXPECT_TRUE(store.HasUnsavedChanges());
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(flush());
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_EQ(KeyValueStore(file).GetInt("FPS"), 45);
    }
}

// A full disk, as the kernel reports one: the write goes through the temporary file, which here
// leads to /dev/full, so every write into it fails with "No space left on device".
TEST(KeyValueStore, OnAFullDiskTheOldFileStaysWholeAndTheValuesWaitForRoom) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    cb::testing::ScratchFolder folder{"device"};
    auto file = folder / "settings.json";
    KeyValueStore store(file);
    store.SetString("AccessToken", "kept");
    ASSERT_TRUE(store.Flush());
    auto fillDisk = [&] { std::filesystem::create_symlink("/dev/full", engine::TemporaryFileFor(file)); };
    fillDisk();
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomically(file, "{}", &error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(engine::TemporaryFileFor(file)))
        << "a failed write leaves nothing";
    fillDisk();
    store.SetString("AccessToken", "newer");
    store.SetString("SelectedLocale", "ko");
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(KeyValueStore(file).GetString("AccessToken"), "kept")
        << "the file on disk is the last whole one";
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_TRUE(store.Flush()) << "with room again the values are written";
    EXPECT_EQ(KeyValueStore(file).GetString("SelectedLocale"), "ko");
}

TEST(DeviceId, IsMadeOnceAndOutlivesAResetOfTheStore) {
    cb::testing::ScratchFolder folder{"device"};
    std::string id = engine::LoadOrCreateDeviceId(folder / "device_id");
    EXPECT_EQ(id.size(), 32u);
    {
        KeyValueStore store(folder / "settings.json");
        store.SetString("AccessToken", "x");
        store.DeleteAll();
    }
    EXPECT_EQ(engine::LoadOrCreateDeviceId(folder / "device_id"), id);
    EXPECT_EQ(ModeOf(folder / "device_id"), 0600u);

    cb::testing::ScratchFolder other{"device"};
    EXPECT_NE(engine::LoadOrCreateDeviceId(other / "device_id"), id);
    cb::testing::WriteTestFile(other / "device_id", "garbage");
    std::string renewed = engine::LoadOrCreateDeviceId(other / "device_id");
    EXPECT_EQ(renewed.size(), 32u);
    EXPECT_EQ(engine::LoadOrCreateDeviceId(other / "device_id"), renewed);
}

// The damaged id is all that is left of the guest account it named: each one is kept, also two
// damaged within one second.
TEST(DeviceId, ADamagedIdIsKeptBesideTheNewOne) {
    cb::testing::ScratchFolder folder{"device"};
    auto file = folder / "device_id";
    const std::vector<std::string> damaged = {"0123456789abcdef0123456789abcde",
                                              "0123456789ABCDEF0123456789ABCDEF"};
    std::string id;
    for (const std::string& text : damaged) {
        cb::testing::WriteTestFile(file, text);
        id = engine::LoadOrCreateDeviceId(file);
        EXPECT_EQ(id.size(), 32u);
        EXPECT_NE(id, text);
    }
    EXPECT_EQ(engine::LoadOrCreateDeviceId(file), id);
    std::vector<std::string> kept;
    for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().starts_with("device_id.unreadable-"))
            kept.push_back(engine::ReadWholeFile(entry.path()).value_or(""));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{damaged[1], damaged[0]}));
}

// The frame hands the write to the worker; a later frame takes its outcome.
TEST(KeyValueStore, TheFrameLoopWritesChangesAtTheEndOfTheFrame) {
    cb::testing::ScratchFolder folder{"device"};
    engine::SteppedClock clock(1.0 / 60.0);
    engine::App app({.clock = &clock});
    KeyValueStore store(folder / "settings.json");
    store.SetInt("GameSpeedIndex", 2);
    ASSERT_TRUE(FrameAndItsWrite(app));
    EXPECT_TRUE(store.HasUnsavedChanges()) << "the write's outcome was taken in the frame that began it";
    ASSERT_TRUE(FrameAndItsWrite(app));
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(KeyValueStore(folder / "settings.json").GetInt("GameSpeedIndex"), 2);
}

// Writes from the worker one at a time and a write at once in between: the file ends as the newest
// values left it, and a write at once waits for the one under way.
TEST(KeyValueStore, WritesFromTheWorkerEndWithTheNewestValues) {
    cb::testing::ScratchFolder folder{"device"};
    auto file = folder / "settings.json";
    KeyValueStore store(file);
    const std::string filler(20000, 'f');
    for (int i = 0; i < 200; ++i) {
        store.SetInt("n", i);
        store.SetString("filler", filler + std::to_string(i));
        if (i % 50 == 49) {
            ASSERT_TRUE(store.Flush());
            EXPECT_FALSE(store.HasUnsavedChanges());
            EXPECT_EQ(KeyValueStore(file).GetInt("n"), i);
        } else {
            store.FlushSoon();
            EXPECT_TRUE(store.HasUnsavedChanges());
        }
    }
    store.SetInt("n", 1000);
    store.FlushSoon();
    EXPECT_TRUE(store.Flush());
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("n"), 1000);
    EXPECT_EQ(reopened.GetString("filler"), filler + "199");
}

// While the disk refuses, the end of each frame does not write the file again: a write from the
// worker that failed is tried again only once a while of real time has passed.
TEST(KeyValueStore, AFailedWriteFromTheFrameLoopWaitsAWhileBeforeTryingAgain) {
    cb::testing::ScratchFolder folder{"device"};
    engine::SteppedClock clock(1.0 / 60.0);
    engine::App app({.clock = &clock});
    auto file = folder / "later" / "settings.json";  // no folder yet, so every write fails
    KeyValueStore store(file);
    store.SetInt("FPS", 45);
    const int errors = engine::Log::ErrorCount();
    auto frames = [&](double seconds) {
        const double end = engine::Time::RealTime() + seconds;
        do {
            ASSERT_TRUE(FrameAndItsWrite(app)) << "a write stayed on the worker for ten seconds";
        } while (engine::Time::RealTime() < end);
    };
    frames(0);  // hands the write to the worker
    frames(0);  // takes its failure
    ASSERT_EQ(engine::Log::ErrorCount(), errors + 1) << "the first write from the frame loop failed";
    std::filesystem::create_directories(file.parent_path());
    frames(KeyValueStore::kRetrySeconds * 0.8);
    EXPECT_FALSE(std::filesystem::exists(file)) << "tried again before the while had passed";
    frames(KeyValueStore::kRetrySeconds * 0.4);
    frames(0);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(KeyValueStore(file).GetInt("FPS"), 45);
}
