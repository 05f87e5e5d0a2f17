/*
 * Loads the bunker kinds, then turns one of them into a node with a controller; the node's handle,
 * the controller pointer and the kind together form the current bunker. Questions and commands
 * about the bunker go through that handle, so with no node standing they answer null, zero or
 * false, or do nothing. Stage and punch-king events move or refill it. Its destruction comes back
 * through OnBunkerDestroyed to HandleBaseDestroyed, which either heals it or dispatches GameOver.
 * Cleanup undoes the subscriptions before it drops the bunker and the kinds.
 */
#include "battle/flow/bunker/base_system_manager.h"

#include "battle/flow/battle_neighbours.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/values/composite_format.h"

namespace cb {

namespace {
const ManagerRegistration<BaseSystemManager> kBaseSystemManagerRow("BaseSystemManager");

// Id 3 with the name Bunker gives "Base_3_Bunker"; template copies and empty nodes are named
// alike.
std::string BaseName(const BaseDataSO& data) {
    return engine::Compose("Base_{0}_{1}", data.id, data.baseName);
}

// A plain function, so it can be handed over as a callback. The cast drops the report when the
// owner is null or another type.
void OnBunkerDestroyed(engine::Object* owner, BaseController* bunker) {
    if (auto* manager = dynamic_cast<BaseSystemManager*>(owner)) manager->HandleBaseDestroyed(bunker);
}
}  // namespace

engine::Task<> BaseSystemManager::InitializeAsync() {
    // A second call must not subscribe the handlers twice or build a second bunker.
    if (IsInitialized()) co_return;
    // The kinds have to be there before CreateEquippedBaseAsync, which looks the equipped id up
    // among them.
    LoadBaseDataAsync();
    // The guild raid builds its bunker after the boss's entrance.
    if (SceneManager::GameModeNow() != GameModeType::GuildRaid) co_await CreateEquippedBaseAsync();
    EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this,
                                            &BaseSystemManager::HandleStageStarted);
    EventManager::Subscribe(GameEventType::PunchKingGameStart, this,
                            &BaseSystemManager::HandlePunchKingGameStart);
    co_await BaseManager::InitializeAsync();
}

void BaseSystemManager::Cleanup() {
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this,
                                              &BaseSystemManager::HandleStageStarted);
    EventManager::Unsubscribe(GameEventType::PunchKingGameStart, this,
                              &BaseSystemManager::HandlePunchKingGameStart);
    // Goes before the list is cleared: _currentBaseData is a plain pointer to a row that the list
    // keeps alive, and DestroyBase resets it.
    DestroyBase();
    _baseDataList.clear();
    DeadCount = 0;
    BaseManager::Cleanup();
}

void BaseSystemManager::LoadBaseDataAsync() {
    auto resources = GetManager<ResourceManager>();
    // Without the resource manager the list stays as it was; while it is empty, CreateBaseAsync
    // returns false for every id.
    if (!resources) return;
    _baseDataList = resources->LoadAllCached<BaseDataSO>(kBaseDataFolder);
}

const BaseDataSO* BaseSystemManager::GetBaseData(int32_t baseId) const {
    // With duplicate ids the first row wins. The pointer is not owned by the caller and relies on
    // the list staying loaded.
    for (const auto& row : _baseDataList)
        if (row && row->id == baseId) return row.get();
    return nullptr;
}

BaseController* BaseSystemManager::CurrentBase() const { return _currentBaseNode ? _currentBase : nullptr; }

engine::Vec2 BaseSystemManager::BasePosition() const {
    engine::Node* node = _currentBaseNode.Get();
    return node ? node->Position() : engine::Vec2{};
}

float BaseSystemManager::BaseDetectionRange() const {
    // The kind is set only after the bunker has initialized, so the range reads 0 until then.
    return _currentBaseNode && _currentBaseData ? _currentBaseData->detectionRange : 0.0f;
}

bool BaseSystemManager::IsBaseActive() const {
    return _currentBaseNode && BattleNeighbours::IsBunkerAlive(CurrentBase());
}

engine::Task<> BaseSystemManager::CreateEquippedBaseAsync() {
    co_await CreateBaseAsync(BattleNeighbours::EquippedBunkerId());
}

engine::Task<bool> BaseSystemManager::CreateBaseAsync(int32_t baseId) {
    const BaseDataSO* data = GetBaseData(baseId);
    // The kind is looked up before the old bunker goes, so an unknown id leaves the standing
    // bunker in place.
    if (!data) co_return false;
    if (_currentBaseNode) DestroyBase();
    engine::Node* node = CreateBaseNode(*data);
    BaseController* bunker = node ? BattleNeighbours::AddBunker(node) : nullptr;
    if (!bunker) {
        // A node that got no controller is destroyed here, since nothing else would hold it.
        if (node) node->Destroy();
        co_return false;
    }
    node->SetPosition(GetBaseSpawnPosition());
    // The handle and the controller are set before the wait, so CurrentBase and BasePosition
    // already answer while the bunker initializes.
    _currentBaseNode = engine::Ref<engine::Node>(node);
    _currentBase = bunker;
    co_await BattleNeighbours::InitializeBunkerAsync(bunker, data);
    _currentBaseData = data;
    BattleNeighbours::WatchBunkerDestroyed(bunker, this, &OnBunkerDestroyed);
    // Comes last, because the event reports the health that the initialization has set up.
    SendBaseHealthInitializedEvent();
    co_return true;
}

// The bunker's object: its template's copy, or an empty node when the row names none.
engine::Node* BaseSystemManager::CreateBaseNode(const BaseDataSO& data) {
    engine::Node* node = nullptr;
    try {
        // A failing template must not stop the battle: an exception, a null result and an empty
        // path all end in CreateDefaultBase.
        if (!data.prefabPath.empty()) node = PrefabLibrary::Instantiate(data.prefabPath, 0, 0, true);
    } catch (const std::exception& error) {
        engine::Log::Warn("the bunker template {} failed: {}", data.prefabPath, error.what());
        node = nullptr;
    }
    if (!node) return CreateDefaultBase(data);
    node->SetName(BaseName(data));
    return node;
}

engine::Node* BaseSystemManager::CreateDefaultBase(const BaseDataSO& data) {
    return engine::Node::Create(BaseName(data));
}

engine::Vec2 BaseSystemManager::GetBaseSpawnPosition() const {
    auto stages = GetManager<StageManager>();
    // In the 360-degree mode, or with no stage manager to ask, the bunker gets the default vector;
    // otherwise it stands at the offset (0, -5).
    if (!stages || stages->Is360AttackModeEnabled) return {};
    return _baseSpawnOffset;
}

void BaseSystemManager::SendBaseHealthInitializedEvent() {
    _baseDamageEventData.BaseController = BattleNeighbours::BunkerHandle(CurrentBase());
    // The ordinary damage event doubles as the first health report: zero damage with the current
    // and maximum health lets listeners fill their display without a hit.
    _baseDamageEventData.Damage = 0;
    _baseDamageEventData.CurrentHealth = BattleNeighbours::BunkerHealth(CurrentBase());
    _baseDamageEventData.MaxHealth = BattleNeighbours::BunkerMaxHealth(CurrentBase());
    _baseDamageEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::BaseDamaged, _baseDamageEventData);
}

void BaseSystemManager::NotifyCurrentBaseHealth() {
    if (_currentBaseNode) SendBaseHealthInitializedEvent();
}

void BaseSystemManager::DamageBase(float damage) {
    // Damage that arrives after the bunker has fallen is dropped.
    if (IsBaseActive()) BattleNeighbours::DamageBunker(CurrentBase(), damage);
}

void BaseSystemManager::ForceGameOver() {
    if (!_currentBaseNode) return;
    // Must be set before the bunker is destroyed, because HandleBaseDestroyed reads it to choose
    // the reason and to rule out a revival. The check above keeps the flag from being raised with
    // no bunker to report back.
    _isVoluntaryExit = true;
    BattleNeighbours::DestroyBunker(CurrentBase());
}

void BaseSystemManager::DestroyBase() {
    if (!_currentBaseNode) return;
    // The watch comes off first, so taking the bunker away on purpose cannot reach
    // HandleBaseDestroyed and end the battle.
    BattleNeighbours::UnwatchBunkerDestroyed(CurrentBase(), this);
    _currentBaseNode->Destroy();
    _currentBaseNode = {};
    _currentBase = nullptr;
    _currentBaseData = nullptr;
}

void BaseSystemManager::HandleStageStarted(const StageEventData&) {
    engine::Node* node = _currentBaseNode.Get();
    if (!node) return;
    // The bunker was placed when it was built; a stage may have a different attack mode, so the
    // place is worked out again.
    node->SetPosition(GetBaseSpawnPosition());
    BattleNeighbours::UpdateBunkerFor360Mode(CurrentBase());
}

void BaseSystemManager::HandlePunchKingGameStart() {
    if (_currentBaseNode) BattleNeighbours::ResetBunkerHealth(CurrentBase());
}

void BaseSystemManager::HandleBaseDestroyed(BaseController* bunker) {
    // Giving up is tested first, so it never asks for a revival. When one is granted, a bunker
    // with 1000 maximum health is healed by 1000 * 0.5 = 500 and the battle goes on.
    if (!_isVoluntaryExit && BattleModes::Of(GameModeType::Ark).TryGameOverRevival()) {
        BattleNeighbours::HealBunker(bunker,
                                     BattleNeighbours::BunkerMaxHealth(bunker) * kArkRevivalHealthShare);
        return;
    }
    DelayedGameOverAsync(std::string(_isVoluntaryExit ? kVoluntaryExitReason : kDestroyedReason), bunker,
                         _isVoluntaryExit);
    // The call above has finished by now and took the flag by value; clearing it lets a later
    // destruction count as an ordinary one.
    _isVoluntaryExit = false;
}

// The game over runs to its end at once: the game stands still, the battle and card screens go,
// and the end of the battle is announced.
void BaseSystemManager::DelayedGameOverAsync(std::string reason, BaseController* bunker,
                                             bool isVoluntaryExit) {
    try {
        engine::Time::SetScale(0);
        BattleNeighbours::HideGameUI();
        try {
            BattleNeighbours::HideCardSelectionUI();
        } catch (const std::exception&) {
        }
        // Set once more, so the game stands still at the announcement whatever the two hide calls
        // did to the time scale.
        engine::Time::SetScale(0);
        // The event data is a member: its IsVoluntaryExit stays readable through EndedByGivingUp
        // after the dispatch.
        _gameOverEventData.Reason = std::move(reason);
        _gameOverEventData.BaseController = BattleNeighbours::BunkerHandle(bunker);
        _gameOverEventData.IsVoluntaryExit = isVoluntaryExit;
        _gameOverEventData.UpdateTimestamp();
        EventManager::Dispatch(GameEventType::GameOver, _gameOverEventData);
    } catch (const std::exception& error) {
        engine::Log::Error("the game over failed: {}", error.what());
    }
}

}  // namespace cb
