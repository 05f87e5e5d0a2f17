/*
 * Draws one quest row of the beginner training list and passes its two buttons on to the managers.
 * Initialize must run first: it stores the quest index and the manager, fills the fixed texts,
 * draws the state at once and connects the buttons. From then on RefreshUI reads the quest's saved
 * progress, compares it with the values last drawn, and hands a change to ShowProgress and
 * ShowClaimState. The row holds no progress of its own beyond that cache, so a claim goes to the
 * manager and its result is read back from there.
 */
#include "meta/quests/training/screens/newbie_training_quest_item_ui.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "meta/quests/training/newbie_training_manager.h"
#include "meta/quests/training/screens/newbie_training_ui.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(NewbieTrainingQuestItemUI, "_expText", "_claimOverlay", "_alreadyClaimedOverlay");

namespace {

using T = ENewbieTrainingCondition;
using R = EAcquisitionRouteType;

constexpr engine::Color kClaimedColor(0.5f, 0.5f, 0.5f, 1);
// The channels are 8-bit values divided by 255, so 253, 249, 118 becomes about 0.99, 0.98, 0.46.
constexpr engine::Color kClaimableColor(253 / 255.0f, 249 / 255.0f, 118 / 255.0f, 1);
// A refresh that changes only the claim flags finds the bar already at its target (difference 0)
// and starts no tween; a step from 3 to 5 does.
constexpr float kBarTolerance = 0.01f;

struct RouteLink {
    T condition;
    R route;
};
// Each condition appears once, while several can share a route. A new condition needs a row here,
// or its shortcut button does nothing.
constexpr RouteLink kRoutes[] = {
    {T::PlayerLevel, R::Normal},       {T::NormalStageClear, R::Normal},
    {T::DoubleRewardClaim, R::Normal}, {T::EliteStageClear, R::Elite},
    {T::GreedDungeonClear, R::Luck},   {T::CorruptedZoneEnter, R::Swarm},
    {T::EquipmentEnhance, R::Enhance}, {T::EquipmentOptionChange, R::Enhance},
    {T::SkillUpgrade, R::UnitUpgrade}, {T::HeroUpgrade, R::HeroUpgrade},
    {T::BunkerUpgrade, R::Equipment},  {T::ChipSynthesize, R::Equipment},
    {T::EpicChipObtain, R::Gacha},     {T::PrecisionCapsuleOpen, R::Gacha},
    {T::DiamondSpend, R::Shop},        {T::StaminaSupplyClaim, R::Stamina},
    {T::QuickPatrol, R::Patrol},
};

}  // namespace

bool NewbieTrainingQuestItemUI::RouteOf(T condition, R& route) {
    for (const RouteLink& link : kRoutes)
        if (link.condition == condition) {
            route = link.route;
            return true;
        }
    // The caller's route is left untouched here, so it may be read only after a true result.
    return false;
}

// Looks the row up afresh on each call instead of keeping the pointer, which points into the
// manager's vector and would dangle once that table is replaced. Null before Initialize or for an
// unknown index.
const NewbieTrainingDataSO* NewbieTrainingQuestItemUI::QuestData() const {
    if (!_trainingManager) return nullptr;
    for (const NewbieTrainingDataSO& row : _trainingManager->AllQuests())
        if (row.index == _questIndex) return &row;
    return nullptr;
}

engine::Task<> NewbieTrainingQuestItemUI::Initialize(int32_t questIndex,
                                                     engine::Ref<NewbieTrainingManager> manager) {
    _questIndex = questIndex;
    _trainingManager = std::move(manager);
    const NewbieTrainingDataSO* row = QuestData();
    if (!row) co_return;
    if (_descriptionText)
        _descriptionText->SetText(
            LocalizationManager::GetLocalizedTextFormat(row->missionName, row->requiredValue));
    if (_expText) _expText->SetText(engine::Compose("+{0}", row->passExp));
    if (_progressBar) {
        _progressBar->minValue = 0;
        _progressBar->maxValue = static_cast<float>(row->requiredValue);
        _progressBar->wholeNumbers = true;
    }
    // No drawn progress is known yet. If RefreshUI finds no entry below, it returns before filling
    // the cache, and the -1 makes a later refresh draw as soon as an entry with a count of 0 or
    // more exists.
    _cachedCurrentProgress = -1;
    _cachedIsCompleted = false;
    _cachedIsRewardClaimed = false;
    RefreshUI(true);
    if (_claimButton) {
        // Initialize may run again on the same row; without dropping the old connection, one click
        // would call the handler twice.
        _claimButton->onClick.DisconnectOwner(this);
        _claimButton->OnClick(this, &NewbieTrainingQuestItemUI::OnClaimClicked);
    }
    if (_shortcutButton) {
        _shortcutButton->onClick.DisconnectOwner(this);
        _shortcutButton->OnClick(this, &NewbieTrainingQuestItemUI::OnShortcutClicked);
    }
}

void NewbieTrainingQuestItemUI::RefreshUI(bool instant) {
    const NewbieTrainingDataSO* row = QuestData();
    const NewbieTrainingQuestProgress* entry =
        _trainingManager ? _trainingManager->GetQuestProgress(_questIndex) : nullptr;
    if (!row || !entry) return;
    // An instant refresh skips this comparison and always redraws, which Initialize relies on.
    if (!instant && entry->current == _cachedCurrentProgress && entry->isCompleted == _cachedIsCompleted &&
        entry->isRewardClaimed == _cachedIsRewardClaimed)
        return;
    _cachedCurrentProgress = entry->current;
    _cachedIsCompleted = entry->isCompleted;
    _cachedIsRewardClaimed = entry->isRewardClaimed;

    ShowProgress(entry->current, row->requiredValue, instant);
    ShowClaimState(*entry);
}

// The bar fills toward the progress (at once when asked), and the count beside it.
void NewbieTrainingQuestItemUI::ShowProgress(int32_t current, int32_t required, bool instant) {
    if (_progressBar) {
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow. Only the bar is limited: 12 of 10 fills it to 10, while the text reads 12/10.
        const float target = static_cast<float>(std::clamp(current, 0, std::max(0, required)));
        // A tween still running from an earlier refresh would go on writing its old target over
        // the new value.
        engine::Tweens::Kill(_progressBar.Get());
        if (instant) {
            _progressBar->SetValue(target, false);
        } else if (std::abs(_progressBar->value - target) > kBarTolerance) {
            // The lambdas hold their own reference to the slider, not the row, and test it on each
            // step.
            engine::Ref<engine::Slider> bar = _progressBar;
            engine::Tweens::To<float>(
                _progressBar.Get(), [bar] { return bar ? bar->value : 0.0f; },
                [bar](const float& v) {
                    if (bar) bar->SetValue(v, false);
                },
                target, kBarTweenSeconds)
                ->SetEase(engine::Ease::OutQuad);
        }
    }
    if (_progressText) _progressText->SetText(engine::Compose("{0}/{1}", current, required));
}

// A claimed quest shows its stamp, a completed one its claim button, any other its shortcut.
void NewbieTrainingQuestItemUI::ShowClaimState(const NewbieTrainingQuestProgress& entry) {
    auto show = [](auto& ref, bool on) {
        if (ref) ref->GetNode()->SetActive(on);
    };
    auto showNode = [](engine::Ref<engine::Node>& node, bool on) {
        if (node) node->SetActive(on);
    };
    engine::Color description = _incompleteColor;
    // Claimed is tested before completed, since a claimed entry can have both flags set and would
    // otherwise show its claim button again. Each branch sets all four objects, so the result
    // doesn't depend on the state drawn before.
    if (entry.isRewardClaimed) {
        showNode(_claimOverlay, false);
        showNode(_alreadyClaimedOverlay, true);
        show(_claimButton, false);
        show(_shortcutButton, false);
        description = kClaimedColor;
    } else if (entry.isCompleted) {
        showNode(_alreadyClaimedOverlay, false);
        showNode(_claimOverlay, true);
        show(_claimButton, true);
        show(_shortcutButton, false);
        description = kClaimableColor;
    } else {
        showNode(_claimOverlay, false);
        showNode(_alreadyClaimedOverlay, false);
        show(_claimButton, false);
        show(_shortcutButton, true);
    }
    if (_descriptionText) _descriptionText->color = description;
}

void NewbieTrainingQuestItemUI::OnClaimClicked() {
    if (!_trainingManager) return;
    const NewbieTrainingQuestProgress* entry = _trainingManager->GetQuestProgress(_questIndex);
    // Reads the entry again at the click, because the button shows the state of the last refresh,
    // which may be out of date.
    if (!entry || !entry->isCompleted || entry->isRewardClaimed) return;
    if (_trainingManager->ClaimQuestReward(_questIndex)) RefreshUI(false);
}

void NewbieTrainingQuestItemUI::OnShortcutClicked() {
    const NewbieTrainingDataSO* row = QuestData();
    R route{};
    // Without a route the click ends here and the training screen stays open.
    if (!row || !RouteOf(row->condition, route)) return;
    // The route is started without being awaited, so the training screen is hidden without waiting
    // for it to finish.
    if (auto routes = Managers::Find<AcquisitionRouteManager>())
        routes->ExecuteAcquisitionRoute(route).Forget();
    if (auto ui = UIManager::Find()) ui->Hide<NewbieTrainingUI>();
}

void NewbieTrainingQuestItemUI::OnDestroy() {
    // Ends the bar's tween with the row, and the button connections go too, as their handlers are
    // bound to this object.
    if (_progressBar) engine::Tweens::Kill(_progressBar.Get());
    if (_claimButton) _claimButton->onClick.DisconnectOwner(this);
    if (_shortcutButton) _shortcutButton->onClick.DisconnectOwner(this);
}

}  // namespace cb
