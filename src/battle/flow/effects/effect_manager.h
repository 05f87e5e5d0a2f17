// The battle's visual-effect service: plays an effect by type or id at a position, optionally
// following an object or under a parent, with the row's or a custom rotation, scale and running
// time. It skips effects by the quality setting, pools the effect objects per effect id, caps the
// plays of one id (the oldest gives way) and stops everything at tear-down.
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/flow/effects/effect_data.h"
#include "battle/flow/pools/prefab_library.h"
#include "core/managers/base_manager.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
}

namespace cb {

class EffectInstance;
class ObjectPoolManager;
class ResourceManager;
template <class T>
class ObjectPool;

class EffectManager : public BaseManager {
public:
    static constexpr std::string_view EFFECT_QUALITY_KEY = "EffectQuality";
    static constexpr std::string_view kEffectDataFolder = "ScriptableObjects/EffectData";
    static constexpr int kManagerLookupMs = 100;

    using EffectRef = engine::Ref<EffectInstance>;
    using NodeRef = engine::Ref<engine::Node>;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    engine::Task<EffectRef> PlayEffectAsync(int32_t effectId, engine::Vec2 position, NodeRef followTarget);
    engine::Task<EffectRef> PlayEffectAsync(EEffectType type, engine::Vec2 position,
                                            NodeRef followTarget = {});
    engine::Task<EffectRef> PlayEffectAsync(EEffectType type, engine::Vec2 position, NodeRef followTarget,
                                            NodeRef parent);
    engine::Task<EffectRef> PlayEffectWithDurationAsync(EEffectType type, engine::Vec2 position,
                                                        float duration, NodeRef followTarget, NodeRef parent);
    engine::Task<EffectRef> PlayEffectAsync(EEffectType type, engine::Vec2 position, EffectVector3 rotation,
                                            NodeRef followTarget);
    engine::Task<EffectRef> PlayEffectWithScaleAsync(EEffectType type, engine::Vec2 position,
                                                     EffectVector3 scale, NodeRef followTarget,
                                                     NodeRef parent);
    engine::Task<EffectRef> PlayEffectWithRotationAndScaleAsync(EEffectType type, engine::Vec2 position,
                                                                EffectVector3 rotation, EffectVector3 scale,
                                                                NodeRef followTarget);
    // The plays above for a caller that lets the play go unawaited, as a crowd's hits do by the
    // thousand a frame: once the effect's pool is made, no task is made to hand back.
    void PlayEffectUnawaited(EEffectType type, engine::Vec2 position);
    void PlayEffectUnawaited(EEffectType type, engine::Vec2 position, NodeRef followTarget);
    void PlayEffectWithDurationUnawaited(EEffectType type, engine::Vec2 position, float duration,
                                         NodeRef followTarget, NodeRef parent);
    void PlayEffectUnawaited(EEffectType type, engine::Vec2 position, EffectVector3 rotation,
                             NodeRef followTarget);
    void PlayEffectWithScaleUnawaited(EEffectType type, engine::Vec2 position, EffectVector3 scale,
                                      NodeRef followTarget, NodeRef parent);
    void PlayEffectWithRotationAndScaleUnawaited(EEffectType type, engine::Vec2 position,
                                                 EffectVector3 rotation, EffectVector3 scale,
                                                 NodeRef followTarget);

    // Plays that come at one moment, as a blizzard's tick plays one at every enemy it strikes:
    // while a volley is open, a plain unawaited play (a position, nothing to follow, no parent, no
    // random turn or scale) takes its object and counts against its cap at once, but starts only
    // as the volley ends, or before any other play or stop of this service. A crowd's tick plays
    // thousands where the cap keeps a few dozen, and each play that a later one of the same
    // volley would stop at once is then never started: its object goes straight back. The plays
    // that start take the same objects, in the same order, as they would have at their moments.
    class Volley {
    public:
        explicit Volley(EffectManager* effects);
        ~Volley();
        Volley(const Volley&) = delete;
        Volley& operator=(const Volley&) = delete;

    private:
        engine::Ref<EffectManager> _effects;
    };

    void SetEffectQuality(EEffectQuality quality) { _effectQuality = quality; }
    EEffectQuality GetEffectQuality() const { return _effectQuality; }
    engine::Task<> PrewarmEffectAsync(EEffectType type);
    void StopAllEffects();
    bool IsReady() const;
    static float GetTotalDuration(const EffectDataSO& row);

    // For the tests and the screens that show what plays; a held play counts as playing.
    size_t ActiveEffectCount() const { return _activeEffects.size() - _activeEffectHoles + _held.Count(); }
    size_t ActiveEffectCount(int32_t effectId) const;
    const EffectDataSO* FindRow(EEffectType type) const;
    // Starts making, ahead of its first play, the pictures of an effect played at that scale through
    // the battle's camera (PrefabLibrary::PreparePictures): for one whose size is known some time
    // before the busy frames that first play it.
    void PreparePictures(EEffectType type, engine::Vec2 scale,
                         PrefabLibrary::Ahead ahead = PrefabLibrary::Ahead::OnPages) const;

    // The watcher of a play, told by the effect as the play's task ends, however it ended: unlists
    // the play unless the object is playing again for someone else.
    void HandleEffectCompletion(const EffectRef& effect, uint32_t play);

private:
    // The playing effects of one id, oldest first, and the count of effect objects gone when the
    // list was last rid of its dead ones: until that count moves, the list holds none.
    struct PlaysOfOneId {
        std::vector<EffectRef> plays;
        uint64_t sweptAtDestroyedCount = 0;
    };
    using EffectPoolRef = PoolRef<ObjectPool<EffectInstance>>;
    // What a play of a type reads besides its request: the type's row, and its id's pool and list
    // of plays once made, each pointing into its map. A crowd's frost hits play by the thousand a
    // frame, and each play walked three of the maps' trees for these; a type whose value lies
    // under kTypesAtHand (every declared one does) finds them in `_kinds` at its value instead.
    struct PlayKind {
        const EffectDataSO* row = nullptr;
        const EffectPoolRef* pool = nullptr;
        PlaysOfOneId* plays = nullptr;
    };
    static constexpr int32_t kTypesAtHand = 4096;
    PlayKind KindOf(EEffectType type) {
        if (const auto value = static_cast<int32_t>(type); value >= 0 && value < kTypesAtHand) [[likely]]
            return static_cast<size_t>(value) < _kinds.size() ? _kinds[static_cast<size_t>(value)]
                                                              : PlayKind{};
        return KindOfRow(FindRow(type));
    }
    // The row's kind, looked up in the maps.
    [[gnu::cold]] PlayKind KindOfRow(const EffectDataSO* row);
    // Sets `_kinds` from the maps as the rows load. Later, an entry that a map gains is followed by
    // LinkKindsOf, and a map's emptying clears its pointers in every kind.
    void LinkKinds();
    // The kinds of the id's rows take its pool and its list of plays as the maps now hold them.
    void LinkKindsOf(int32_t effectId);
    // The id's list of plays, made on the id's first play; found through the kind of `type` when
    // the play came by a type of that id.
    PlaysOfOneId& PlaysOf(int32_t effectId, std::optional<EEffectType> type);

    void LoadSettings();
    engine::Task<> AcquireManagerReferences();
    void LoadEffectDataAsync();
    static bool IsValidEffectData(const EffectDataSO* row);
    bool ShouldPlayEffect(const EffectDataSO* row) const;
    const EffectDataSO* FindRow(int32_t effectId) const;
    engine::Task<EffectRef> PlayEffectInternalAsync(const EffectDataSO* row, engine::Vec2 position,
                                                    NodeRef followTarget,
                                                    std::optional<EffectVector3> rotation, NodeRef parent,
                                                    float customDuration, std::optional<EffectVector3> scale);
    // What a play asks of the effect besides its row.
    struct PlayRequest {
        engine::Vec2 position;
        NodeRef followTarget;
        std::optional<EffectVector3> rotation;
        NodeRef parent;
        float customDuration = -1;
        std::optional<EffectVector3> scale;
    };
    engine::Task<EffectRef> PlayOnceThePoolIsMadeAsync(int32_t effectId, PlayRequest request);
    // The same for a play that nobody awaits: once a kind, so kept out of the way of the rest.
    [[gnu::cold]] void PlayUnawaitedOnceThePoolIsMade(int32_t effectId, PlayRequest&& request);
    // The row of a type that the quality lets play while the service is ready, or null.
    const EffectDataSO* PlayableRow(EEffectType type) const;
    // The common play's steps for a play that nobody awaits, its failure logged as a forgotten
    // task's would be. Built into each unawaited form, the request made in place: a crowd's frost
    // hits come by the thousand a frame.
    [[gnu::always_inline]] inline void PlayUnawaited(EEffectType type, PlayRequest&& request);
    // Takes, lists and starts the play; none when the pool gives no object. `type`: the type that
    // the row was found by, if it was.
    EffectRef PlayFromPool(ObjectPool<EffectInstance>& pool, const EffectDataSO& row, PlayRequest&& request,
                           std::optional<EEffectType> type = std::nullopt);
    // The id's list of plays, with room for one more within the cap, which counts the held plays of
    // the id too: the oldest listed play is stopped, or else the oldest held one never starts.
    PlaysOfOneId& EnforceMaxActiveEffects(int32_t effectId, int cap, std::optional<EEffectType> type);
    // A play held back in an open volley (Volley): its object, taken as PlayFromPool takes it, and
    // where it plays. The held plays are all of one row; another row's play starts them first.
    struct HeldPlay {
        EffectRef effect;
        engine::Vec2 position;
    };
    struct HeldPlays {
        const EffectDataSO* row = nullptr;
        EEffectType type = EEffectType::None;
        EffectPoolRef pool;
        std::vector<HeldPlay> plays;
        size_t first = 0;  // the plays before it were dropped by the cap
        size_t Count() const { return plays.size() - first; }
        size_t CountOf(int32_t effectId) const { return row && row->effectID == effectId ? Count() : 0; }
    };
    bool Holds(const EffectDataSO& row, const PlayRequest& request) const;
    void HoldPlay(ObjectPool<EffectInstance>& pool, const EffectDataSO& row, EEffectType type,
                  engine::Vec2 position);
    void DropOldestHeld();
    // Starts the held plays in the order they came, each as PlayFromPool would have started it.
    void StartHeldPlays();
    void StartHeldPlay(HeldPlays& held, HeldPlay& play);
    void DropDestroyedListings(PlaysOfOneId& listed);
    void RemoveFromActiveEffects(const EffectRef& effect);
    void ListAsPlaying(const EffectRef& effect, int32_t effectId, PlaysOfOneId& listed);
    void LeaveActivePlace(const EffectRef& effect, std::optional<size_t> place);
    void CloseActiveHoles();
    void ForgetListings();
    engine::Task<ObjectPool<EffectInstance>*> GetOrCreateEffectPoolAsync(int32_t effectId);
    // The row's pool once made, or null.
    ObjectPool<EffectInstance>* MadePool(int32_t effectId) const;
    engine::Task<ObjectPool<EffectInstance>*> CreateEffectPoolAsync(int32_t effectId);
    engine::Task<EffectRef> LoadEffectTemplateAsync(int32_t effectId);
    void ClearAllPools() {
        _effectPools.clear();
        for (PlayKind& kind : _kinds) kind.pool = nullptr;
    }
    void ClearCaches();

    int _defaultPoolSize = 10;
    int _maxPoolSize = 50;
    engine::Ref<ObjectPoolManager> _objectPoolManager;
    engine::Ref<ResourceManager> _resourceManager;
    std::vector<std::shared_ptr<EffectDataSO>> _rows;  // keeps the rows that the caches point at
    std::map<int32_t, const EffectDataSO*> _effectDataCache;
    std::map<EEffectType, const EffectDataSO*> _effectTypeCache;
    std::map<std::string, EffectRef> _effectTemplateCache;
    std::map<int32_t, EffectPoolRef> _effectPools;
    // Every playing effect, oldest first. An effect that stops playing leaves a hole (an empty
    // handle) where it stood, so that taking it out walks nothing; the holes are closed once they
    // are most of the list.
    std::vector<EffectRef> _activeEffects;
    size_t _activeEffectHoles = 0;
    std::map<int32_t, PlaysOfOneId> _activeEffectsByID;
    std::vector<PlayKind> _kinds;  // by the type's value, up to the largest loaded under kTypesAtHand
    int _openVolleys = 0;
    HeldPlays _held;
    EEffectQuality _effectQuality = EEffectQuality::High;
};

}  // namespace cb
