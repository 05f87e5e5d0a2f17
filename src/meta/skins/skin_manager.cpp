/*
 * Loads the hero and weapon skin rows, restores what the player owns and wears, and carries out
 * unlocking, ranking up and equipping. Start-up must run in order: rows, then the saved record,
 * then the group caches, then the currency conversions that read both. Rows sharing a raw name
 * form a group, and a rank-up moves ownership from one row of the group to the next, so ownership
 * questions look at the group as well as at the id. Each change checks and pays first, then
 * updates memory, tells listeners, saves, and shows a toast last. The bonus version is bumped
 * whenever rows or owned records change.
 */
#include "meta/skins/skin_manager.h"

#include <algorithm>
#include <stdexcept>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/values/stable_sort.h"
#include "meta/skins/skin_modes.h"
#include "meta/skins/stored_skin_document.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {
const ManagerRegistration<SkinManager> kSkinManagerRow("SkinManager");
const SaveKindRecord<SkinsSaveDataType> kSkinsKind(ESaveDataType::Skins);

constexpr int kGatherPlace = 231;
const SaveGatherRegistration kGatherSkins(ESaveDataType::Skins, kGatherPlace, &GatherRecordOf<SkinManager>);

// Runs once during static initialisation, so the row types and path aliases are known before
// LoadTablesAsync asks for them. The table aliases use the same path constants as the load calls;
// change them together.
const bool kRegistered = [] {
    RegisterRowAsset<MarineSkinDataSO>("hero skin row");
    RegisterRowAsset<WeaponskinDataSO>("weapon skin row");
    ResourceManager::RegisterAlias(std::string(SkinManager::kHeroTablePath), "tables/skins/hero");
    ResourceManager::RegisterAlias(std::string(SkinManager::kWeaponTablePath), "tables/skins/weapon");
    // A hero skin's folder holds its pictures and, for the preview's animator, its clip.
    ResourceManager::RegisterAlias("Sprites/Skin/Hero", "animation/ui/hero_rig/skins");
    return true;
}();

constexpr float kToastDuration = 0.1f;
void ShowDefaultToast(const std::string& text) {
    ToastManager::ShowToast(text, kToastDuration, ToastType::Default);
}

const std::string& GroupKeyOf(const SkinDataSO& row, ESkinGroupKey key) {
    // The display name is held here so that a reference can be returned. It is overwritten by the
    // next call on the same thread, so callers must use or copy it at once, as GetSkinGroups does
    // when indexing its map.
    static thread_local std::string name;
    if (key == ESkinGroupKey::RawName) return row.SkinRawName();
    name = row.SkinName();
    return name;
}
}  // namespace

// ---- start-up and saving ----

engine::Task<> SkinManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _currencyManager = GetManager<CurrencyManager>();
    _saveDataManager = GetManager<SaveDataManager>();
    if (auto resources = GetManager<ResourceManager>()) co_await LoadTablesAsync(resources);
    if (_saveDataManager) co_await LoadSavedSkinsAsync();
    // The caches are filled only once the rows are final, because they hold plain pointers into
    // them. The conversions come after that, since they walk these caches and test ownership from
    // the save.
    _heroGroupCache = GetSkinGroups(ESkinType::Hero);
    _weaponGroupCache = GetSkinGroups(ESkinType::Weapon);
    _groupCachesBuilt = true;
    RegisterMaxRankConversions();
}

// A table or picture that cannot be read costs only its rows: owned records are kept and written
// back as stored, whether or not a row names them.
engine::Task<> SkinManager::LoadTablesAsync(engine::Ref<ResourceManager> resources) {
    // Declared outside the try so that rows read before a failure survive it. If the hero table
    // throws, the weapon table is not read and SetTables still runs with what was gathered.
    std::vector<MarineSkinDataSO> heroRows;
    std::vector<WeaponskinDataSO> weaponRows;
    try {
        for (const auto& row :
             co_await resources->LoadAllAsync<MarineSkinDataSO>(std::string(kHeroTablePath)))
            if (row) heroRows.push_back(*row);
        for (const auto& row :
             co_await resources->LoadAllAsync<WeaponskinDataSO>(std::string(kWeaponTablePath)))
            if (row) weaponRows.push_back(*row);
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on rather than logged, so a cancelled start-up stops here instead
        // of carrying on with partial tables.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("hero and weapon skins start with the rows read so far: {}", error.what());
    }
    SetTables(heroRows, weaponRows);
    try {
        // Runs after SetTables, so the rows are already in place. A picture that fails ends this
        // preloading but removes no row.
        for (const auto& row : _rows) co_await row->PreloadSpritesAsync();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a skin's pictures were not read: {}", error.what());
    }
}

// A document that cannot be read fails the start-up: carrying on would overwrite the player's
// skins with an empty state at the next save.
engine::Task<> SkinManager::LoadSavedSkinsAsync() {
    // An empty result can mean a new player or a document that could not be read. IsAbsentAsync
    // tells them apart: only a document that is really absent lets start-up go on with nothing
    // owned.
    auto record = co_await _saveDataManager->LoadDataAsync<SkinsSaveDataType>(ESaveDataType::Skins);
    if (record) {
        ApplySaveRecord(*record);
        co_await MigrateEquippedSkillsToHighestRankAsync();
    } else if (!co_await stored_skin_document::IsAbsentAsync(_saveDataManager, ESaveDataType::Skins)) {
        BaseManager::Cleanup();
        throw std::runtime_error(stored_skin_document::kUnread);
    }
}

// Drops the player's state but leaves the rows and group caches alone. Nothing is saved here, so
// the stored document is not replaced by the emptied state.
void SkinManager::Cleanup() {
    BaseManager::Cleanup();
    _unlockedSkins.Clear();
    _bonusVersion.Bump();
    _equippedSkills.clear();
    _equippedHeroSkinID = _equippedWeaponSkinID = 0;
}

void SkinManager::SetTables(const std::vector<MarineSkinDataSO>& heroRows,
                            const std::vector<WeaponskinDataSO>& weaponRows) {
    // The dictionaries hold plain pointers to rows owned by _rows, so all three are emptied
    // together.
    _skinDataDict.Clear();
    _skillDataDict.Clear();
    _rows.clear();
    auto keep = [this](std::shared_ptr<SkinDataSO> row) {
        // The pointer is taken before the move, which leaves row empty. Hero and weapon rows share
        // one id space: when an id repeats, the later row takes the dictionary entry, and weapon
        // rows are added after hero rows.
        const SkinDataSO* stored = row.get();
        _rows.push_back(std::move(row));
        _skinDataDict.InsertOrAssign(stored->SkinID(), stored);
    };
    for (const MarineSkinDataSO& source : heroRows) {
        if (source.heroSkinId.empty()) continue;
        auto row = std::make_shared<SkinDataSO>();
        row->InitializeByHeroSkin(source);
        keep(std::move(row));
    }
    for (const WeaponskinDataSO& source : weaponRows) {
        if (source.weaponSkinId.empty()) continue;
        auto row = std::make_shared<SkinDataSO>();
        row->InitializeByWeaponSkin(source);
        keep(std::move(row));
    }
    // Built from the finished dictionary rather than while adding rows, so a row that lost its id
    // to a later one does not contribute a skill.
    for (const auto& [id, row] : _skinDataDict)
        if (row->IsHeroSkin() && row->SkinSkill()) _skillDataDict.InsertOrAssign(id, row->SkinSkill());
    // Cached groups still point at the previous rows. Clearing the flag makes the lookups that
    // test it build fresh groups until the caches are filled again.
    _groupCachesBuilt = false;
    _bonusVersion.Bump();
}

// Replaces the whole player state instead of merging into it. If a skin id appears twice in the
// record, the later entry wins; equipped skills are taken over in order without such a check.
void SkinManager::ApplySaveRecord(const SkinsSaveDataType& record) {
    _equippedWeaponSkinID = record.equippedWeaponSkinID;
    _equippedHeroSkinID = record.equippedHeroSkinID;
    _unlockedSkins.Clear();
    _bonusVersion.Bump();
    for (const UnlockedSkinSaveData& saved : record.unlockedSkins)
        _unlockedSkins.InsertOrAssign(
            saved.skinID,
            UnlockedSkinData{saved.skinID, saved.rank, engine::DateTime::FromBinary(saved.unlockTime)});
    _equippedSkills.clear();
    for (const EquippedSkillSaveData& saved : record.equippedSkills)
        _equippedSkills.push_back({saved.skillID, saved.skillLevel, saved.slotIndex, saved.subIndex});
}

// The mirror of ApplySaveRecord: a field added to one must be added to the other or it is lost on
// the next save. The record is a fresh copy, so changes made while a save is pending do not alter
// it.
std::shared_ptr<SkinsSaveDataType> SkinManager::BuildSaveRecord() const {
    auto record = std::make_shared<SkinsSaveDataType>();
    for (const auto& [id, owned] : _unlockedSkins)
        record->unlockedSkins.push_back({owned.skinID, owned.rank, owned.unlockTime.ToBinary()});
    record->equippedWeaponSkinID = _equippedWeaponSkinID;
    record->equippedHeroSkinID = _equippedHeroSkinID;
    for (const EquippedSkillData& skill : _equippedSkills)
        record->equippedSkills.push_back({skill.skillID, skill.skillLevel, skill.slotIndex, skill.subIndex});
    return record;
}

// Callers are not told when a write fails. An unlock or rank-up therefore still returns true and
// stays in memory. Only cancellation reaches the caller.
engine::Task<> SkinManager::SaveSkinDataAsync() {
    if (!_saveDataManager) co_return;
    try {
        co_await _saveDataManager->SaveDataAsync(ESaveDataType::Skins,
                                                 engine::ShareRecord(BuildSaveRecord()));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        // The save service keeps the last good copy; the next change writes again.
    }
}

// ---- rows, groups and ownership ----

bool SkinManager::IsSuppressedMode() const { return skin_modes::SkinsSuppressed(); }

// Returns 0 for a skin without an owned record. This is the rank from the record, which is a
// separate value from the row's own SkinRank.
int32_t SkinManager::GetSkinRank(int32_t skinID) const {
    const UnlockedSkinData* owned = _unlockedSkins.Find(skinID);
    return owned ? owned->rank : 0;
}

const SkinDataSO* SkinManager::GetSkinData(int32_t skinID) const {
    const SkinDataSO* const* row = _skinDataDict.Find(skinID);
    return row ? *row : nullptr;
}

bool SkinManager::IsEquipped(int32_t skinId, ESkinType skinType) const {
    // An id of 0 marks an empty slot, so asking about 0 gives true when nothing of that type is
    // worn.
    return skinId == (skinType == ESkinType::Hero ? _equippedHeroSkinID : _equippedWeaponSkinID);
}

std::vector<const SkinDataSO*> SkinManager::GetAllSkinsData(ESkinType skinType) const {
    std::vector<const SkinDataSO*> rows;
    for (const auto& [id, row] : _skinDataDict)
        if (row->SkinType() == skinType) rows.push_back(row);
    // The sort is stable, so rows of equal rarity keep their dictionary order and lists do not
    // shuffle between calls.
    engine::StableSort(
        rows, [](const SkinDataSO* a, const SkinDataSO* b) { return a->SkinRarity() > b->SkinRarity(); });
    return rows;
}

engine::OrderedMap<std::string, std::vector<const SkinDataSO*>> SkinManager::GetSkinGroups(
    ESkinType skinType, ESkinGroupKey groupKey) const {
    engine::OrderedMap<std::string, std::vector<const SkinDataSO*>> groups;
    for (const auto& [id, row] : _skinDataDict)
        if (row->SkinType() == skinType) groups[GroupKeyOf(*row, groupKey)].push_back(row);
    // Id order matters to callers: front() is the lowest id and stands for the whole group, and
    // GetNextSkinData steps to the following element. Rows added as 103, 101, 102 end up as 101,
    // 102, 103.
    for (auto& [key, group] : groups)
        engine::StableSort(
            group, [](const SkinDataSO* a, const SkinDataSO* b) { return a->SkinID() < b->SkinID(); });
    return groups;
}

const std::vector<const SkinDataSO*>* SkinManager::CachedGroup(const SkinDataSO& row) const {
    const auto& cache = row.IsHeroSkin() ? _heroGroupCache : _weaponGroupCache;
    const auto* group = cache.Find(row.SkinRawName());
    // A missing group and an empty one both give null, which sends GetOwnedRowOfGroup to freshly
    // built groups.
    return group && !group->empty() ? group : nullptr;
}

// The owned row with the highest rarity, then the highest rank; the earlier row on a tie.
const SkinDataSO* SkinManager::GetOwnedRowOfGroup(const SkinDataSO* row) const {
    if (!row) return nullptr;
    // Must outlive the loop below, because group may point at it when no cached group is
    // available.
    std::vector<const SkinDataSO*> fresh;
    const std::vector<const SkinDataSO*>* group = _groupCachesBuilt ? CachedGroup(*row) : nullptr;
    if (!group) {
        auto groups = GetSkinGroups(row->SkinType());
        if (const auto* found = groups.Find(row->SkinRawName())) fresh = *found;
        group = &fresh;
    }
    // Rarity is compared before rank here, the reverse of TopOwnedRow. An owned row of rarity 3
    // and rank 1 beats one of rarity 2 and rank 5. The rank is the row's own, not the one in the
    // owned record.
    const SkinDataSO* best = nullptr;
    for (const SkinDataSO* candidate : *group) {
        if (!IsSkinUnlocked(candidate->SkinID())) continue;
        if (!best || candidate->SkinRarity() > best->SkinRarity() ||
            (candidate->SkinRarity() == best->SkinRarity() && candidate->SkinRank() > best->SkinRank()))
            best = candidate;
    }
    return best;
}

std::vector<const SkinDataSO*> SkinManager::GetPickedSkinsFromGroups(ESkinType skinType) const {
    // Left empty when the caches are usable, so groups are rebuilt only when needed. The reference
    // below then picks the source without copying it.
    const auto fresh = _groupCachesBuilt ? decltype(_heroGroupCache){} : GetSkinGroups(skinType);
    const auto& groups =
        !_groupCachesBuilt ? fresh : (skinType == ESkinType::Hero ? _heroGroupCache : _weaponGroupCache);
    std::vector<const SkinDataSO*> picked;
    for (const auto& [key, group] : groups) {
        if (group.empty()) continue;
        const SkinDataSO* owned = GetOwnedRowOfGroup(group.front());
        picked.push_back(owned ? owned : group.front());
    }
    // Owned skins come first whatever their rarity, so an owned rarity 1 row precedes an unowned
    // rarity 4 row. Rarity and then row rank settle the rest.
    engine::StableSort(picked, [this](const SkinDataSO* a, const SkinDataSO* b) {
        const bool ua = IsSkinUnlocked(a->SkinID()), ub = IsSkinUnlocked(b->SkinID());
        if (ua != ub) return ua;
        if (a->SkinRarity() != b->SkinRarity()) return a->SkinRarity() > b->SkinRarity();
        return a->SkinRank() > b->SkinRank();
    });
    return picked;
}

std::vector<const SkinDataSO*> SkinManager::GetUnlockedSkinsOnly(ESkinType skinType) const {
    std::vector<const SkinDataSO*> rows;
    for (const auto& [id, owned] : _unlockedSkins)
        if (const SkinDataSO* row = GetSkinData(id); row && row->SkinType() == skinType) rows.push_back(row);
    engine::StableSort(rows, [](const SkinDataSO* a, const SkinDataSO* b) {
        if (a->SkinRarity() != b->SkinRarity()) return a->SkinRarity() > b->SkinRarity();
        return a->SkinRank() > b->SkinRank();
    });
    return rows;
}

std::vector<UnlockedSkinData> SkinManager::GetUnlockedSkins(ESkinType skinType) const {
    std::vector<UnlockedSkinData> records;
    for (const auto& [id, owned] : _unlockedSkins)
        if (const SkinDataSO* row = GetSkinData(id); row && row->SkinType() == skinType)
            records.push_back(owned);
    // The comparator can use GetSkinData without a null test because the loop above kept only
    // records that have a row. Among equal rarities the earliest unlock comes first.
    engine::StableSort(records, [this](const UnlockedSkinData& a, const UnlockedSkinData& b) {
        const ESkinRarity ra = GetSkinData(a.skinID)->SkinRarity(), rb = GetSkinData(b.skinID)->SkinRarity();
        if (ra != rb) return ra > rb;
        return a.unlockTime < b.unlockTime;
    });
    return records;
}

const SkinDataSO* SkinManager::GetNextSkinData(int32_t skinId, ESkinType skinType) const {
    const SkinDataSO* row = GetSkinData(skinId);
    if (!row) return nullptr;
    // skinType picks the cache and should be the row's own type, since the group is looked up
    // there by this row's raw name.
    const auto& cache = skinType == ESkinType::Hero ? _heroGroupCache : _weaponGroupCache;
    const auto fresh = _groupCachesBuilt ? decltype(_heroGroupCache){} : GetSkinGroups(skinType);
    const auto* group = (_groupCachesBuilt ? cache : fresh).Find(row->SkinRawName());
    if (!group || group->empty()) return nullptr;
    // Normally the next row is the next id in the group. With ids 101, 102, 103 at ranks 1, 2, 3,
    // asking for 101 gives 102. For 103 the later searches find no higher rank and the result is
    // null.
    for (size_t i = 0; i < group->size(); ++i)
        if ((*group)[i]->SkinID() == skinId && i + 1 < group->size()) return (*group)[i + 1];
    for (const SkinDataSO* candidate : *group)
        if (candidate->SkinRank() > row->SkinRank()) return candidate;
    for (const SkinDataSO* candidate : *group)
        if (candidate->SkinID() > row->SkinID() && candidate->SkinRank() == row->SkinRank()) return candidate;
    return nullptr;
}

int32_t SkinManager::GetMaxRank(int32_t skinID, ESkinType skinType) const {
    const SkinDataSO* row = GetSkinData(skinID);
    if (!row) return 0;
    // Reads the caches directly, without building groups, so it gives 0 until InitializeAsync has
    // filled them. The result is the highest rank among the group's rows, not the rank the player
    // owns.
    const auto& cache = skinType == ESkinType::Hero ? _heroGroupCache : _weaponGroupCache;
    const auto* group = cache.Find(row->SkinRawName());
    int32_t best = 0;
    if (group)
        for (const SkinDataSO* candidate : *group) best = std::max(best, candidate->SkinRank());
    return best;
}

bool SkinManager::CanAfford(ECurrencyType type, int32_t amount, bool showPopup) const {
    // A price below 1 or without a currency means the purchase is not offered, not that it is
    // free. The null test also covers UnlockSkinAsync and RankUpSkinAsync, which use the manager
    // only after this check has passed.
    if (type == ECurrencyType::None || amount < 1 || !_currencyManager) return false;
    return _currencyManager->CanAfford(type, amount, showPopup);
}

// Any owned row of the group counts as owning the skin: a ranked-up skin is not bought again.
bool SkinManager::CanUnlockSkin(int32_t skinID) const {
    const SkinDataSO* row = GetSkinData(skinID);
    if (!row || IsSkinUnlocked(skinID) || GetOwnedRowOfGroup(row)) return false;
    return CanAfford(row->UnlockCurrencyType(), row->UnlockCost(), false);
}

bool SkinManager::TryGetRankUpCosts(int32_t skinID, ECurrencyType& costType1, int32_t& cost1,
                                    ECurrencyType& costType2, int32_t& cost2) const {
    // Outputs are reset first, so a caller that gets false sees None and 0 instead of old values.
    costType1 = costType2 = ECurrencyType::None;
    cost1 = cost2 = 0;
    const SkinDataSO* row = GetSkinData(skinID);
    const int32_t rank = GetSkinRank(skinID);
    if (!row || !row->CanRankUp(rank)) return false;
    costType1 = row->RankUpCurrencyType();
    // Prices are looked up by the rank to be reached, not the current one: a skin owned at rank 2
    // asks for the cost of rank 3.
    cost1 = row->GetRankUpCost(rank + 1);
    costType2 = row->SpecialMaterialCurrencyType();
    cost2 = row->GetSpecialMaterialCost(rank + 1);
    return true;
}

bool SkinManager::CanRankUpSkin(int32_t skinID) const {
    ECurrencyType type1{}, type2{};
    int32_t cost1 = 0, cost2 = 0;
    if (!IsSkinUnlocked(skinID) || !TryGetRankUpCosts(skinID, type1, cost1, type2, cost2)) return false;
    // The two currencies are alternatives, so being able to pay either one in full is enough. No
    // popup is requested, which suits passive checks.
    return CanAfford(type1, cost1, false) || CanAfford(type2, cost2, false);
}

bool SkinManager::CanRankUpSkin(int32_t skinID, ECurrencyType useCostType) const {
    ECurrencyType type1{}, type2{};
    int32_t cost1 = 0, cost2 = 0;
    if (!IsSkinUnlocked(skinID) || !TryGetRankUpCosts(skinID, type1, cost1, type2, cost2)) return false;
    int32_t cost = 0;
    // Only the chosen currency is tested, and the check may show a popup. If both currencies were
    // the same, the first cost would apply; RankUpSkinAsync picks the cost in the same order.
    if (useCostType == type1)
        cost = cost1;
    else if (useCostType == type2)
        cost = cost2;
    else
        return false;
    return cost > 0 && CanAfford(useCostType, cost, true);
}

std::optional<std::vector<const SkinDataSO*>> SkinManager::GetSkinGroupByCurrencyType(
    ECurrencyType currency) const {
    if (currency == ECurrencyType::None) return std::nullopt;
    // Hero groups are searched before weapon groups and the first match wins. Only the lowest id
    // of each group is examined, so its currencies speak for the whole group.
    for (ESkinType type : {ESkinType::Hero, ESkinType::Weapon})
        for (const auto& [key, group] : GetSkinGroups(type)) {
            if (group.empty()) continue;
            const SkinDataSO* first = group.front();
            if (first->UnlockCurrencyType() == currency || first->RankUpCurrencyType() == currency)
                return group;
        }
    return std::nullopt;
}

bool SkinManager::IsSkinMaxRankByCurrencyType(ECurrencyType currency) const {
    auto group = GetSkinGroupByCurrencyType(currency);
    if (!group) return false;
    // One owned row at kMaxRank is enough. The rank is read from the owned record, so unowned rows
    // of that rank do not count.
    return std::any_of(group->begin(), group->end(), [this](const SkinDataSO* row) {
        return IsSkinUnlocked(row->SkinID()) && GetSkinRank(row->SkinID()) >= kMaxRank;
    });
}

std::optional<ESkinRarity> SkinManager::GetSkinRarityByCurrencyType(ECurrencyType currency) const {
    auto group = GetSkinGroupByCurrencyType(currency);
    if (!group) return std::nullopt;
    // front() needs no test because GetSkinGroupByCurrencyType skips empty groups.
    return group->front()->SkinRarity();
}

std::optional<ESkinType> SkinManager::GetSkinTypeByCurrencyType(ECurrencyType currency) const {
    auto group = GetSkinGroupByCurrencyType(currency);
    if (!group) return std::nullopt;
    return group->front()->SkinType();
}

// ---- changes ----

engine::Task<bool> SkinManager::UnlockSkinAsync(int32_t skinID) {
    const SkinDataSO* row = GetSkinData(skinID);
    // Repeats the conditions of CanUnlockSkin, but allows the popup for a missing currency because
    // this is a real purchase attempt.
    if (!row || IsSkinUnlocked(skinID) || GetOwnedRowOfGroup(row)) co_return false;
    if (!CanAfford(row->UnlockCurrencyType(), row->UnlockCost(), true)) co_return false;
    // The clock is read before the token is spent, so a clock that fails costs nothing.
    const engine::DateTime now = ServerTimeManager::NowOrSystemTime();
    // The cost is passed as a negative change. If it is refused, nothing has been recorded yet and
    // the player's skins are untouched.
    if (!_currencyManager->ModifyCurrency(row->UnlockCurrencyType(), -row->UnlockCost(), false, true))
        co_return false;
    // Recorded before listeners are told, so a handler that asks about this skin already finds it
    // owned at rank 1.
    _unlockedSkins.InsertOrAssign(skinID, UnlockedSkinData{skinID, 1, now});
    _bonusVersion.Bump();
    OnSkinUnlocked.Emit(skinID, row->SkinType());
    EventManager::Dispatch(GameEventType::SkinUnlocked);
    // Awaited before the save, so any change it makes to the equipped skills goes into the same
    // write.
    co_await AutoEquipSkillForSkinAsync(skinID);
    co_await SaveSkinDataAsync();
    ShowDefaultToast(row->SkinName() + " " + LocalizationManager::GetLocalizedText("toast_unlock") + "!");
    co_return true;
}

engine::Task<bool> SkinManager::RankUpSkinAsync(int32_t skinID, ECurrencyType useCostType) {
    if (!CanRankUpSkin(skinID, useCostType)) co_return false;
    const SkinDataSO* row = GetSkinData(skinID);
    // The next row and the clock are found before paying: a group with a missing rank costs nothing.
    // A rank-up is stamped by the device's clock, where an unlock takes the server's.
    const SkinDataSO* next = GetNextSkinData(skinID, row->SkinType());
    if (!next) co_return false;
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
    ECurrencyType type1{}, type2{};
    int32_t cost1 = 0, cost2 = 0;
    // The result can be ignored: CanRankUpSkin has just succeeded with the same data, and nothing
    // is awaited in between.
    TryGetRankUpCosts(skinID, type1, cost1, type2, cost2);
    const int32_t cost = useCostType == type1 ? cost1 : cost2;
    // Worked out before the old record is erased, since GetSkinRank(skinID) would return 0
    // afterwards.
    const int32_t targetRank = GetSkinRank(skinID) + 1;
    if (!_currencyManager->ModifyCurrency(useCostType, -cost, false, true)) co_return false;

    // Ownership moves from one row id to the next. Owning 101 becomes owning 102, with the rank of
    // row 102 and a new time stamp, and 101 no longer counts for bonuses.
    _unlockedSkins.InsertOrAssign(next->SkinID(), UnlockedSkinData{next->SkinID(), next->SkinRank(), now});
    _unlockedSkins.Erase(skinID);
    _bonusVersion.Bump();
    // The worn skin stays worn through its rank-ups.
    if (_equippedHeroSkinID == skinID) _equippedHeroSkinID = next->SkinID();
    if (_equippedWeaponSkinID == skinID) _equippedWeaponSkinID = next->SkinID();
    // The old row names the skill whose equipped level is raised, so a rank-up from 2 to 3 asks
    // for level 3.
    if (row->IsHeroSkin() && row->SkinSkill())
        UpdateEquippedSkillLevel(row->SkinSkill()->SkillID(), targetRank);
    co_await AutoEquipSkillForSkinAsync(next->SkinID());
    OnSkinRankUp.Emit(next->SkinID(), targetRank);
    EventManager::Dispatch(GameEventType::SkinRankUp);
    // True once the new rank reaches kMaxRank. Tokens already held are converted first, then the
    // pair is registered for those that arrive later. RegisterMaxRankConversions does the same at
    // start-up for skins already at the top.
    if (targetRank > kMaxRank - 1 && _currencyManager) {
        _currencyManager->ConvertOwnedSkinCurrency(next->RankUpCurrencyType(),
                                                   next->SpecialMaterialCurrencyType());
        _currencyManager->RegisterSkinCurrencyConversion(next->RankUpCurrencyType(),
                                                         next->SpecialMaterialCurrencyType());
    }
    co_await SaveSkinDataAsync();
    ShowDefaultToast(row->SkinName() + " " + LocalizationManager::GetLocalizedText("rank_up") + "!");
    co_return true;
}

engine::Task<bool> SkinManager::EquipSkinAsync(int32_t skinID) {
    const SkinDataSO* row = GetSkinData(skinID);
    if (!row || !IsSkinUnlocked(skinID)) co_return false;
    // A reference to the slot itself, so the assignment below changes the member for the right
    // type.
    int32_t& worn = row->IsHeroSkin() ? _equippedHeroSkinID : _equippedWeaponSkinID;
    // Equipping the skin already worn takes it off, so a true result does not by itself mean the
    // skin is now worn.
    if (worn == skinID) co_return co_await UnequipSkinAsync(row->SkinType());
    worn = skinID;
    OnSkinEquipped.Emit(skinID, row->SkinType());
    EventManager::Dispatch(GameEventType::SkinEquipped);
    co_await SaveSkinDataAsync();
    ShowDefaultToast(LocalizationManager::GetLocalizedTextFormat("skin_equip_success", row->SkinName()));
    co_return true;
}

engine::Task<bool> SkinManager::UnequipSkinAsync(ESkinType skinType) {
    // Without this guard any other type would fall through to the weapon slot.
    if (skinType != ESkinType::Hero && skinType != ESkinType::Weapon) co_return false;
    int32_t& worn = skinType == ESkinType::Hero ? _equippedHeroSkinID : _equippedWeaponSkinID;
    if (worn == 0) co_return false;
    // Looked up before the slot is cleared because the toast needs the name. A worn id without a
    // row can still be taken off; its name is then empty.
    const SkinDataSO* row = GetSkinData(worn);
    worn = 0;
    // Listeners receive id 0 for an emptied slot. The general SkinEquipped event is sent for
    // taking off as well, so its handlers should read the current state.
    OnSkinUnequipped.Emit(0, skinType);
    EventManager::Dispatch(GameEventType::SkinEquipped);
    co_await SaveSkinDataAsync();
    ShowDefaultToast(LocalizationManager::GetLocalizedTextFormat("skin_unequip_success",
                                                                 row ? row->SkinName() : std::string()));
    co_return true;
}

// Tokens of a skin at its highest rank arrive as its material from now on.
void SkinManager::RegisterMaxRankConversions() {
    if (!_currencyManager) return;
    for (const auto* cache : {&_heroGroupCache, &_weaponGroupCache})
        for (const auto& [key, group] : *cache) {
            if (group.empty()) continue;
            // Looks for an owned row whose own rank is kMaxRank. A group with such a row that is
            // not owned is passed over, so its tokens stay usable for ranking up.
            const bool maxed = std::any_of(group.begin(), group.end(), [this](const SkinDataSO* row) {
                return row->SkinRank() == kMaxRank && IsSkinUnlocked(row->SkinID());
            });
            const SkinDataSO* first = group.front();
            // Both currencies must be set, since a conversion needs a source and a target. They
            // are read from the lowest id on behalf of the whole group.
            if (!maxed || first->RankUpCurrencyType() == ECurrencyType::None ||
                first->SpecialMaterialCurrencyType() == ECurrencyType::None)
                continue;
            _currencyManager->ConvertOwnedSkinCurrency(first->RankUpCurrencyType(),
                                                       first->SpecialMaterialCurrencyType());
            _currencyManager->RegisterSkinCurrencyConversion(first->RankUpCurrencyType(),
                                                             first->SpecialMaterialCurrencyType());
        }
}

}  // namespace cb
