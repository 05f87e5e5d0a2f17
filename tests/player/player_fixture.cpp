#include "player/player_fixture.h"

#include "core/assets/resource_manager.h"
#include "core/time/server_time_request.h"
#include "engine/records/record_json.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/scheduler.h"

namespace cb::testing {

namespace {

template <class T>
const ManagerBinding* Bind() {
    // Static, so the returned pointer stays valid for as long as the definition rows refer to it;
    // each T gets a binding of its own.
    static const ManagerBinding binding{std::type_index(typeid(T)), [](engine::Node* node) -> IBaseManager* {
                                            return node->AddComponent<T>();
                                        }};
    return &binding;
}

}  // namespace

engine::Task<ServerReply<>> FakeSaveServer::SaveAll(engine::Json allData) {
    // Recorded before the reply is chosen, so a test can inspect a batch even when its upload is
    // held, fails or gets no answer.
    batches.push_back(allData);
    if (holdUploads) {
        held.emplace_back();
        return held.back().GetTask();
    }
    // None is an empty reply, as if nothing came back, while Error is a reply that arrived with
    // hasError set. Neither is consulted while uploads are held.
    if (saveReply == Reply::None) return engine::Task<ServerReply<>>::FromResult(ServerReply<>());
    ServerResponse<> reply;
    reply.hasError = saveReply == Reply::Error;
    if (reply.hasError) reply.message = "stored nothing";
    return engine::Task<ServerReply<>>::FromResult(ServerReply<>(reply));
}

engine::Task<ServerReply<std::vector<GameDataItem>>> FakeSaveServer::LoadAll() {
    ++loadRequests;
    using Answer = ServerReply<std::vector<GameDataItem>>;
    if (loadReply == Reply::None) return engine::Task<Answer>::FromResult(Answer());
    ServerResponse<std::vector<GameDataItem>> reply;
    reply.hasError = loadReply == Reply::Error;
    // The documents are attached to an error reply too, so a caller has to look at hasError and
    // not just at the data.
    reply.data = documents;
    return engine::Task<Answer>::FromResult(Answer(reply));
}

void FakeSaveServer::ReleaseUploads() {
    // The held sources are moved out first, so an upload begun in answer to one of these results
    // joins a fresh list and does not disturb the loop. Held uploads all succeed, whatever
    // saveReply says.
    auto open = std::move(held);
    held.clear();
    ServerResponse<> ok;
    for (auto& source : open) source.TrySetResult(ServerReply<>(ok));
}

// Flattens one batch, an array of objects, into key and text pairs in upload order. An index past
// the last batch throws.
std::vector<std::pair<std::string, std::string>> FakeSaveServer::Batch(size_t index) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const engine::Json& item : batches.at(index).AsArray())
        for (const auto& [key, text] : item.AsObject()) out.emplace_back(key, text.AsString());
    return out;
}

// Replaces the document under an existing key or appends a new one, so repeated calls leave one
// document per key.
void FakeSaveServer::SetDocument(std::string key, std::string json) {
    for (GameDataItem& item : documents)
        if (item.key == key) {
            item.data = engine::Json::Parse(json);
            return;
        }
    documents.push_back({std::move(key), engine::Json::Parse(json)});
}

PlayerTest::PlayerTest() {
    // As in a driven run, a task step waits for work on the worker thread (the load's decoding), so
    // the test's frames never outrun it.
    engine::Scheduler::SetDeterministic(true);
    rows = {
        {"SaveDataManager", 290, "Lobby", false, true, Bind<SaveDataManager>()},
        {"CurrencyManager", 295, "Lobby", false, true, Bind<CurrencyManager>()},
        {"PlayerDataManager", 302, "Lobby", false, true, Bind<PlayerDataManager>()},
    };
    // Must come before the Managers component is added, since it applies to the next root created.
    Managers::UseDefinitionsForNextRoot(&rows);
    root = engine::Node::Create("Managers")->AddComponent<Managers>();
    saves = root->GetManager<SaveDataManager>();
    wallet = root->GetManager<CurrencyManager>();
    profile = root->GetManager<PlayerDataManager>();
    saves->SetServerLink(server);
    // The apply of the loaded state waits for a synchronised server clock: one answer syncs it.
    ServerTimeRequest::StandInForTesting(ServerTimeRequest::Stand{
        .fetch = [] { return std::optional<engine::DateTime>(engine::DateTime::SystemUtcNow()); },
        .askToRetry = [] { return false; },
    });
    clock = root->CreateManager<ServerTimeManager>(173, false);
    clock->InitializeAsync().Forget();
    Frames(1);
}

PlayerTest::~PlayerTest() {
    // The hook was given a pointer to this fixture's rows, which must not outlast them.
    Managers::UseDefinitionsForNextRoot(nullptr);
    ServerTimeRequest::StandInForTesting(std::nullopt);
}

// Each initialisation runs to its end before the next starts: wallet, then saves, then profile.
// The profile's task is kept in a member so that it can still be examined afterwards.
void PlayerTest::StartUp() {
    auto walletInit = wallet->InitializeAsync();
    RunUntilDone(walletInit);
    auto saveInit = saves->InitializeAsync();
    RunUntilDone(saveInit);
    profileInit = profile->InitializeAsync();
    RunUntilDone(profileInit);
}

void PlayerTest::StartNewAccount() {
    root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget();
    // Set before StartUp, so the flag is already in place when the managers first turn to the
    // server.
    server->newAccount = true;
    StartUp();
}

}  // namespace cb::testing
