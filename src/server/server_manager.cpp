#include "server/server_manager.h"

#include "core/managers/manager_definition.h"
#include "server/auth_token_helper.h"
#include "server/delayed_loading.h"
#include "server/network_prompts.h"
#include "server/server_dialogs.h"
#include "server/server_stops.h"
#include "server/services/auth_service.h"
#include "server/services/balance_data_service.h"
#include "server/services/game_data_service.h"
#include "server/services/server_info_service.h"

namespace cb {
namespace {

const ManagerRegistration<ServerManager> kServerManagerRow("ServerManager");

constexpr float kLoadingDelaySeconds = 5;
constexpr float kLoadingTimeoutSeconds = 10;
constexpr int kBatchSaveAttempts = 5;

template <typename T>
void Replace(engine::Ref<T>& field) {
    if (field) field->Destroy();
    field = engine::Ref<T>(new T());
}

template <typename T>
void Drop(engine::Ref<T>& field) {
    if (field) {
        field->Cleanup();
        field->Destroy();
    }
    field = {};
}

// The call behind the waiting popup with the texts every facade uses.
template <typename T>
engine::Task<T> WithLoading(std::function<engine::Task<T>()> call) {
    return DelayedLoading::ExecuteWithDelayedLoadingAsync<T>(
        std::move(call), ServerDialogs::Current().Text("server_loading_default"), kLoadingDelaySeconds,
        kLoadingTimeoutSeconds);
}

}  // namespace

std::string ServerManager::CurrentGamerIdOrEmpty() {
    return _current ? _current->CurrentGamerId() : std::string();
}

engine::Task<> ServerManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    _isServerInitialized = true;
    _current = engine::Ref<ServerManager>(this);
    co_await InitializeServicesAsync();
    _isLoggedIn = co_await AutoLoginAsync();
    co_await BaseManager::InitializeAsync();
}

engine::Task<> ServerManager::InitializeServicesAsync() {
    Replace(_authService);
    Replace(_gameDataService);
    Replace(_couponService);
    Replace(_serverInfoService);
    Replace(_balanceDataService);
    Replace(_logService);
    engine::Ref<ServerManager> self(this);
    co_await _authService->InitializeAsync(self);
    co_await _gameDataService->InitializeAsync(self);
    co_await _couponService->InitializeAsync(self);
    co_await _serverInfoService->InitializeAsync(self);
    co_await _balanceDataService->InitializeAsync(self);
    co_await _logService->InitializeAsync(self);
}

void ServerManager::CleanupServices() {
    Drop(_authService);
    Drop(_gameDataService);
    Drop(_couponService);
    Drop(_serverInfoService);
    Drop(_balanceDataService);
    Drop(_logService);
}

void ServerManager::Cleanup() {
    if (!IsInitialized()) return;
    RequestQueue::Clear();
    CleanupServices();
    _isServerInitialized = false;
    _isLoggedIn = false;
    SetCurrentUserInfo(nullptr);
    _isReloggingIn = false;
    ServerStops::ResetGuards();
    if (_current.Get() == this) _current = {};
    BaseManager::Cleanup();
}

// Account.

engine::Task<ServerReply<UserData>> ServerManager::LoginAccountByTokenAsync(std::string token) {
    ServerReply<UserData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _authService->LoginAccountByTokenAsync(token);
}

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

engine::Task<ServerReply<UserData>> ServerManager::LoginWithTokenRetryAndFallbackAsync(
    std::string platformType, std::string platformData) {
    ServerReply<UserData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _authService->LoginWithTokenRetryAndFallbackAsync(platformType, platformData);
}

engine::Task<bool> ServerManager::ValidateTokenAsync(std::string token) {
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
    if (reply && !reply->hasError) {
        AuthTokenHelper::ClearAuthData();
        _isLoggedIn = false;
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

engine::Task<ServerReply<UserData>> ServerManager::SessionCheckAsync() {
    ServerReply<UserData> refused;
    if (NotReady(refused)) co_return refused;
    auto reply = co_await _authService->SessionCheckAsync();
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
    engine::Ref<GameDataService> service = _gameDataService;
    co_return co_await WithLoading<ServerReply<>>(
        [service, key, data] { return service->SaveGameDataAsync(key, data); });
}

engine::Task<ServerReply<>> ServerManager::SaveGameDataParallelAsync(std::string key, std::string data) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    engine::Ref<GameDataService> service = _gameDataService;
    co_return co_await WithLoading<ServerReply<>>(
        [service, key, data] { return service->SaveGameDataParallelAsync(key, data); });
}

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

engine::Task<ServerReply<>> ServerManager::SaveGameDataParallelAsync(engine::Json allData) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    engine::Ref<GameDataService> service = _gameDataService;
    while (true) {
        ServerReply<> last;
        for (int attempt = 1; attempt <= kBatchSaveAttempts; ++attempt) {
            last = co_await service->SaveGameDataParallelAsync(allData);
            if (last && !last->hasError) co_return last;
            if (attempt < kBatchSaveAttempts) co_await engine::RealDelay(attempt);
        }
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
    co_return co_await WithLoading<ServerReply<GameRefreshData>>(
        [service] { return service->RefreshGameDataAsync(); });
}

engine::Task<ServerReply<GameDataLoadResponse>> ServerManager::LoadSingleGameDataAsync() {
    ServerReply<GameDataLoadResponse> refused;
    if (NotReady(refused)) co_return refused;
    engine::Ref<CouponService> service = _couponService;
    co_return co_await WithLoading<ServerReply<GameDataLoadResponse>>(
        [service] { return service->LoadGameDataAsync(); });
}

engine::Task<ServerReply<CouponResponse>> ServerManager::UseCouponAsync(std::string couponNumber) {
    ServerReply<CouponResponse> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _couponService->UseCouponAsync(couponNumber);
}

// Balance tables.

namespace {

template <typename T>
std::optional<BalanceReply<T>> AsBalanceReply(ServerReply<std::vector<T>> reply, bool (T::*valid)() const) {
    if (!reply) return std::nullopt;
    BalanceReply<T> out{reply->hasError, reply->message, std::move(reply->data)};
    if (out.data) std::erase_if(*out.data, [valid](const T& entry) { return !(entry.*valid)(); });
    return out;
}

}  // namespace

engine::Task<std::optional<BalanceReply<BalanceHashData>>> ServerManager::GetBalanceHashAsync() {
    if (!_isServerInitialized)
        co_return BalanceReply<BalanceHashData>{true, kServerNotInitialized, std::nullopt};
    co_return AsBalanceReply(co_await _balanceDataService->GetBalanceHashAsync(),
                             &BalanceHashData::HasValidHash);
}

std::vector<std::string> ServerManager::GetUpdateRequiredTables(
    const std::vector<BalanceHashData>& serverHashes) {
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
    co_return co_await WithLoading<ServerReply<>>([service] { return service->GetServerTimeAsync(); });
}

engine::Task<ServerReply<>> ServerManager::GetServerTimeDirectAsync() {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _serverInfoService->GetServerTimeAsync();
}

engine::Task<ServerReply<ConnectionInfoData>> ServerManager::GetConnectionInfoAsync() {
    ServerReply<ConnectionInfoData> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _serverInfoService->GetConnectionInfoAsync();
}

engine::Task<ServerReply<>> ServerManager::SendLogAsync(std::string logType,
                                                        std::shared_ptr<engine::Json> data,
                                                        bool sendDataAsString) {
    ServerReply<> refused;
    if (NotReady(refused)) co_return refused;
    co_return co_await _logService->SendLogAsync(logType, data, sendDataAsString);
}

}  // namespace cb
