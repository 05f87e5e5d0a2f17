// The game-server client. Every feature reaches the server through one operation here per
// endpoint; each forwards to its endpoint family's service, which sends through the one request
// queue. The manager logs the player in before it reports itself ready. Operations never fail for
// a server-side reason: they answer an envelope with hasError, or no reply at all.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/balance_source.h"
#include "core/managers/base_manager.h"
#include "engine/records/json.h"
#include "engine/values/date_time.h"
#include "server/request_queue.h"
#include "server/server_response.h"
#include "server/services/account_records.h"
#include "server/services/game_data_records.h"
#include "server/services/server_info_records.h"

namespace cb {

class AuthService;
class GameDataService;
class CouponService;
class ServerInfoService;
class LogService;
class BalanceDataService;

class ServerManager : public BaseManager, public IBalanceSource {
public:
    static constexpr float HTTP_CONNECT_TIMEOUT = 10.0f;
    static constexpr double HTTP_TIMEOUT = 15.0;
    static constexpr int IV_SIZE = 16;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    static bool ProcessingNetworkPacket() { return RequestQueue::ProcessingNetworkPacket(); }
    static int PendingRequestCount() { return RequestQueue::PendingRequestCount(); }

    // Facts of the current login.
    bool IsLoggedIn() const { return _isLoggedIn; }
    bool IsNewAccount() const { return _isNewAccount; }
    std::optional<engine::DateTime> PreviousLoginUtc() const { return _previousLoginUtc; }
    bool IsReturnedUser() const { return _isReturnedUser; }
    std::optional<engine::DateTime> ReturningExpiredUtc() const { return _returningExpiredUtc; }
    const std::string& ReturningExpiredDateRaw() const { return _returningExpiredDateRaw; }
    std::optional<engine::DateTime> AccountCreatedUtc() const { return _accountCreatedUtc; }
    const std::string& CurrentGamerId() const { return _currentGamerId; }
    // The gamer id of the live manager's login, or empty.
    static std::string CurrentGamerIdOrEmpty();
    static inline std::string DebugGamerId;

    void CacheLinkAccountData(std::vector<LinkAccountData> linkAccountData) {
        _cachedLinkAccountData = std::move(linkAccountData);
    }
    const std::optional<std::vector<LinkAccountData>>& GetCachedLinkAccountData() const {
        return _cachedLinkAccountData;
    }
    void ClearLinkAccountDataCache() { _cachedLinkAccountData.reset(); }

    // The pipeline between every service and the queue: a request that ends without a reply on an
    // authenticated path is sent once more after the device's guest logs in again.
    static engine::Task<QueueResult> RequestApiWithAutoReloginAsync(ApiCall call);

    // Account.
    engine::Task<ServerReply<UserData>> LoginAccountByTokenAsync(std::string token);
    engine::Task<ServerReply<UserData>> LoginAccountByGamerIdAsync(std::string gamerId, bool saveToken);
    engine::Task<ServerReply<UserData>> CreateAccountOrLoginAsync(std::string platformType,
                                                                  std::string platformData,
                                                                  std::string platformEmail);
    engine::Task<ServerReply<UserData>> LoginWithTokenRetryAndFallbackAsync(std::string platformType,
                                                                            std::string platformData);
    engine::Task<bool> ValidateTokenAsync(std::string token);
    engine::Task<ServerReply<LinkAccountResponseData>> LinkOtherPlatformAccountAsync(
        std::string platformType, std::string platformData, std::string platformEmail);
    engine::Task<ServerReply<>> WithdrawAccountAsync();
    engine::Task<ServerReply<>> UpdateNicknameAsync(std::string nickName);
    engine::Task<ServerReply<PlatformAccountData>> SearchPlatformLoginDataAsync(std::string platformType,
                                                                                std::string platformData);
    engine::Task<ServerReply<UserData>> SessionCheckAsync();

    // Saved documents and coupons.
    engine::Task<ServerReply<>> SaveGameDataAsync(std::string key, std::string data);
    engine::Task<ServerReply<>> SaveGameDataParallelAsync(std::string key, std::string data);
    engine::Task<ServerReply<>> SilentSaveGameDataAsync(std::string key, std::string data);
    engine::Task<ServerReply<>> SilentSaveGameDataParallelAsync(std::string key, std::string data);
    engine::Task<ServerReply<>> SaveGameDataParallelAsync(engine::Json allData);
    engine::Task<ServerReply<std::vector<GameDataItem>>> LoadAllGameDataAsync();
    engine::Task<ServerReply<GameRefreshData>> RefreshGameDataAsync();
    engine::Task<ServerReply<GameDataLoadResponse>> LoadSingleGameDataAsync();
    engine::Task<ServerReply<CouponResponse>> UseCouponAsync(std::string couponNumber);

    // Balance tables, in the form the balance cache asks for them.
    engine::Task<std::optional<BalanceReply<BalanceHashData>>> GetBalanceHashAsync() override;
    std::vector<std::string> GetUpdateRequiredTables(
        const std::vector<BalanceHashData>& serverHashes) override;
    engine::Task<std::optional<BalanceReply<BalanceData>>> GetBalanceDataAsync(
        std::vector<std::string> balanceNames) override;

    // Server time, connection information, logs.
    engine::Task<ServerReply<>> GetServerTimeAsync();
    engine::Task<ServerReply<>> GetServerTimeDirectAsync();
    engine::Task<ServerReply<ConnectionInfoData>> GetConnectionInfoAsync();
    // Adds "currentUserLevel" and "environment" to `data`, which the caller then sees.
    engine::Task<ServerReply<>> SendLogAsync(std::string logType, std::shared_ptr<engine::Json> data,
                                             bool sendDataAsString);

private:
    friend class AuthService;
    friend class LoginFlow;

    engine::Task<> InitializeServicesAsync();
    void CleanupServices();
    void SetCurrentUserInfo(const UserInfo* userdata);
    engine::Task<bool> AutoLoginAsync();
    static engine::Task<bool> TryAutoReloginAsync();
    template <typename T>
    bool NotReady(ServerReply<T>& reply) const {
        if (_isServerInitialized) return false;
        reply = ErrorReply<T>(kServerNotInitialized);
        return true;
    }

    bool _isServerInitialized = false;
    bool _isLoggedIn = false;
    bool _isNewAccount = false;
    std::optional<engine::DateTime> _previousLoginUtc;
    bool _isReturnedUser = false;
    std::optional<engine::DateTime> _returningExpiredUtc;
    std::string _returningExpiredDateRaw;
    std::optional<engine::DateTime> _accountCreatedUtc;

    engine::Ref<AuthService> _authService;
    engine::Ref<GameDataService> _gameDataService;
    engine::Ref<CouponService> _couponService;
    engine::Ref<ServerInfoService> _serverInfoService;
    engine::Ref<BalanceDataService> _balanceDataService;
    engine::Ref<LogService> _logService;

    std::optional<std::vector<LinkAccountData>> _cachedLinkAccountData;
    std::string _currentGamerId;

    static inline bool _isReloggingIn = false;
    // The manager that runs the pipeline, set while it is initialised.
    static inline engine::Ref<ServerManager> _current;
};

}  // namespace cb
