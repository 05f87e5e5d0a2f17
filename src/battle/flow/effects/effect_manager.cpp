/*
 * Plays pooled visual effects for battle code, chosen by effect id or type. A play request is
 * checked against readiness and the quality setting, finds or makes its row's pool, takes an
 * object, makes room under the row's cap, is listed, and starts; the play's watcher unlists it
 * when it ends. Two lists must agree: one per effect id, which the cap counts, and one of every
 * play, where the object itself remembers its place. While a volley is open, plain plays are held
 * back as a batch, and they start before any later play that is not held. Rows are loaded once the
 * other managers are found and must outlive the raw pointers kept to them.
 */
#include "battle/flow/effects/effect_manager.h"

#include <algorithm>
#include <cmath>

#include "battle/flow/effects/effect_instance.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "core/assets/resource_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {
const ManagerRegistration<EffectManager> kEffectManagerRow("EffectManager");
constexpr int kDefaultQuality = static_cast<int>(EEffectQuality::High);
}  // namespace

// The order matters: the rows are loaded through the resource manager, so both managers must be
// found first. A second call on an initialized manager does nothing.
engine::Task<> EffectManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    LoadSettings();
    co_await AcquireManagerReferences();
    LoadEffectDataAsync();
    co_await BaseManager::InitializeAsync();
}

// Stopping comes first because it starts the held plays, which still need their pool and their
// row; clearing either before that would leave them nothing to start from.
void EffectManager::Cleanup() {
    StopAllEffects();
    ClearAllPools();
    ClearCaches();
    BaseManager::Cleanup();
}

void EffectManager::LoadSettings() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // Without a settings store, or without a stored number, the quality is High.
    const int stored = settings ? settings->GetInt(EFFECT_QUALITY_KEY, kDefaultQuality) : kDefaultQuality;
    _effectQuality = static_cast<EEffectQuality>(stored);
}

engine::Task<> EffectManager::AcquireManagerReferences() {
    // Looks again after each delay and has no time limit: initialization stays here until both
    // managers exist.
    while (!(_objectPoolManager = GetManager<ObjectPoolManager>()))
        co_await engine::DelayMs(kManagerLookupMs);
    while (!(_resourceManager = GetManager<ResourceManager>())) co_await engine::DelayMs(kManagerLookupMs);
}

// Runs to its end in the call, without waiting. A failure ends the loop, but rows cached before it
// stay usable, and the kinds are linked for them all the same.
void EffectManager::LoadEffectDataAsync() {
    try {
        for (const auto& row : _resourceManager->LoadAllCached<EffectDataSO>(kEffectDataFolder)) {
            if (!IsValidEffectData(row.get())) continue;
            // This list holds on to the rows; the two caches below keep bare pointers to them.
            _rows.push_back(row);
            // A later row replaces an earlier one with the same key. If rows 5 and 9 share a type
            // and 9 loads last, the type finds 9, while id 5 still finds row 5.
            _effectDataCache[row->effectID] = row.get();
            _effectTypeCache[row->effectType] = row.get();
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("the effect rows stopped loading: {}", error.what());
    }
    // Done after the loop, since it reads the finished type cache to size and fill the table.
    LinkKinds();
}

bool EffectManager::IsValidEffectData(const EffectDataSO* row) {
    return row && row->effectID >= 1 && !row->effectName.empty() && !row->templatePath.empty() &&
           row->effectType != EEffectType::None;
}

// A null row answers false, so callers can pass a lookup's result unchecked. Low quality plays no
// effects at all; Medium leaves out the rows with optimizationSetting set.
bool EffectManager::ShouldPlayEffect(const EffectDataSO* row) const {
    if (!row) return false;
    switch (_effectQuality) {
        case EEffectQuality::Low:
            return false;
        case EEffectQuality::Medium:
            return !row->optimizationSetting;
        default:
            return true;
    }
}

bool EffectManager::IsReady() const {
    // At least one cached row is required, so after ClearCaches the manager is no longer ready and
    // requests come back empty.
    return BaseManager::IsReady() && _objectPoolManager && _resourceManager && !_effectDataCache.empty();
}

const EffectDataSO* EffectManager::FindRow(int32_t effectId) const {
    auto found = _effectDataCache.find(effectId);
    return found == _effectDataCache.end() ? nullptr : found->second;
}

const EffectDataSO* EffectManager::FindRow(EEffectType type) const {
    // Small type values are answered from the table alone. With types 3 and 7 loaded it has 8
    // entries: type 5 finds an entry with no row, and type 9 lies past the end, so both give null.
    // Negative or larger values go to the map.
    if (const auto value = static_cast<int32_t>(type); value >= 0 && value < kTypesAtHand)
        return static_cast<size_t>(value) < _kinds.size() ? _kinds[static_cast<size_t>(value)].row : nullptr;
    auto found = _effectTypeCache.find(type);
    return found == _effectTypeCache.end() ? nullptr : found->second;
}

// Gathers what a play of this row needs, so that later plays skip the map lookups. The pointers
// aim at values inside the two maps, so adding another id must not move those values; LinkKindsOf
// renews them when an id gets a new entry.
EffectManager::PlayKind EffectManager::KindOfRow(const EffectDataSO* row) {
    PlayKind kind{row};
    if (!row) return kind;
    if (auto pool = _effectPools.find(row->effectID); pool != _effectPools.end()) kind.pool = &pool->second;
    if (auto plays = _activeEffectsByID.find(row->effectID); plays != _activeEffectsByID.end())
        kind.plays = &plays->second;
    return kind;
}

void EffectManager::LinkKinds() {
    _kinds.clear();
    for (const auto& [type, row] : _effectTypeCache) {
        const auto value = static_cast<int32_t>(type);
        if (value < 0 || value >= kTypesAtHand) continue;
        // The table grows to the highest type seen; types between that have no row keep an empty
        // entry.
        if (static_cast<size_t>(value) >= _kinds.size()) _kinds.resize(static_cast<size_t>(value) + 1);
        _kinds[static_cast<size_t>(value)] = KindOfRow(row);
    }
}

void EffectManager::LinkKindsOf(int32_t effectId) {
    // Goes through all types because rows of different types may carry the same effect id, and
    // each of their entries must learn of the new pool or list.
    for (const auto& [type, row] : _effectTypeCache) {
        // A negative type turns into a huge unsigned number here, so the size test below leaves it
        // out.
        const auto value = static_cast<size_t>(type);
        if (row->effectID == effectId && value < _kinds.size()) _kinds[value] = KindOfRow(row);
    }
}

EffectManager::PlaysOfOneId& EffectManager::PlaysOf(int32_t effectId, std::optional<EEffectType> type) {
    // The type is a shortcut past the map, taken only if its row really has this id: when several
    // rows share a type, the table knows just the last one loaded.
    if (type)
        if (const PlayKind kind = KindOf(*type); kind.plays && kind.row->effectID == effectId)
            return *kind.plays;
    auto [found, made] = _activeEffectsByID.try_emplace(effectId);
    // A first play makes the id's list; linking it lets the next play by type take the shortcut
    // above.
    if (made) LinkKindsOf(effectId);
    return found->second;
}

// In seconds, and a real length only for a row with a running time above 0: 0.5 + 2 + 0.25 gives
// 2.75. A running time of 0 or below has no fixed end, so the sum says nothing about when such a
// play is over.
float EffectManager::GetTotalDuration(const EffectDataSO& row) {
    return row.preDelay + row.duration + row.postDelay;
}

size_t EffectManager::ActiveEffectCount(int32_t effectId) const {
    auto found = _activeEffectsByID.find(effectId);
    // Held plays count as active though they have not started: 3 listed and 2 held make 5, the
    // same sum the cap is tested against.
    return (found == _activeEffectsByID.end() ? 0 : found->second.plays.size()) + _held.CountOf(effectId);
}

// ---- Plays ----

engine::Task<EffectManager::EffectRef> EffectManager::PlayEffectAsync(int32_t effectId, engine::Vec2 position,
                                                                      NodeRef followTarget) {
    const EffectDataSO* row = IsReady() ? FindRow(effectId) : nullptr;
    if (!ShouldPlayEffect(row)) return engine::Task<EffectRef>::FromResult(EffectRef());
    // A custom running time of -1 leaves the row's own in force, since only a value above 0
    // replaces it.
    return PlayEffectInternalAsync(row, position, std::move(followTarget), std::nullopt, {}, -1,
                                   std::nullopt);
}

engine::Task<EffectManager::EffectRef> EffectManager::PlayEffectAsync(EEffectType type, engine::Vec2 position,
                                                                      NodeRef followTarget) {
    return PlayEffectAsync(type, position, std::move(followTarget), NodeRef());
}

engine::Task<EffectManager::EffectRef> EffectManager::PlayEffectAsync(EEffectType type, engine::Vec2 position,
                                                                      NodeRef followTarget, NodeRef parent) {
    return PlayEffectInternalAsync(PlayableRow(type), position, std::move(followTarget), std::nullopt,
                                   std::move(parent), -1, std::nullopt);
}

engine::Task<EffectManager::EffectRef> EffectManager::PlayEffectWithDurationAsync(
    EEffectType type, engine::Vec2 position, float duration, NodeRef followTarget, NodeRef parent) {
    // A duration of 0 or less does not end the effect at once: it falls back on the row's running
    // time.
    return PlayEffectInternalAsync(PlayableRow(type), position, std::move(followTarget), std::nullopt,
                                   std::move(parent), duration, std::nullopt);
}

engine::Task<EffectManager::EffectRef> EffectManager::PlayEffectAsync(EEffectType type, engine::Vec2 position,
                                                                      EffectVector3 rotation,
                                                                      NodeRef followTarget) {
    return PlayEffectInternalAsync(PlayableRow(type), position, std::move(followTarget), rotation, {}, -1,
                                   std::nullopt);
}

engine::Task<EffectManager::EffectRef> EffectManager::PlayEffectWithScaleAsync(
    EEffectType type, engine::Vec2 position, EffectVector3 scale, NodeRef followTarget, NodeRef parent) {
    return PlayEffectInternalAsync(PlayableRow(type), position, std::move(followTarget), std::nullopt,
                                   std::move(parent), -1, scale);
}

engine::Task<EffectManager::EffectRef> EffectManager::PlayEffectWithRotationAndScaleAsync(
    EEffectType type, engine::Vec2 position, EffectVector3 rotation, EffectVector3 scale,
    NodeRef followTarget) {
    return PlayEffectInternalAsync(PlayableRow(type), position, std::move(followTarget), rotation, {}, -1,
                                   scale);
}

void EffectManager::PreparePictures(EEffectType type, engine::Vec2 scale, PrefabLibrary::Ahead ahead) const {
    // Nothing is prepared for a type that would not play now, whether the manager is not ready or
    // the quality leaves the row out.
    if (const EffectDataSO* row = PlayableRow(type))
        PrefabLibrary::PreparePictures(row->templatePath, scale, ahead);
}

const EffectDataSO* EffectManager::PlayableRow(EEffectType type) const {
    const EffectDataSO* row = IsReady() ? FindRow(type) : nullptr;
    return ShouldPlayEffect(row) ? row : nullptr;
}

// PlayableRow's test written out, so that the row is tested once on the crowd's way.
inline void EffectManager::PlayUnawaited(EEffectType type, PlayRequest&& request) {
    const PlayKind kind = IsReady() ? KindOf(type) : PlayKind{};
    if (!ShouldPlayEffect(kind.row)) return;
    // The kind may remember a pool that has since been destroyed; its handle then gives null and
    // the pool is made again.
    ObjectPool<EffectInstance>* pool = kind.pool ? kind.pool->Get() : nullptr;
    if (!pool) {
        // A play that has to wait for its pool is not held, even in an open volley. The row's id
        // is passed on, not its address, because the row may be gone when the pool is ready.
        PlayUnawaitedOnceThePoolIsMade(kind.row->effectID, std::move(request));
        return;
    }
    try {
        // A play that cannot be held goes through PlayFromPool, which starts the batch first, so
        // the order of the requests is kept.
        if (_openVolleys > 0 && Holds(*kind.row, request))
            HoldPlay(*pool, *kind.row, type, request.position);
        else
            PlayFromPool(*pool, *kind.row, std::move(request), type);
    } catch (...) {
        // The caller has no task to see the error in, so it goes into a failed task that is let
        // go, instead of being thrown into the battle code.
        engine::Task<EffectRef>::FromError(std::current_exception()).Forget();
    }
}

void EffectManager::PlayEffectUnawaited(EEffectType type, engine::Vec2 position) {
    PlayUnawaited(type, PlayRequest{position});
}

void EffectManager::PlayEffectUnawaited(EEffectType type, engine::Vec2 position, NodeRef followTarget) {
    PlayUnawaited(type, PlayRequest{position, std::move(followTarget)});
}

void EffectManager::PlayEffectWithDurationUnawaited(EEffectType type, engine::Vec2 position, float duration,
                                                    NodeRef followTarget, NodeRef parent) {
    PlayUnawaited(type,
                  PlayRequest{position, std::move(followTarget), std::nullopt, std::move(parent), duration});
}

void EffectManager::PlayEffectUnawaited(EEffectType type, engine::Vec2 position, EffectVector3 rotation,
                                        NodeRef followTarget) {
    PlayUnawaited(type, PlayRequest{position, std::move(followTarget), rotation});
}

void EffectManager::PlayEffectWithScaleUnawaited(EEffectType type, engine::Vec2 position, EffectVector3 scale,
                                                 NodeRef followTarget, NodeRef parent) {
    // The request is filled by position: no rotation, then the parent, then -1 to keep the row's
    // running time, then the scale.
    PlayUnawaited(type,
                  PlayRequest{position, std::move(followTarget), std::nullopt, std::move(parent), -1, scale});
}

void EffectManager::PlayEffectWithRotationAndScaleUnawaited(EEffectType type, engine::Vec2 position,
                                                            EffectVector3 rotation, EffectVector3 scale,
                                                            NodeRef followTarget) {
    PlayUnawaited(type, PlayRequest{position, std::move(followTarget), rotation, {}, -1, scale});
}

engine::Task<EffectManager::EffectRef> EffectManager::PlayEffectInternalAsync(
    const EffectDataSO* row, engine::Vec2 position, NodeRef followTarget,
    std::optional<EffectVector3> rotation, NodeRef parent, float customDuration,
    std::optional<EffectVector3> scale) {
    // No row means no play: the caller gets a finished task with an empty handle, not an error.
    if (!row) return engine::Task<EffectRef>::FromResult(EffectRef());
    PlayRequest request{position,          std::move(followTarget), rotation,
                        std::move(parent), customDuration,          scale};
    // The pool made at the row's first play serves the rest at once: no wait, and no task of the
    // play's own to wait in.
    if (ObjectPool<EffectInstance>* pool = MadePool(row->effectID)) {
        try {
            return engine::Task<EffectRef>::FromResult(PlayFromPool(*pool, *row, std::move(request)));
        } catch (...) {
            // An error while starting is returned inside the task, so the awaiter meets it in the
            // same way whether or not the pool was already made.
            return engine::Task<EffectRef>::FromError(std::current_exception());
        }
    }
    return PlayOnceThePoolIsMadeAsync(row->effectID, std::move(request));
}

engine::Task<EffectManager::EffectRef> EffectManager::PlayOnceThePoolIsMadeAsync(int32_t effectId,
                                                                                 PlayRequest request) {
    // The request is a parameter by value, so it lives in this task for as long as the pool takes
    // to make.
    ObjectPool<EffectInstance>* pool = co_await GetOrCreateEffectPoolAsync(effectId);
    // The rows live as long as the manager, which pins itself for this task, unless a clean-up
    // meanwhile takes them away: the row is looked up again.
    const EffectDataSO* row = FindRow(effectId);
    if (!pool || !row) co_return EffectRef();
    co_return PlayFromPool(*pool, *row, std::move(request));
}

void EffectManager::PlayUnawaitedOnceThePoolIsMade(int32_t effectId, PlayRequest&& request) {
    PlayOnceThePoolIsMadeAsync(effectId, std::move(request)).Forget();
}

// Takes an object, clears its old listing, makes room, lists it and starts it. The handle comes
// back while the effect is still playing, and it is empty if the pool throws or has no object to
// give.
EffectManager::EffectRef EffectManager::PlayFromPool(ObjectPool<EffectInstance>& pool,
                                                     const EffectDataSO& row, PlayRequest&& request,
                                                     std::optional<EEffectType> type) {
    // The held plays came first, so they start first.
    StartHeldPlays();
    EffectInstance* effect = nullptr;
    try {
        effect = pool.Get();
    } catch (const std::exception&) {
        effect = nullptr;
    }
    if (!effect) return EffectRef();
    EffectRef handle(effect);
    // An object out of its pool plays once: a listing left by its last play (stopped by its
    // holder, not by this service) is stale, and goes before the cap counts the plays.
    RemoveFromActiveEffects(handle);
    // A row's poolMaxSize of 5 allows five plays at a time; 0 or less means the manager's own
    // limit.
    const int cap = row.poolMaxSize >= 1 ? row.poolMaxSize : _maxPoolSize;
    // Room is made before the new play is listed, so the new play is never the one stopped.
    // Listing comes before the start, so that a play ending at once finds its listing to take off.
    ListAsPlaying(handle, row.effectID, EnforceMaxActiveEffects(row.effectID, cap, type));
    effect
        ->PlayEffectAsync(&row, request.position, std::move(request.followTarget), request.rotation,
                          std::move(request.parent), request.customDuration, request.scale,
                          EffectInstance::PlayWatch{engine::Ref<EffectManager>(this), handle})
        .Forget();
    return handle;
}

EffectManager::PlaysOfOneId& EffectManager::EnforceMaxActiveEffects(int32_t effectId, int cap,
                                                                    std::optional<EEffectType> type) {
    // Returned to the caller as well, which saves it a second lookup when it lists the new play.
    PlaysOfOneId& listed = PlaysOf(effectId, type);
    std::vector<EffectRef>& plays = listed.plays;
    // With a cap of 4, 3 listed plays and 1 held leave no room, so one must go before another is
    // added.
    auto room = [&] { return static_cast<int>(plays.size() + _held.CountOf(effectId)) < cap; };
    if (room()) return listed;
    DropDestroyedListings(listed);
    if (room()) return listed;
    // Every held play is younger than every listed one: a play that is not held starts them first.
    if (plays.empty()) {
        DropOldestHeld();
        return listed;
    }
    // A copy of the handle, because the erase below destroys the list's own.
    EffectRef oldest = plays.front();
    plays.erase(plays.begin());
    // The sweep above has removed destroyed objects from this list, so the oldest handle still
    // leads to a live one.
    EffectInstance* effect = oldest.Get();
    if (const std::optional<EffectInstance::Listing> listing = effect->ListedAt())
        LeaveActivePlace(oldest, listing->place);
    // Must come before the stop, which ends the play's waits on the spot: with no listing on the
    // object, the watcher's unlisting returns early and leaves this list alone.
    effect->SetListedAt(std::nullopt);
    // Off both lists already, so the play's watcher has nothing to take off when it ends.
    effect->StopEffectAtOnce();
    return listed;
}

// An object destroyed with its holder plays no more, though its play's watcher may not have taken
// its listing off yet (it runs at the next task step): such listings go before the cap counts, so
// that it stops no running play in their place. Only a destruction since the last look can have
// left one, and a crowded battle's plays come by the thousand between two.
void EffectManager::DropDestroyedListings(PlaysOfOneId& listed) {
    const uint64_t destroyed = EffectInstance::DestroyedCount();
    // If the count stood at 7 at the last sweep and is still 7, no effect object has died since
    // and the scan is skipped; at 8 the list is scanned once.
    if (listed.sweptAtDestroyedCount == destroyed) return;
    listed.sweptAtDestroyedCount = destroyed;
    std::erase_if(listed.plays, [this](const EffectRef& play) {
        if (play.Get()) return false;
        // A dead object cannot tell its place, so it is searched for. This changes the list of all
        // plays, not the one being swept.
        LeaveActivePlace(play, std::nullopt);
        return true;
    });
    // A held object destroyed meanwhile would have been a destroyed play: it no longer counts.
    std::erase_if(_held.plays, [&, k = size_t{0}](const HeldPlay& play) mutable {
        return k++ >= _held.first && !play.effect.Get();
    });
}

// ---- Volleys ----

EffectManager::Volley::Volley(EffectManager* effects) : _effects(effects) {
    // Volleys may nest: with two open, closing one leaves the count at 1 and the batch held;
    // closing the second brings it to 0 and starts it. A null manager makes the volley do nothing.
    if (effects) ++effects->_openVolleys;
}

EffectManager::Volley::~Volley() {
    // The manager is reached through a handle, so a volley that outlives it ends quietly.
    EffectManager* effects = _effects.Get();
    if (effects && --effects->_openVolleys == 0) effects->StartHeldPlays();
}

// What a held play leaves out of PlayFromPool must not depend on the moment it starts: where it
// would follow or hang from may be gone by then, and a random turn or scale would draw its numbers
// out of their turn.
bool EffectManager::Holds(const EffectDataSO& row, const PlayRequest& request) const {
    // Whatever is tested here is left at its empty value by StartHeldPlay. A new field in the
    // request needs a test here too, or held plays would lose it.
    return request.followTarget == NodeRef() && request.parent == NodeRef() && !request.rotation &&
           !request.scale && request.customDuration < 0 && !row.useRandomRotation && !row.useRandomScale;
}

// PlayFromPool's steps up to the start: the object taken (or made, at the same moment), a stale
// listing of it taken off and the cap kept, counting the held plays.
void EffectManager::HoldPlay(ObjectPool<EffectInstance>& pool, const EffectDataSO& row, EEffectType type,
                             engine::Vec2 position) {
    // A batch has one row and one pool. For requests A A B A, the two As start when B arrives, and
    // B starts when the last A does, so the order holds across rows.
    if (_held.row != &row || _held.pool.Get() != &pool) {
        StartHeldPlays();
        _held.row = &row;
        _held.type = type;
        _held.pool = EffectPoolRef(&pool);
    }
    EffectInstance* effect = nullptr;
    try {
        effect = pool.TakeUnstarted();
    } catch (const std::exception&) {
        effect = nullptr;
    }
    if (!effect) return;
    EffectRef handle(effect);
    RemoveFromActiveEffects(handle);
    const int cap = row.poolMaxSize >= 1 ? row.poolMaxSize : _maxPoolSize;
    // Called only to make room; the play is listed when it starts. It comes before the push below,
    // so the play dropped is an older one, never this one.
    EnforceMaxActiveEffects(row.effectID, cap, type);
    _held.plays.push_back(HeldPlay{std::move(handle), position});
}

// The play that a later one of the volley stops before it started: its object goes back untouched.
void EffectManager::DropOldestHeld() {
    constexpr size_t kFewestDroppedToClose = 32;
    // Dropped entries stay in the vector, and the index moves past them, so dropping one does not
    // shift the rest.
    HeldPlay& oldest = _held.plays[_held.first++];
    // If the object or its pool has been destroyed there is nothing to give back, and only the
    // entry is cleared.
    if (EffectInstance* effect = oldest.effect.Get())
        if (ObjectPool<EffectInstance>* pool = _held.pool.Get()) pool->ReturnUnstarted(effect);
    oldest.effect = EffectRef();
    // Closes the gap once it is large enough to be worth a move: 32 dropped out of 60 are erased,
    // while 32 out of 100 wait until 50 are dropped.
    if (_held.first >= kFewestDroppedToClose && _held.first * 2 >= _held.plays.size()) {
        _held.plays.erase(_held.plays.begin(), _held.plays.begin() + static_cast<ptrdiff_t>(_held.first));
        _held.first = 0;
    }
}

void EffectManager::StartHeldPlays() {
    // A batch always has a row, so with none held this returns at once; PlayFromPool calls it for
    // every play.
    if (!_held.row) return;
    // The batch is moved out before any of it starts: a call that comes back here meanwhile finds
    // nothing to start twice, and no play is counted both as held and as listed.
    HeldPlays held = std::move(_held);
    _held = HeldPlays{};
    for (size_t k = held.first; k < held.plays.size(); ++k) StartHeldPlay(held, held.plays[k]);
    // The list's room serves the next volley.
    held.plays.clear();
    // If a new batch began during the starts, its own list is kept.
    if (!_held.row) _held.plays = std::move(held.plays);
}

// The rest of PlayFromPool: the take's start, the listing and the play.
void EffectManager::StartHeldPlay(HeldPlays& held, HeldPlay& play) {
    EffectInstance* effect = play.effect.Get();
    ObjectPool<EffectInstance>* pool = held.pool.Get();
    // An object or pool destroyed while the play was held makes that one play lapse; the rest of
    // the batch still starts.
    if (!effect || !pool) return;
    try {
        pool->StartTaken(effect);
        // The cap was kept when the play was held, so here it is only listed.
        ListAsPlaying(play.effect, held.row->effectID, PlaysOf(held.row->effectID, held.type));
        effect
            ->PlayEffectAsync(held.row, play.position, {}, std::nullopt, {}, -1, std::nullopt,
                              EffectInstance::PlayWatch{engine::Ref<EffectManager>(this), play.effect})
            .Forget();
    } catch (...) {
        // Caught for each play, so one failed start does not keep the later ones from starting.
        engine::Task<EffectRef>::FromError(std::current_exception()).Forget();
    }
}

// The object may already be playing again for someone else: only its own play unlists it. An
// object destroyed meanwhile (with the holder it played under, say) plays no more, so whatever
// listing it left goes, or the cap would count it as a play.
void EffectManager::HandleEffectCompletion(const EffectRef& effect, uint32_t play) {
    EffectInstance* instance = effect.Get();
    // If play 4 ends after its object was taken again as play 5, the numbers differ and play 5
    // stays listed.
    if (!instance || (instance->PlayNumber() == play && !instance->IsPlaying()))
        RemoveFromActiveEffects(effect);
}

void EffectManager::RemoveFromActiveEffects(const EffectRef& effect) {
    if (EffectInstance* instance = effect.Get()) {
        // A live object is listed where its listing says, or nowhere.
        const std::optional<EffectInstance::Listing> listing = instance->ListedAt();
        // Also the way out for a play stopped by the cap, whose listing was cleared beforehand.
        if (!listing) return;
        LeaveActivePlace(effect, listing->place);
        if (auto found = _activeEffectsByID.find(listing->effectId); found != _activeEffectsByID.end())
            std::erase(found->second.plays, effect);
        instance->SetListedAt(std::nullopt);
        return;
    }
    // A destroyed object has lost its listing, so both lists are searched by handle. An object
    // stands under one id at most, so the search stops at the first hit.
    LeaveActivePlace(effect, std::nullopt);
    for (auto& [id, listed] : _activeEffectsByID)
        if (std::erase(listed.plays, effect) > 0) break;
}

void EffectManager::ListAsPlaying(const EffectRef& effect, int32_t effectId, PlaysOfOneId& listed) {
    listed.plays.push_back(effect);
    // The place is the list's size before the push: with 10 entries the new one stands at 10.
    // Pushing first would record one too many.
    effect->SetListedAt(EffectInstance::Listing{effectId, _activeEffects.size()});
    _activeEffects.push_back(effect);
}

// Leaves a hole where the effect stands. A destroyed object cannot say where that is: it is
// looked for.
void EffectManager::LeaveActivePlace(const EffectRef& effect, std::optional<size_t> place) {
    // Holes are empty handles too, so searching for an empty one would find a hole and count it
    // twice.
    if (effect == EffectRef()) return;
    if (!place) {
        auto found = std::find(_activeEffects.begin(), _activeEffects.end(), effect);
        if (found == _activeEffects.end()) return;
        place = static_cast<size_t>(found - _activeEffects.begin());
    }
    // The place must still hold this very effect, or another play's entry would be blanked.
    if (*place >= _activeEffects.size() || _activeEffects[*place] != effect) return;
    // A hole rather than an erase, so that the places the other objects remember stay right.
    _activeEffects[*place] = EffectRef();
    ++_activeEffectHoles;
    CloseActiveHoles();
}

// Moves the playing effects together, in their order, once holes are most of the list.
void EffectManager::CloseActiveHoles() {
    constexpr size_t kFewestHolesToClose = 32;
    // 40 holes among 70 entries are closed, 40 among 100 are not. Closing renumbers the entries,
    // so a place read before this call must not be used after it.
    if (_activeEffectHoles < kFewestHolesToClose || _activeEffectHoles * 2 < _activeEffects.size()) return;
    size_t kept = 0;
    for (EffectRef& entry : _activeEffects) {
        if (entry == EffectRef()) continue;
        // Each live object is told its new place as its entry moves; a destroyed one keeps just
        // its entry, which is later found by search.
        if (EffectInstance* instance = entry.Get())
            if (const std::optional<EffectInstance::Listing> listing = instance->ListedAt())
                instance->SetListedAt(EffectInstance::Listing{listing->effectId, kept});
        _activeEffects[kept++] = entry;
    }
    _activeEffects.resize(kept);
    _activeEffectHoles = 0;
}

void EffectManager::StopAllEffects() {
    // Held plays are started so that they are listed and then stopped like the others.
    StartHeldPlays();
    // Stops go through a copy, since a play that ends meanwhile may change the list itself.
    const auto effects = _activeEffects;
    for (const EffectRef& effect : effects)
        if (EffectInstance* instance = effect.Get()) instance->StopEffect();
    ForgetListings();
}

void EffectManager::ForgetListings() {
    // Every listed object is in the active list too, so its mark goes with the lists.
    for (const EffectRef& effect : _activeEffects)
        if (EffectInstance* instance = effect.Get()) instance->SetListedAt(std::nullopt);
    _activeEffects.clear();
    _activeEffectHoles = 0;
    _activeEffectsByID.clear();
    // The lists these pointed at are gone; PlaysOf links new ones at the next play.
    for (PlayKind& kind : _kinds) kind.plays = nullptr;
}

engine::Task<> EffectManager::PrewarmEffectAsync(EEffectType type) {
    // The quality is not asked here, so the pool is made even for a row that would not play at the
    // current setting.
    const EffectDataSO* row = IsReady() ? FindRow(type) : nullptr;
    if (row) co_await GetOrCreateEffectPoolAsync(row->effectID);
}

// ---- Pools and templates ----

engine::Task<ObjectPool<EffectInstance>*> EffectManager::GetOrCreateEffectPoolAsync(int32_t effectId) {
    if (ObjectPool<EffectInstance>* made = MadePool(effectId)) co_return made;
    co_return co_await CreateEffectPoolAsync(effectId);
}

ObjectPool<EffectInstance>* EffectManager::MadePool(int32_t effectId) const {
    auto found = _effectPools.find(effectId);
    // A pool destroyed since it was made counts as not made, so the caller creates it again.
    return found != _effectPools.end() && found->second ? found->second.Get() : nullptr;
}

engine::Task<ObjectPool<EffectInstance>*> EffectManager::CreateEffectPoolAsync(int32_t effectId) {
    try {
        EffectRef templateEffect = co_await LoadEffectTemplateAsync(effectId);
        // Looked up after the wait, since a clean-up in between may have emptied the caches.
        const EffectDataSO* row = FindRow(effectId);
        if (!templateEffect || !row || !_objectPoolManager) co_return nullptr;
        const int capacity = row->poolInitialSize >= 1 ? row->poolInitialSize : _defaultPoolSize;
        // The same rule as the cap in PlayFromPool, so the pool's maximum and the number of plays
        // allowed agree.
        const int maximum = row->poolMaxSize >= 1 ? row->poolMaxSize : _maxPoolSize;
        ObjectPool<EffectInstance>* pool =
            _objectPoolManager->GetPool<EffectInstance>(templateEffect.Get(), capacity, maximum);
        if (pool) {
            const bool made = _effectPools.insert_or_assign(effectId, pool).second;
            // Needed for a new entry only: when a dead pool is replaced, the kinds already point
            // at the entry that now holds the new one.
            if (made) LinkKindsOf(effectId);
        }
        co_return pool;
    } catch (const std::exception&) {
        // A failure leaves no pool recorded, so the next play of this effect tries again.
        co_return nullptr;
    }
}

engine::Task<EffectManager::EffectRef> EffectManager::LoadEffectTemplateAsync(int32_t effectId) {
    const EffectDataSO* row = FindRow(effectId);
    if (!row) co_return EffectRef();
    // Templates are kept by path, so rows that name the same path share one.
    if (auto found = _effectTemplateCache.find(row->templatePath);
        found != _effectTemplateCache.end() && found->second)
        co_return found->second;
    engine::Node* node = PrefabLibrary::Load(row->templatePath, true);
    EffectInstance* effect = node ? node->GetComponent<EffectInstance>() : nullptr;
    // A missing prefab, or one without an EffectInstance, gives an empty handle and is not cached.
    if (!effect) co_return EffectRef();
    _effectTemplateCache[row->templatePath] = EffectRef(effect);
    co_return EffectRef(effect);
}

void EffectManager::ClearCaches() {
    _effectDataCache.clear();
    _effectTypeCache.clear();
    _effectTemplateCache.clear();
    ForgetListings();
    _kinds.clear();
    // Released last, after the caches, the listings and the kinds that point into the rows have
    // been emptied.
    _rows.clear();
}

}  // namespace cb
