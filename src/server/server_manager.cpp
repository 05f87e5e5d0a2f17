/*
 * Owns the server services and passes the game's requests on to them. Start-up marks the manager
 * as running, creates and starts the services and then logs in; clean-up empties the request queue
 * before it takes the services and the login facts down. Most operations have one shape: a guard
 * returns a refusal while the manager is not ready, and past it the call goes to one service, in
 * some cases under the waiting popup. The batch save adds its own rounds of attempts, and the
 * balance calls filter the entries they return.
 */
#include "server/server_manager.h"

#include "core/managers/manager_definition.h"
#include "server/auth_token_helper.h"
#include "server/delayed_loading.h"
#include "server/facade.h"
#include "server/network_prompts.h"
#include "server/server_dialogs.h"
#include "server/server_stops.h"
#include "server/services/ark_service.h"
#include "server/services/auth_service.h"
#include "server/services/balance_data_service.h"
#include "server/services/curtain_call_service.h"
#include "server/services/event_draw_services.h"
#include "server/services/game_data_service.h"
#include "server/services/global_kill_count_event_service.h"
#include "server/services/guild_server_service.h"
#include "server/services/horde_server_service.h"
#include "server/services/mail_service.h"
#include "server/services/punch_king_service.h"
#include "server/services/race_tower_server_service.h"
#include "server/services/ranking_service.h"
#include "server/services/server_info_service.h"
#include "server/services/stage_service.h"
#include "server/services/store_service.h"
#include "server/services/vanguard_server_service.h"

namespace cb {
namespace {

const ManagerRegistration<ServerManager> kServerManagerRow("ServerManager");

// Attempts in one round of the batch save, before the player is asked whether to go on.
constexpr int kBatchSaveAttempts = 5;

// Destroys the old service before its field is overwritten, so a start-up that runs again after an
// unfinished one does not leave the earlier service behind.
template <typename T>
void Replace(engine::Ref<T>& field) {
    if (field) field->Destroy();
    field = engine::Ref<T>(new T());
}

using facade::WithLoading;

}  // namespace

// Can be asked at any time: without a current manager, as before start-up or after a full
// clean-up, the id is empty.
std::string ServerManager::CurrentGamerIdOrEmpty() {
    return _current ? _current->CurrentGamerId() : std::string();
}

engine::Task<> ServerManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    // The flag and _current are set before the services start and the login runs:
    // RequestApiWithAutoReloginAsync ends a request at once with EntryRemoved while either is
    // missing.
    _isServerInitialized = true;
    _current = engine::Ref<ServerManager>(this);
    co_await InitializeServicesAsync();
    // A failed login does not stop the start-up: the manager still finishes initialising, only
    // with _isLoggedIn false. False also covers a sign-in that worked but whose connection
    // information never came. Under a maintenance or a required update this await does not return,
    // so the base initialisation below is not reached.
    _isLoggedIn = co_await AutoLoginAsync();
    co_await BaseManager::InitializeAsync();
}

// The one list of the services, in the order of their creation, start and clean-up.
template <typename F>
void ServerManager::ForEachServiceField(F&& visit) {
    // The fields have different types, so a visitor takes them as auto& and can replace or empty
    // them in place. A service left out of this list would be neither created, started nor cleaned
    // up.
    visit(_authService);
    visit(_gameDataService);
    visit(_stageService);
    visit(_rankingService);
    visit(_mailService);
    visit(_noticeService);
    visit(_couponService);
    visit(_serverInfoService);
    visit(_balanceDataService);
    visit(_logService);
    visit(_eventZeglingService);
    visit(_eventLuckyRollService);
    visit(_eventLuckyCapsuleService);
    visit(_eventLuckyMinionService);
    visit(_eventBurgerPyramidService);
    visit(_arkService);
    visit(_curtainCallService);
    visit(_hordeServerService);
    visit(_raceTowerServerService);
    visit(_vanguardServerService);
    visit(_punchKingService);
    visit(_guildServerService);
    visit(_globalKillCountEventService);
    visit(_storeService);
}

// All services exist before the first starts, so no operation finds the manager marked
// initialised without its service; they start one after the other, and the first failure ends
// the start-up with the rest left unstarted.
engine::Task<> ServerManager::InitializeServicesAsync() {
    // The visitor is a plain lambda and cannot await on behalf of this coroutine, so it only
    // collects the services as base references; the loop below then awaits them in the same order.
    std::vector<engine::Ref<BaseServerService>> services;
    ForEachServiceField([&services](auto& field) {
        Replace(field);
        services.push_back(field);
    });
    engine::Ref<ServerManager> self(this);
    for (engine::Ref<BaseServerService> service : services) co_await service->InitializeAsync(self);
}

void ServerManager::CleanupServices() {
    ForEachServiceField([](auto& field) {
        // Empty fields are skipped, so a second call, or one before any start-up, does nothing.
        // Cleanup runs before Destroy, while the service is still whole.
        if (field) {
            field->Cleanup();
            field->Destroy();
        }
        field = {};
    });
}

void ServerManager::Cleanup() {
    if (!IsInitialized()) {
        // A start that never finished (a login held by a stop) has made its services all the same.
        CleanupServices();
        return;
    }
    // Requests still under way lose their entry and end as EntryRemoved. That reason would earn a
    // re-login, but TryAutoReloginAsync refuses once the flag below is down or _current is empty.
    RequestQueue::Clear();
    CleanupServices();
    _isServerInitialized = false;
    _isLoggedIn = false;
    SetCurrentUserInfo(nullptr);
    _isReloggingIn = false;
    ServerStops::ResetGuards();
    // Another manager may have become the current one since; only this manager's own reference is
    // dropped.
    if (_current.Get() == this) _current = {};
    BaseManager::Cleanup();
}

// Account.

engine::Task<ServerReply<UserData>> ServerManager::LoginAccountByTokenAsync(std::string token) {
    // The shape of most operations below: NotReady fills in the refusal that is returned, and the
    // service field is used only past that guard.
    ServerReply<UserData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _authService->LoginAccountByTokenAsync(token);
}

// The strings come by value because a coroutine can resume after the caller's own strings are
// gone. The start-up login passes saveToken as false for the debug gamer id.
engine::Task<ServerReply<UserData>> ServerManager::LoginAccountByGamerIdAsync(std::string gamerId,
                                                                              bool saveToken) {
    ServerReply<UserData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _authService->LoginAccountByGamerIdAsync(gamerId, saveToken);
}

engine::Task<ServerReply<UserData>> ServerManager::CreateAccountOrLoginAsync(std::string platformType,
                                                                             std::string platformData,
                                                                             std::string platformEmail) {
    ServerReply<UserData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _authService->CreateAccountOrLoginAsync(platformType, platformData, platformEmail);
}

engine::Task<ServerReply<UserData>> ServerManager::RequestCreateAccountOrLoginAsync(
    std::string platformType, std::string platformData, std::string platformEmail) {
    ServerReply<UserData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _authService->RequestCreateAccountOrLoginAsync(platformType, platformData,
                                                                      platformEmail);
}

// The second step after RequestCreateAccountOrLoginAsync: the caller looks at the reply first and
// then keeps it here. The automatic re-login works in the same two steps, so that a reply naming
// another account is not taken over. Without an auth service nothing happens.
void ServerManager::KeepLogin(const ServerReply<UserData>& reply) {
    if (_authService) _authService->HandOverLogin(reply, true);
}

engine::Task<ServerReply<UserData>> ServerManager::LoginWithTokenRetryAndFallbackAsync(
    std::string platformType, std::string platformData) {
    ServerReply<UserData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _authService->LoginWithTokenRetryAndFallbackAsync(platformType, platformData);
}

engine::Task<bool> ServerManager::ValidateTokenAsync(std::string token) {
    // A manager that is not running answers a plain false, which the caller cannot tell from a
    // refused token.
    if (!_isServerInitialized) co_return false;
    co_return co_await _authService->ValidateTokenAsync(token);
}

engine::Task<ServerReply<LinkAccountResponseData>> ServerManager::LinkOtherPlatformAccountAsync(
    std::string platformType, std::string platformData, std::string platformEmail) {
    ServerReply<LinkAccountResponseData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _authService->LinkOtherPlatformAccountAsync(platformType, platformData, platformEmail);
}

engine::Task<ServerReply<>> ServerManager::WithdrawAccountAsync() {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    auto reply = co_await _authService->WithdrawAccountAsync();
    // Only a confirmed withdrawal forgets the login; after an error or a missing reply the token
    // and the account facts stay. With the token gone, the next start-up login finds nothing
    // stored and goes to the guest account.
    if (reply && !reply->hasError) {
        AuthTokenHelper::ClearAuthData();
        _isLoggedIn = false;
        // Also empties the current gamer id. TryAutoReloginAsync compares a new login with that id
        // and accepts any account when it is empty, so a later guest login is not taken for an
        // expired session.
        SetCurrentUserInfo(nullptr);
    }
    co_return reply;
}

engine::Task<ServerReply<>> ServerManager::UpdateNicknameAsync(std::string nickName) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _authService->UpdateNicknameAsync(nickName);
}

engine::Task<ServerReply<PlatformAccountData>> ServerManager::SearchPlatformLoginDataAsync(
    std::string platformType, std::string platformData) {
    ServerReply<PlatformAccountData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _authService->SearchPlatformLoginDataAsync(platformType, platformData);
}

engine::Task<ServerReply<>> ServerManager::VerifyPurchaseAsync(std::string productId,
                                                               std::string transactionId,
                                                               std::string receipt) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _storeService->VerifyPurchaseAsync(std::move(productId), std::move(transactionId),
                                                          std::move(receipt));
}

engine::Task<ServerReply<UserData>> ServerManager::SessionCheckAsync() {
    ServerReply<UserData> refused;
    if (NotReady(refused)) co_return refused;
    auto reply = co_await _authService->SessionCheckAsync();
    // A maintenance arrives inside a reply that has no error, so it is checked apart from
    // hasError. The stop is handled here and the caller gets no reply, the same as when the
    // request was lost.
    if (reply && !reply->hasError && reply->data && reply->data->maintenance) {
        ServerStops::HandleMaintenance(&*reply->data);
        co_return std::nullopt;
    }
    co_return reply;
}

// Saved documents and coupons.

engine::Task<ServerReply<>> ServerManager::SaveGameDataAsync(std::string key, std::string data) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    // The lambda carries its own service reference and copies of both strings, so it reads nothing
    // from the manager, whose field CleanupServices may empty while the request is under way.
    engine::Ref<GameDataService> service = _gameDataService;
    co_return co_await WithLoading<engine::Json>(
        [service, key, data] { return service->SaveGameDataAsync(key, data); });
}

engine::Task<ServerReply<>> ServerManager::SaveGameDataParallelAsync(std::string key, std::string data) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    engine::Ref<GameDataService> service = _gameDataService;
    co_return co_await WithLoading<engine::Json>(
        [service, key, data] { return service->SaveGameDataParallelAsync(key, data); });
}

// Silent here means without the waiting popup; the service call is the same as in
// SaveGameDataAsync.
engine::Task<ServerReply<>> ServerManager::SilentSaveGameDataAsync(std::string key, std::string data) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _gameDataService->SaveGameDataAsync(key, data);
}

engine::Task<ServerReply<>> ServerManager::SilentSaveGameDataParallelAsync(std::string key,
                                                                           std::string data) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _gameDataService->SaveGameDataParallelAsync(key, data);
}

// Saves many documents in one request and does not give up by itself: it ends with a success, or
// when the time-out popup answers false.
engine::Task<ServerReply<>> ServerManager::SaveGameDataParallelAsync(engine::Json allData) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    engine::Ref<GameDataService> service = _gameDataService;
    while (true) {
        ServerReply<> last;
        for (int attempt = 1; attempt <= kBatchSaveAttempts; ++attempt) {
            last = co_await service->SaveGameDataParallelAsync(allData);
            // A reply with an error is tried again just like a missing one.
            if (last && !last->hasError) co_return last;
            // The pause grows with the attempt: 1, 2, 3 and 4 seconds, so 10 seconds of waiting in
            // a full round. After the fifth attempt there is no pause, because the popup comes
            // next.
            if (attempt < kBatchSaveAttempts) co_await engine::RealDelay(attempt);
        }
        // True starts a new round of five with the pauses back at 1 second. False returns the
        // outcome of the last attempt, which is empty if no reply came, or else the reply with its
        // error.
        if (!co_await NetworkPrompts::ShowNetworkTimeoutPopupAsync()) co_return last;
    }
}

engine::Task<ServerReply<std::vector<GameDataItem>>> ServerManager::LoadAllGameDataAsync() {
    ServerReply<std::vector<GameDataItem>> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _gameDataService->LoadAllGameDataAsync();
}

engine::Task<ServerReply<GameRefreshData>> ServerManager::RefreshGameDataAsync() {
    ServerReply<GameRefreshData> refused;
    if (NotReady(refused)) co_return refused;
    engine::Ref<GameDataService> service = _gameDataService;
    co_return co_await WithLoading<GameRefreshData>([service] { return service->RefreshGameDataAsync(); });
}

engine::Task<ServerReply<GameDataLoadResponse>> ServerManager::LoadSingleGameDataAsync() {
    ServerReply<GameDataLoadResponse> refused;
    if (NotReady(refused)) co_return refused;
    // This load goes through the coupon service, not the game data service that the other loads
    // use.
    engine::Ref<CouponService> service = _couponService;
    co_return co_await WithLoading<GameDataLoadResponse>([service] { return service->LoadGameDataAsync(); });
}

engine::Task<ServerReply<CouponResponse>> ServerManager::UseCouponAsync(std::string couponNumber,
                                                                        std::string requestId) {
    ServerReply<CouponResponse> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _couponService->UseCouponAsync(couponNumber, requestId);
}

// Balance tables.

namespace {

// Turns a service reply into a balance reply and drops the entries that fail the given check. A
// missing reply stays missing, and hasError is passed on unchanged. Of three entries with one
// invalid, two remain; if all three are invalid the list is empty but still present, which differs
// from a reply without data.
template <typename T>
std::optional<BalanceReply<T>> AsBalanceReply(ServerReply<std::vector<T>> reply, bool (T::*valid)() const) {
    if (!reply) return std::nullopt;
    BalanceReply<T> out{reply->hasError, reply->message, std::move(reply->data)};
    if (out.data) std::erase_if(*out.data, [valid](const T& entry) { return !(entry.*valid)(); });
    return out;
}

}  // namespace

engine::Task<std::optional<BalanceReply<BalanceHashData>>> ServerManager::GetBalanceHashAsync() {
    // Not ready is reported as a reply with an error, so the caller can tell it from a request
    // that got no reply.
    if (!_isServerInitialized)
        co_return BalanceReply<BalanceHashData>{true, kServerNotInitialized, std::nullopt};
    co_return AsBalanceReply(co_await _balanceDataService->GetBalanceHashAsync(),
                             &BalanceHashData::HasValidHash);
}

std::vector<std::string> ServerManager::GetUpdateRequiredTables(
    const std::vector<BalanceHashData>& serverHashes) {
    // Answers at once, without awaiting anything. Before start-up the list is empty, which reads
    // the same as no table needing an update.
    if (!_isServerInitialized) return {};
    return _balanceDataService->GetUpdateRequiredTables(serverHashes);
}

engine::Task<std::optional<BalanceReply<BalanceData>>> ServerManager::GetBalanceDataAsync(
    std::vector<std::string> balanceNames) {
    if (!_isServerInitialized) co_return BalanceReply<BalanceData>{true, kServerNotInitialized, std::nullopt};
    co_return AsBalanceReply(co_await _balanceDataService->GetBalanceDataAsync(balanceNames),
                             &BalanceData::HasValidPayload);
}

// Server time, connection information, logs.

engine::Task<ServerReply<>> ServerManager::GetServerTimeAsync() {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    engine::Ref<ServerInfoService> service = _serverInfoService;
    co_return co_await WithLoading<engine::Json>([service] { return service->GetServerTimeAsync(); });
}

// The same service call as GetServerTimeAsync, without the waiting popup.
engine::Task<ServerReply<>> ServerManager::GetServerTimeDirectAsync() {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _serverInfoService->GetServerTimeAsync();
}

// Only hands the facts back: the update popup, and the halt on a required update, belong to
// CheckConnectionInfoAsync during the login.
engine::Task<ServerReply<ConnectionInfoData>> ServerManager::GetConnectionInfoAsync() {
    ServerReply<ConnectionInfoData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _serverInfoService->GetConnectionInfoAsync();
}

// The coroutine keeps its own share of the data until the service's task has ended, so the caller
// may let go of its pointer at once.
engine::Task<ServerReply<>> ServerManager::SendLogAsync(std::string logType,
                                                        std::shared_ptr<engine::Json> data,
                                                        bool sendDataAsString) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _logService->SendLogAsync(logType, data, sendDataAsString);
}

}  // namespace cb
