// The enemy area of the stage popup: the boss and elites, the stage's snakes (at most three, from
// its waves one file each), the snake carousel with its page toggles, the row of the boss, the
// elites and the walkers its waves send, and the enemy tooltip.
#include <algorithm>

#include "battle/enemies/info/enemy_display_component.h"
#include "battle/enemies/info/enemy_tooltip.h"
#include "battle/flow/battle_types.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/screens/enemy_carousel.h"
#include "battle/screens/stage_info_popup_ui.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/values/composite_format.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

namespace {

// The enemy tooltip's template ("UI/EnemyTooltip" among the packed screens).
constexpr const char* kTooltipTemplate = "EnemyTooltip";
constexpr int32_t kEliteFirst = 3000, kEliteLast = 3999, kGoldFirst = 5000, kGoldLast = 6999;

// Ids in order of first appearance.
void AddOnce(std::vector<int32_t>& ids, int32_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

// A bossID of zero or less means that the stage has no boss. Repeats matter little to the users of
// this list: the walker filter only searches it, and ShowOtherEnemies collapses them.
std::vector<int32_t> StageInfoPopupUI::EliteBossIds(const StageDataSO& stage) {
    std::vector<int32_t> ids;
    if (stage.bossID > 0) ids.push_back(stage.bossID);
    ids.insert(ids.end(), stage.eliteEnemyIDs.begin(), stage.eliteEnemyIDs.end());
    return ids;
}

int32_t StageInfoPopupUI::EntryStageKind(int32_t stageId) {
    if (stageId >= kEliteFirst && stageId <= kEliteLast) return static_cast<int32_t>(EStageType::Elite);
    if (stageId >= kGoldFirst && stageId <= kGoldLast) return static_cast<int32_t>(EStageType::Gold);
    return static_cast<int32_t>(EStageType::Normal);
}

void StageInfoPopupUI::CreateTooltip() {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(kTooltipTemplate, GetNode());
    // Without the template `_currentTooltip` stays empty, which is why the closing code tests it
    // before each use.
    if (!node) {
        engine::Log::Warn("the stage popup has no enemy tooltip");
        return;
    }
    _currentTooltip = node->GetComponent<EnemyTooltip>();
    node->SetActive(false);
}

// Sorts the enemies of the waves into snakes and walkers, then draws both areas. The ids are taken
// by value because the loop goes on reading them after a wait, when the caller's list may be gone.
// `_loadVersion` and `_eliteBossEnemyIDs` must be set for the new stage before the call.
engine::Task<> StageInfoPopupUI::PrepareEnemyListsAsync(std::vector<int32_t> waveIds) {
    snakeEnemyIDs.clear();
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) co_return;
    const uint32_t version = _loadVersion;
    std::vector<int32_t> snakes, walkers;
    try {
        for (int32_t waveId : waveIds) {
            auto wave = co_await resources->LoadResourceAsync<WaveDataSO>(
                engine::Compose("ScriptableObjects/WaveData/{0}", waveId), true);
            // A changed version means that the members now serve another showing, so the method
            // leaves without writing to them. The test is repeated after each wave because each
            // load is a new wait.
            if (IsDestroyPending() || version != _loadVersion) co_return;
            if (!wave) continue;
            for (int32_t id : wave->enemyIDs) {
                // The snake test comes first, so a snake that is also the boss or an elite is
                // listed among the snakes and still appears in the row beneath.
                if (EnemyCarousel::IsSnake(id)) {
                    AddOnce(snakes, id);
                } else if (std::find(_eliteBossEnemyIDs.begin(), _eliteBossEnemyIDs.end(), id) ==
                           _eliteBossEnemyIDs.end()) {
                    AddOnce(walkers, id);
                }
            }
        }
    } catch (const engine::MissingObject&) {
        throw;
    } catch (const std::exception&) {
        // One failing load gives up the ids gathered so far: neither list is assigned and neither
        // area is drawn. A wave that merely comes back null is skipped instead.
        co_return;
    }
    // The cut comes after all waves are read and keeps the first distinct ids: snakes met as 7, 9,
    // 7, 4, 8 leave 7, 9, 4.
    if (snakes.size() > static_cast<size_t>(kMaxSnakes)) snakes.resize(static_cast<size_t>(kMaxSnakes));
    if (walkers.size() > static_cast<size_t>(kMaxNormalEnemies))
        walkers.resize(static_cast<size_t>(kMaxNormalEnemies));
    snakeEnemyIDs = snakes;
    _normalEnemyIDs = walkers;
    // The lists are shown as soon as they are known: the snakes with the pause screen's panel rule,
    // the boss, the elites and the walkers in the row beneath.
    ShowSnakePanel();
    ShowOtherEnemies();
}

// The boss and each kind of elite once, then the walkers, each in its kind's colour.
void StageInfoPopupUI::ShowOtherEnemies() {
    ClearNormalEnemyRows();
    if (_enemyRowPrefab.Empty() || !_normalEnemiesContainer) return;
    std::vector<int32_t> shown;
    // Repeats collapse here: boss 12 with elites 12 and 15 gives 12, 15. The walkers can be
    // appended unchecked, because they were already filtered against this list and against each
    // other.
    for (int32_t id : _eliteBossEnemyIDs) AddOnce(shown, id);
    shown.insert(shown.end(), _normalEnemyIDs.begin(), _normalEnemyIDs.end());
    for (int32_t id : shown) {
        engine::Node* node = _enemyRowPrefab.Instantiate(_normalEnemiesContainer.Get());
        auto* row = node ? node->GetComponent<EnemyDisplayComponent>() : nullptr;
        if (!row) continue;
        row->SetupAsync(id, nullptr).Forget();
        // The list is still empty for the first row, which therefore gets no partition line. This
        // has to run before the row is added.
        row->SetPartitionLineActive(!_normalEnemyDisplays.empty());
        _normalEnemyDisplays.emplace_back(row);
    }
}

void StageInfoPopupUI::ShowSnakePanel() {
    const int n = static_cast<int>(snakeEnemyIDs.size());
    if (_noEliteBossOverlay) _noEliteBossOverlay->SetActive(false);
    if (_singleEnemyLayout) _singleEnemyLayout->SetActive(n == 1);
    // An empty snake list also takes the multi layout; the index test below then keeps the list
    // from being read, since 0 < 0 fails.
    if (_multiEnemyLayout) _multiEnemyLayout->SetActive(n != 1);
    if (n == 1) {
        SetupEntry(_singleEnemyDisplay.Get(), snakeEnemyIDs[0]);
        return;
    }
    if (_multiEnemyDisplay) {
        _multiEnemyDisplay->Initialize(n);
        if (_currentEliteBossIndex < n) {
            SetupEntry(_multiEnemyDisplay.Get(), snakeEnemyIDs[static_cast<size_t>(_currentEliteBossIndex)]);
            _multiEnemyDisplay->SetToggleState(_currentEliteBossIndex);
        }
    }
    if (_previousEnemyButton) _previousEnemyButton->GetNode()->SetActive(true);
    if (_nextEnemyButton) _nextEnemyButton->GetNode()->SetActive(true);
}

// Despite its name, `_currentEliteBossIndex` is a position in `snakeEnemyIDs`. The panel is
// redrawn only when Step returns true.
void StageInfoPopupUI::ShowPreviousSnake() {
    if (EnemyCarousel::Step(_currentEliteBossIndex, static_cast<int>(snakeEnemyIDs.size()), -1))
        ShowSnakePanel();
}

void StageInfoPopupUI::ShowNextSnake() {
    if (EnemyCarousel::Step(_currentEliteBossIndex, static_cast<int>(snakeEnemyIDs.size()), 1))
        ShowSnakePanel();
}

void StageInfoPopupUI::SetupEntry(EnemyDisplayComponent* display, int32_t enemyId) {
    if (!display) return;
    // The kind follows from the stage on show, not from the enemy: in stage 3005 every entry is
    // set up as Elite.
    const auto kind = static_cast<EStageType>(EntryStageKind(_currentStageID));
    display->SetupAsync(kind, enemyId, nullptr).Forget();
}

// Reads the ids back from the rows themselves, not from the id lists, so a row that could not be
// made is absent, and rows already marked for destruction are left out.
std::vector<int32_t> StageInfoPopupUI::OtherEnemyCells() const {
    std::vector<int32_t> ids;
    for (const auto& row : _normalEnemyDisplays)
        if (row && !row->GetNode()->IsDestroyPending()) ids.push_back(row->GetEnemyID());
    return ids;
}

void StageInfoPopupUI::ClearNormalEnemyRows() { DestroyAll(_normalEnemyDisplays); }

}  // namespace cb
