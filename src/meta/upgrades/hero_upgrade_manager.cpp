/*
 * Keeps the hero's rank and the number of upgrades bought per option, and derives promotion,
 * progress and stat bonuses from them and the rank table. UpgradeOption drives the flow: it
 * checks, spends, raises the count, dispatches the event, promotes if the rank is full, then
 * saves. The table loads on first need, and bonuses are summed on every query. In the ark and
 * vanguard modes the public totals and bonuses read as zero while the stored progress stays
 * untouched, so saving works from the raw fields. Code that changes counts or the table must also
 * bump _bonusVersion.
 */
#include "meta/upgrades/hero_upgrade_manager.h"

#include <algorithm>

#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_unlock_popup_ui.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/text/text_utility.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "engine/values/invariant_text.h"
#include "engine/values/stable_sort.h"
#include "modes/ark/ark_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

const ManagerRegistration<HeroUpgradeManager> kHeroUpgradeManagerRow("HeroUpgradeManager");
const SaveKindRecord<HeroSaveDataType> kHeroKind(ESaveDataType::Hero);

constexpr int kApplyPlace = 5;
constexpr int kGatherPlace = 8;
constexpr float kRankToastSeconds = 0.1f;

// Hands a loaded save record to the manager. Without a manager or a record, the present progress
// stays as it is.
engine::Task<> ApplyHero(std::shared_ptr<HeroSaveDataType> record) {
    auto heroes = Managers::Find<HeroUpgradeManager>();
    if (heroes && record)
        heroes->LoadProgress(record->currentRankID, HeroUpgradeManager::CountsFromRecord(*record));
    co_return;
}
const SaveApplyRegistration<HeroSaveDataType> kApplyHero(ESaveDataType::Hero, kApplyPlace, &ApplyHero);
const SaveGatherRegistration kGatherHero(ESaveDataType::Hero, kGatherPlace,
                                         &GatherRecordOf<HeroUpgradeManager>);

// Runs during static initialization, so the row type and the table's alias are known before
// EnsureTableLoaded asks for the rows.
const bool kRegistered = [] {
    RegisterRowAsset<HeroUpgradeDataSO>("hero rank row");
    ResourceManager::RegisterAlias(std::string(HeroUpgradeManager::kTablePath),
                                   "tables/upgrades/HeroUpgradeData");
    return true;
}();

// Null for an index outside the list. The row getters dereference the result without a check
// because IsUpgradeOptionValid has already compared the index with all four lists.
template <class T>
const T* At(const std::vector<T>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

// Opens the unlock popup one frame after the promotion, so the step that promoted has finished.
engine::Task<> OpenCardUnlockPopupAsync(std::vector<const CardDataSO*> cards, std::string heroName) {
    co_await engine::NextFrame();
    auto ui = UIManager::Find();
    if (!ui) co_return;
    if (CardUnlockPopupUI* popup = ui->Show<CardUnlockPopupUI>())
        popup->ShowCardsUnlock(std::move(cards), std::move(heroName), nullptr);
}

}  // namespace

std::string HeroUpgradeParameterExtensions::GetIconPath(EHeroUpgradeParameter parameter) {
    switch (parameter) {
        case EHeroUpgradeParameter::Damage:
            return "Sprites/UI/Icons/Damage";
        case EHeroUpgradeParameter::CriticalRate:
            return "Sprites/UI/Icons/CriticalRate";
        case EHeroUpgradeParameter::CriticalDamage:
            return "Sprites/UI/Icons/CriticalDamage";
        case EHeroUpgradeParameter::SteampackDamage:
            return "Sprites/UI/Icons/SteampackDamage";
        case EHeroUpgradeParameter::SteampackCritRate:
            return "Sprites/UI/Icons/SteampackCritRate";
        // None and unlisted values have no icon and give an empty path.
        default:
            return "";
    }
}

// ---------------------------------------------------------------- rank rows

bool HeroUpgradeDataSO::IsUpgradeOptionValid(int32_t optionIndex) const {
    // An option exists only if all four parallel lists reach its index: with 3, 3, 3 and 2
    // entries, option 2 is invalid although three of the lists have it.
    if (optionIndex < 0 || optionIndex >= HeroUpgradeManager::kOptionSlots) return false;
    const auto index = static_cast<size_t>(optionIndex);
    return index < parameterTypes.size() && index < parameterIncreaseRates.size() &&
           index < maxUpgradeCounts.size() && index < upgradeDisplayTexts.size();
}

EHeroUpgradeParameter HeroUpgradeDataSO::GetParameterType(int32_t optionIndex) const {
    return IsUpgradeOptionValid(optionIndex) ? *At(parameterTypes, optionIndex) : EHeroUpgradeParameter::None;
}
float HeroUpgradeDataSO::GetIncreaseRate(int32_t optionIndex) const {
    return IsUpgradeOptionValid(optionIndex) ? *At(parameterIncreaseRates, optionIndex) : 0;
}
int32_t HeroUpgradeDataSO::GetMaxUpgradeCount(int32_t optionIndex) const {
    return IsUpgradeOptionValid(optionIndex) ? *At(maxUpgradeCounts, optionIndex) : 0;
}
std::string HeroUpgradeDataSO::GetDisplayText(int32_t optionIndex) const {
    return IsUpgradeOptionValid(optionIndex) ? *At(upgradeDisplayTexts, optionIndex) : std::string();
}
// The price of a promotion in upgrade steps: maximum counts of 5, 5 and 10 make 20.
int32_t HeroUpgradeDataSO::TotalUpgradesForPromotion() const {
    int32_t sum = 0;
    for (int32_t count : maxUpgradeCounts) sum += count;
    return sum;
}

// ---------------------------------------------------------------- the manager

HeroUpgradeManager::HeroUpgradeManager() = default;

void HeroUpgradeManager::Start() {
    EnsureTableLoaded();
    if (TotalUpgradeCount() == 0 && _currentRankID == 1) LoadProgress(1, HeroOptionCounts{});
}

// An unset _heroUpgradeData means that no load was tried yet; an empty list means that one was
// tried and gave nothing. The method is const because queries trigger it.
void HeroUpgradeManager::EnsureTableLoaded() const {
    if (_heroUpgradeData) return;
    // Set before the load, so every early return below leaves a list that callers can dereference,
    // and a failed load is not repeated on each query.
    _heroUpgradeData.emplace();
    try {
        auto resources = Managers::Find<ResourceManager>();
        if (!resources) return;
        std::vector<HeroUpgradeDataSO> rows;
        for (const auto& row : resources->LoadAllCached<HeroUpgradeDataSO>(kTablePath))
            if (row) rows.push_back(*row);
        // Rows with the same rankID keep their loaded order, and GetRankData takes the first of
        // them.
        engine::StableSortBy(rows, [](const HeroUpgradeDataSO& row) { return row.rankID; });
        _heroUpgradeData = std::move(rows);
    } catch (const std::exception& error) {
        engine::Log::Warn("the hero rank table did not load: {}", error.what());
        _heroUpgradeData.emplace();
    }
}

// Also counts as the load, so EnsureTableLoaded will not replace these rows. Row pointers obtained
// from GetRankData earlier must not be used after this call.
void HeroUpgradeManager::SetRankTable(std::vector<HeroUpgradeDataSO> rows) {
    engine::StableSortBy(rows, [](const HeroUpgradeDataSO& row) { return row.rankID; });
    _heroUpgradeData = std::move(rows);
    _bonusVersion.Bump();
}

// While this holds, queries that check it answer zero, but _currentRankID and the counts are not
// cleared, so normal values return when the mode ends.
bool HeroUpgradeManager::IsProgressSuppressed() const {
    return ArkManager::IsArkModeOn() || VanguardStagePlayService::IsVanguardMode();
}

// Rank 3, option 1 gives "3_1". BuildSaveRecord splits the key at the underscore, so a change of
// format has to be made in both places.
std::string HeroUpgradeManager::OptionKey(int32_t rankId, int32_t optionIndex) {
    return std::to_string(rankId) + "_" + std::to_string(optionIndex);
}

int32_t HeroUpgradeManager::CurrentRankID() const { return IsProgressSuppressed() ? 0 : _currentRankID; }

// The pointer leads into the loaded table and is valid until the table is replaced; null for a
// rank without a row.
const HeroUpgradeDataSO* HeroUpgradeManager::GetRankData(int32_t rankId) const {
    EnsureTableLoaded();
    for (const HeroUpgradeDataSO& row : *_heroUpgradeData)
        if (row.rankID == rankId) return &row;
    return nullptr;
}

// An option that was never bought has no entry and reads 0.
int32_t HeroUpgradeManager::GetOptionUpgradeCount(int32_t rankId, int32_t optionIndex) const {
    const int32_t* count = _optionUpgradeCounts.Find(OptionKey(rankId, optionIndex));
    return count ? *count : 0;
}

int32_t HeroUpgradeManager::TotalUpgradeCount() const {
    if (IsProgressSuppressed()) return 0;
    int32_t sum = 0;
    for (const auto& [key, count] : _optionUpgradeCounts) sum += count;
    return sum;
}

// Unlike TotalUpgradeCount, this reads the stored counts in every mode.
int32_t HeroUpgradeManager::CountOfRankOptions(int32_t rankId) const {
    int32_t sum = 0;
    for (int32_t option = 0; option < kOptionSlots; ++option) sum += GetOptionUpgradeCount(rankId, option);
    return sum;
}

int32_t HeroUpgradeManager::RequiredUpgradesForPromotion() const {
    const HeroUpgradeDataSO* current = CurrentRankData();
    return current ? current->TotalUpgradesForPromotion() : kNoPromotion;
}

// A running total from rank 1, on the same scale as TotalUpgradeCount. If ranks 1, 2 and 3 need
// 10, 15 and 20 steps, rank 2 answers 25 here and 10 in TotalRequiredUpgradesForPreviousRank. With
// no next rank it equals the present total.
int32_t HeroUpgradeManager::TotalRequiredUpgradesForNextRank() const {
    if (!NextRankData()) return TotalUpgradeCount();
    int32_t sum = 0;
    for (int32_t rank = 1; rank <= _currentRankID; ++rank)
        if (const HeroUpgradeDataSO* row = GetRankData(rank)) sum += row->TotalUpgradesForPromotion();
    return sum;
}

int32_t HeroUpgradeManager::TotalRequiredUpgradesForPreviousRank() const {
    int32_t sum = 0;
    for (int32_t rank = 1; rank < _currentRankID; ++rank)
        if (const HeroUpgradeDataSO* row = GetRankData(rank)) sum += row->TotalUpgradesForPromotion();
    return sum;
}

// Asks for a next rank first, so the last rank never promotes. A current rank without a row has
// nothing to fill and may move on at once.
bool HeroUpgradeManager::CanPromote() const {
    if (!NextRankData()) return false;
    const HeroUpgradeDataSO* current = CurrentRankData();
    if (!current) return true;
    return CountOfRankOptions(_currentRankID) >= current->TotalUpgradesForPromotion();
}

int32_t HeroUpgradeManager::CurrentRankUpgradeCount() const {
    return CurrentRankData() ? CountOfRankOptions(_currentRankID) : 0;
}

float HeroUpgradeManager::CurrentRankProgress() const {
    const HeroUpgradeDataSO* current = CurrentRankData();
    // A rank that needs no steps reads 0, which also keeps the division below from dividing by
    // zero.
    if (!current || current->TotalUpgradesForPromotion() < 1) return 0;
    // Both sides become floats before dividing, since 5 of 20 steps would give 0 and not 0.25 as
    // integers.
    const float progress = static_cast<float>(CurrentRankUpgradeCount()) /
                           static_cast<float>(current->TotalUpgradesForPromotion());
    return std::clamp(progress, 0.0f, 1.0f);
}

// Can be true only on the last rank, once each valid option there has reached its own maximum.
// Slots without a valid option are passed over.
bool HeroUpgradeManager::IsMaxUpgrade() const {
    const HeroUpgradeDataSO* current = CurrentRankData();
    if (NextRankData() || !current) return false;
    for (int32_t option = 0; option < kOptionSlots; ++option)
        if (current->IsUpgradeOptionValid(option) &&
            GetOptionUpgradeCount(_currentRankID, option) < current->GetMaxUpgradeCount(option))
            return false;
    return true;
}

float HeroUpgradeManager::GetParameterTotalBonus(EHeroUpgradeParameter parameter) const {
    EnsureTableLoaded();
    if (IsProgressSuppressed()) return 0;
    float sum = 0;
    for (const HeroUpgradeDataSO& row : *_heroUpgradeData)
        for (int32_t option = 0; option < kOptionSlots; ++option)
            if (row.GetParameterType(option) == parameter)
                sum = sum + row.GetIncreaseRate(option) *
                                static_cast<float>(GetOptionUpgradeCount(row.rankID, option));
    return sum;
}

float HeroUpgradeManager::GetAuxiliaryProjectileDamageBonus() const {
    if (IsProgressSuppressed()) return 0;
    EnsureTableLoaded();
    // A full current rank counts even before _currentRankID moves on. Listeners to
    // HeroUpgradeCompleted, dispatched ahead of the promotion, therefore already read its bonus.
    const bool currentCompleted = CanPromote();
    float sum = 0;
    for (const HeroUpgradeDataSO& row : *_heroUpgradeData) {
        // At rank 3 with increases of 5, 10 and 10, ranks 1 and 2 give 15; rank 3 adds its 10 once
        // CanPromote holds.
        const bool counts = row.rankID < _currentRankID || (row.rankID == _currentRankID && currentCompleted);
        if (counts && row.subDmgInc > 0) sum = sum + row.subDmgInc;
    }
    return sum;
}

// The order of the values is fixed: the five parameters first, the auxiliary projectile bonus
// last.
std::vector<float> HeroUpgradeManager::GetCurrentUpgradeStats() const {
    return {GetParameterTotalBonus(EHeroUpgradeParameter::Damage),
            GetParameterTotalBonus(EHeroUpgradeParameter::CriticalRate),
            GetParameterTotalBonus(EHeroUpgradeParameter::CriticalDamage),
            GetParameterTotalBonus(EHeroUpgradeParameter::SteampackDamage),
            GetParameterTotalBonus(EHeroUpgradeParameter::SteampackCritRate),
            GetAuxiliaryProjectileDamageBonus()};
}

// Only reads the wallet and spends nothing. The price stands on the rank row, so every option of a
// rank costs the same, and both currencies must suffice.
bool HeroUpgradeManager::CanUpgradeOption(int32_t rankId, int32_t optionIndex) const {
    const HeroUpgradeDataSO* row = GetRankData(rankId);
    if (!row || !row->IsUpgradeOptionValid(optionIndex)) return false;
    if (GetOptionUpgradeCount(rankId, optionIndex) >= row->GetMaxUpgradeCount(optionIndex)) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    return wallet->GetCurrency(ECurrencyType::Gold) >= row->goldCost &&
           wallet->GetCurrency(ECurrencyType::MarineKit) >= row->marineKitCost;
}

// Buys one step of an option; false means that no count was changed, no event sent and nothing
// saved by this method.
bool HeroUpgradeManager::UpgradeOption(int32_t rankId, int32_t optionIndex) {
    if (!CanUpgradeOption(rankId, optionIndex)) return false;
    const HeroUpgradeDataSO* row = GetRankData(rankId);
    // Not checked for null, because CanUpgradeOption has just refused the case without a wallet.
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet->ModifyCurrency(ECurrencyType::Gold, -row->goldCost)) return false;
    // A kit spend refused after the gold was taken gives the gold back: a refused step costs nothing.
    if (!wallet->ModifyCurrency(ECurrencyType::MarineKit, -row->marineKitCost)) {
        wallet->ModifyCurrency(ECurrencyType::Gold, row->goldCost);
        return false;
    }

    const std::string key = OptionKey(rankId, optionIndex);
    const int32_t count = GetOptionUpgradeCount(rankId, optionIndex) + 1;
    // The count is stored before the event is filled, so TotalParameterBonus below already
    // includes this step.
    _optionUpgradeCounts[key] = count;
    _bonusVersion.Bump();

    const EHeroUpgradeParameter parameter = row->GetParameterType(optionIndex);
    _heroUpgradeEventData.RankID = rankId;
    _heroUpgradeEventData.OptionIndex = optionIndex;
    _heroUpgradeEventData.ParameterType = parameter;
    _heroUpgradeEventData.CurrentUpgradeCount = count;
    _heroUpgradeEventData.TotalParameterBonus = GetParameterTotalBonus(parameter);
    // This event reports the step alone. A promotion that follows from it is announced by its own
    // HeroRankPromotion event.
    _heroUpgradeEventData.IsRankPromoted = false;
    _heroUpgradeEventData.NewRankID = 0;
    _heroUpgradeEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::HeroUpgradeCompleted, _heroUpgradeEventData);

    // Comes after the dispatch above, so the step is announced before any promotion it causes.
    CheckAndPromoteRank();
    // Needed for steps that do not fill the rank, since CheckAndPromoteRank returns before its own
    // save then.
    SaveProgress();
    return true;
}

// Moves up one rank at most per call and returns whether it did. Rank numbers are taken to be
// consecutive, as the new one is the old plus 1.
bool HeroUpgradeManager::CheckAndPromoteRank() {
    if (!CanPromote()) return false;
    const int32_t previousId = _currentRankID;
    // Looked up by the old number, because the event and the toast below still need the row of the
    // rank just finished.
    const HeroUpgradeDataSO* previous = GetRankData(previousId);
    _currentRankID = previousId + 1;
    const HeroUpgradeDataSO* next = GetRankData(_currentRankID);

    ShowCardUnlockPopup(_currentRankID);

    _heroRankPromotionEventData.PreviousRankID = previousId;
    _heroRankPromotionEventData.NewRankID = _currentRankID;
    _heroRankPromotionEventData.PreviousRankName = previous ? previous->rankName : std::string();
    _heroRankPromotionEventData.NewRankName = next ? next->rankName : std::string();
    // Counts the steps of all ranks; a promotion does not reset them.
    _heroRankPromotionEventData.TotalUpgradeCount = TotalUpgradeCount();
    _heroRankPromotionEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::HeroRankPromotion, _heroRankPromotionEventData);

    // The toast names the bonus of the finished rank, not of the new one, and is left out when
    // that rank gives none.
    if (previous && previous->subDmgInc > 0)
        ToastManager::ShowToast(
            UIText::Format("toast_marine_upgrade", {engine::ShortestText(previous->subDmgInc)}),
            kRankToastSeconds, ToastType::Default);
    SaveProgress();
    return true;
}

void HeroUpgradeManager::ShowCardUnlockPopup(int32_t newRankId) {
    auto cards = Managers::Find<CardManager>();
    if (!cards) return;
    std::vector<const CardDataSO*> unlocked;
    // Only cards whose limit equals the new rank are new now; those with a lower limit belong to
    // earlier ranks. With no match, no popup opens.
    for (const CardDataSO* card : cards->GetUnitUnlockableCards(EUnitType::Marine))
        if (card && card->unitLevelLimit == newRankId) unlocked.push_back(card);
    if (unlocked.empty()) return;
    // The hero's stats row holds its English name; its name text says it in the player's language,
    // as the units' popups do.
    OpenCardUnlockPopupAsync(std::move(unlocked), TextUtility::GetUnitName(EUnitType::Marine)).Forget();
}

// Replaces the whole progress and does not merge: without counts, all bought steps are cleared. It
// neither saves nor dispatches an event, so loading a record does not write it back.
void HeroUpgradeManager::LoadProgress(int32_t rankId, std::optional<HeroOptionCounts> counts) {
    _currentRankID = rankId;
    _optionUpgradeCounts = counts ? std::move(*counts) : HeroOptionCounts{};
    _bonusVersion.Bump();
}

// Returns the stored rank and counts and not the public queries, so a save made in the ark or
// vanguard mode does not write zeros.
std::pair<int32_t, HeroOptionCounts> HeroUpgradeManager::GetProgressForSave() const {
    return {_currentRankID, _optionUpgradeCounts};
}

std::shared_ptr<HeroSaveDataType> HeroUpgradeManager::BuildSaveRecord() const {
    auto record = std::make_shared<HeroSaveDataType>();
    auto [rank, counts] = GetProgressForSave();
    record->currentRankID = rank;
    for (const auto& [key, count] : counts) {
        const size_t cut = key.find('_');
        // Only keys with exactly one underscore and a number on each side are saved: "3_1" with
        // count 4 becomes rank 3, option 1, count 4. Other keys are left out.
        if (cut == std::string::npos || key.find('_', cut + 1) != std::string::npos) continue;
        auto rankPart = engine::ParseInt64(std::string_view(key).substr(0, cut));
        auto optionPart = engine::ParseInt64(std::string_view(key).substr(cut + 1));
        if (!rankPart || !optionPart) continue;
        record->upgradeOptions.push_back(
            {static_cast<int32_t>(*rankPart), static_cast<int32_t>(*optionPart), count});
    }
    return record;
}

// The reverse of BuildSaveRecord. If a record lists the same rank and option twice, the later
// count wins.
HeroOptionCounts HeroUpgradeManager::CountsFromRecord(const HeroSaveDataType& record) {
    HeroOptionCounts counts;
    for (const HeroUpgradeOptionSaveData& option : record.upgradeOptions)
        counts[OptionKey(option.rankID, option.optionIndex)] = option.upgradeCount;
    return counts;
}

void HeroUpgradeManager::SaveProgress() {
    auto saves = Managers::Find<SaveDataManager>();
    // While saving is blocked the request is dropped, not queued; the progress stays in memory
    // until a later call saves it.
    if (!saves || saves->IsSavingBlocked) return;
    // The record is built anew for each save, so steps bought while the save is running do not
    // alter it. The result is not awaited.
    saves->SaveDataAsync(ESaveDataType::Hero, engine::ShareRecord(BuildSaveRecord())).Forget();
}

}  // namespace cb
