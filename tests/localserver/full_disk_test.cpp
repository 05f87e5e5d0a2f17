// The local server's store on a disk that fills up: SQLite's own file layer wrapped so that every
// write fails as a full disk does (SQLITE_FULL), for as long as the test says.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>

#include "core/data/sv_crypt.h"
#include "engine/records/json.h"
#include "localserver/launch_server.h"
#include "localserver/local_server.h"
#include "support/scratch_folder.h"

namespace cb::local {
namespace {

// Puts a layer between SQLite and its real file layer and starts a LocalServer on top of it. Open
// gives SQLite a FullDiskFile whose method table passes calls on to the real file, and Write is
// the one method that looks at this flag first. The layer must be registered before a store is
// opened, which the fixture's constructor sees to; the tests then turn the flag on and off while
// the server runs. The flag is shared by the whole process and is atomic because the server may
// write from another thread than the test's.
std::atomic<bool> g_diskFull{false};

// A file of the wrapped layer: the real file, behind methods that refuse writes while the disk is full.
struct FullDiskFile {
    // Must stay the first member: SQLite knows the file by a pointer to this base, and Real casts
    // that pointer back to the whole struct.
    sqlite3_file base;
    // Allocated by Open and owned by this file; Close frees it.
    sqlite3_file* real;
};

sqlite3_vfs* RealVfs() {
    // Looked up once, before the wrapping layer becomes the default. A later lookup of the default
    // would find the wrapper, and Open would call itself without end.
    static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    return real;
}

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<FullDiskFile*>(file)->real; }

int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    // The real file may have no methods if it was never opened, and then there is nothing to
    // close. The result is kept because the memory is freed before returning.
    int result = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return result;
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Asked at each write, so the flag also takes effect on files that are already open. Reads do
    // not ask it and go on.
    if (g_diskFull) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

// The entries follow the order of SQLite's own struct. Version 2 includes the shared-memory
// methods that a write-ahead log uses but not the memory-mapped fetch pair, which is why the last
// two are null.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<FullDiskFile*>(file);
    // SQLite calls xClose on a file whose methods are set, even after a failed open. They stay
    // null until the real file is open, so Close does not run on a half-made one.
    wrapped->base.pMethods = nullptr;
    // The real layer states how much room its file object needs, which is unrelated to the size of
    // this wrapper.
    wrapped->real = static_cast<sqlite3_file*>(sqlite3_malloc(RealVfs()->szOsFile));
    if (!wrapped->real) return SQLITE_NOMEM;
    int result = RealVfs()->xOpen(RealVfs(), name, wrapped->real, flags, outFlags);
    if (result != SQLITE_OK) {
        // With no methods set Close will not run, so the memory is given back here.
        sqlite3_free(wrapped->real);
        return result;
    }
    wrapped->base.pMethods = &kMethods;
    return SQLITE_OK;
}

// The real layer with Open replaced, made the default for every store opened from now on.
void InstallFullDiskLayer() {
    // Static because SQLite keeps the pointer it is given at registration. The copy inherits the
    // real layer's other functions, such as deleting files.
    static sqlite3_vfs layer = [] {
        sqlite3_vfs copy = *RealVfs();
        // SQLite allocates this many bytes for each file before calling Open; the real layer's own
        // size need not fit the wrapper.
        copy.szOsFile = sizeof(FullDiskFile);
        copy.zName = "full-disk";
        copy.xOpen = &Open;
        return copy;
    }();
    // The 1 makes this layer the default. Being static, it registers once though the fixture is
    // built for each test.
    static bool installed = sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
    ASSERT_TRUE(installed);
}

constexpr const char* kKey = "T3stKey-16chars!";

class FullDiskTest : public ::testing::Test {
protected:
    FullDiskTest() : folder_("full-disk") {
        // Comes before the server, whose store would otherwise be opened on the real layer and
        // never see a full disk.
        InstallFullDiskLayer();
        server_ = std::make_unique<LocalServer>(
            LocalServerOptions{.databaseFile = (folder_ / "server.sqlite3").string(), .encryptKey = kKey});
        std::string error;
        EXPECT_TRUE(server_->Start(&error)) << error;
        SignIn();
    }
    ~FullDiskTest() override {
        // Cleared first, so that the server can still write while it shuts down and the next
        // test's sign-in finds room.
        g_diskFull = false;
        server_.reset();
    }

    // Expects status 200 even for a refused save: the failure has to arrive as an envelope, not as
    // an HTTP error.
    engine::Json Plain(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server_->Port());
        httplib::Headers headers{{"Authorization", "Bearer " + token_}};
        auto reply = client.Post(("/v1" + path).c_str(), headers, body, "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply && reply->status == 200) << path;
        return reply && reply->status == 200 ? engine::Json::Parse(reply->body) : engine::Json();
    }
    void SignIn() {
        httplib::Client client("127.0.0.1", server_->Port());
        engine::Json body = engine::Json::MakeObject();
        body["platform_type"] = "GUEST";
        body["platform_data"] = "device-1";
        auto reply =
            client.Post("/v1/account/createAccountOrLogin", SVCrypt::AESEncrypt256(body.Dump(), kKey, 16),
                        "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply && reply->status == 200);
        token_ = engine::Json::Parse(
                     SVCrypt::AESDecrypt256(reply->body, kKey, 16))["data"]["userData"]["access_token"]
                     .AsString();
    }
    // The wallet is JSON text inside JSON: 100 gives {"currency":"{\"gold\":100}"} as the list's
    // one entry.
    engine::Json SaveGold(int gold) {
        return Plain("/gameData/saveAll",
                     R"({"allData":[{"currency":"{\"gold\":)" + std::to_string(gold) + R"(}"}]})");
    }
    int64_t StoredGold() {
        return Plain("/gameData/load", R"({"key":"currency"})")["data"]["data"]["gold"].AsInt();
    }

    // Declared before the server, so it is destroyed after it and the folder outlives the open
    // store.
    cb::testing::ScratchFolder folder_;
    std::unique_ptr<LocalServer> server_;
    std::string token_;
};

TEST_F(FullDiskTest, ASaveOnAFullDiskFailsWithAnEnvelopeAndTheNextOneLandsOnceThereIsRoom) {
    ASSERT_FALSE(SaveGold(100)["hasError"].AsBool());
    g_diskFull = true;
    // Repeated, because a failed write must not leave the store in a state that changes the next
    // answer.
    for (int attempt = 0; attempt < 3; ++attempt) {
        engine::Json refused = SaveGold(200);
        EXPECT_TRUE(refused["hasError"].AsBool()) << "a save that did not reach the disk is no success";
    }
    EXPECT_EQ(StoredGold(), 100) << "reads go on while the disk is full, and see the last stored wallet";
    g_diskFull = false;
    EXPECT_FALSE(SaveGold(300)["hasError"].AsBool()) << "the store takes saves again once the disk has room";
    // 300 and not 200: the refused saves did not land later.
    EXPECT_EQ(StoredGold(), 300);
}

TEST_F(FullDiskTest, ALaunchOnADiskAlreadyFullSaysSoInOneSentence) {
    std::filesystem::path data = folder_ / "player";
    // Set before the launch, so the new store already fails while it is being set up.
    g_diskFull = true;
    std::string error;
    EXPECT_FALSE(StartLaunchServer(data, 0, &error));
    EXPECT_EQ(error,
              "Coilbreak cannot write to its data folder " + data.string() +
                  " (the disk is full); free some room on the disk or start the game with --data and a "
                  "folder on another disk.");
}

// The store's folder a link to another disk, which is the one full: the sentence names that folder.
TEST_F(FullDiskTest, ALaunchWhoseLinkedStoreFolderIsFullNamesThatFolder) {
    const std::filesystem::path data = folder_ / "player", elsewhere = folder_ / "other disk";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(elsewhere);
    // The launch keeps its store in the folder localserver under the data folder, and the link
    // sends that elsewhere.
    std::filesystem::create_directory_symlink(elsewhere, data / "localserver");
    g_diskFull = true;
    std::string error;
    EXPECT_FALSE(StartLaunchServer(data, 0, &error));
    // The message holds the path with links resolved, so the expected one is resolved too; the
    // scratch folder may itself lie behind a link.
    EXPECT_EQ(error, "Coilbreak cannot write to its server's store " +
                         std::filesystem::weakly_canonical(elsewhere).string() +
                         " (the disk is full); free some room on that disk or start the game with --data "
                         "and a folder on another disk.");
}

}  // namespace
}  // namespace cb::local
