/*
 * Runs the relic draw: it takes the payment, picks a grade and then an item by weight, grants the
 * result, and keeps the pity and guarantee counters in a saved document. LoadTableData comes
 * first, because it finds the managers and builds the totals the picks depend on. A draw and a
 * pity claim both change the counters in memory, ask for a save and then have the pity badge
 * checked again. Rotation rows add weight to items while their time window is open, and both the
 * draw and the probability list work those boosts out at the moment of the call.
 */
#include "meta/relics/relic_gacha_service.h"

#include <algorithm>
#include <stdexcept>

#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/relics/relic_badges.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/relic_tables.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"

namespace cb {

namespace {

const SaveKindRecord<RelicGachaSaveData> kRelicGachaKind(ESaveDataType::RelicGacha);

constexpr int kApplyPlace = 21;  // after the relic document, whose manager owns this service
constexpr const char* kPullEvent = "relic_gacha_pull";
constexpr const char* kPullAction = "RelicGachaPull";
constexpr const char* kUnreadDocument =
    "the stored relic gacha document could not be read; it is kept as it stands";
constexpr float kPercent = 100.0f;

// Passes the loaded document, or null when there is none, to the service the relic manager owns.
// Without a manager or service nothing is adopted.
engine::Task<> ApplyRelicGacha(std::shared_ptr<RelicGachaSaveData> document) {
    auto relics = Managers::Find<RelicManager>();
    if (relics && relics->GachaService()) relics->GachaService()->AdoptLoadedDocument(std::move(document));
    co_return;
}
const SaveApplyRegistration<RelicGachaSaveData> kApply(ESaveDataType::RelicGacha, kApplyPlace,
                                                       &ApplyRelicGacha);

// A uniform draw below a positive bound.
int32_t DrawBelow(int32_t bound) {
    // The bound is cast to unsigned, so callers first make sure their total is at least 1; a bound
    // of -1 would turn into 4294967295.
    return static_cast<int32_t>(engine::Random::Global().Below(static_cast<uint32_t>(bound)));
}

// No document is the player's real state only when the stored state is loaded and holds none,
// not even one that did not read.
bool IsAbsentDocumentSafe() {
    auto saves = Managers::Find<SaveDataManager>();
    // While the stored state is still loading the answer is no, because a document may yet arrive.
    // With no save manager at all the answer is yes.
    return !saves || (saves->IsDataLoaded && !saves->CachedRecord(ESaveDataType::RelicGacha));
}

}  // namespace

RelicGachaService::RelicGachaService() = default;
RelicGachaService::~RelicGachaService() = default;

// ---------------------------------------------------------------- tables

void RelicGachaService::LoadTableData(BalanceDataManager* balanceData, ServerTimeManager* serverTime) {
    // Until these references are set, the wallet is missing and both CanRelicGacha and DrawRelics
    // refuse.
    _balanceDataManager = engine::Ref<BalanceDataManager>(balanceData);
    _serverTimeManager = engine::Ref<ServerTimeManager>(serverTime);
    _currencyManager = Managers::Find<CurrencyManager>();
    _saveDataManager = Managers::Find<SaveDataManager>();

    // Only the first row serves as the config. While _configData is empty, the ticket price, pity
    // count and guarantee interval come from the default constants.
    if (auto rows = RelicTables::Load<RelicGachaConfigDataJsonData>(RelicTables::kGachaConfigTable))
        _configData = RelicGachaConfigDataParser::FromJson(rows->front());
    RelicTables::ReadList(RelicTables::kDropTable, _dropTableData, &RelicDropTableDataParser::FromJson);
    RelicTables::ReadList(RelicTables::kWeightTable, _weightTableData, &RelicWeightTableDataParser::FromJson);
    RelicTables::ReadList(RelicTables::kRotateTable, _rotateTableData, &RelicRotateTableDataParser::FromJson);
    RelicTables::ReadList(RelicTables::kPityTable, _pityTableData, &RelicPityDataParser::FromJson);
    // Has to follow the table reads, since it computes everything from the lists they fill.
    BuildTotals();
}

void RelicGachaService::SetTablesForTest(std::optional<RelicGachaConfigDataData> config,
                                         std::vector<RelicDropTableData> drops,
                                         std::vector<RelicWeightTableData> items,
                                         std::vector<RelicRotateTableData> rotation,
                                         std::vector<RelicPityDataData> pity) {
    _configData = config;
    _dropTableData = std::move(drops);
    _weightTableData = std::move(items);
    _rotateTableData = std::move(rotation);
    _pityTableData = std::move(pity);
    BuildTotals();
}

// Rebuilds everything derived from the tables, so it must run again whenever one of them changes.
// Order matters inside: BuildProbabilityCache reads the drop total and the grade totals set before
// it.
void RelicGachaService::BuildTotals() {
    _totalDropWeight = 0;
    // Rows of weight 0 or less are left out here and skipped again in PickGrade. The two must
    // agree, or a drawn number could fall outside the rows.
    for (const auto& row : _dropTableData)
        if (row.weight > 0) _totalDropWeight += row.weight;
    // These totals hold the boosts active at this moment and do not follow a rotation that starts
    // later. PickItem and ItemChances therefore sum their own.
    _gradeTotalWeights = GradeTotals(BuildBoostMap());
    _candidatesByGrade.clear();
    for (const auto& row : _weightTableData) _candidatesByGrade[row.relicGrade].push_back(row);
    BuildProbabilityCache();
    _pityTotalWeight = 0;
    for (const auto& row : _pityTableData)
        if (row.weight > 0) _pityTotalWeight += row.weight;
    _isDataLoaded = true;
}

// Per grade, the sum of the boosted item weights above 0.
std::map<ERelicGrade, int32_t> RelicGachaService::GradeTotals(const BoostMap& boosts) const {
    // A grade whose items all weigh 0 or less gets no entry, so callers treat a missing grade like
    // a total of 0.
    std::map<ERelicGrade, int32_t> totals;
    for (const auto& row : _weightTableData)
        if (const int32_t weight = BoostedWeight(row, boosts); weight > 0) totals[row.relicGrade] += weight;
    return totals;
}

void RelicGachaService::BuildProbabilityCache() {
    // Entries are keyed by grade and amount without the currency, so two items of one grade with
    // the same amount add up to a single entry. ItemChances keeps currencies apart.
    _probabilityCache.clear();
    if (_dropTableData.empty() || _weightTableData.empty() || _totalDropWeight <= 0) return;
    const BoostMap boosts = BuildBoostMap();
    std::map<std::pair<ERelicGrade, int32_t>, float> chances;
    for (const auto& drop : _dropTableData) {
        if (drop.weight < 1) continue;
        auto total = _gradeTotalWeights.find(drop.relicGrade);
        if (total == _gradeTotalWeights.end() || total->second <= 0) continue;
        for (const auto& item : _weightTableData) {
            if (item.relicGrade != drop.relicGrade) continue;
            const int32_t weight = BoostedWeight(item, boosts);
            if (weight < 1) continue;
            const float share = static_cast<float>(drop.weight) / static_cast<float>(_totalDropWeight);
            const float within = static_cast<float>(weight) / static_cast<float>(total->second);
            // With 20 of 100 drop weight for the grade and 5 of 25 for the item within it, the
            // chance is 0.2 * 0.2 * 100 = 4 percent.
            chances[{drop.relicGrade, item.amount}] += share * within * kPercent;
        }
    }
    for (const auto& [key, chance] : chances) _probabilityCache.push_back({key.first, key.second, chance});
}

// Drops the document from memory without saving it; draws and claims ask for their own save as
// they happen. The service is back to its unloaded state afterwards and needs LoadTableData before
// it can draw again.
void RelicGachaService::Cleanup() {
    _dropTableData.clear();
    _weightTableData.clear();
    _rotateTableData.clear();
    _pityTableData.clear();
    _probabilityCache.clear();
    _gradeTotalWeights.clear();
    _candidatesByGrade.clear();
    _totalDropWeight = 0;
    _pityTotalWeight = 0;
    _probabilityDataSource.reset();
    _configData.reset();
    _saveData.reset();
    _currencyManager = {};
    _saveDataManager = {};
    _balanceDataManager = {};
    _serverTimeManager = {};
    _isDataLoaded = false;
}

// ---------------------------------------------------------------- the document

engine::Task<> RelicGachaService::LoadSaveDataInto(std::shared_ptr<RelicGachaService> service) {
    // The coroutine holds its own shared pointer to the service, which keeps the service alive
    // across the wait below even if its owner lets go of it.
    engine::Ref<SaveDataManager> saves = service->_saveDataManager;
    // Before the player's state is loaded (the launch) the document comes with the loaded state.
    if (!saves || !saves->IsDataLoaded) co_return;
    auto document = co_await saves->LoadDataAsync<RelicGachaSaveData>(ESaveDataType::RelicGacha);
    // A null result can mean a new player or a document that did not read. In the second case the
    // throw leaves _saveData untouched, so no blank document takes the place of the stored one.
    if (!document && !IsAbsentDocumentSafe()) throw std::runtime_error(kUnreadDocument);
    service->_saveData = document ? std::move(document) : std::make_shared<RelicGachaSaveData>();
}

void RelicGachaService::AdoptLoadedDocument(std::shared_ptr<RelicGachaSaveData> document) {
    // Only a non-null match ends here. A null document must go on even when _saveData is null too,
    // or a new player would never get a fresh document from this path.
    if (document && document == _saveData) return;
    // On this refusal the document already in use, if there is one, stays in place.
    if (!document && !IsAbsentDocumentSafe()) {
        engine::Log::Error("{}", kUnreadDocument);
        return;
    }
    _saveData = document ? std::move(document) : std::make_shared<RelicGachaSaveData>();
}

// A new document may stand in only when the player has none stored: one that did not read would
// lose its pity count under the next save.
bool RelicGachaService::CanCreateDocument() const { return _saveData || IsAbsentDocumentSafe(); }

void RelicGachaService::SaveDataAsync() {
    if (!_saveDataManager || !_saveData) return;
    // The caller does not wait for the save, so a draw or claim returns its results without
    // knowing whether they reached storage.
    _saveDataManager->SaveDataAsync(ESaveDataType::RelicGacha, engine::ShareRecord(_saveData)).Forget();
}

// ---------------------------------------------------------------- costs

int32_t RelicGachaService::TicketGemPrice() const {
    return _configData ? _configData->ticketGemPrice : DEFAULT_TICKET_GEM_PRICE;
}

std::pair<ECurrencyType, int32_t> RelicGachaService::CalculateGachaCost(int32_t drawCount) const {
    // Payment is never mixed: tickets pay only when they cover the whole draw. With 9 tickets and
    // a draw of ten, the cost is ten times the ticket price in the fallback currency and the 9
    // tickets stay.
    if (_currencyManager && _currencyManager->GetCurrency(kTicket) >= drawCount) return {kTicket, drawCount};
    return {kFallbackPayment, drawCount * TicketGemPrice()};
}

// Looks at the wallet only. DrawRelics also needs filled tables and a document it may change or
// create.
bool RelicGachaService::CanRelicGacha(int32_t drawCount) const {
    if (!_currencyManager) return false;
    const auto [currency, amount] = CalculateGachaCost(drawCount);
    return _currencyManager->CanAfford(currency, amount, false);
}

// ---------------------------------------------------------------- drawing

std::optional<std::vector<RelicGachaResult>> RelicGachaService::DrawRelics(int32_t drawCount) {
    if (_dropTableData.empty() || _weightTableData.empty()) return std::nullopt;
    if (!_currencyManager || !CanCreateDocument()) return std::nullopt;
    const auto [currency, amount] = CalculateGachaCost(drawCount);
    // The spend is the last step that can refuse. The table and document checks stand before it,
    // so a player is not charged for a draw that ends in nullopt.
    if (!_currencyManager->SpendCurrency(currency, amount, true)) return std::nullopt;

    std::vector<RelicGachaResult> results = DrawRelicsByCount(drawCount);

    AnalyticsEventParams pull(kPullEvent);
    pull.WithAttributionAction(kPullAction).WithParameter("draw_count", drawCount);
    AnalyticsEventLogger::LogEvent(pull);
    if (auto quests = Managers::Find<DailyQuestManager>())
        quests->UpdateQuestProgress(EDailyQuestCondition::DrawGacha, 1);
    const GachaDrawEventData drawn{EGachaType::Relic, drawCount};
    // The event carries a pointer to a local, which is valid only until this method returns.
    EventManager::Dispatch(GameEventType::GachaDrawn, &drawn);
    RecheckPityBadge();
    return results;
}

std::vector<RelicGachaResult> RelicGachaService::DrawRelicsByCount(int32_t drawCount) {
    // Built once per call, so the items of one batch share the same odds even if a rotation ends
    // while it runs.
    const BoostMap boosts = BuildBoostMap();
    // A blank document may start here because DrawRelics has already asked CanCreateDocument.
    if (!_saveData) _saveData = std::make_shared<RelicGachaSaveData>();
    std::vector<RelicGachaResult> results;
    for (int32_t i = 0; i < drawCount; ++i) {
        // The counters rise before the pick, so the current draw counts toward its own guarantee.
        // Of the three, pityCount is lowered only by a claim, and totalDrawCount only grows.
        _saveData->pityCount += 1;
        _saveData->legendaryGuaranteeSinceLastCount += 1;
        _saveData->totalDrawCount += 1;
        // With an interval of 100, the draw that lifts the counter from 99 to 100 gives a
        // Legendary item in addition to its normal pick. The results can therefore hold more
        // entries than drawCount, and the counter restarts at 0.
        if (_saveData->legendaryGuaranteeSinceLastCount >= LegendaryGuaranteeInterval()) {
            // The guaranteed item comes first and counts one, whatever the row's amount.
            if (const RelicWeightTableData* item = PickItem(ERelicGrade::Legendary, boosts)) {
                Grant(item->currencyType, 1);
                results.push_back({item->currencyType, 1, ERelicGrade::Legendary, false});
            }
            _saveData->legendaryGuaranteeSinceLastCount = 0;
        }
        // The normal pick follows even after a guaranteed item. A Legendary that comes up here by
        // chance leaves the guarantee counter running.
        const ERelicGrade grade = PickGrade();
        if (const RelicWeightTableData* item = PickItem(grade, boosts)) {
            Grant(item->currencyType, item->amount);
            results.push_back({item->currencyType, item->amount, grade, false});
        }
    }
    // One save covers the whole batch, after the last counter change.
    SaveDataAsync();
    return results;
}

void RelicGachaService::Grant(ECurrencyType currency, int32_t amount) {
    if (_currencyManager) _currencyManager->ModifyCurrency(currency, amount, false, true);
}

ERelicGrade RelicGachaService::PickGrade() const {
    // Without a positive drop weight there is nothing to draw from, and the grade is Epic.
    if (_totalDropWeight < 1) return ERelicGrade::Epic;
    const int32_t drawn = DrawBelow(_totalDropWeight);
    int32_t running = 0;
    for (const auto& row : _dropTableData) {
        if (row.weight < 1) continue;
        // Weights of 70, 25 and 5 add up to 100: a drawn 0 to 69 falls on the first row, 70 to 94
        // on the second and 95 to 99 on the third.
        running += row.weight;
        if (drawn < running) return row.relicGrade;
    }
    return _dropTableData.back().relicGrade;
}

// Returns null when the grade has no rows. The pointer leads into _candidatesByGrade, so it holds
// only until the next BuildTotals or Cleanup.
const RelicWeightTableData* RelicGachaService::PickItem(ERelicGrade grade, const BoostMap& boosts) const {
    auto found = _candidatesByGrade.find(grade);
    if (found == _candidatesByGrade.end() || found->second.empty()) return nullptr;
    const std::vector<RelicWeightTableData>& rows = found->second;
    int32_t total = 0;
    // Summed from the boosts passed in, not taken from _gradeTotalWeights, which may be out of
    // date. Negative weights count as 0, matching the rows skipped in the walk below.
    for (const auto& row : rows) total += std::max(BoostedWeight(row, boosts), 0);
    // A grade whose rows all weigh nothing still yields its first row.
    if (total < 1) return &rows.front();
    const int32_t drawn = DrawBelow(total);
    int32_t running = 0;
    for (const auto& row : rows) {
        const int32_t weight = BoostedWeight(row, boosts);
        if (weight <= 0) continue;
        running += weight;
        if (drawn < running) return &row;
    }
    return &rows.back();
}

// An interval of 1 gives the guaranteed item on each draw.
int32_t RelicGachaService::LegendaryGuaranteeInterval() const {
    return _configData ? _configData->legendaryGuaranteeInterval : DEFAULT_LEGENDARY_GUARANTEE_INTERVAL;
}

// ---------------------------------------------------------------- pity

int32_t RelicGachaService::GetCurrentPityCount() const { return _saveData ? _saveData->pityCount : 0; }

int32_t RelicGachaService::GetPityMaxCount() const {
    return _configData ? _configData->pityCount : DEFAULT_PITY_COUNT;
}

bool RelicGachaService::IsPityClaimable() const {
    // A configured count below 1 turns pity off. Without this check a counter of 0 would already
    // reach a maximum of 0 and the badge would stay lit.
    if (_configData && _configData->pityCount < 1) return false;
    return GetCurrentPityCount() >= GetPityMaxCount();
}

std::optional<std::vector<RelicGachaResult>> RelicGachaService::ClaimPityRewards() {
    // The same guard as for a draw: while a stored document may exist but is not in hand, no blank
    // one is started.
    if (!CanCreateDocument()) return std::nullopt;
    if (!_saveData) _saveData = std::make_shared<RelicGachaSaveData>();
    const int32_t pityCount = GetPityMaxCount();
    // The count is tested before it is used as a divisor below, so a configured 0 cannot lead to a
    // division by zero.
    if (pityCount < 1 || _saveData->pityCount < pityCount) return std::nullopt;
    // Draws past the maximum are not lost. With a maximum of 100 and a counter at 250, this gives
    // 2 rewards and the remainder of 50 stays for the next claim.
    const int32_t rewards = _saveData->pityCount / pityCount;
    std::vector<RelicGachaResult> results;
    for (int32_t i = 0; i < rewards; ++i) {
        const RelicPityDataData* row = PickPityRow();
        if (!row) continue;
        Grant(row->currencyType, row->amount);
        // The last value marks the entry as a pity reward; entries from a draw carry false.
        results.push_back({row->currencyType, row->amount, row->relicGrade, true});
    }
    _saveData->pityCount %= pityCount;
    SaveDataAsync();
    // Comes after the counter is reduced, because the badge reads it back; an earlier check would
    // still find the reward waiting.
    RecheckPityBadge();
    return results;
}

// Picks by the table's own weights, since rotation boosts apply only to drawn items. Null means
// that no row has a positive weight.
const RelicPityDataData* RelicGachaService::PickPityRow() const {
    if (_pityTableData.empty() || _pityTotalWeight <= 0) return nullptr;
    const int32_t drawn = DrawBelow(_pityTotalWeight);
    int32_t running = 0;
    for (const auto& row : _pityTableData) {
        if (row.weight <= 0) continue;
        running += row.weight;
        if (drawn < running) return &row;
    }
    return &_pityTableData.back();
}

int32_t RelicGachaService::GetLegendaryGuaranteeRemaining() const {
    // With an interval of 100 and 30 draws since the last guarantee, 70 remain. Without a document
    // the full interval remains.
    return LegendaryGuaranteeInterval() - (_saveData ? _saveData->legendaryGuaranteeSinceLastCount : 0);
}

void RelicGachaService::RecheckPityBadge() const {
    // The badge set asks the relic manager for this service's state, so call this only once the
    // counters are final.
    if (auto* badges = FeatureBadges::Find<RelicBadges>()) badges->CheckRelicPityAvailability();
}

// ---------------------------------------------------------------- rotation

int64_t RelicGachaService::NowUnixSeconds() const {
    return _serverTimeManager ? _serverTimeManager->NowUnscaled().ToUnixSeconds() : 0;
}

bool RelicGachaService::IsActive(const RelicRotateTableData& row, int64_t now) const {
    // Both ends belong to the window: a row from 100 to 200 is active at 200 and no longer at 201.
    return row.startTimestamp <= now && now <= row.endTimestamp;
}

RelicGachaService::BoostMap RelicGachaService::BuildBoostMap() const {
    BoostMap boosts;
    // Without the server clock the time would read as 0, so no boost is given at all.
    if (_rotateTableData.empty() || !_serverTimeManager) return boosts;
    const int64_t now = NowUnixSeconds();
    // Several active rows for one item add up: boosts of 10 and 5 raise its weight by 15.
    for (const auto& row : _rotateTableData)
        if (IsActive(row, now)) boosts[row.weightTableIndex] += row.addWeight;
    return boosts;
}

// Boosts are matched by the row's index field, not its position in the table. A negative boost can
// bring the result to 0 or below, which is why callers test the weight before using it.
int32_t RelicGachaService::BoostedWeight(const RelicWeightTableData& row, const BoostMap& boosts) {
    auto boost = boosts.find(row.index);
    return row.weight + (boost == boosts.end() ? 0 : boost->second);
}

std::vector<RelicRotateTableData> RelicGachaService::GetActiveRotateItems() const {
    std::vector<RelicRotateTableData> active;
    const int64_t now = NowUnixSeconds();
    for (const auto& row : _rotateTableData)
        if (IsActive(row, now)) active.push_back(row);
    return active;
}

// Gives the earliest end among the active rows, so ends of 500 and 300 give 300. The result is 0
// when no row is active.
int64_t RelicGachaService::GetActiveRotateEndTimestamp() const {
    int64_t end = 0;
    const int64_t now = NowUnixSeconds();
    for (const auto& row : _rotateTableData)
        if (IsActive(row, now) && (end == 0 || row.endTimestamp < end)) end = row.endTimestamp;
    return end;
}

int64_t RelicGachaService::GetActiveRotateRemainingSeconds() const {
    const int64_t end = GetActiveRotateEndTimestamp();
    if (end < 1) return -1;
    // The clock is read a second time here and may have passed the end by now; the floor of 0
    // keeps that apart from -1, which means no rotation is active.
    return std::max<int64_t>(end - NowUnixSeconds(), 0);
}

// ---------------------------------------------------------------- probability lists

std::string RelicGachaService::GetGradeLabel(ERelicGrade grade) {
    switch (grade) {
        case ERelicGrade::Rare:
            return LocalizationManager::GetLocalizedText(LOC_GRADE_RARE);
        case ERelicGrade::Epic:
            return LocalizationManager::GetLocalizedText(LOC_GRADE_EPIC);
        case ERelicGrade::Legendary:
            return LocalizationManager::GetLocalizedText(LOC_GRADE_LEGENDARY);
        case ERelicGrade::Mythic:
            return LocalizationManager::GetLocalizedText(LOC_GRADE_MYTHIC);
    }
    // Reached only by a grade outside the cases above, which then shows its enum name.
    return std::string(engine::EnumName(grade));
}

std::string RelicGachaService::BuildDetailLabel(ECurrencyType currency, int32_t amount) const {
    const CurrencyDataSO* row = _currencyManager ? _currencyManager->GetCurrencyData(currency) : nullptr;
    // Without a wallet, a currency row or a name in that row, the label uses the enum name, so it
    // is not left blank.
    const std::string name = row && !row->currencyName.empty()
                                 ? LocalizationManager::GetLocalizedText(row->currencyName)
                                 : std::string(engine::EnumName(currency));
    return engine::Compose("{0} x{1}", name, amount);
}

// The chances of each item use the grade totals of this moment, as the draw does, so the list
// stays right when a rotation row starts or ends while the game runs.
std::shared_ptr<RelicGachaProbabilityDataSource> RelicGachaService::GetProbabilityDataSource() {
    std::map<ERelicGrade, int> rows;
    // Must run before the item rows are built: it fills the map that ties each grade to its
    // position in the list.
    std::vector<GachaProbabilitySlotData> gradeSlots = GradeSlots(rows);
    _probabilityDataSource = std::make_shared<RelicGachaProbabilityDataSource>(
        std::move(gradeSlots), ItemSlotsByGradeRow(ItemChances(), rows));
    return _probabilityDataSource;
}

std::vector<GachaProbabilitySlotData> RelicGachaService::GradeSlots(std::map<ERelicGrade, int>& rows) const {
    std::vector<GachaProbabilitySlotData> gradeSlots;
    if (_dropTableData.empty() || _totalDropWeight <= 0) return gradeSlots;
    for (const auto& row : _dropTableData) {
        if (row.weight <= 0) continue;
        // The position is taken before the push, so it equals the slot's index in the returned
        // list. Skipped rows take no position, which keeps it in step with the index OnClickItem
        // looks up.
        rows[row.relicGrade] = static_cast<int>(gradeSlots.size());
        GachaProbabilitySlotData slot;
        slot.label = GetGradeLabel(row.relicGrade);
        slot.probability = static_cast<float>(row.weight) / static_cast<float>(_totalDropWeight) * kPercent;
        gradeSlots.push_back(std::move(slot));
    }
    return gradeSlots;
}

std::map<RelicGachaService::ItemKey, RelicGachaService::ItemChance> RelicGachaService::ItemChances() const {
    std::map<ItemKey, ItemChance> items;
    if (_dropTableData.empty() || _weightTableData.empty() || _totalDropWeight < 1) return items;
    const BoostMap boosts = BuildBoostMap();
    // Totals and item weights use the same boost map, so the shares within a grade add up to the
    // whole.
    const std::map<ERelicGrade, int32_t> totals = GradeTotals(boosts);
    for (const auto& drop : _dropTableData) {
        if (drop.weight <= 0) continue;
        auto total = totals.find(drop.relicGrade);
        if (total == totals.end() || total->second <= 0) continue;
        for (const auto& item : _weightTableData) {
            if (item.relicGrade != drop.relicGrade) continue;
            const int32_t weight = BoostedWeight(item, boosts);
            if (weight <= 0) continue;
            const float share = static_cast<float>(drop.weight) / static_cast<float>(_totalDropWeight);
            const float within = static_cast<float>(weight) / static_cast<float>(total->second);
            // Rows with the same grade, currency and amount share one entry and their chances add
            // up; a different currency or amount gets its own.
            ItemChance& entry = items[{drop.relicGrade, item.currencyType, item.amount}];
            entry.percent += share * within * kPercent;
            // One boosted row is enough to mark a merged entry.
            if (boosts.count(item.index)) entry.boosted = true;
        }
    }
    return items;
}

std::map<int, std::vector<GachaProbabilitySlotData>> RelicGachaService::ItemSlotsByGradeRow(
    const std::map<ItemKey, ItemChance>& items, const std::map<ERelicGrade, int>& rows) const {
    std::map<ERelicGrade, std::vector<GachaProbabilitySlotData>> byGrade;
    for (const auto& [key, chance] : items) {
        GachaProbabilitySlotData slot;
        slot.label = BuildDetailLabel(key.currency, key.amount);
        slot.probability = chance.percent;
        slot.isBoosted = chance.boosted;
        byGrade[key.grade].push_back(std::move(slot));
    }
    std::map<int, std::vector<GachaProbabilitySlotData>> byRow;
    for (auto& [grade, slots] : byGrade) {
        auto row = rows.find(grade);
        // Items of a grade that has no row in the grade list are left out, since no click could
        // open them.
        if (row == rows.end()) continue;
        // Labels compare as text, so an item ending in x10 comes before the same one ending in x2.
        // Equal labels keep the key order they had in the map.
        engine::StableSort(slots, [](const GachaProbabilitySlotData& a, const GachaProbabilitySlotData& b) {
            return a.label < b.label;
        });
        byRow[row->second] = std::move(slots);
    }
    return byRow;
}

}  // namespace cb
