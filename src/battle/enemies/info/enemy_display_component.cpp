/*
 * Fills one cell with an enemy's portrait and name from its JSON row and turns taps into
 * OnEnemyClicked. Both SetupAsync overloads end in SetupCommonAsync, which loads the row, picks
 * the portrait path and colours the name; SetEmpty clears all this and turns interaction off.
 * Clicked reads the state they leave behind. The indicator toggles stand apart from that:
 * Initialize makes them and SetToggleState lights one.
 */
#include "battle/enemies/info/enemy_display_component.h"

#include "battle/enemies/enemy_asset_paths.h"
#include "battle/enemies/snake/snake_prefabs.h"
#include "battle/flow/battle_types.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(EnemyDisplayComponent, "_partitionLine", "_indicator", "_indicatorBoxTransform");

namespace {
const engine::Color kMissingPortrait{0.5f, 0.5f, 0.5f, 1};

// Lucky and Gold share one folder. A stage name outside these four gives an empty folder, which
// SetupCommonAsync passes on to HeadLookSprite as it is.
std::string SnakeFolder(EStageType stageType) {
    std::string name = engine::EnumName(stageType);
    if (name == "Normal" || name == "Elite") return name;
    if (name == "Lucky" || name == "Gold") return "GoldDungeon";
    return {};
}
}  // namespace

void EnemyDisplayComponent::Awake() {
    if (_enemyButton) _enemyButton->OnClick(this, &EnemyDisplayComponent::Clicked);
    SetPartitionLineActive(false);
}

void EnemyDisplayComponent::OnDestroy() {
    if (_enemyButton) _enemyButton->onClick.Clear();
}

// A missing manager, a missing asset and text that fails to parse all give none, so callers test
// only the pointer. Each call parses the text again and hands out a new object.
EnemyRow EnemyDisplayComponent::LoadEnemyRow(int32_t enemyID) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return nullptr;
    auto text = resources->LoadResource<engine::TextAsset>(
        EnemyAssetPaths::Resolve("ScriptableObjects/EnemyData/" + std::to_string(enemyID)), false);
    if (!text) return nullptr;
    try {
        return std::make_shared<EnemyDataSO>(engine::ReadJsonText<EnemyDataSO>(text->text));
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string EnemyDisplayComponent::LocalizedOrKey(const std::string& key) {
    std::string text = UIText::GetOr(key, key);
    // The fallback passed to GetOr serves a key without an entry; this test also covers an entry
    // whose text is empty.
    return text.empty() ? key : text;
}

// Only Boss and Elite stand out; RaidBoss, Snake and the other kinds take the normal colour.
engine::Color EnemyDisplayComponent::NameColor(EEnemyType type) const {
    if (type == EEnemyType::Boss) return _bossColor;
    if (type == EEnemyType::Elite) return _eliteColor;
    return _normalColor;
}

engine::Task<> EnemyDisplayComponent::SetupAsync(EStageType stageType, int32_t enemyID,
                                                 std::function<void(int32_t, engine::Vec2)> onClick) {
    co_await SetupCommonAsync(SnakeFolder(stageType), true, enemyID, std::move(onClick));
}

engine::Task<> EnemyDisplayComponent::SetupAsync(int32_t enemyID,
                                                 std::function<void(int32_t, engine::Vec2)> onClick) {
    co_await SetupCommonAsync({}, false, enemyID, std::move(onClick));
}

engine::Task<> EnemyDisplayComponent::SetupCommonAsync(std::string folder, bool snakePortrait,
                                                       int32_t enemyID,
                                                       std::function<void(int32_t, engine::Vec2)> onClick) {
    _isEmpty = false;
    _enemyID = enemyID;
    if (onClick) OnEnemyClicked.Connect(this, std::move(onClick));
    _enemyData = LoadEnemyRow(enemyID);
    if (!_enemyData) co_return;
    // A walker's path follows from its ID alone, so 1203 gives "Sprites/Enemy/1203"; a snake's
    // depends on the snakeType in its row and on the stage's folder, so the row has to be loaded
    // first.
    ShowPortrait(snakePortrait ? SnakePrefabs::HeadLookSprite(_enemyData->snakeType, folder, 1)
                               : "Sprites/Enemy/" + std::to_string(enemyID));
    if (_enemyNameText) {
        _enemyNameText->SetText(LocalizedOrKey(_enemyData->enemyName));
        _enemyNameText->color = NameColor(_enemyData->enemyType);
    }
}

void EnemyDisplayComponent::ShowPortrait(const std::string& path) {
    if (!_enemyIcon) return;
    auto resources = Managers::Find<ResourceManager>();
    auto sprite = resources ? resources->LoadResource<Sprite>(path, true) : nullptr;
    if (sprite) {
        _enemyIcon->sprite = sprite->path;
        // White is set again because a missing portrait or SetEmpty may have left the icon grey or
        // transparent.
        _enemyIcon->color = engine::Color::White();
    } else {
        _enemyIcon->sprite.clear();
        _enemyIcon->color = kMissingPortrait;
    }
}

void EnemyDisplayComponent::SetEmpty() {
    _isEmpty = true;
    _enemyID = 0;
    _enemyData.reset();
    if (_enemyIcon) {
        _enemyIcon->sprite.clear();
        // Transparent, unlike the grey of a missing portrait, so an empty cell shows no icon.
        _enemyIcon->color = engine::Color::Clear();
    }
    if (_enemyNameText) _enemyNameText->SetText("");
    _isInteractable = false;
}

void EnemyDisplayComponent::Clicked() {
    // A failed load leaves _isEmpty false but no row, so both are tested.
    if (!_isInteractable || _isEmpty || !_enemyData) return;
    engine::Vec2 where = _enemyButton ? _enemyButton->GetNode()->Position() : GetNode()->Position();
    OnEnemyClicked.Emit(_enemyID, where);
}

// Keeps the clones' toggles in the order they are made, which is the index SetToggleState expects.
// A further call adds to the list and does not replace it.
void EnemyDisplayComponent::Initialize(int enemyCount) {
    if (!_indicator || !_indicatorBoxTransform) return;
    for (int i = 0; i < enemyCount; ++i) {
        engine::Node* made = _indicator->Clone(_indicatorBoxTransform.Get());
        made->SetActive(true);
        if (auto* toggle = made->GetComponentInChildren<engine::Toggle>(true))
            _indicatorToggles.emplace_back(toggle);
    }
}

// Turns on the toggle at the index and turns the others off: with three toggles, 1 gives off, on,
// off. An index outside the list, such as -1, turns them all off.
void EnemyDisplayComponent::SetToggleState(int toggleIndex) {
    for (size_t i = 0; i < _indicatorToggles.size(); ++i)
        if (auto* toggle = _indicatorToggles[i].Get()) toggle->SetIsOn(static_cast<int>(i) == toggleIndex);
}

void EnemyDisplayComponent::SetPartitionLineActive(bool active) {
    if (_partitionLine) _partitionLine->SetActive(active);
}

}  // namespace cb
