// The gold dungeon's rules: its tables and record, the ladder of open stages, the daily refill and
// the ticket purchases, and the two ways to spend a ticket.
#include "modes/gold_dungeon/gold_dungeon_manager.h"

#include <algorithm>

#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "modes/gold_dungeon/screens/dungeon_ticket_purchase_popup_ui.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

const ManagerRegistration<GoldDungeonManager> kRow("GoldDungeonManager");
const SaveKindRecord<GoldDungeonStageSaveData> kGoldKind(ESaveDataType::GoldDungeon);
constexpr int kGatherPlace = 61;
const SaveGatherRegistration kGatherGold(ESaveDataType::GoldDungeon, kGatherPlace,
                                         &GatherRecordOf<GoldDungeonManager>);

constexpr float kToastSeconds = 2.0f;
// How many level slots of a reward row GetTotalGoldReward adds up.
constexpr int32_t kRewardLevels = 20;

void Toast(std::string_view text) {
    ToastManager::ShowToast(std::string(text), kToastSeconds, ToastType::Default);
}

// A stored day: 0 is never and reads as the earliest date; the kind bits do not count.
engine::DateTime StoredDay(int64_t binary) {
    return engine::DateTime(engine::DateTime::FromBinary(binary).Ticks()).Date();
}

// The comparison is strict, so a stored day equal to today, or later than it after the clock went
// back, does not count as before and grants nothing new.
bool IsBefore(int64_t storedDay, engine::DateTime today) {
    return storedDay == 0 || StoredDay(storedDay) < engine::DateTime(today.Ticks());
}

}  // namespace

// ---------------------------------------------------------------- life

engine::Task<> GoldDungeonManager::InitializeAsync() {
    // A repeated call after the start has finished must not load the record over live progress or
    // subscribe a second time.
    if (IsInitialized()) co_return;
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _saveDataManager = Managers::Find<SaveDataManager>();
    // Tables handed in through UseTables stay in place of the packed ones.
    if (!_tablesGiven) LoadTables();
    if (_saveDataManager) {
        if (auto record = co_await _saveDataManager->LoadDataAsync<GoldDungeonStageSaveData>(
                ESaveDataType::GoldDungeon))
            _saveData = *record;
        // The ladder is derived from both the table and the record, so it is worked out after both
        // are in; with no stored record the defaults stand for a player who has cleared nothing.
        UpdateMaxPlayableStage();
    }
    // Subscribing after the load keeps a clear from being written into a record that the load
    // would then replace.
    EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this,
                                            &GoldDungeonManager::OnStageCompleted);
    co_await BaseManager::InitializeAsync();
}

void GoldDungeonManager::Cleanup() {
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageCompleted, this,
                                              &GoldDungeonManager::OnStageCompleted);
    BaseManager::Cleanup();
}

// A missing stage table fails the start, and the root retries it; the reward rows may be absent.
void GoldDungeonManager::LoadTables() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) throw std::runtime_error("the gold dungeon needs the resource service");
    auto text = resources->LoadResource<engine::TextAsset>(std::string(kStageTablePath), false);
    if (!text) throw std::runtime_error("the gold dungeon's stage table is missing");
    const StageDataList table = engine::ReadJsonText<StageDataList>(text->text);
    _allGoldStageIDList.clear();
    // The table also may hold stages outside the gold range, which are dropped. The row order is
    // kept, since the ladder reads the first and last entries as its ends.
    for (const StageIdRow& row : table.datas)
        if (IsGoldStageId(row.stageID)) _allGoldStageIDList.push_back(row.stageID);
    _rewardDataList.clear();
    // The position in this list is the stage number: the first gold row kept belongs to stage 1,
    // the second to stage 2.
    for (const auto& row : resources->LoadAllCached<StageExtraRewardDataSO>(kRewardRowsPath))
        if (row && IsGoldStageId(row->stageID)) _rewardDataList.push_back(*row);
}

void GoldDungeonManager::UseTables(std::vector<int32_t> stageIds,
                                   std::vector<StageExtraRewardDataSO> rewardRows) {
    // Tells a later InitializeAsync to skip LoadTables, which would clear these lists.
    _tablesGiven = true;
    _allGoldStageIDList.clear();
    for (int32_t id : stageIds)
        if (IsGoldStageId(id)) _allGoldStageIDList.push_back(id);
    _rewardDataList.clear();
    for (const StageExtraRewardDataSO& row : rewardRows)
        if (IsGoldStageId(row.stageID)) _rewardDataList.push_back(row);
    UpdateMaxPlayableStage();
}

// Replaces the whole record, so the open stage has to be derived again; nothing is written to
// storage here.
void GoldDungeonManager::ApplySaveData(const GoldDungeonStageSaveData& record) {
    _saveData = record;
    UpdateMaxPlayableStage();
}

// Hands over a copy of the record, so changes made after this call do not reach a save already
// under way. The save is not awaited, and an exception caught here is only logged so that the
// caller's action goes on.
void GoldDungeonManager::SaveRecord() {
    if (!_saveDataManager) _saveDataManager = Managers::Find<SaveDataManager>();
    if (!_saveDataManager) return;
    try {
        _saveDataManager
            ->SaveDataAsync(ESaveDataType::GoldDungeon,
                            engine::ShareRecord(std::make_shared<GoldDungeonStageSaveData>(_saveData)))
            .Forget();
    } catch (const std::exception& error) {
        engine::Log::Warn("the gold dungeon record was not saved: {}", error.what());
    }
}

// Callers treat an empty result as "not known yet" and leave the day stamps alone, so a refill or
// reset can still happen once the clock is synchronised.
std::optional<engine::DateTime> GoldDungeonManager::Today() const {
    if (!_serverTimeManager || !_serverTimeManager->IsServerTimeSynced()) return std::nullopt;
    return _serverTimeManager->NowUnscaled().Date();
}

// ---------------------------------------------------------------- the ladder

// After the highest clear the next stage opens; past a gap in the table every stage up to the last
// is open.
void GoldDungeonManager::UpdateMaxPlayableStage() {
    // With ids 6001 to 6010 in the table, a highest clear of 0 opens 6001, 6004 opens 6005, and
    // 6010 stays at 6010 because 6011 is not listed. An empty table falls back to the ends of the
    // id range.
    const int32_t highest = _saveData.HighestClearedStageID;
    const auto& ids = _allGoldStageIDList;
    if (highest == 0) {
        _maxPlayableStageID = ids.empty() ? MIN_GLOD_STAGE_ID : ids.front();
    } else if (highest + 1 <= MAX_GLOD_STAGE_ID &&
               std::find(ids.begin(), ids.end(), highest + 1) != ids.end()) {
        _maxPlayableStageID = highest + 1;
    } else {
        _maxPlayableStageID = ids.empty() ? MAX_GLOD_STAGE_ID : ids.back();
    }
}

int32_t GoldDungeonManager::MaxPlayableStageNumber() const {
    // An open id of 6005 gives 5, capped by the number of stages in the table, so an empty table
    // gives 0.
    return std::min(MaxGoldStageNumber(), _maxPlayableStageID - kStageNumberBase);
}

const StageExtraRewardDataSO* GoldDungeonManager::GetRewardData(int32_t stageNumber) const {
    // Stage numbers count from 1 and the list from 0; a number outside the rows yields null, which
    // callers must check. The pointer refers into the list and does not outlast a reload of the
    // tables.
    if (stageNumber < 1 || stageNumber > static_cast<int32_t>(_rewardDataList.size())) return nullptr;
    return &_rewardDataList[static_cast<size_t>(stageNumber - 1)];
}

int32_t GoldDungeonManager::GetTotalGoldReward(int32_t stageNumber) const {
    const StageExtraRewardDataSO* row = GetRewardData(stageNumber);
    if (!row) return 0;
    int32_t total = 0;
    // Slots count from 1, so the loop runs from 1 to 20 inclusive.
    for (int32_t level = 1; level <= kRewardLevels; ++level) total += row->Slot(level);
    return total;
}

bool GoldDungeonManager::IsStageUnLocked(int32_t stageNumber) const {
    // Stage 5 has the id 6005 and is open when the highest open id is 6005 or more.
    return kStageNumberBase + stageNumber <= _maxPlayableStageID;
}

bool GoldDungeonManager::CanQuickClear(int32_t stageNumber) const {
    // Measured against the highest clear, not the highest open stage: after clearing 6004, stages
    // 1 to 4 pass and stage 5, though open, does not. A record of 0 lets none pass.
    return kStageNumberBase + stageNumber <= _saveData.HighestClearedStageID;
}

bool GoldDungeonManager::CanMoveToNextStage(int32_t stageNumber) const {
    // The minimum id plus the number is the id of the following stage: from stage 4 it is 6001 + 4
    // = 6005, which is stage 5.
    return stageNumber < MaxGoldStageNumber() && MIN_GLOD_STAGE_ID + stageNumber <= _maxPlayableStageID;
}

int32_t GoldDungeonManager::GetPreviousStageNumber(int32_t stageNumber) const {
    return std::max(1, stageNumber - 1);
}

int32_t GoldDungeonManager::GetNextStageNumber(int32_t stageNumber) const {
    if (stageNumber >= MaxGoldStageNumber()) return MaxGoldStageNumber();
    // A locked next stage returns the same number: with 6005 as the highest open id, 4 leads to 5,
    // and 5 stays at 5 because 6006 is closed.
    return MIN_GLOD_STAGE_ID + stageNumber <= _maxPlayableStageID ? stageNumber + 1 : stageNumber;
}

// The Ark numbers its stages in the same range: only a clear in the gold mode counts.
void GoldDungeonManager::OnStageCompleted(const StageEventData& data) {
    if (!data.StageData || !IsGoldStageId(data.StageData->stageID)) return;
    auto scenes = Managers::Find<SceneManager>();
    if (!scenes || scenes->CurrentGameMode != GameModeType::Gold) return;
    // Replaying a lower or equal stage neither lowers the record nor causes a save.
    if (data.StageData->stageID <= _saveData.HighestClearedStageID) return;
    _saveData.HighestClearedStageID = data.StageData->stageID;
    UpdateMaxPlayableStage();
    SaveRecord();
}

// ---------------------------------------------------------------- tickets

int32_t GoldDungeonManager::CheckAndGiveDailyGoldTicket() {
    try {
        const std::optional<engine::DateTime> today = Today();
        // An unknown day gives nothing and stamps nothing, so the next opening of the screen tries
        // again.
        if (!today || !IsBefore(_saveData.LastDailyGiveTicketDate, *today)) return 0;
        return GetDailyGoldTicket(*today);
    } catch (const std::exception& error) {
        engine::Log::Warn("the gold dungeon's daily tickets were not given: {}", error.what());
        return 0;
    }
}

// Tickets are raised to the day's two, never lowered: bought ones stay.
int32_t GoldDungeonManager::GetDailyGoldTicket(engine::DateTime giveDate) {
    // Leaves before the stamp is set, so the day's refill is still owed once there is a wallet.
    if (!_currencyManager) return 0;
    const int32_t held = _currencyManager->GetCurrency(ECurrencyType::GoldTicket);
    // Holding 0 adds 2, holding 1 adds 1, and holding 5 adds 0.
    const int32_t added = std::max(0, DAILY_GOLD_TICKET - held);
    // The day is stamped even when nothing is added. Otherwise a player who opened with 5 tickets
    // and spent them all could collect a refill later the same day.
    _saveData.LastDailyGiveTicketDate = giveDate.ToBinary();
    if (added > 0) _currencyManager->ModifyCurrency(ECurrencyType::GoldTicket, added, false, true);
    SaveRecord();
    return added;
}

int32_t GoldDungeonManager::DailyRemainBuyTicketCount() const {
    // A stored count above the limit reads as 0 left, not as a negative number.
    return std::max(0, MAX_DAILY_BUY_TICKET_COUNT - _saveData.DailyBuyTicketCount);
}

int32_t GoldDungeonManager::DailyRemainADTicketCount() const {
    return std::max(0, MAX_DAILY_AD_TICKET_COUNT - _saveData.DailyADTicketCount);
}

void GoldDungeonManager::CheckDailyPurchaseCountReset() {
    const std::optional<engine::DateTime> today = Today();
    if (!today) return;
    // Adverts and gem purchases carry their own day stamps, so each counter is reset by its own
    // date and one may start afresh while the other stands.
    if (IsBefore(_saveData.LastDailyADTicketDate, *today)) {
        _saveData.DailyADTicketCount = 0;
        _saveData.LastDailyADTicketDate = today->ToBinary();
    }
    if (IsBefore(_saveData.LastDailyBuyTicketDate, *today)) {
        _saveData.DailyBuyTicketCount = 0;
        _saveData.LastDailyBuyTicketDate = today->ToBinary();
    }
    SaveRecord();
}

// The gems go first: only a spend that went through counts and grants the ticket.
void GoldDungeonManager::GemPurchaseTicket() {
    if (DailyRemainBuyTicketCount() <= 0) {
        Toast(UIText::Get(kNoCountLeftKey));
        return;
    }
    if (!_currencyManager || _currencyManager->GetCurrency(ECurrencyType::Gem) < TICKET_BUY_GEM_COST) {
        Toast(UIText::Get(kTooFewGemsKey));
        return;
    }
    // The balance check above only picks the message early; the spend itself can still be refused,
    // and then nothing is counted or granted.
    if (!_currencyManager->ModifyCurrency(ECurrencyType::Gem, -TICKET_BUY_GEM_COST, false, true)) {
        Toast(UIText::Get(kTooFewGemsKey));
        return;
    }
    _saveData.DailyBuyTicketCount += 1;
    // Stamping today keeps CheckDailyPurchaseCountReset from clearing this purchase again on the
    // same day. Without a known day the earlier stamp stays.
    if (const std::optional<engine::DateTime> today = Today())
        _saveData.LastDailyBuyTicketDate = today->ToBinary();
    SaveRecord();
    _currencyManager->ModifyCurrency(ECurrencyType::GoldTicket, 1, false, true);
    ShowGrantedRewards(ECurrencyType::GoldTicket, 1, RewardClaimPopupUI::DefaultTitle());
}

engine::Task<> GoldDungeonManager::ADPurchaseTicket() {
    // Only one advert may be under way; a second tap in the meantime is ignored without a message.
    // The flag is lowered by either callback or by the catch below.
    if (_isProcessingAdPurchase) co_return;
    if (DailyRemainADTicketCount() <= 0) {
        Toast(UIText::Get(kNoCountLeftKey));
        co_return;
    }
    auto adverts = Managers::Find<RewardedAdManager>();
    if (!adverts) co_return;
    // Raised before the call, so that a callback running inside it is not overwritten by a later
    // assignment.
    _isProcessingAdPurchase = true;
    // The callbacks can run after this method has returned, so they go through this reference and
    // check it before touching the manager.
    engine::Ref<GoldDungeonManager> self(this);
    try {
        adverts->ShowRewardedAd(
            std::string(kAdvertPage),
            [self] {
                if (!self) return;
                // The count and the ticket belong to the first callback alone; the second only
                // frees the flag, so an advert ending there uses up none of the day's five.
                self->_saveData.DailyADTicketCount += 1;
                if (const std::optional<engine::DateTime> today = self->Today())
                    self->_saveData.LastDailyADTicketDate = today->ToBinary();
                if (self->_currencyManager)
                    self->_currencyManager->ModifyCurrency(ECurrencyType::GoldTicket, 1, false, true);
                self->SaveRecord();
                ShowGrantedRewards(ECurrencyType::GoldTicket, 1, RewardClaimPopupUI::DefaultTitle());
                self->_isProcessingAdPurchase = false;
            },
            [self] {
                if (self) self->_isProcessingAdPurchase = false;
            });
    } catch (const std::exception& error) {
        _isProcessingAdPurchase = false;
        engine::Log::Warn("the gold ticket advert did not start: {}", error.what());
    }
}

// Only displays what the caller has already put in the wallet, which is why the popup is opened in
// its already claimed form. Without a UI manager or popup the grant still stands.
void GoldDungeonManager::ShowGrantedRewards(ECurrencyType currency, int32_t amount, std::string_view title) {
    auto ui = UIManager::Find();
    if (!ui) return;
    if (auto* popup = ui->Show<RewardClaimPopupUI>()) {
        RewardClaimPopupUI::Rewards rewards;
        rewards.InsertOrAssign(currency, amount);
        popup->ShowAlreadyClaimedRewards(rewards, std::string(title),
                                         RewardClaimPopupUI::DefaultDescription(), nullptr);
    }
}

// ---------------------------------------------------------------- spending a ticket

// The ticket is spent before the battle and is not given back for a lost or left battle.
void GoldDungeonManager::StartGoldDungeon(int32_t stageNumber) {
    // Keeps a nested call from spending a second ticket while this one is still running.
    if (_isStageStarting) return;
    _isStageStarting = true;
    // With no UI or wallet the method falls through to lowering the flag, and no ticket is
    // touched.
    if (UIManager::Find() && _currencyManager) {
        if (_currencyManager->GetCurrency(ECurrencyType::GoldTicket) < 1) {
            Toast(UIText::Get("error_insufficient_currency"));
        } else if (_currencyManager->SpendCurrency(ECurrencyType::GoldTicket, 1)) {
            if (auto scenes = Managers::Find<SceneManager>())
                scenes->LoadGameSceneAsync(GameModeType::Gold, kStageNumberBase + stageNumber).Forget();
        }
    }
    _isStageStarting = false;
}

void GoldDungeonManager::QuickClear(int32_t stageNumber) {
    auto ui = UIManager::Find();
    if (!ui || !_currencyManager) return;
    if (_currencyManager->GetCurrency(ECurrencyType::GoldTicket) < 1) {
        // An empty ticket stock leads to the purchase popup, which works on this manager through
        // the IDungeonTicketPurchase interface; the quick clear is not resumed afterwards.
        if (auto* popup = ui->Show<DungeonTicketPurchasePopupUI>()) popup->Initialize(this);
        return;
    }
    // The ticket goes first, so a refused spend pays no gold.
    if (!_currencyManager->SpendCurrency(ECurrencyType::GoldTicket, 1)) return;
    const int32_t amount = GetTotalGoldReward(stageNumber);
    _currencyManager->ModifyCurrency(ECurrencyType::Gold, amount, false, true);
    ShowGrantedRewards(ECurrencyType::Gold, amount, UIText::Get(kQuickClearTitleKey));
}

}  // namespace cb
