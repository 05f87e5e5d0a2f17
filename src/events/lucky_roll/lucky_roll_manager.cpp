/*
 * Keeps the player's state for both editions of the event: seasons, the guaranteed reward,
 * seasonal flags, the skip setting and the records of notable wins. One object serves both, one
 * edition at a time: _activeEventType picks it, and _core holds its record, season and saving.
 * PrepareForSeasonAsync is the way in: it loads the edition's record, enters the season and then
 * creates the roulette, quest, shop and pass services. Until then the services are null, so
 * methods test for them. Methods change the record in place and then call RequestSave to have the
 * change kept.
 */
#include "events/lucky_roll/lucky_roll_manager.h"

#include <algorithm>

#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "events/kit/event_days.h"
#include "events/kit/event_records.h"
#include "events/kit/event_services.h"
#include "events/lucky_roll/lucky_roll_badges.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_kind_registration.h"
#include "server/server_manager.h"
#include "shop/purchase/iap_manager.h"
#include "shop/shop_manager.h"

namespace cb {

namespace {

// Constructing these objects at program start does the registering, so nothing refers to them by
// name. Both save kinds use one record type, which lets the same code work on either edition's
// record.
const ManagerRegistration<LuckyRollManager> kRow("LuckyRollManager");
const SaveKindRecord<LuckyRollSaveData> kFirstEditionKind(ESaveDataType::LuckyRoll);
const SaveKindRecord<LuckyRollSaveData> kSecondEditionKind(ESaveDataType::LuckyRoll2);

// The entries are positional and must keep the order of LuckyRollEdition's fields. SkinChoiceKey
// fills the {0} of the prefix with the season number.
constexpr LuckyRollEdition kFirstEdition{EEventType::LuckyRoll,
                                         ESaveDataType::LuckyRoll,
                                         "LuckyRoll_SkipAnimation",
                                         "luckyroll_s{0}",
                                         ECurrencyType::LuckyRollCurrency,
                                         LuckyRollRouletteService::RouletteDataResourcePath,
                                         LuckyRollRouletteService::ProgressRewardDataResourcePath,
                                         LuckyRollShopService::PackageResourcePath};
constexpr LuckyRollEdition kSecondEdition{EEventType::LuckyRoll2,
                                          ESaveDataType::LuckyRoll2,
                                          "LuckyRoll2_SkipAnimation",
                                          "luckyroll2_s{0}",
                                          ECurrencyType::LuckyRoll2Currency,
                                          LuckyRollRouletteService::RouletteDataResourcePath2,
                                          LuckyRollRouletteService::ProgressRewardDataResourcePath2,
                                          LuckyRollShopService::PackageResourcePath2};

// The lambda runs once at program start for its side effect; the bool only gives it something to
// initialize.
const bool kFolders = [] {
    event_kit::AliasTableFolder(LuckyRollRouletteService::RouletteDataResourcePath,
                                "tables/events/lucky/LuckyRollTable");
    event_kit::AliasTableFolder(LuckyRollRouletteService::RouletteDataResourcePath2,
                                "tables/events/lucky/LuckyRoll2Table");
    event_kit::AliasTableFolder(LuckyRollRouletteService::ProgressRewardDataResourcePath,
                                "tables/events/lucky/LuckyRollProgressRewardData");
    event_kit::AliasTableFolder(LuckyRollRouletteService::ProgressRewardDataResourcePath2,
                                "tables/events/lucky/LuckyRoll2ProgressRewardData");
    event_kit::AliasTableFolder(LuckyRollShopService::PackageResourcePath,
                                "tables/events/lucky/LuckyRollPackageData");
    event_kit::AliasTableFolder(LuckyRollShopService::PackageResourcePath2,
                                "tables/events/lucky/LuckyRoll2PackageData");
    event_kit::AliasTableFolder(LuckyRollQuestService::QuestResourcePath,
                                "tables/events/lucky/LuckyRollQuestData");
    event_kit::AliasTableFolder(LuckyRollQuestService::QuestResourcePath2,
                                "tables/events/lucky/LuckyRoll2QuestData");
    event_kit::AliasTableFolder(LuckyRollPassService::PassResourcePath,
                                "tables/events/lucky/LuckyRollPassData");
    event_kit::AliasTableFolder(LuckyRollPassService::PassResourcePath2,
                                "tables/events/lucky/LuckyRoll2PassData");
    return true;
}();

// Only the event type and the save kind depend on the edition. The member pointers tell the shared
// core which fields to work on; being tied to the type and not to an object, they stay right when
// the core moves to another record.
EventManagerSettings<LuckyRollSaveData> EditionSettings(const LuckyRollEdition& edition) {
    using R = LuckyRollSaveData;
    return {edition.eventType,
            edition.saveKind,
            {&R::lrDailyLastResetDate,
             &R::lrTutorialSeenSeason,
             &R::lrShowcaseSeenSeason,
             {&R::lrSeasonTotalSpins, &R::lrGuaranteedProgress, &R::lrLifetimeTotalPulls,
              &R::lrSpinsSinceLastJackpot, &R::lrGuaranteedRewardPending, &R::lrClaimedProgressRewards}}};
}

}  // namespace

// Whatever is not LuckyRoll2 gets the first edition, so code that must refuse other events has to
// ask IsLuckyRollEventType first, as PrepareForSeasonAsync does.
const LuckyRollEdition& LuckyRollManager::EditionOf(EEventType eventType) {
    return eventType == EEventType::LuckyRoll2 ? kSecondEdition : kFirstEdition;
}

bool LuckyRollManager::IsLuckyRollEventType(EEventType eventType) {
    return eventType == EEventType::LuckyRoll || eventType == EEventType::LuckyRoll2;
}

// Composes twice: the prefix takes the season, and the result goes into the key format with the
// slot. Season 3 gives luckyroll_s3 for the first edition and luckyroll2_s3 for the second, which
// keeps their choices apart.
std::string LuckyRollManager::SkinChoiceKey(EEventType eventType, int32_t seasonNumber, int32_t slotIndex) {
    return engine::Compose(kSkinChoiceKeyFormat,
                           engine::Compose(EditionOf(eventType).skinChoicePrefix, seasonNumber), slotIndex);
}

// Starts with the first edition's settings; PrepareForSeasonAsync retargets the core when the
// other is wanted. The callbacks capture this, and the quest bus asks for its services at each
// use, because they are created later and replaced on a switch of edition.
LuckyRollManager::LuckyRollManager()
    : _core(EditionSettings(kFirstEdition),
            {.seasonMoved = [this](int32_t season) { HandleSeasonChange(season); },
             .resetSeason = [this](int32_t season) { ResetForNewSeason(season); },
             .catchUpDay = [this] { PerformDailyReset(); },
             .busDay = [this] { PerformDailyReset(); },
             .scheduleEnded =
                 [this] {
                     // The service stays and only stops listening; InitializeServicesIfNeeded
                     // subscribes it again when it runs with the core active.
                     if (_questService) _questService->UnsubscribeFromEvents();
                 }}),
      // The pass counts its XP from the wallet's changes.
      _questBus([this] { return _questService.get(); }, [this] { return _passService.get(); }) {}

engine::Task<> LuckyRollManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverManager = Managers::Find<ServerManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _shopManager = Managers::Find<ShopManager>();
    // The core and the bus are connected before the awaited load, and the manager counts as
    // initialized only once the record is taken. No service is created here, so an early callback
    // has to cope with null ones.
    _core.Bind();
    _questBus.Subscribe();
    _core.TakeLoaded(co_await _core.LoadAsync());
    _core.MarkInitialized();
}

void LuckyRollManager::Cleanup() {
    // Event sources are cut off before the services are disposed, so that no late event reaches a
    // service that is gone.
    _core.Unbind();
    _questBus.Unsubscribe();
    _core.CancelSave();
    CleanupServices();
    BaseManager::Cleanup();
}

void LuckyRollManager::OnApplicationPause(bool paused) {
    // The system may end a paused app, so the record is saved now; the task is forgotten because
    // this method cannot wait.
    if (paused) SaveImmediateAsync(false).Forget();
}

// ---- the record

engine::Task<> LuckyRollManager::LoadFromSaveDataAsync(std::shared_ptr<LuckyRollSaveData> data) {
    _core.Adopt(std::move(data));
    return engine::Task<>::Completed();
}

// ---- seasons

engine::Task<> LuckyRollManager::PrepareForSeasonAsync(int32_t seasonNumber, EEventType eventType) {
    if (!IsLuckyRollEventType(eventType)) co_return;
    // An active edition is not pushed out: while LuckyRoll is active, a call for LuckyRoll2 ends
    // here. The same edition passes and may enter a new season.
    if (_core.IsActive() && eventType != _activeEventType) co_return;
    // An empty answer means no preparation may start now. The object lives to the end of the
    // coroutine, across the loads awaited below.
    auto preparing = _core.BeginPreparation();
    if (!preparing) co_return;

    const bool switched = eventType != _activeEventType;
    _activeEventType = eventType;
    if (switched) {
        // The services worked on the former edition, so they go before the core is pointed at the
        // other save kind; new ones are made below, once the record is in.
        CleanupServices();
        _core.Retarget(eventType, ActiveEdition().saveKind);
        _core.TakeLoaded(co_await _core.LoadAsync());
        // The remembered season was the other edition's: it says nothing of this one's record.
        _core.SetSeason(0);
    } else if (_core.NeedsReload()) {
        _core.TakeLoaded(co_await _core.LoadAsync());  // the last load failed
    }

    // The order matters from here. The core must be active before the services are set up, or the
    // quest service would not be subscribed; the day is caught up last, because PerformDailyReset
    // passes over services that do not exist.
    _core.EnterSeason(seasonNumber);
    _core.SetActive(true);
    InitializeServicesIfNeeded();
    _core.CatchUpDay();
}

void LuckyRollManager::HandleSeasonChange(int32_t newSeason) {
    // Noted before ResetForNewSeason overwrites the number. Going from season 4 to 5 stores 4 with
    // its reward unclaimed; a record still at 0 has no earlier season and marks nothing.
    if (Record() && Record()->seasonNumber > 0) {
        Record()->lrPrevSeasonRewardSeasonId = Record()->seasonNumber;
        Record()->lrPrevSeasonRewardAvailable = true;
        Record()->lrPrevSeasonRewardClaimed = false;
    }
    ResetForNewSeason(newSeason);
}

void LuckyRollManager::EnsureSeasonConsistency(int32_t seasonNumber) { _core.KeepSeason(seasonNumber); }

// Clears what belongs to one season and leaves the rest, such as lrLifetimeTotalPulls and the
// lrPrevSeason fields. A new seasonal field must be added here, or its value carries over into the
// next season.
void LuckyRollManager::ResetForNewSeason(int32_t newSeason) {
    if (!Record()) return;
    LuckyRollSaveData& record = *Record();
    // Has to run while the record still holds the old season, which is part of the keys to delete.
    ClearSkinBoxSelections(record.seasonNumber);
    record.seasonNumber = newSeason;
    record.lastSeasonResetTimestamp = engine::DateTime::SystemUtcNow().ToUnixSeconds();
    record.lrGuaranteedProgress = 0;
    record.lrSeasonTotalSpins = 0;
    record.lrSpinsSinceLastJackpot = 0;
    record.lrGuaranteedSkinType = 0;
    record.lrGuaranteedRewardPending = false;
    record.lrClaimedProgressRewards.clear();
    record.lrConditionProgressList.clear();
    record.lrClaimedQuestIds.clear();
    record.lrDailyLastResetDate = 0;
    record.lrPassCurrentXP = 0;
    record.lrPassCurrentLevel = 0;
    record.lrPassPremiumUnlocked = false;
    record.lrPassClaimedRewards.clear();
    record.lrPackageDailyPurchases.clear();
    record.lrPackageSeasonPurchases.clear();
    record.lrPackageLastDailyResetDate = 0;
    record.lrShopDailyPurchases.clear();
    record.lrShopSeasonPurchases.clear();
    record.lrShopLastDailyResetDate = 0;
    // The services are told after the record is cleared, so what they read from it is already the
    // new season's state.
    if (_rouletteService) _rouletteService->ResetForNewSeason();
    if (_questService) _questService->HandleSeasonReset();
    if (_shopService) _shopService->OnSeasonChanged(newSeason);
    if (_passService) _passService->ResetForNewSeason();
    // Both editions' tickets go: one edition's tickets never carry into the other's season.
    for (ECurrencyType ticket : {ECurrencyType::LuckyRollCurrency, ECurrencyType::LuckyRoll2Currency})
        event_kit::EmptyCurrency(_currencyManager.Get(), ticket);
    RequestSave();
}

// The old season's skin choices, under both editions' keys.
void LuckyRollManager::ClearSkinBoxSelections(int32_t oldSeason) {
    // Seasons count from 1; a record at 0 has not entered one and has no choices to delete.
    if (oldSeason < 1 || !_rouletteService) return;
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!store) return;
    // One key is tested per slot and edition, so 8 slots make 16 keys.
    const size_t rows = _rouletteService->GetAllSlotData().size();
    for (size_t slot = 0; slot < rows; ++slot)
        for (EEventType edition : {EEventType::LuckyRoll, EEventType::LuckyRoll2}) {
            const std::string key = SkinChoiceKey(edition, oldSeason, static_cast<int32_t>(slot));
            if (store->HasKey(key)) store->DeleteKey(key);
        }
}

// Paid orders that waited for the shop or the pass are granted once they exist.
void LuckyRollManager::InitializeServicesIfNeeded() {
    const auto running = [this] { return _core.IsScheduleRunning(); };
    bool created = event_kit::EnsureService(_rouletteService, this, _currencyManager);
    event_kit::EnsureService(_questService, this, running);
    // The |= runs its right side even when created is already true; with || a new roulette service
    // would keep the shop and the pass from being made. The quest service's answer is left out, so
    // a new one alone does not set off the pending purchases.
    created |= event_kit::EnsureService(_shopService, this, running);
    created |= event_kit::EnsureService(_passService, this, _currencyManager);
    if (_core.IsActive()) _questService->SubscribeToEvents();
    if (created)
        if (auto store = Managers::Find<IAPManager>()) store->ProcessPendingPurchases();
}

void LuckyRollManager::CleanupServices() {
    event_kit::DisposeServices(_rouletteService, _shopService, _passService, _questService);
}

// ---- days

void LuckyRollManager::PerformDailyReset() {
    // Both the catchUpDay and the busDay callback lead here, so the services' resets must bear
    // being asked more than once for the same day.
    if (_questService) _questService->PerformDailyResetIfNeeded();
    if (_shopService) _shopService->OnDailyReset(false);
}

void LuckyRollManager::RefreshEventBadges() {
    auto* badges = FeatureBadges::Find<LuckyRollBadges>();
    if (!badges) return;
    if (_activeEventType == EEventType::LuckyRoll2)
        badges->CheckLuckyRoll2();
    else
        badges->CheckLuckyRoll();
}

// ---- counters

void LuckyRollManager::AddTicketUsage(int32_t amount) {
    // The threshold depends on the active edition, so it is handed over with the call and stays
    // right after a switch.
    _core.AddTicketUsage(amount, CurrentGuaranteedRewardThreshold());
}

// ---- the guaranteed reward

int32_t LuckyRollManager::CurrentGuaranteedRewardThreshold() const {
    return _activeEventType == EEventType::LuckyRoll2 ? GuaranteedRewardThreshold2
                                                      : GuaranteedRewardThreshold;
}

bool LuckyRollManager::CanClaimGuaranteedReward() const { return _core.IsGuaranteedRewardPending(); }

// Whatever was claimed.
int32_t LuckyRollManager::GetRemainingSpinsForGuaranteed() const {
    return _core.RemainingToGuarantee(CurrentGuaranteedRewardThreshold());
}

// Answers false and changes nothing unless the reward was granted.
bool LuckyRollManager::ClaimGuaranteedReward(ECurrencyType& claimedRewardType, int32_t& claimedRewardAmount) {
    // Set before the checks, so that a refused claim leaves None and 0 with the caller.
    claimedRewardType = ECurrencyType::None;
    claimedRewardAmount = 0;
    if (!Record() || !Record()->lrGuaranteedRewardPending || !_rouletteService || !_currencyManager)
        return false;
    const auto [type, amount] = _rouletteService->GetLowestWeightReward();
    if (type == ECurrencyType::None) return false;
    // The reward and the mark that it was claimed go up in one upload.
    SaveDataManager::UploadHold together(Managers::Find<SaveDataManager>().Get());
    // Granting comes before the record is touched: if the wallet refuses, the reward stays pending
    // and can be claimed again. The hold above lasts to the end of the method and so covers
    // RequestSave too.
    if (!_currencyManager->ModifyCurrency(type, amount, false, true)) return false;
    claimedRewardType = type;
    claimedRewardAmount = amount;
    Record()->lrGuaranteedRewardPending = false;
    Record()->lrGuaranteedSkinType = 0;
    // Spins beyond the threshold count toward the next reward. If the threshold were 100, progress
    // of 130 would leave 30, while 80 would give 0, since max stops it from going negative.
    Record()->lrGuaranteedProgress =
        std::max(0, Record()->lrGuaranteedProgress - CurrentGuaranteedRewardThreshold());
    RequestSave();
    return true;
}

bool LuckyRollManager::ClaimGuaranteedReward() {
    ECurrencyType type;
    int32_t amount;
    return ClaimGuaranteedReward(type, amount);
}

void LuckyRollManager::CheckAndSetGuaranteedRewardPending() {
    _core.CheckGuaranteePending(CurrentGuaranteedRewardThreshold());
}

void LuckyRollManager::ResetGuaranteedProgressOnHeroSkin() {
    if (!Record()) return;
    // Unlike a claim, which subtracts the threshold, this drops the whole progress with any
    // surplus, and a pending reward and the stored choice along with it.
    Record()->lrGuaranteedProgress = 0;
    Record()->lrGuaranteedRewardPending = false;
    Record()->lrGuaranteedSkinType = 0;
    RequestSave();
}

bool LuckyRollManager::IsHeroSkinBox(int32_t rewardBoxId) const {
    return event_kit::IsHeroSkinBox(_shopManager, rewardBoxId);
}

ECurrencyType LuckyRollManager::GetGuaranteedSkinSelection() const {
    return Record() ? static_cast<ECurrencyType>(Record()->lrGuaranteedSkinType) : ECurrencyType::None;
}

bool LuckyRollManager::HasGuaranteedSkinSelection() const {
    return Record() && Record()->lrGuaranteedSkinType > 0;
}

void LuckyRollManager::SetGuaranteedSkinSelection(ECurrencyType skinType) {
    const auto value = static_cast<int32_t>(skinType);
    // Choosing the same skin again ends here and requests no save.
    if (!Record() || Record()->lrGuaranteedSkinType == value) return;
    Record()->lrGuaranteedSkinType = value;
    RequestSave();
}

void LuckyRollManager::ValidateGuaranteedSkinSelection() {
    if (!Record() || Record()->lrGuaranteedSkinType == 0) return;
    if (!IsGuaranteedSelectionInAnyBox(GetGuaranteedSkinSelection()))
        SetGuaranteedSkinSelection(ECurrencyType::None);
}

bool LuckyRollManager::IsGuaranteedSelectionInAnyBox(ECurrencyType choice) const {
    // True here means that the choice can't be ruled out. Answering false without the shop, the
    // service or the rows would make ValidateGuaranteedSkinSelection erase the player's choice
    // just because the data was not there.
    if (!_shopManager || !_rouletteService) return true;
    const std::vector<LuckyRollTableSO> rows = _rouletteService->GetAllSlotData();
    if (rows.empty()) return true;
    for (const LuckyRollTableSO& row : rows) {
        if (!row.isSkinBox || row.rewardBoxId <= 0) continue;
        SelectionBoxDataSO box;
        if (!_shopManager->TryGetSkinSelectionBox(row.rewardBoxId, box)) continue;
        for (const SelectionBoxGroupDataSO& entry : _shopManager->GetSkinSelectionEntries(box.groupId))
            if (entry.currencyType == choice) return true;
    }
    return false;
}

// ---- seasonal flags

bool LuckyRollManager::HasUnclaimedPreviousSeasonReward() const {
    // The available mark stays on after a claim; the claimed mark ends the offer, until
    // HandleSeasonChange clears it for the next season's end.
    return Record() && Record()->lrPrevSeasonRewardAvailable && !Record()->lrPrevSeasonRewardClaimed;
}

void LuckyRollManager::ClaimPreviousSeasonReward() {
    if (!Record()) return;
    // Only marks the reward as claimed; nothing is granted here.
    Record()->lrPrevSeasonRewardClaimed = true;
    RequestSave();
}

// ---- the skip setting

bool LuckyRollManager::IsSkipAnimationEnabled() const {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    // Read from the device's settings and not from the record, so a season reset leaves it alone.
    // Each edition has its own key, and a missing store or key reads as off.
    return store && store->GetInt(ActiveEdition().skipAnimationKey, 0) == 1;
}

void LuckyRollManager::SetSkipAnimationEnabled(bool enabled) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!store) return;
    store->SetInt(ActiveEdition().skipAnimationKey, enabled ? 1 : 0);
    store->Flush();
}

// ---- notable wins

engine::Task<> LuckyRollManager::GetRewardInfoListAsync() {
    if (!_serverManager) co_return;
    try {
        auto reply = co_await _serverManager->GetLuckyRollRecordListAsync(
            _core.Season(), RewardInfoListCount, _activeEventType == EEventType::LuckyRoll2);
        // An error reply empties the list and still raises the event below, so listeners drop
        // their old rows.
        if (reply && !reply->hasError && reply->data)
            RewardInfoList = *reply->data;
        else
            RewardInfoList.clear();
        OnRewardInfoListUpdated.Emit();
    } catch (const engine::TaskCanceled&) {
        // Cancellation goes on to the awaiting caller, while other failures end in the handler
        // below with an empty list.
        throw;
    } catch (const std::exception&) {
        RewardInfoList.clear();
    }
}

LuckyRollRecordRequest LuckyRollManager::MakeRecordRequest() const {
    LuckyRollRecordRequest request;
    event_kit::FillPlayerPart(request);
    // 1 only when the pass service exists and the record has the premium pass unlocked, otherwise
    // 0. The caller adds the reward and the spin count to the request.
    request.applied_pass_type = _passService && Record() && Record()->lrPassPremiumUnlocked ? 1 : 0;
    request.season_number = _core.Season();
    return request;
}

engine::Task<> LuckyRollManager::SendGuaranteedRewardRecordAsync(ECurrencyType rewardType,
                                                                 int32_t rewardAmount) {
    if (!_serverManager) co_return;
    LuckyRollRecordRequest request = MakeRecordRequest();
    request.select_count = GuaranteedRewardThreshold;
    request.rewardItem = RewardItem{engine::EnumName(rewardType), rewardAmount};
    auto reply =
        co_await _serverManager->LuckyRollRecordAsync(request, _activeEventType == EEventType::LuckyRoll2);
    // The spin count starts over only once the server has accepted the record and sent data back.
    if (reply && !reply->hasError && reply->data) {
        UpdateRewardInfoList(&*reply->data);
        ResetSpinsSinceLastJackpot();
    }
}

// A failed record changes nothing: the count of spins since the last jackpot grows on.
engine::Task<> LuckyRollManager::RecordSpinResultAsync(RouletteSpinResult result) {
    if (!_serverManager) co_return;
    try {
        LuckyRollRecordRequest request = MakeRecordRequest();
        // Both fields carry the count from the spin's own result; the record's count may have
        // moved on with further spins by the time this is sent.
        request.select_count = result.SpinsSinceLastJackpot;
        request.spins_since_last_jackpot = result.SpinsSinceLastJackpot;
        request.rewardItem = RewardItem{engine::EnumName(result.RewardType), result.RewardAmount};
        auto reply = co_await _serverManager->LuckyRollRecordAsync(
            request, _activeEventType == EEventType::LuckyRoll2);
        if (reply && !reply->hasError && reply->data) {
            UpdateRewardInfoList(&*reply->data);
            ResetSpinsSinceLastJackpot();
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        // The error is logged and goes no further, so an awaiting caller carries on as after a
        // success.
        engine::Log::Warn("a LuckyRoll jackpot was not recorded: {}", error.what());
    }
}

}  // namespace cb
