// The gate's profile icon and frame unlocks: answers by table rule and by the grants kept in the
// progress record, timed and permanent grants for season results and events, the clean-up of
// expired timed frames, and the one-time first-unlock badge of each item on this device.
#include <algorithm>

#include <fmt/format.h>

#include "core/assets/resource_manager.h"
#include "core/data/skin_rows.h"
#include "core/time/server_time_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"

namespace cb {

namespace {

// Answers whether a profile icon or frame is owned from three sources: debug grants in memory,
// grants in the progress record, and the rule tables built here. A grant edits the loaded record,
// saves it, then marks the item in the device store and asks RedDotManager for a badge. Level,
// unit, skin and horde tier triggers run through MarkEntries, which writes only marks and badges,
// because ownership by rule is worked out at each query. BuildProfileTablesAsync has to run first,
// since without the tables the rule queries come back empty and the triggers do nothing.
constexpr int kNeverMarked = 0;
constexpr int kNewlyUnlocked = 1;
// BindSkinManagersAsync makes up to 20 tries with a 100 ms pause after each unfinished one, about
// two seconds in all.
constexpr int kBindAttempts = 20;
constexpr int kBindPauseMs = 100;
constexpr int32_t kDefaultFrame = 0;

void FlushDeviceStore() {
    if (engine::KeyValueStore* store = engine::Device::CurrentSettings()) store->Flush();
}

// Writes the mark 1 for a key that was never marked; false when it was.
bool TrySetFirstUnlock(const std::string& key) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    // A missing store answers false like an existing mark, so callers skip both the flush and the
    // badge. An absent key reads as 0, and any other stored value counts as marked.
    if (!store || store->GetInt(key, kNeverMarked) != kNeverMarked) return false;
    // The write is not flushed here; the callers flush, which lets a pass over a whole table do it
    // once.
    store->SetInt(key, kNewlyUnlocked);
    return true;
}

// Empty text, unknown text and None all give nullopt, so a table row without a usable tier matches
// nothing instead of being compared as a tier.
std::optional<ETierType> ParseTier(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto tier = engine::ParseEnum<ETierType>(text);
    if (!tier || *tier == ETierType::None) return std::nullopt;
    return tier;
}

// The hero skins as the unlock rules ask them. A rank-up replaces the owned row by the next one of
// its group, so a frame that names one row of a group counts as owned while any row of it is.
struct HeroSkinOwnership {
    const SkinManager* skins = nullptr;

    bool IsSkinUnlocked(int32_t skinId) const {
        if (!skins) return false;
        if (skins->IsSkinUnlocked(skinId)) return true;
        // The group lookup needs the row itself, so an id without skin data answers false.
        const SkinDataSO* row = skins->GetSkinData(skinId);
        return row && skins->GetOwnedRowOfGroup(row);
    }
    std::vector<const SkinDataSO*> GetUnlockedSkinsOnly(ESkinType type) const {
        return skins ? skins->GetUnlockedSkinsOnly(type) : std::vector<const SkinDataSO*>{};
    }
};

// Typed null pointers for the gate and skin arguments of the table's unlock check; a bare nullptr
// would not carry the pointer type.
constexpr const ContentUnlockManager* kNoGate = nullptr;
constexpr const UnitSkinManager* kNoUnitSkins = nullptr;
constexpr const HeroSkinOwnership* kNoSkins = nullptr;

// The marking pass over one table: badges for the entries the trigger matches that were never
// marked, and one flush of the device store at the end.
template <class Entries, class Matches, class SetMark, class Badge>
void MarkEntries(const Entries& entries, Matches matches, SetMark setMark, Badge badge) {
    bool changed = false;
    for (const auto& entry : entries) {
        if (!matches(entry)) continue;
        // The index field is chosen at compile time, so one pass serves both tables. An entry type
        // that had both fields would be read as an icon.
        const int32_t index = [&] {
            if constexpr (requires { entry.iconIndex; })
                return entry.iconIndex;
            else
                return entry.frameIndex;
        }();
        // The mark decides: an entry already marked gets no badge, so a trigger that matches it
        // again stays silent.
        if (!setMark(index)) continue;
        // Without a RedDotManager the mark is still written and flushed; only the badge call is
        // left out.
        if (auto dots = Managers::Find<RedDotManager>()) badge(*dots, index);
        changed = true;
    }
    if (changed) FlushDeviceStore();
}

// These two wrappers share one signature, so MarkEntries can take either and GrantPermanentAsync
// can pick one with a conditional expression.
void IconBadge(RedDotManager& dots, int32_t index) { dots.CheckProfileIconFirstUnlock(index); }
void FrameBadge(RedDotManager& dots, int32_t index) { dots.CheckProfileFrameFirstUnlock(index); }

bool CrossesLevel(EProfileUnlockCondition condition, int32_t oldLevel, int32_t newLevel) {
    if (condition != EProfileUnlockCondition::Level1 && condition != EProfileUnlockCondition::Level10 &&
        condition != EProfileUnlockCondition::Level30)
        return false;
    // The enum's underlying value serves as the required level. For a value of 10, a change from 9
    // to 12 matches (9 < 10 <= 12), while 10 to 12 does not, because that level had been reached
    // before. A jump over several levels matches each condition it passes.
    const int32_t level = engine::ToUnderlying(condition);
    return oldLevel < level && level <= newLevel;
}

// Text that names no unit gives false, so such a table row is skipped.
bool NamesUnit(const std::string& text, EUnitType unit) {
    auto named = profile_unlock::UnitNamed(text);
    return named && *named == unit;
}

}  // namespace

// Icon and frame keys differ in their prefix, so icon 3 and frame 3 keep separate marks. The text
// is the key in the device store: changing it would make items that are already marked look new
// again.
std::string ContentUnlockManager::IconFirstUnlockKey(int32_t iconIndex) {
    return fmt::format("RedDot.FirstUnlock.ProfileIcon.{}", iconIndex);
}

std::string ContentUnlockManager::FrameFirstUnlockKey(int32_t frameIndex) {
    return fmt::format("RedDot.FirstUnlock.ProfileFrame.{}", frameIndex);
}

bool ContentUnlockManager::TrySetProfileIconFirstUnlock(int32_t iconIndex) {
    return TrySetFirstUnlock(IconFirstUnlockKey(iconIndex));
}

bool ContentUnlockManager::TrySetProfileFrameFirstUnlock(int32_t frameIndex) {
    return TrySetFirstUnlock(FrameFirstUnlockKey(frameIndex));
}

// ---------------------------------------------------------------- tables

engine::Task<> ContentUnlockManager::BuildProfileTablesAsync() {
    // Without a ResourceManager both tables stay as they were, and the queries below handle a null
    // table.
    if (!GetManager<ResourceManager>()) co_return;
    _profileIconData = std::make_unique<ProfileIconRuntimeDataSO>();
    _profileFrameData = std::make_unique<ProfileFrameRuntimeDataSO>();
    // The version moves when the new frame table is put in place and again after its rows are
    // loaded, so a result tied to the version seen during the wait does not outlive the load.
    _unlockVersion.Bump();
    co_await _profileFrameData->Initialize();
    _unlockVersion.Bump();
    co_await _profileIconData->Initialize();
}

// ---------------------------------------------------------------- queries

bool ContentUnlockManager::IsProfileIconUnlocked(int32_t iconIndex) const {
    // Debug and permanent grants are tested first because they need neither the table nor the
    // player, so a granted icon counts as owned even before the tables are built.
    if (_cheatUnlockedIcons.contains(iconIndex) || IsPermanentProfileIconUnlocked(iconIndex)) return true;
    auto player = GetManager<PlayerDataManager>();
    if (!_profileIconData || !player) return false;
    auto unitSkins = GetManager<UnitSkinManager>();
    auto skins = GetManager<SkinManager>();
    // The adapter only borrows the raw pointer, so it must not outlive the local handle above.
    // With no SkinManager it holds null and reports no hero skin as owned.
    const HeroSkinOwnership heroSkins{skins.Get()};
    return _profileIconData->IsIconUnlocked(iconIndex, player->CurrentLevel, this, unitSkins.Get(),
                                            &heroSkins);
}

bool ContentUnlockManager::IsProfileFrameUnlocked(int32_t frameIndex) const {
    // Any one source is enough. An expired timed entry does not take the frame away: the check
    // goes on to the permanent grants and then to the table rule.
    if (_cheatUnlockedFrames.contains(frameIndex) || IsTimedProfileFrameUnlocked(frameIndex) ||
        IsPermanentProfileFrameUnlocked(frameIndex))
        return true;
    auto player = GetManager<PlayerDataManager>();
    if (!_profileFrameData || !player) return false;
    auto unitSkins = GetManager<UnitSkinManager>();
    auto skins = GetManager<SkinManager>();
    const HeroSkinOwnership heroSkins{skins.Get()};
    return _profileFrameData->IsFrameUnlocked(frameIndex, player->CurrentLevel, this, unitSkins.Get(),
                                              &heroSkins);
}

namespace {
// The progress record as the save service holds it, read without waiting: combat asks these
// questions synchronously, and the record is loaded long before any battle.
std::shared_ptr<ProgressSaveDataType> CachedProgress() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) return nullptr;
    // Every hit's damage asks: the record as it is cached, without starting a load.
    if (auto cached = saves->CachedRecord(ESaveDataType::Progress).As<ProgressSaveDataType>()) return cached;
    // On a cache miss this asks for a load but takes the result only if the task is already done.
    // Otherwise the caller gets null and answers as if there were no grants, and a later query
    // asks again.
    auto task = saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
    return task.IsDone() ? task.Result() : nullptr;
}
}  // namespace

bool ContentUnlockManager::IsPermanentProfileIconUnlocked(int32_t iconIndex) const {
    auto record = CachedProgress();
    return record &&
           std::ranges::find(record->permanentProfileIcons, iconIndex) != record->permanentProfileIcons.end();
}

bool ContentUnlockManager::IsPermanentProfileFrameUnlocked(int32_t frameIndex) const {
    auto record = CachedProgress();
    return record && std::ranges::find(record->permanentProfileFrames, frameIndex) !=
                         record->permanentProfileFrames.end();
}

bool ContentUnlockManager::IsTimedProfileFrameUnlocked(int32_t frameIndex) const {
    auto clock = GetManager<ServerTimeManager>();
    if (!GetManager<PlayerDataManager>() || !clock) return false;
    auto record = CachedProgress();
    if (!record) return false;
    // The first entry for the frame decides, which relies on UnlockTimedProfileFrame keeping one
    // entry per frame. An expired entry already counts as not owned, even before the clean-up
    // removes it.
    for (const TimedProfileFrameSaveData& entry : record->timedProfileFrames)
        if (entry.frameIndex == frameIndex) return !entry.IsExpired(clock->NowUnscaled());
    return false;
}

bool ContentUnlockManager::IsHordeTierIconUnlocked(const std::string& tierText) const {
    auto tier = ParseTier(tierText);
    auto horde = GetManager<HordeDungeonManager>();
    if (!tier || !horde) return false;
    const ETierType highest = horde->GetHighestAchievedTier();
    // Tiers are ordered by their underlying value, and a higher tier covers the lower ones. If the
    // rule asks for value 3, a highest tier of 5 unlocks it and one of 2 does not. None is ruled
    // out first, so a player without a result unlocks nothing.
    return highest != ETierType::None && engine::ToUnderlying(highest) >= engine::ToUnderlying(*tier);
}

std::vector<int32_t> ContentUnlockManager::GetUnlockedProfileIcons() const {
    std::vector<int32_t> icons;
    auto player = GetManager<PlayerDataManager>();
    if (!_profileIconData || !player) return icons;
    // This loop asks the table directly and passes null for the gate and both skin sources, so it
    // adds no debug or permanent grants of its own. IsProfileIconUnlocked is the query that tests
    // those for a single icon.
    for (const auto& icon : _profileIconData->GetAllIcons())
        if (_profileIconData->IsIconUnlocked(icon.iconIndex, player->CurrentLevel, kNoGate, kNoUnitSkins,
                                             kNoSkins))
            icons.push_back(icon.iconIndex);
    return icons;
}

std::vector<int32_t> ContentUnlockManager::GetUnlockedProfileFrames() const {
    std::vector<int32_t> frames;
    auto player = GetManager<PlayerDataManager>();
    if (!_profileFrameData || !player) return frames;
    auto unitSkins = GetManager<UnitSkinManager>();
    auto skins = GetManager<SkinManager>();
    const HeroSkinOwnership heroSkins{skins.Get()};
    // The table gets the gate and the skins here, but the loop does not go through
    // IsProfileFrameUnlocked, which is where debug, timed and permanent grants are tested. The two
    // list getters below return the recorded grants.
    for (const auto& frame : _profileFrameData->GetAllFrames())
        if (_profileFrameData->IsFrameUnlocked(frame.frameIndex, player->CurrentLevel, this, unitSkins.Get(),
                                               &heroSkins))
            frames.push_back(frame.frameIndex);
    return frames;
}

std::vector<TimedProfileFrameSaveData> ContentUnlockManager::GetAllTimedProfileFrames() const {
    std::vector<TimedProfileFrameSaveData> frames;
    auto clock = GetManager<ServerTimeManager>();
    auto record = CachedProgress();
    if (!clock || !record) return frames;
    // Expired entries can stay in the record until the clean-up runs, so they are filtered here.
    // The result holds copies, and changing it does not change the record.
    for (const TimedProfileFrameSaveData& entry : record->timedProfileFrames)
        if (!entry.IsExpired(clock->NowUnscaled())) frames.push_back(entry);
    return frames;
}

engine::DateTime ContentUnlockManager::NextTimedFrameExpiry() const {
    // MaxValue is both the start of the minimum and the answer when no timed frame is running.
    // With entries ending on day 3 and day 5 and one already expired, the result is day 3.
    engine::DateTime next = engine::DateTime::MaxValue();
    auto clock = GetManager<ServerTimeManager>();
    auto record = CachedProgress();
    if (!clock || !record) return next;
    for (const TimedProfileFrameSaveData& entry : record->timedProfileFrames)
        if (!entry.IsExpired(clock->NowUnscaled())) next = std::min(next, UnpackDate(entry.expirationTime));
    return next;
}

std::vector<int32_t> ContentUnlockManager::GetAllPermanentProfileFrames() const {
    auto record = CachedProgress();
    // The list is copied, so a caller can keep it without holding on to the record.
    return record ? record->permanentProfileFrames : std::vector<int32_t>{};
}

std::vector<int32_t> ContentUnlockManager::GetAllPermanentProfileIcons() const {
    auto record = CachedProgress();
    return record ? record->permanentProfileIcons : std::vector<int32_t>{};
}

float ContentUnlockManager::GetOwnedFrameParameterTotal(EFrameParameter parameter) const {
    if (parameter == EFrameParameter::None || !_profileFrameData) return 0;
    float total = 0;
    // Every owned frame with this parameter adds its value, whether or not it is equipped: two
    // owned frames of 0.05 and 0.10 give 0.15. Each matching frame costs a full ownership query,
    // including the lookups in the progress record.
    for (const auto& frame : _profileFrameData->GetAllFrames())
        if (frame.parameter == parameter && IsProfileFrameUnlocked(frame.frameIndex)) total += frame.value;
    return total;
}

// ---------------------------------------------------------------- grants

engine::Task<bool> ContentUnlockManager::UnlockTimedProfileFrame(int32_t frameIndex,
                                                                 engine::DateTime expiration) {
    try {
        auto saves = GetManager<SaveDataManager>();
        auto clock = GetManager<ServerTimeManager>();
        if (!saves || !clock) co_return false;
        const engine::DateTime now = clock->NowUnscaled();
        // An expiration at or before the current server time is refused before anything is loaded
        // or changed.
        if (now >= expiration) co_return false;
        auto record = co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
        if (!record) record = std::make_shared<ProgressSaveDataType>();
        auto& entries = record->timedProfileFrames;
        auto existing = std::ranges::find(entries, frameIndex, &TimedProfileFrameSaveData::frameIndex);
        if (existing != entries.end()) {
            // A grant never shortens a running one. If the frame already lasts until day 10, a
            // request for day 7 returns true without saving, and one for day 12 moves the end to
            // day 12. The entry is changed in place, which keeps one entry per frame.
            if (UnpackDate(existing->expirationTime) >= expiration) co_return true;
            existing->expirationTime = PackDate(expiration);
        } else {
            entries.push_back({frameIndex, PackDate(now), PackDate(expiration)});
        }
        co_await SaveProfileProgressAsync(record);
        // The mark comes after the save step. When a frame is granted again, its mark is normally
        // there already, so the extension raises no second badge.
        if (TrySetProfileFrameFirstUnlock(frameIndex)) {
            FlushDeviceStore();
            if (auto dots = GetManager<RedDotManager>()) dots->CheckProfileFrameFirstUnlock(frameIndex);
        }
        co_return true;
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on to the awaiting caller instead of being turned into false by
        // the general handler below.
        throw;
    } catch (const std::exception&) {
        co_return false;
    }
}

// The shared steps of the two permanent grants.
engine::Task<bool> ContentUnlockManager::GrantPermanentAsync(int32_t index, bool frame) {
    try {
        auto saves = GetManager<SaveDataManager>();
        if (!saves) co_return false;
        auto record = co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
        if (!record) record = std::make_shared<ProgressSaveDataType>();
        // This is a reference into the loaded record, so the push_back below edits the very record
        // that is then saved. A copy here would lose the grant.
        std::vector<int32_t>& owned = frame ? record->permanentProfileFrames : record->permanentProfileIcons;
        // An index already in the list counts as success and ends here, with no duplicate entry,
        // no save and no new mark.
        if (std::ranges::find(owned, index) != owned.end()) co_return true;
        owned.push_back(index);
        co_await SaveProfileProgressAsync(record);
        if (frame ? TrySetProfileFrameFirstUnlock(index) : TrySetProfileIconFirstUnlock(index)) {
            FlushDeviceStore();
            if (auto dots = GetManager<RedDotManager>()) (frame ? FrameBadge : IconBadge)(*dots, index);
        }
        co_return true;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        co_return false;
    }
}

engine::Task<bool> ContentUnlockManager::UnlockPermanentProfileFrame(int32_t frameIndex) {
    // The flag selects the frame list, the frame mark and the frame badge together; false selects
    // the icon ones.
    return GrantPermanentAsync(frameIndex, true);
}

engine::Task<bool> ContentUnlockManager::UnlockPermanentProfileIcon(int32_t iconIndex) {
    return GrantPermanentAsync(iconIndex, false);
}

// The profile's grants save fewer fields than the gate's own step: the play records and the
// revival count stay as the record holds them.
engine::Task<> ContentUnlockManager::SaveProfileProgressAsync(std::shared_ptr<ProgressSaveDataType> record) {
    auto saves = GetManager<SaveDataManager>();
    if (!saves || !record) co_return;
    try {
        FillProgressRecord(*record, false);
        // The caller's own record is saved, so the grant or removal it has just made goes out in
        // the same write as the fields filled above.
        co_await saves->SaveDataAsync(ESaveDataType::Progress, engine::ShareRecord(record));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
    }
}

// ---------------------------------------------------------------- expiry

engine::Task<> ContentUnlockManager::CleanupExpiredTimedFramesAsync() {
    try {
        auto saves = GetManager<SaveDataManager>();
        auto clock = GetManager<ServerTimeManager>();
        if (!saves || !clock) co_return;
        auto record = co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
        // With no timed entries there is nothing to expire, so the record is left alone and not
        // saved.
        if (!record || record->timedProfileFrames.empty()) co_return;
        // The time is read once, so every entry is judged against the same moment.
        const engine::DateTime now = clock->NowUnscaled();
        const size_t removed =
            std::erase_if(record->timedProfileFrames,
                          [&](const TimedProfileFrameSaveData& entry) { return entry.IsExpired(now); });
        // A save happens only when at least one entry was removed, so running this often costs no
        // extra writes.
        if (removed == 0) co_return;
        // Only a frame that is no longer owned comes off: one owned by rule or for good stays on.
        if (record->equippedFrameIndex != kDefaultFrame &&
            !IsProfileFrameUnlocked(record->equippedFrameIndex)) {
            record->equippedFrameIndex = kDefaultFrame;
            // The live player value is reset together with the record; otherwise the two would
            // name different equipped frames.
            if (auto player = GetManager<PlayerDataManager>()) player->EquippedFrameIndex = kDefaultFrame;
        }
        co_await SaveProfileProgressAsync(record);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
    }
}

// ---------------------------------------------------------------- marks

void ContentUnlockManager::TryMarkProfileIconsForLevel(int32_t oldLevel, int32_t newLevel) {
    if (!_profileIconData) return;
    // Only conditions crossed by this very change match. Levels passed earlier are not looked at
    // again, and the mark stops a second badge if the same change is reported twice.
    MarkEntries(
        _profileIconData->GetAllIcons(),
        [&](const auto& icon) { return CrossesLevel(icon.unlockCondition, oldLevel, newLevel); },
        &TrySetProfileIconFirstUnlock, &IconBadge);
}

void ContentUnlockManager::TryMarkProfileFramesForLevel(int32_t oldLevel, int32_t newLevel) {
    if (!_profileFrameData) return;
    MarkEntries(
        _profileFrameData->GetAllFrames(),
        [&](const auto& frame) { return CrossesLevel(frame.unlockCondition, oldLevel, newLevel); },
        &TrySetProfileFrameFirstUnlock, &FrameBadge);
}

// The condition is tested before the text, because unlockValueString means a unit, a skin or a
// tier depending on that condition.
void ContentUnlockManager::TryMarkProfileIconsForUnitUnlock(EUnitType unitType) {
    if (!_profileIconData) return;
    MarkEntries(
        _profileIconData->GetAllIcons(),
        [&](const auto& icon) {
            return icon.unlockCondition == EProfileUnlockCondition::UnitUnlocked &&
                   NamesUnit(icon.unlockValueString, unitType);
        },
        &TrySetProfileIconFirstUnlock, &IconBadge);
}

void ContentUnlockManager::TryMarkProfileFramesForUnitUnlock(EUnitType unitType) {
    if (!_profileFrameData) return;
    MarkEntries(
        _profileFrameData->GetAllFrames(),
        [&](const auto& frame) {
            return frame.unlockCondition == EProfileUnlockCondition::UnitUnlocked &&
                   NamesUnit(frame.unlockValueString, unitType);
        },
        &TrySetProfileFrameFirstUnlock, &FrameBadge);
}

void ContentUnlockManager::TryMarkProfileIconsForHeroSkin(const std::string& skinRawName) {
    // An empty name is turned away, because it would equal the empty text of any hero skin row
    // that has no value filled in.
    if (!_profileIconData || skinRawName.empty()) return;
    MarkEntries(
        _profileIconData->GetAllIcons(),
        [&](const auto& icon) {
            return icon.unlockCondition == EProfileUnlockCondition::HeroSkinUnlocked &&
                   icon.unlockValueString == skinRawName;
        },
        &TrySetProfileIconFirstUnlock, &IconBadge);
}

// Frame rows are matched by numeric skin id, where icon rows are matched by raw name, which is why
// OnSkinUnlocked passes a different value to each. Text that yields no id matches nothing.
void ContentUnlockManager::TryMarkProfileFramesForHeroSkin(int32_t skinId) {
    if (!_profileFrameData) return;
    MarkEntries(
        _profileFrameData->GetAllFrames(),
        [&](const auto& frame) {
            auto id = profile_unlock::SkinIdOf(frame.unlockValueString);
            return frame.unlockCondition == EProfileUnlockCondition::HeroSkinUnlocked && id && *id == skinId;
        },
        &TrySetProfileFrameFirstUnlock, &FrameBadge);
}

void ContentUnlockManager::TryMarkProfileIconsForUnitSkin(const std::string& unitSkinId) {
    // The empty id is refused for the same reason as an empty hero skin name: it would match rows
    // without a value.
    if (!_profileIconData || unitSkinId.empty()) return;
    MarkEntries(
        _profileIconData->GetAllIcons(),
        [&](const auto& icon) {
            return icon.unlockCondition == EProfileUnlockCondition::UnitSkinUnlocked &&
                   icon.unlockValueString == unitSkinId;
        },
        &TrySetProfileIconFirstUnlock, &IconBadge);
}

void ContentUnlockManager::TryMarkProfileFramesForUnitSkin(const std::string& unitSkinId) {
    if (!_profileFrameData || unitSkinId.empty()) return;
    MarkEntries(
        _profileFrameData->GetAllFrames(),
        [&](const auto& frame) {
            return frame.unlockCondition == EProfileUnlockCondition::UnitSkinUnlocked &&
                   frame.unlockValueString == unitSkinId;
        },
        &TrySetProfileFrameFirstUnlock, &FrameBadge);
}

// Marks the icon of the reached tier and of those below it. Reaching value 4 straight from 2 also
// matches the icons for 3, so a skipped tier still gets its badge, while icons marked earlier stay
// quiet.
void ContentUnlockManager::TryMarkHordeTierIcons(ETierType reachedTier) {
    if (!_profileIconData || reachedTier == ETierType::None) return;
    MarkEntries(
        _profileIconData->GetAllIcons(),
        [&](const auto& icon) {
            auto tier = ParseTier(icon.unlockValueString);
            return icon.unlockCondition == EProfileUnlockCondition::HordeTierUnlocked && tier &&
                   engine::ToUnderlying(*tier) <= engine::ToUnderlying(reachedTier);
        },
        &TrySetProfileIconFirstUnlock, &IconBadge);
}

void ContentUnlockManager::OnSkinUnlocked(int32_t skinId, ESkinType skinType) {
    // The hero skin rules of both tables are the only ones this event serves, so other skin types
    // end here.
    if (skinType != ESkinType::Hero) return;
    auto skins = GetManager<SkinManager>();
    const SkinDataSO* row = skins ? skins->GetSkinData(skinId) : nullptr;
    // The raw name used by the icon table comes from the row, so an id without a row marks neither
    // table.
    if (!row) return;
    TryMarkProfileIconsForHeroSkin(row->SkinRawName());
    TryMarkProfileFramesForHeroSkin(skinId);
}

// The event carries a row id, but both tables name unit skins by their text id, so the row is
// looked up to translate one into the other. An unknown row is ignored.
void ContentUnlockManager::OnUnitSkinUnlocked(int32_t unitSkinRowId) {
    auto unitSkins = GetManager<UnitSkinManager>();
    const UnitSkinDataSO* row = unitSkins ? unitSkins->GetSkinData(unitSkinRowId) : nullptr;
    if (!row) return;
    TryMarkProfileIconsForUnitSkin(row->unitSkinId);
    TryMarkProfileFramesForUnitSkin(row->unitSkinId);
}

engine::Task<> ContentUnlockManager::BindSkinManagersAsync() {
    for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
        // The flags let the loop visit both managers on every try and still connect each one only
        // once, even if one appears several tries before the other.
        if (!_skinEventBound) {
            if (auto skins = GetManager<SkinManager>()) {
                // The handle is kept so that UnbindSkinManagers disconnects from the same manager
                // that was connected here.
                _skinManager = skins;
                skins->OnSkinUnlocked.Connect(this, &ContentUnlockManager::OnSkinUnlocked);
                _skinEventBound = true;
            }
        }
        if (!_unitSkinEventBound) {
            if (auto unitSkins = GetManager<UnitSkinManager>()) {
                _unitSkinManager = unitSkins;
                unitSkins->OnSkinUnlocked.Connect(this, &ContentUnlockManager::OnUnitSkinUnlocked);
                _unitSkinEventBound = true;
            }
        }
        if (_skinEventBound && _unitSkinEventBound) co_return;
        // The pause gives a missing manager time to appear. After the last try the method simply
        // ends, and a manager not found by then stays unconnected until the method runs again.
        co_await engine::RealDelayMs(kBindPauseMs);
    }
}

void ContentUnlockManager::UnbindSkinManagers() {
    if (_skinEventBound && _skinManager) _skinManager->OnSkinUnlocked.DisconnectOwner(this);
    if (_unitSkinEventBound && _unitSkinManager) _unitSkinManager->OnSkinUnlocked.DisconnectOwner(this);
    // Clearing the flags allows a later BindSkinManagersAsync to connect again; left set, they
    // would make it skip both managers.
    _skinEventBound = false;
    _unitSkinEventBound = false;
}

// ---------------------------------------------------------------- debug grants

void ContentUnlockManager::CheatGrantProfileIcon(int32_t iconIndex) {
    // A repeated grant stops here. The grant itself lives only in this in-memory set, but the
    // first-unlock mark below goes to the device store, so a later real unlock of the same icon
    // finds it already marked.
    if (!_cheatUnlockedIcons.insert(iconIndex).second) return;
    if (TrySetProfileIconFirstUnlock(iconIndex)) FlushDeviceStore();
    if (auto dots = GetManager<RedDotManager>()) dots->CheckProfileIconFirstUnlock(iconIndex);
}

void ContentUnlockManager::CheatGrantProfileFrame(int32_t frameIndex) {
    if (!_cheatUnlockedFrames.insert(frameIndex).second) return;
    // A newly owned frame can change GetOwnedFrameParameterTotal, so the version moves as soon as
    // the set does.
    _unlockVersion.Bump();
    if (TrySetProfileFrameFirstUnlock(frameIndex)) FlushDeviceStore();
    // Unlike in MarkEntries, the badge check runs even when the frame had been marked before.
    if (auto dots = GetManager<RedDotManager>()) dots->CheckProfileFrameFirstUnlock(frameIndex);
}

}  // namespace cb
