/*
 * Shows today's punch king boss, the other enemies of its stage and the rewards, while the popup
 * fades and grows in. Opened starts the loading and the animation side by side: the boss comes
 * first, then the rewards, while the other enemies load on their own. Each load step that waits
 * tests afterwards whether the popup still exists. Nodes made along the way are kept in three
 * lists, which CleanUp empties on closing and on destruction; the tooltip is made once in OnCreate
 * and reused.
 */
#include "modes/punch_king/screens/punch_king_stage_info_popup_ui.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/enemies/enemy_data_so.h"
#include "battle/enemies/info/enemy_display_component.h"
#include "battle/enemies/info/enemy_tooltip.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "modes/punch_king/screens/punch_king_boss_view.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(PunchKingStageInfoPopupUI, "_backgroundCanvasGroup");

namespace {
constexpr const char* kTooltipTemplate = "EnemyTooltip";
}  // namespace

std::vector<int32_t> PunchKingStageInfoPopupUI::OtherEnemies(const std::vector<std::vector<int32_t>>& waves,
                                                             int32_t bossId) {
    // Keeps the order of first appearance and leaves out repeats and the boss. With boss 9, the
    // waves {1, 9, 2} and {2, 3} give 1, 2, 3. The cut to kShownEnemies comes last, so neither
    // repeats nor the boss use up a place.
    std::vector<int32_t> ids;
    for (const std::vector<int32_t>& wave : waves)
        for (int32_t id : wave)
            if (id != bossId && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    if (ids.size() > kShownEnemies) ids.resize(kShownEnemies);
    return ids;
}

void PunchKingStageInfoPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &PunchKingStageInfoPopupUI::ClosePopup);
    if (_closeButton) _closeButton->OnClick(this, &PunchKingStageInfoPopupUI::ClosePopup);
    // Starts invisible, at scale 0 and alpha 0, so that nothing flashes up before
    // PlayOpenAnimation runs.
    if (_popupContainer) _popupContainer->SetLocalScale({0, 0});
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (engine::Node* node = engine::TemplateLibrary::Main().Instantiate(kTooltipTemplate, GetNode())) {
        // Stays null when the template lacks the component; later uses of the tooltip test for
        // that.
        _currentTooltip = engine::Ref<EnemyTooltip>(node->GetComponent<EnemyTooltip>());
        node->SetName("Tooltip");
        if (_currentTooltip) _currentTooltip->HideTooltipImmediate();
    }
}

void PunchKingStageInfoPopupUI::OnDestroy() {
    // The buttons are connected once in OnCreate, so they are released here and not in Closed.
    for (const auto& button : {_backgroundButton, _closeButton})
        if (button) button->onClick.DisconnectOwner(this);
    StopOpenAnimation();
    CleanUp();
}

void PunchKingStageInfoPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    LoadAsync().Forget();
    PlayOpenAnimation();
}

void PunchKingStageInfoPopupUI::Closed(const UIParams& params) {
    StopOpenAnimation();
    CleanUp();
    UIBase::Closed(params);
}

void PunchKingStageInfoPopupUI::PlayOpenAnimation() {
    // Ends an animation still running, so an old tween and a new one do not drive the same fade or
    // scale.
    StopOpenAnimation();
    if (_backgroundCanvasGroup)
        _fadeTween = engine::Ref<engine::Tween>(
            UiTweens::GroupAlpha(_backgroundCanvasGroup.Get(), kBackgroundAlpha, _animationDuration));
    if (_popupContainer)
        _growTween =
            engine::Ref<engine::Tween>(UiTweens::GrowIn(_popupContainer.Get(), 0, _animationDuration));
}

void PunchKingStageInfoPopupUI::StopOpenAnimation() {
    // Each reference is reset as well as killed, so a second call finds nothing to stop.
    for (auto* tween : {&_fadeTween, &_growTween}) {
        if (*tween) (*tween)->Kill();
        tween->Reset();
    }
}

engine::Task<> PunchKingStageInfoPopupUI::LoadAsync() {
    _punchKingManager = Managers::Find<PunchKingDungeonManager>();
    // Without the manager there is neither a boss id nor a reward table, so nothing is loaded.
    if (!_punchKingManager) co_return;
    engine::Ref<PunchKingStageInfoPopupUI> self(this);
    co_await LoadBossAsync();
    // LoadBossAsync returns normally even when the boss data is missing, so the rewards appear in
    // that case too.
    if (self) ShowRewards();
}

engine::Task<> PunchKingStageInfoPopupUI::LoadBossAsync() {
    engine::Ref<PunchKingStageInfoPopupUI> self(this);
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) co_return;
    // Relies on LoadAsync having found the manager. It is read before the first wait, and the id
    // is kept in a local for the rest of the method.
    const int32_t bossId = _punchKingManager->GetTodayBossID();
    std::shared_ptr<EnemyDataSO> row = co_await resources->LoadResourceAsync<EnemyDataSO>(
        fmt::format("ScriptableObjects/EnemyData/{}", bossId));
    if (!self || !row) co_return;
    if (_bossNameText) _bossNameText->SetText(UIText::Get(row->enemyName));
    if (_bossTypeText) _bossTypeText->SetText(UIText::Get(punch_king_view::RaceKey(row->typeName)));
    if (_singleEnemyLayout) _singleEnemyLayout->SetActive(true);
    if (_singleEnemyDisplay)
        co_await _singleEnemyDisplay->SetupAsync(bossId, [self](int32_t id, engine::Vec2 at) {
            if (self) self->OnEnemyClicked(id, at);
        });
    // Tested again because setting up the card was another wait.
    if (!self) co_return;
    punch_king_view::FillImmunityIcons(_immunityIconContainer.Get(), *row, _immunityIcons);
    // Not awaited, so the rewards need not wait for the stage and all its waves.
    LoadOtherEnemiesAsync().Forget();
}

engine::Task<> PunchKingStageInfoPopupUI::LoadOtherEnemiesAsync() {
    engine::Ref<PunchKingStageInfoPopupUI> self(this);
    // A local reference, taken before the waits, so the method does not depend on the member
    // later.
    engine::Ref<PunchKingDungeonManager> punchKing = _punchKingManager;
    auto stages = Managers::Find<StageManager>();
    if (!stages || !punchKing) co_return;
    const int32_t bossId = punchKing->GetTodayBossID();
    const StageDataSO* stage = co_await stages->LoadStageDataAsync(punchKing->GetTodayStageID());
    if (!self || !stage || stage->waveIDs.empty()) co_return;
    std::vector<std::vector<int32_t>> waves;
    for (int32_t waveId : stage->waveIDs) {
        // The waves are fetched one after another, which keeps their order and so the order of the
        // cards. A wave that is missing is passed over and the rest still count.
        const WaveDataSO* wave = co_await stages->GetWaveDataAsync(waveId);
        if (!self) co_return;
        if (wave) waves.push_back(wave->enemyIDs);
    }
    _normalEnemyIDs = OtherEnemies(waves, bossId);
    // Old cards go only once the new ids are known, right before the new ones are made.
    for (auto& card : _normalEnemyDisplays)
        if (card) card->Destroy();
    _normalEnemyDisplays.clear();
    if (!_normalEnemiesContainer || _enemyDisplayPrefab.empty()) co_return;
    for (size_t i = 0; i < _normalEnemyIDs.size(); ++i) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_enemyDisplayPrefab, _normalEnemiesContainer.Get());
        auto* card = node ? node->GetComponent<EnemyDisplayComponent>() : nullptr;
        if (!card) continue;
        node->SetName("Enemy" + std::to_string(i + 1));
        // Not awaited, so one slow card does not hold up the others.
        card->SetupAsync(_normalEnemyIDs[i],
                         [self](int32_t id, engine::Vec2 at) {
                             if (self) self->OnEnemyClicked(id, at);
                         })
            .Forget();
        // The line sets a card off from the one before it, so the first card has none.
        card->SetPartitionLineActive(i > 0);
        _normalEnemyDisplays.emplace_back(node);
    }
}

void PunchKingStageInfoPopupUI::ShowRewards() {
    // Emptied before the checks below, so a failed check leaves no old rewards standing.
    for (auto& cell : _rewardItems)
        if (cell) cell->Destroy();
    _rewardItems.clear();
    if (!_punchKingManager || !_rewardScrollContent || _rewardItemPrefab.empty()) return;
    for (const PunchKingRewardData& row : _punchKingManager->RewardDataList()) {
        // A row without a currency or with an amount of 0 or less gets no cell.
        if (row.rewardType == ECurrencyType::None || row.rewardAmount <= 0) continue;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_rewardItemPrefab, _rewardScrollContent.Get());
        if (!node) return;
        if (auto* cell = node->GetComponent<ItemDisplayComponent>()) {
            cell->SetupItem(row.rewardType, row.rewardAmount);
            cell->SetShowDetailPopup(true);
            cell->SetInteractable(true);
        }
        _rewardItems.emplace_back(node);
    }
}

// Only the boss has a tooltip here; the other cards answer nothing.
void PunchKingStageInfoPopupUI::OnEnemyClicked(int32_t enemyId, engine::Vec2 worldPosition) {
    if (!_punchKingManager || enemyId != _punchKingManager->GetTodayBossID() || !_currentTooltip) return;
    // A click on the boss while its tooltip is open closes it at once and shows it again at the
    // new position.
    if (_currentTooltip->IsVisible()) _currentTooltip->HideTooltipImmediate();
    _currentTooltip->ShowTooltip(enemyId, worldPosition + _tooltipOffset, [] {});
}

void PunchKingStageInfoPopupUI::ClosePopup() {
    // Hidden without a transition before the screen itself is asked to hide, so the tooltip does
    // not linger over the closing popup.
    if (_currentTooltip && _currentTooltip->IsVisible()) _currentTooltip->HideTooltipImmediate();
    if (auto screens = UIManager::Find()) screens->Hide(this);
}

void PunchKingStageInfoPopupUI::CleanUp() {
    // Each list of created nodes has to be named here; one left out would keep its nodes after
    // closing and show them twice on the next opening.
    for (auto* made : {&_rewardItems, &_immunityIcons, &_normalEnemyDisplays}) {
        for (auto& node : *made)
            if (node) node->Destroy();
        made->clear();
    }
    _normalEnemyIDs.clear();
    // Only hidden, not destroyed, because OnCreate does not run again for a later opening.
    if (_currentTooltip) _currentTooltip->HideTooltip();
}

}  // namespace cb
