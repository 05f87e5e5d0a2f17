#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/app/quit_work.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "player/currency/currency_save_data.h"
#include "player/player_fixture.h"
#include "player/save/progress_records.h"
#include "player/save/save_kinds.h"
#include "support/unregistered_save_kind.h"

namespace cb::testing {
namespace {

using engine::Json;

// These three documents pass the load guards together: the wallet is not all zero, and all
// required documents are present. The play count of 5 matters too, since it marks a player for
// whom an empty wallet is not believable.
constexpr const char* kWallet =
    R"({"gold":1500,"gem":40,"stamina":12,"additionalCurrencies":[{"currencyType":1073,"amount":6}]})";
constexpr const char* kPlayer = R"({"level":3,"exp":4,"totalGamePlayCount":5})";
constexpr const char* kProgress = R"({"clearedStages":["2001","2002"]})";

class SaveServiceTest : public PlayerTest {
protected:
    // Must run before StartUp, as the documents are read during the load.
    void ExistingAccount() {
        server->SetDocument("currency", kWallet);
        server->SetDocument("player", kPlayer);
        server->SetDocument("progress", kProgress);
    }
    std::shared_ptr<ProgressSaveDataType> Progress() {
        auto task = saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
        // This is an EXPECT because a fatal assertion can only be used in a function that returns
        // void. Result is read without running a frame, which works only while the record is
        // already cached, so call this after StartUp.
        EXPECT_TRUE(task.IsDone());  // a cached read never suspends
        return task.Result();
    }
};

TEST_F(SaveServiceTest, QueuedRecordsUploadOnceWithTheirStateAtUpload) {
    ExistingAccount();
    StartUp();
    auto progress = Progress();
    ASSERT_TRUE(progress);
    // Two saves of one kind share a single place in the queue. The queue holds the shared record
    // rather than its text, which is why the change to lastRevivalCount made afterwards is still
    // sent.
    saves->SaveDataAsync(ESaveDataType::Progress, engine::ShareRecord(progress)).Forget();
    saves->SaveDataAsync(ESaveDataType::Progress, engine::ShareRecord(progress)).Forget();
    progress->lastRevivalCount = 2;  // after queueing: still part of the upload
    // The number of batches so far is also the index of the next one, which keeps uploads from the
    // start-up out of the checks.
    size_t before = server->batches.size();
    auto flush = saves->SaveImmediateAsync();
    RunUntilDone(flush);
    ASSERT_EQ(server->batches.size(), before + 1);
    auto batch = server->Batch(before);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].first, "progress");
    EXPECT_EQ(engine::ReadJsonText<ProgressSaveDataType>(batch[0].second).lastRevivalCount, 2);
    EXPECT_EQ(saves->QueuedCount(), 0u);

    auto empty = saves->SaveImmediateAsync();  // nothing queued: nothing sent
    RunUntilDone(empty);
    EXPECT_EQ(server->batches.size(), before + 1);
}

TEST_F(SaveServiceTest, AFailedUploadKeepsEveryRecordAndTheNewerOneWins) {
    ExistingAccount();
    StartUp();
    auto first = std::make_shared<PlayerSaveDataType>();
    first->level = 8;
    auto other = std::make_shared<RewardsSaveDataType>();
    saves->SaveDataAsync(ESaveDataType::Player, engine::ShareRecord(first)).Forget();
    saves->SaveDataAsync(ESaveDataType::Rewards, engine::ShareRecord(other)).Forget();
    // Holding the upload opens the gap this test needs: level 8 is on its way when level 9 is
    // queued.
    server->holdUploads = true;
    auto flush = saves->SaveImmediateAsync();
    Frames(2);
    auto newer = std::make_shared<PlayerSaveDataType>();
    newer->level = 9;
    saves->SaveDataAsync(ESaveDataType::Player, engine::ShareRecord(newer)).Forget();
    // The upload fails.
    for (auto& source : server->held) source.TrySetResult(ServerReply<>());
    server->held.clear();
    server->holdUploads = false;
    RunUntilDone(flush);
    // The failed upload returns its kinds to the queue. Rewards comes back as it was, while Player
    // already has a newer entry.
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Player));
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Rewards));
    auto retry = saves->SaveImmediateAsync();
    RunUntilDone(retry);
    auto batch = server->Batch(server->batches.size() - 1);
    auto player = std::find_if(batch.begin(), batch.end(), [](auto& item) { return item.first == "player"; });
    ASSERT_NE(player, batch.end());
    // Putting the failed level 8 back must not cover the level 9 queued meanwhile, or the retry
    // would store the older state.
    EXPECT_EQ(engine::ReadJsonText<PlayerSaveDataType>(player->second).level, 9);
    EXPECT_TRUE(std::any_of(batch.begin(), batch.end(), [](auto& item) { return item.first == "rewards"; }));
}

TEST_F(SaveServiceTest, AnImmediateSaveDuringAFlushWaitsAndThenUploadsItsChange) {
    ExistingAccount();
    StartUp();
    server->holdUploads = true;
    saves->SaveDataAsync(ESaveDataType::Player, engine::ShareRecord(std::make_shared<PlayerSaveDataType>()))
        .Forget();
    // The first flush takes Player with it and hangs at the server. The Rewards record queued next
    // is therefore not part of it and needs a second upload.
    auto running = saves->SaveImmediateAsync();
    Frames(2);
    saves->SaveDataAsync(ESaveDataType::Rewards, engine::ShareRecord(std::make_shared<RewardsSaveDataType>()))
        .Forget();
    auto mine = saves->SaveImmediateAsync();
    Frames(200);  // well past two seconds
    EXPECT_FALSE(mine.IsDone());
    // The second call neither gives up after its wait nor starts its own upload beside the first.
    // Two at once could reach the server in the wrong order.
    EXPECT_EQ(server->held.size(), 1u);  // never two uploads at once
    // Holding is switched off before the release, because the second upload starts as soon as the
    // first ends and would otherwise be held in turn.
    server->holdUploads = false;
    server->ReleaseUploads();
    RunUntilDone(mine);
    EXPECT_EQ(server->Batch(server->batches.size() - 1).at(0).first, "rewards");
    EXPECT_FALSE(saves->IsQueued(ESaveDataType::Rewards));
}

TEST_F(SaveServiceTest, TheQuitFlushUploadsUnlessTheLoginIsNoLongerOurs) {
    ExistingAccount();
    StartUp();
    saves->SaveDataAsync(ESaveDataType::Player, engine::ShareRecord(std::make_shared<PlayerSaveDataType>()))
        .Forget();
    // This goes through the registered quit work rather than the service's own method, so it also
    // shows that the service has signed up for it.
    auto quit = engine::QuitWork::RunAll();  // what the host runs when the window closes
    RunUntilDone(quit);
    EXPECT_FALSE(saves->IsQueued(ESaveDataType::Player));

    saves->SaveDataAsync(ESaveDataType::Player, engine::ShareRecord(std::make_shared<PlayerSaveDataType>()))
        .Forget();
    // From here on the account belongs to another login, and an upload could overwrite newer
    // progress. The record stays unsent although it is queued.
    saves->MarkLoginReplaced();
    size_t before = server->batches.size();
    auto replaced = saves->FlushBeforeQuitAsync();
    RunUntilDone(replaced);
    EXPECT_EQ(server->batches.size(), before);
}

TEST_F(SaveServiceTest, AQuitWaitsForASilentServerOnlyForItsLimit) {
    ExistingAccount();
    StartUp();
    server->holdUploads = true;
    saves->SaveDataAsync(ESaveDataType::Player, engine::ShareRecord(std::make_shared<PlayerSaveDataType>()))
        .Forget();
    auto quit = saves->FlushBeforeQuitAsync();
    // Four seconds in, the quit still waits; after six it has given up. The limit lies between the
    // two, so a change of it beyond these bounds needs new frame counts here.
    Frames(60 * 4);
    EXPECT_FALSE(quit.IsDone());
    Frames(60 * 2);
    EXPECT_TRUE(quit.IsDone());
    server->holdUploads = false;
    // The abandoned upload is still open at the server. Releasing it and running two frames lets
    // it finish before the fixture is taken down.
    server->ReleaseUploads();
    Frames(2);
}

TEST_F(SaveServiceTest, LoadGuardsOfAnExistingAccount) {
    // Each case is a full set of server documents and whether the load may accept it. The name is
    // more than a label: the check at the end of the loop looks for the word wallet in it.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> documents;
        bool accepted;
    } cases[] = {
        {"complete", {{"currency", kWallet}, {"player", kPlayer}, {"progress", kProgress}}, true},
        {"suffixed keys",
         {{"currency_TABLE", kWallet}, {"player", kPlayer}, {"PROGRESS_table", kProgress}},
         true},
        {"no progress", {{"currency", kWallet}, {"player", kPlayer}}, false},
        {"all-zero wallet after play",
         {{"currency", R"({"gold":0})"}, {"player", kPlayer}, {"progress", "{}"}},
         false},
        {"all-zero wallet, never played",
         {{"currency", R"({"gold":0})"}, {"player", "{}"}, {"progress", "{}"}},
         true},
        {"broken wallet",
         {{"currency", R"({"gold":"lots"})"}, {"player", kPlayer}, {"progress", kProgress}},
         false},
        // Decoding failures and empty required documents would restart those features from
        // defaults and overwrite the stored progress.
        {"broken progress",
         {{"currency", kWallet}, {"player", kPlayer}, {"progress", R"({"clearedStages":7})"}},
         false},
        {"null player", {{"currency", kWallet}, {"player", "null"}, {"progress", kProgress}}, false},
        // An empty wallet may be waived for a player who never played; the unread document may not.
        {"all-zero wallet, never played, broken progress",
         {{"currency", R"({"gold":0})"}, {"player", "{}"}, {"progress", R"({"clearedStages":7})"}},
         false},
    };
    for (const Case& c : cases) {
        auto link = std::make_shared<FakeSaveServer>();
        for (const auto& [key, json] : c.documents) link->SetDocument(key, json);
        // A fresh link starts with loadRequests at 0, and the invalidation drops what the previous
        // case loaded, so the cases do not influence each other.
        saves->SetServerLink(link);
        saves->InvalidateLoadedDataForRetry();
        auto init = saves->InitializeAsync();
        // A refused load is repeated with pauses in between, so it needs far more frames than the
        // default limit allows.
        RunUntilDone(init, 6000);
        if (c.accepted) {
            EXPECT_TRUE(saves->IsDataLoaded) << c.name;
            EXPECT_EQ(link->loadRequests, 1) << c.name;
        } else {
            EXPECT_FALSE(saves->IsDataLoaded) << c.name;
            // A refusal is final only after all attempts are used up, and then the start throws.
            // An accepted set needs exactly one request.
            EXPECT_EQ(link->loadRequests, SaveDataManager::kExistingAccountLoadAttempts) << c.name;
            EXPECT_THROW(init.Result(), std::runtime_error) << c.name;
            // A refused wallet must not stay in the cache, where a later save could send it back
            // to the server. The condition picks the refused cases by name, so a new wallet case
            // has to carry the word.
            if (std::string_view(c.name).find("wallet") != std::string_view::npos)
                EXPECT_FALSE(saves->CachedRecord(ESaveDataType::Currency)) << c.name;
        }
    }
}

// Written by the decoder on whichever thread runs it, and read by the test after the load has
// finished. A default id stands for no thread.
std::thread::id g_decodedOn;

// Returns a copy of the document as the record, so that the load has something to cache for this
// kind.
engine::AnyRecord DecodeNotingTheThread(const Json& document) {
    g_decodedOn = std::this_thread::get_id();
    return engine::ShareRecord(std::make_shared<Json>(document));
}

// The decoder of a kind that no feature registers, for one test.
struct NotingDecoder {
    explicit NotingDecoder(ESaveDataType kind) : kind(kind) {
        detail::RegisterSaveKindDecoder(kind, &DecodeNotingTheThread);
    }
    // Takes the decoder out again even when an assertion ends the test early, so the kind is
    // without one for the tests that follow.
    ~NotingDecoder() { detail::RegisterSaveKindDecoder(kind, nullptr); }
    ESaveDataType kind;
};

TEST_F(SaveServiceTest, TheLoadDecodesItsDocumentsOffTheMainLoop) {
    const std::vector<ESaveDataType> unregistered = KindsNoFeatureRegisters();
    if (unregistered.empty()) GTEST_SKIP() << "every saved kind has its feature's record";
    const ESaveDataType kind = unregistered.front();
    ExistingAccount();
    server->SetDocument(GetSaveKey(kind), R"({"tickets":3})");
    // The decoder has to be registered before StartUp, because the load inside it is what calls
    // it.
    NotingDecoder noting(kind);
    StartUp();
    EXPECT_TRUE(saves->IsDataLoaded);
    // Comes before the comparison with this thread: had the decoder never run, the default id
    // would differ from this thread's id and the next check would pass for nothing.
    EXPECT_NE(g_decodedOn, std::thread::id());
    EXPECT_NE(g_decodedOn, std::this_thread::get_id());
    EXPECT_TRUE(saves->CachedRecord(kind));
}

TEST_F(SaveServiceTest, DocumentsOfFeaturesNotYetRegisteredSurviveARestartUnchanged) {
    const std::vector<ESaveDataType> unregistered = KindsNoFeatureRegisters();
    if (unregistered.size() < 2) GTEST_SKIP() << "fewer than two saved kinds lack their feature's record";
    const ESaveDataType kept = unregistered[0], other = unregistered[1];
    ExistingAccount();
    server->SetDocument(GetSaveKey(kept), R"({"tickets":3,"cleared":[6001,6002]})");
    server->SetDocument(GetSaveKey(other), R"({"bought":1})");
    StartUp();
    ASSERT_TRUE(saves->CachedRecord(kept));
    // Queues the cached record unchanged, so the batch shows what one load and one save make of a
    // document without a record type. The text must be identical, nested list included.
    saves->SaveDataAsync(kept, saves->CachedRecord(kept)).Forget();
    auto flush = saves->SaveImmediateAsync();
    RunUntilDone(flush);
    auto batch = server->Batch(server->batches.size() - 1);
    EXPECT_NE(std::find(batch.begin(), batch.end(),
                        std::pair<std::string, std::string>{GetSaveKey(kept),
                                                            R"({"tickets":3,"cleared":[6001,6002]})"}),
              batch.end());
    // The second kind is not saved here; it must still be held in the cache, so that its document
    // is not lost to a later save of everything.
    EXPECT_TRUE(saves->CachedRecord(other));
}

TEST_F(SaveServiceTest, ANewAccountsStartingRecordsStayQueuedUntilStored) {
    server->newAccount = true;
    // With no reply from the server the first save reports false, but the start itself still
    // succeeds and the wallet counts as applied.
    server->saveReply = FakeSaveServer::Reply::None;
    StartUp();
    EXPECT_TRUE(saves->IsDataLoaded);
    EXPECT_TRUE(wallet->IsServerDataApplied);
    auto first = saves->SaveNewAccountInitialDataAsync();
    RunUntilDone(first);
    EXPECT_FALSE(first.Result());
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Currency));  // retried by the auto-save

    server->saveReply = FakeSaveServer::Reply::Ok;
    // Four seconds of frames are enough for the auto-save to take its turn. The server answers
    // again by then, so the queue empties without another call from the test.
    saves->StartAutoSaveFlow().Forget();
    Frames(60 * 4);
    EXPECT_FALSE(saves->IsQueued(ESaveDataType::Currency));
    auto keys = server->Batch(server->batches.size() - 1);
    std::vector<std::string> names;
    for (const auto& [key, text] : keys) names.push_back(key);
    // The whole list is compared, order included. That the wallet comes first is what allows
    // keys[0] to be read as the wallet below.
    EXPECT_EQ(names,
              (std::vector<std::string>{"currency", "player", "progress", "staminapurchase", "hordedungeon",
                                        "units", "hero", "equipment", "tutorial", "rewards", "ark"}));
    auto stored = engine::ReadJsonText<CurrencySaveDataType>(keys[0].second);
    // A new account starts with 1000 gold, 10 gems and 20 stamina.
    EXPECT_EQ(stored.gold, 1000);
    EXPECT_EQ(stored.gem, 10);
    EXPECT_EQ(stored.stamina, 20);
}

// A tutorial block's end queues its own record, then gathers all the others, which takes a frame: an
// auto-save due in that frame must carry them all, not the block's record alone.
TEST_F(SaveServiceTest, AnAutoSaveDueDuringTheGatherOfAllRecordsUploadsTheRecordWithThem) {
    ExistingAccount();
    StartUp();
    saves->BlockSaving();  // as a block holds saving while it plays
    saves->StartAutoSaveFlow().Forget();
    Frames(60 * 4);  // the auto-save's turn has come and waits for the hold
    // Taken while saving is still blocked, so the batch at this index is the first one sent after
    // the hold ends.
    size_t before = server->batches.size();
    saves->UnblockSaving();
    saves->SaveDataAsync(ESaveDataType::Progress, engine::ShareRecord(Progress())).Forget();
    auto all = saves->SaveAllDataParallelAsync();
    RunUntilDone(all);
    Frames(2);
    // Stops the test if nothing was uploaded; Batch(before) would otherwise ask for a batch that
    // does not exist.
    ASSERT_GT(server->batches.size(), before);
    std::vector<std::string> names;
    for (const auto& [key, text] : server->Batch(before)) names.push_back(key);
    for (const char* name : {"progress", "player", "currency"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST_F(SaveServiceTest, AResetQueuesTheFourEssentialKinds) {
    ExistingAccount();
    StartUp();
    auto reset = saves->ResetToDefaultAsync();
    RunUntilDone(reset);
    EXPECT_TRUE(reset.Result());
    EXPECT_TRUE(saves->IsDataLoaded);
    // The reset only queues its records and sends nothing by itself. Ark is not among the four,
    // and its cached record must be gone rather than left over from before.
    EXPECT_EQ(saves->QueuedCount(), 4u);
    EXPECT_FALSE(saves->CachedRecord(ESaveDataType::Ark));
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

TEST_F(SaveServiceTest, TheSaveOfAllDataKeepsWhatTheGatherDoesNotRebuild) {
    ExistingAccount();
    server->SetDocument("rewards",
                        R"({"freeRewardStates":[{"rewardId":2,"id":"shop_daily_free_gem","claimed":true}]})");
    StartUp();
    // Entry 1073 of the wallet document is this currency, with the amount 6. Checking it first
    // makes sure that the value was there before the save that must keep it.
    ASSERT_EQ(wallet->GetCurrency(ECurrencyType::LuckyRollCurrency), 6);
    auto all = saves->SaveAllDataAsync();
    RunUntilDone(all);
    EXPECT_TRUE(all.Result());
    auto currency = saves->CachedRecord(ESaveDataType::Currency).As<CurrencySaveDataType>();
    ASSERT_TRUE(currency);
    ASSERT_EQ(currency->additionalCurrencies.size() > 0, true);
    bool kept = false;
    // Looks for the entry anywhere in the list, since the gather may add others or place them in
    // another order.
    for (const auto& entry : currency->additionalCurrencies) kept = kept || entry.currencyType == 1073;
    EXPECT_TRUE(kept);
    auto rewards = saves->CachedRecord(ESaveDataType::Rewards).As<RewardsSaveDataType>();
    ASSERT_TRUE(rewards);
    // The claimed free reward came from the server document. If the gather built the rewards
    // record anew without it, the player could claim it a second time.
    ASSERT_EQ(rewards->freeRewardStates.size(), 1u);
    EXPECT_TRUE(saves->CachedRecord(ESaveDataType::System));

    saves->BlockSaving();
    // While saving is blocked, a save of everything finishes at once with false instead of waiting
    // for the block to end.
    auto blocked = saves->SaveAllDataParallelAsync();
    RunUntilDone(blocked);
    EXPECT_FALSE(blocked.Result());
}

}  // namespace
}  // namespace cb::testing
