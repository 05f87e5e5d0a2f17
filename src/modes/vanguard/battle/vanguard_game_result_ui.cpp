/*
 * Shows the result of a finished duel over a stopped game: score, rewards, both players and the
 * damage of each round. Opened copies the result data, fills the widgets from it, and then starts
 * a reveal that runs in unscaled time because the time scale is 0. Reward cells and round blocks
 * are created at scale 0 and kept in lists, which the reveal walks through one view at a time. The
 * back button plays the tier progress, hides the screen and loads the lobby; Closed stops the
 * reveal and restores the time scale.
 */
#include "modes/vanguard/battle/vanguard_game_result_ui.h"

#include <cmath>

#include "battle/flow/field/game_speed_constants.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/vanguard/screens/vanguard_chip_detail_popup.h"
#include "modes/vanguard/screens/vanguard_info_popup.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(VanguardGameResultUI);
REGISTER_COMPONENT(VanguardResultPlayerInfo, "_profileFrame", "_cornerIcon", "_divisionText");
REGISTER_COMPONENT(VanguardRoundStatBlock);
REGISTER_COMPONENT(VanguardUnitDmgRow, "_levelText");

namespace {

constexpr float kRevealSeconds = 0.25f;

void SetText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

engine::Tween* FadeGroup(engine::UiGroup* group, float alpha, float seconds) {
    // The getter and setter check this reference on each call, so a group destroyed in the middle
    // of the fade is not written to.
    engine::Ref<engine::UiGroup> held(group);
    return engine::Tweens::To<float>(
               group, [held] { return held ? held->alpha : 0.0f; },
               [held](const float& value) {
                   if (held) held->alpha = value;
               },
               alpha, seconds)
        ->SetUnscaled();
}

}  // namespace

// ---- compact numbers ----

std::string VanguardResultFormat::ToShort(double value) {
    // The size picks the suffix and the sign stays with the value: 1500 gives "1.5k" and -1500
    // gives "-1.5k". The suffix is chosen before rounding, so 999999 comes out as "1000k" and not
    // as "1m".
    const double m = std::abs(value);
    if (m >= 1e9) return engine::Compose("{0:0.##}b", value / 1e9);
    if (m >= 1e6) return engine::Compose("{0:0.##}m", value / 1e6);
    if (m >= 1e3) return engine::Compose("{0:0.##}k", value / 1e3);
    return engine::Compose("{0:0.##}", value);
}

// ---- one round ----

void VanguardUnitDmgRow::Bind(const VanguardTurretDmgEntry& entry) {
    if (_levelText) {
        // The damage tracker records level 0 where it has no level, as for the opponent's units;
        // the label is hidden then instead of reading "Lv.0".
        _levelText->GetNode()->SetActive(entry.level > 0);
        if (entry.level > 0) _levelText->SetText(engine::Compose("Lv.{0}", entry.level));
    }
    SetText(_dmgText, VanguardResultFormat::ToShort(entry.damage));
    LoadIcon(entry.unitType);
}

void VanguardUnitDmgRow::LoadIcon(EUnitType unitType) {
    if (_icon) _icon->SetSprite(ResourceUtility::GetUnitIconPath(unitType));
}

void VanguardRoundStatBlock::Bind(const VanguardResultRoundData& round) {
    SetText(_roundText,
            LocalizationManager::GetLocalizedTextFormat("vanguard_round_number", round.roundNumber));
    SetText(_resultTagText, LocalizationManager::GetLocalizedText(round.selfWon ? "victory" : "defeat"));
    if (_resultTagText)
        _resultTagText->color =
            round.selfWon ? engine::Color{0.298f, 0.851f, 0.392f, 1} : engine::Color{1, 0.329f, 0.408f, 1};
    SetText(_selfTotalDmgText, VanguardResultFormat::ToShort(round.selfTotalDmg));
    SetText(_opponentTotalDmgText, VanguardResultFormat::ToShort(round.opponentTotalDmg));
    BindRows(_selfUnitRows, &round.selfTurrets);
    BindRows(_opponentUnitRows, &round.opponentTurrets);
}

void VanguardRoundStatBlock::BindRows(const std::vector<engine::Ref<VanguardUnitDmgRow>>& rows,
                                      const std::vector<VanguardTurretDmgEntry>* entries) {
    // The rows are fixed in the block, so the entries must fit them: with 3 rows and 2 entries the
    // third row is hidden, and entries beyond the last row are not shown. An empty row reference
    // still uses up its index, so the entry at that place is skipped.
    for (size_t i = 0; i < rows.size(); ++i) {
        VanguardUnitDmgRow* row = rows[i].Get();
        if (!row) continue;
        const bool shown = entries && i < entries->size();
        row->GetNode()->SetActive(shown);
        if (shown) row->Bind((*entries)[i]);
    }
}

// ---- one player ----

void VanguardResultPlayerInfo::Bind(const VanguardPlayerSummary* summary, bool isSelf) {
    if (!summary) return;
    _isSelf = isSelf;
    // Kept as a copy because the click that opens the opponent's chips comes later, when the
    // summary passed in may be gone.
    _chips = summary->chips;
    if (_cornerIcon) {
        // Binding again first removes the earlier click hook, otherwise one click would open the
        // popup twice.
        _cornerIcon->onClick.Disconnect(_cornerHook);
        _cornerHook = _cornerIcon->OnClick(this, &VanguardResultPlayerInfo::OnCornerClicked);
    }
    // The opponent's name is another player's: it shows as typed.
    RankingUIHelper::ShowNickname(_nameText.Get(), summary->nickName, summary->appliedPassType);
    SetText(_attackText, std::to_string(summary->attack));
    SetText(_chipCountText, std::to_string(summary->chipCount));
    // The one tier number yields the badge, the group name and the division.
    const auto tier = static_cast<EVanguardTier>(summary->tier);
    if (_tierBadge) _tierBadge->SetSprite(VanguardTierUtil::GetTierSprite(tier));
    SetText(_tierNameText, VanguardTierUtil::GetLocalizedGroupName(tier));
    SetText(_divisionText, VanguardTierMath::GetDivisionRoman(tier));
    SetText(_medalCountText, engine::Compose("x{0}", summary->medalCount));
    if (_profileIcon)
        if (auto sprite = RankingUIHelper::ProfileIconSprite(summary->profileIcon))
            _profileIcon->SetSprite(sprite->path);
    if (_profileFrame)
        if (auto sprite = RankingUIHelper::ProfileFrameSprite(summary->profileFrame))
            _profileFrame->SetSprite(sprite->path);
}

void VanguardResultPlayerInfo::OnCornerClicked() {
    if (_isSelf)
        VanguardChipAllStatPopupUI::ShowMine();
    else
        VanguardChipAllStatPopupUI::ShowOpponent(_chips);
}

// ---- the screen ----

void VanguardGameResultUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isDestroyOnHide = true;
    if (_backButton) _backButton->OnClick(this, &VanguardGameResultUI::OnClickBack);
    if (_cardInfoButton) _cardInfoButton->OnClick(this, &VanguardGameResultUI::OnClickCardInfo);
    // The panel starts inactive and transparent. ShowResultAnimation activates it and RunShowAsync
    // fades it in after the overlay has had its time.
    SetShown(_resultPanel, false);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 1;
    if (_resultPanelCanvasGroup) _resultPanelCanvasGroup->alpha = 0;
    SetShown(_successOverlay, false);
    SetShown(_failureOverlay, false);
}

void VanguardGameResultUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Stops the game behind the screen. This happens before the data is checked, so the early exit
    // below also relies on Closed to bring the time scale back.
    engine::Time::SetScale(0);
    const auto* data = params.Get<VanguardGameResultData>(0);
    if (!data) {
        if (auto ui = UIManager::Find()) ui->Hide<VanguardGameResultUI>();
        return;
    }
    // The copy comes before the fill methods, which read _data and not the parameter. It also
    // outlives the parameters, which the reveal started below needs for nothing more than the
    // choice of overlay.
    _data = *data;
    _hasData = true;
    FillHeader();
    FillRewards();
    if (_selfPlayerInfo) _selfPlayerInfo->Bind(&_data.self, true);
    if (_opponentPlayerInfo) _opponentPlayerInfo->Bind(&_data.opponent, false);
    FillRounds();
    // Must follow FillRewards and FillRounds, since the reveal works on the lists they build.
    ShowResultAnimation();
    AudioUtils::RequestPlaySFXUnscaled(_data.isWin ? "VictoryResult" : "DefeatResult", 1, 1);
}

void VanguardGameResultUI::FillHeader() {
    SetText(_resultTitleText, LocalizationManager::GetLocalizedText(_data.isWin ? "victory" : "defeat"));
    if (_resultTitleText) _resultTitleText->color = _data.isWin ? _victoryTitleColor : _defeatTitleColor;
    SetText(_scoreText, engine::Compose("{0} : {1}", _data.selfScore, _data.opponentScore));
}

void VanguardGameResultUI::FillRewards() {
    SetShown(_clearRewardsBox, _data.isWin);
    SetShown(_failedRewardsBox, !_data.isWin);
    for (auto& item : _rewardItems)
        if (item) item->Destroy();
    _rewardItems.clear();
    if (_itemScrollContent) {
        // Removes children that were never in _rewardItems as well, such as ones already placed in
        // the container.
        for (engine::Node* child : _itemScrollContent->Children()) child->Destroy();
        if (!_itemTemplate.Empty())
            for (const auto& [type, amount] : _data.rewards) {
                // Rewards of 0 or less get no cell, and so take no turn in the reveal.
                if (amount < 1) continue;
                engine::Node* node = _itemTemplate.Instantiate(_itemScrollContent.Get());
                auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
                if (!cell) continue;
                cell->SetupItem(type, amount, ItemDisplayComponent::LoadCurrencyData(type));
                cell->SetInteractable(true);
                // The cell stays invisible until ShowSequentiallyAsync grows it to full size;
                // without this it would stand there as soon as the panel fades in.
                node->SetLocalScale({0, 0});
                _rewardItems.emplace_back(node);
            }
    }
    SetText(_extraRewardText,
            engine::Compose("{0}: {1}/{2}", LocalizationManager::GetLocalizedText("extra_reward"),
                            _data.extraRewardCurrent, _data.extraRewardMax));
}

void VanguardGameResultUI::FillRounds() {
    // The same course as for the rewards: destroy the old blocks, empty the container, then build
    // one block per round in the order of the data.
    for (auto& block : _roundBlocks)
        if (block) block->Destroy();
    _roundBlocks.clear();
    if (!_roundScrollContent) return;
    for (engine::Node* child : _roundScrollContent->Children()) child->Destroy();
    if (_roundBlockTemplate.Empty()) return;
    for (const VanguardResultRoundData& round : _data.rounds) {
        engine::Node* node = _roundBlockTemplate.Instantiate(_roundScrollContent.Get());
        auto* block = node ? node->GetComponent<VanguardRoundStatBlock>() : nullptr;
        if (!block) continue;
        block->Bind(round);
        node->SetLocalScale({0, 0});
        _roundBlocks.emplace_back(node);
    }
}

void VanguardGameResultUI::ShowResultAnimation() {
    // Stops a reveal that is still running, then makes a new source, as the token of a cancelled
    // one would end the new reveal at its first wait.
    _showCts.Get().Cancel();
    _showCts.Get() = engine::CancelSource();
    SetShown(_resultPanel, true);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 1;
    SetShown(_data.isWin ? _successOverlay : _failureOverlay, true);
    RunShowAsync(_showCts.Get().Token()).Forget();
}

// The overlay, the panel, then the rewards and the rounds one by one; all in unscaled time.
engine::Task<> VanguardGameResultUI::RunShowAsync(engine::CancelToken token) {
    co_await engine::RealDelay(OverlayWaitDuration, token);
    if (_resultPanelCanvasGroup)
        co_await FadeGroup(_resultPanelCanvasGroup.Get(), 1, _animationDuration)->AsTask();
    ShowSequentiallyAsync(_rewardItems, SequentialItemInterval, token).Forget();
    // The rewards' reveal is not awaited; its length is worked out instead. Four rewards mean four
    // item intervals plus one overlay wait before the rounds begin, and no rewards mean just the
    // overlay wait.
    co_await engine::RealDelay(
        static_cast<double>(_rewardItems.size()) * SequentialItemInterval + OverlayWaitDuration, token);
    ShowSequentiallyAsync(_roundBlocks, SequentialBlockInterval, token).Forget();
}

engine::Task<> VanguardGameResultUI::ShowSequentiallyAsync(std::vector<engine::Ref<engine::Node>> views,
                                                           float interval, engine::CancelToken token) {
    // The list is passed by value, so DestroyViews can clear the member lists during a wait
    // without breaking this loop. Views destroyed in the meantime are skipped.
    for (const engine::Ref<engine::Node>& view : views) {
        if (!view) continue;
        // Added when the view has none, so reward cells and round blocks need no group of their
        // own to fade.
        auto* group = view->GetOrAddComponent<engine::UiGroup>();
        group->alpha = 0;
        engine::Tweens::ScaleTo(view.Get(), {1, 1}, kRevealSeconds)
            ->SetEase(engine::Ease::OutBack)
            ->SetUnscaled();
        FadeGroup(group, 1, kRevealSeconds);
        // The interval runs from the start of one view to the start of the next, as the tweens are
        // not awaited. An interval below 0.25 seconds makes neighbouring reveals overlap.
        co_await engine::RealDelay(interval, token);
    }
}

void VanguardGameResultUI::OnClickBack() { OnClickBackAsync().Forget(); }

engine::Task<> VanguardGameResultUI::OnClickBackAsync() {
    // A second click during the progress animation or the scene load would run this whole sequence
    // again.
    if (_backButton) _backButton->SetInteractable(false);
    if (engine::Ref<VanguardManager> vanguard = Managers::Find<VanguardManager>())
        co_await vanguard->PlayTierProgressAndCommitAsync();
    // From here on the code uses locals and no members: the screen is set to be destroyed on
    // hiding, and the coroutine still has the lobby to load after that.
    auto ui = UIManager::Find();
    if (ui) ui->Hide<VanguardGameResultUI>();
    if (engine::Ref<SceneManager> scenes = Managers::Find<SceneManager>())
        co_await scenes->LoadLobbySceneAsync();
    // Waits for the lobby scene to load when there is a scene manager; without one the lobby
    // screen is shown right away.
    if (ui) ScreenRegistry::ShowByName("VanguardLobbyUI");
}

void VanguardGameResultUI::OnClickCardInfo() { VanguardInfoPopup::Open(); }

void VanguardGameResultUI::DestroyViews() {
    for (auto& view : _rewardItems)
        if (view) view->Destroy();
    for (auto& view : _roundBlocks)
        if (view) view->Destroy();
    _rewardItems.clear();
    _roundBlocks.clear();
}

void VanguardGameResultUI::Closed(const UIParams& params) {
    // Cancelled before the views are destroyed, so the reveal doesn't start on another one.
    _showCts.Get().Cancel();
    engine::Tweens::Kill(this);
    DestroyViews();
    // Undoes the time scale of 0 set in Opened; without it the game would stay frozen after the
    // screen is gone.
    GameSpeedConstants::RestoreTimeScale();
    UIBase::Closed(params);
}

}  // namespace cb
