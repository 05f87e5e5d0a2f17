// The result screen's pay-out: the stage's rewards granted into the wallet, the equipment and the
// chips, written into the result so that the screen can list them, and saved before anything is
// shown; and the double reward, everything once more after a rewarded advert, three times a day.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/flow/battle_types.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/stage/stage_gain_totals.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/battle_modes.h"
#include "battle/screens/game_result_ui.h"
#include "battle/screens/screen_links.h"
#include "battle/screens/screen_text.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/equipment/equipment_inventory_item.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

namespace {

// Pause in milliseconds after each cell's bounce, before the next cell starts.
constexpr int kBounceGapMs = 50;
// The reward cells' templates name their doubled badge so.
constexpr std::string_view kDoubledBadgeName = "Doubled";
// Half brightness at full opacity, for the double reward button once the day's uses are spent.
constexpr engine::Color kSpentTint{0.5f, 0.5f, 0.5f, 1};

// Grants a drop in the reporting form and lists what it made; its currencies are not listed.
void GrantClearDrop(CurrencyManager& wallet, GameResultData& result, ECurrencyType type, int32_t maxAmount) {
    // Gold as the type, or an amount below 1, counts as no drop: nothing is rolled or granted.
    if (type == ECurrencyType::Gold || maxAmount < 1) return;
    // The amount is rolled anew for each drop. The upper bound passed is one past maxAmount, so a
    // maxAmount of 3 passes 1 and 4.
    const int32_t count = engine::Random::Global().Range(1, maxAmount + 1);
    CurrencyManager::CurrencyMap granted;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    if (!wallet.ModifyCurrency(type, count, granted, chips, equipment, false, false)) return;
    // Appended rather than assigned, because the equipment drop, the chip drop and the other
    // rewards all collect in the same two lists.
    result.GeneratedEquipments.insert(result.GeneratedEquipments.end(), equipment.begin(), equipment.end());
    result.GeneratedChips.insert(result.GeneratedChips.end(), chips.begin(), chips.end());
}

// The stage's experience, gold, bunker material and unit kits, into the wallet and the result.
void GrantCurrencies(CurrencyManager& wallet, GameResultData& result, const StageGainTotals& totals) {
    // Each amount goes to the wallet only from 1 upwards, while the listing below keeps experience
    // and gold even at 0.
    if (totals.exp >= 1) wallet.ModifyCurrency(ECurrencyType::EXP, totals.exp, false, false);
    if (totals.gold >= 1) wallet.ModifyCurrency(ECurrencyType::Gold, totals.gold, false, false);
    if (totals.bunker >= 1) wallet.ModifyCurrency(ECurrencyType::BunkerUncommon, totals.bunker, false, false);

    // Starts the listing from an empty map, so this function has to run before GrantOtherRewards,
    // whose entries would otherwise be wiped.
    result.AcquiredItems = GameResultData::ItemMap{};
    result.AcquiredItems.InsertOrAssign(ECurrencyType::EXP, totals.exp);
    result.AcquiredItems.InsertOrAssign(ECurrencyType::Gold, totals.gold);
    if (totals.bunker >= 1) result.AcquiredItems.InsertOrAssign(ECurrencyType::BunkerUncommon, totals.bunker);

    // The stage gives only a number of kits. The wallet settles which ones and reports them in the
    // map, and those concrete kits are what the result lists and what a double reward repeats.
    if (totals.kits >= 1) {
        CurrencyManager::CurrencyMap kits;
        if (wallet.HandleStageRandomKitReward(totals.kits, kits))
            for (const auto& [kit, amount] : kits) result.AcquiredItems[kit] += amount;
    }
}

// The extra rewards of other kinds, with the chips and gear that they make.
void GrantOtherRewards(CurrencyManager& wallet, GameResultData& result,
                       const engine::OrderedMap<ECurrencyType, int32_t>& others) {
    for (const auto& [type, amount] : others) {
        if (amount < 1) continue;
        CurrencyManager::CurrencyMap granted;
        std::vector<std::shared_ptr<Chip>> chips;
        std::vector<std::shared_ptr<Equipment>> equipment;
        // A refused grant skips this entry alone, and the remaining types are still tried.
        if (!wallet.ModifyCurrency(type, amount, granted, chips, equipment, false, false)) continue;
        // The listing follows what the wallet reports as obtained, not the type that was asked
        // for, and adds to an amount already listed for the same currency.
        for (const auto& [obtained, count] : granted)
            if (count >= 1) result.AcquiredItems[obtained] += count;
        result.GeneratedChips.insert(result.GeneratedChips.end(), chips.begin(), chips.end());
        result.GeneratedEquipments.insert(result.GeneratedEquipments.end(), equipment.begin(),
                                          equipment.end());
    }
}

}  // namespace

// Raises an amount by a fraction of itself and rounds it: 120 at a ratio of 0.25 becomes 150. An
// amount or ratio of 0 or less returns the amount untouched, and a boosted amount never falls
// below 1.
int32_t GameResultUI::ApplyExpRatio(int32_t amount, float ratio) {
    if (amount <= 0 || ratio <= 0) return amount;
    const float boosted = static_cast<float>(amount) * (1 + ratio);
    return std::max(1, engine::RoundToInt<int32_t>(boosted));
}

// Leaves the amount as it is when the guild raid mode is not present. Otherwise that mode's ratio
// goes through ApplyExpRatio, where a ratio of 0 changes nothing either.
int32_t GameResultUI::ApplyGuildExpBonus(int32_t amount) {
    if (amount <= 0) return amount;
    const BattleMode& guild = BattleModes::Of(GameModeType::GuildRaid);
    if (!guild.IsPresent()) return amount;
    return ApplyExpRatio(amount, guild.ExpBonusRatio());
}

// ---------------------------------------------------------------- the grant

engine::Task<> GameResultUI::ApplyStageRewards() {
    co_await engine::EndOfFrame();
    // What was granted before an error is saved all the same, and the failure is announced: a
    // silent stop would leave granted currencies unsaved and the listeners waiting.
    bool failed = false;
    // A grant that runs to its end leaves from inside this block, so the saving further down
    // belongs to the error path alone.
    try {
        co_await GrantStageRewardsAsync();
        co_return;
    } catch (const engine::MissingObject&) {
        // Passed on to the caller with no save and no failure event. This handler and the next
        // stand before the general one because the first handler that matches is the one that
        // runs.
        throw;
    } catch (const engine::TaskCanceled&) {
        throw;  // the game is ending: no failure of the grant, and no save could run now
    } catch (const std::exception& error) {
        engine::Log::Error("the stage rewards could not be granted in full: {}", error.what());
        failed = true;
    }
    if (!failed) co_return;
    try {
        // The result's lists tell what had been made before the error, so equipment and chips are
        // saved only if some were. Currencies have no such test and are saved whenever the wallet
        // exists.
        if (_resultData && !_resultData->GeneratedEquipments.empty())
            co_await ScreenLinks::SaveEquipmentDataAsync();
        if (_resultData && !_resultData->GeneratedChips.empty()) co_await ScreenLinks::SaveChipDataAsync();
        if (auto wallet = Managers::Find<CurrencyManager>()) co_await wallet->SaveCurrencyDataAsync();
    } catch (const std::exception& error) {
        // An error while saving is only logged, so that the failure event below still reaches its
        // listeners.
        engine::Log::Error("the stage rewards granted so far could not be saved: {}", error.what());
    }
    EventManager::Dispatch(GameEventType::StageRewardsSaveFailed);
}

engine::Task<> GameResultUI::GrantStageRewardsAsync() {
    auto stages = Managers::Find<StageManager>();
    auto levels = Managers::Find<LevelManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    // Everything the grant needs is tested before the first change. If something is missing, the
    // failure is announced here and the normal return keeps ApplyStageRewards from announcing it a
    // second time.
    if (!stages || !stages->CurrentStageData || !levels || !wallet || !_resultData) {
        EventManager::Dispatch(GameEventType::StageRewardsSaveFailed);
        co_return;
    }
    // A copy, because the wait for the extra rewards lies ahead and the manager's current stage
    // could be replaced meanwhile.
    const StageDataSO stage = *stages->CurrentStageData;
    GameResultData& result = *_resultData;
    // Emptied first, since every grant below appends and the double reward later copies whatever
    // these lists hold.
    result.GeneratedEquipments.clear();
    result.GeneratedChips.clear();

    const int32_t level = levels->CurrentLevel();
    StageGainTotals totals = StageGainTotals::Of(stage);
    // Levels below 2 ask for no extra rewards. The extras join the totals before the experience
    // bonus is worked out, so experience that they add is raised along with the stage's own.
    if (level >= 2) {
        const auto extra = co_await stages->GetAllExtraRewardsForLevelAsync(stage.stageID, level, _isCleared);
        for (const auto& [type, amount] : extra) totals.Add(type, amount);
    }
    if (!wallet) co_return;

    // One bonus or the other, never both: normal and elite stages use the equipment's bonus if
    // that service exists, and everything else goes through the guild bonus.
    totals.exp = stage_ids::IsNormalOrElite(stage.stageID) && ScreenLinks::HasEquipmentService()
                     ? ScreenLinks::ApplyOutGameExpBonuses(totals.exp)
                     : ApplyGuildExpBonus(totals.exp);

    GrantCurrencies(*wallet, result, totals);
    GrantOtherRewards(*wallet, result, totals.others);

    // Only these two drops depend on the stage being cleared here; the totals above are granted
    // after a defeat as well.
    if (_isCleared) {
        GrantClearDrop(*wallet, result, stage.clearEquipReward, stage.equipDropAmount);
        GrantClearDrop(*wallet, result, stage.clearChipReward, stage.chipDorpAmount);
    }
    // The box is opened whether or not the stage was cleared. It comes before the achievement
    // count, so that equipment it puts into the result's list is counted too.
    if (_gameModeType == GameModeType::Lucky) OpenLuckySpecialBox(stage.stageID);
    if (_gameModeType == GameModeType::Lucky && _isCleared) {
        const int32_t count = ScreenLinks::CountLuckyAchievementEquipment(result.GeneratedEquipments);
        if (count >= 1) {
            EventManager::Dispatch(GameEventType::LuckyDungeonEquipmentGet,
                                   LuckyDungeonEquipmentGetEventData(count));
        }
    }

    // Saves are awaited one after another, and the success event comes last. An error in any of
    // them skips that event and lands in ApplyStageRewards, which announces the failure instead.
    if (!result.GeneratedEquipments.empty() && ScreenLinks::HasEquipmentService())
        co_await ScreenLinks::SaveEquipmentDataAsync();
    if (!result.GeneratedChips.empty()) co_await ScreenLinks::SaveChipDataAsync();
    // Looked up again, because the wallet may have gone during the saves before it.
    if (auto still = Managers::Find<CurrencyManager>()) co_await still->SaveCurrencyDataAsync();
    EventManager::Dispatch(GameEventType::StageRewardsSaved);
}

void GameResultUI::OpenLuckySpecialBox(int32_t stageId) {
    if (!_resultData) return;
    BattleModes::Of(GameModeType::Lucky)
        .OpenSpecialBox(stageId, _resultData->GeneratedEquipments, _resultData->GeneratedChips,
                        _specialBoxPayload);
}

// ---------------------------------------------------------------- the double reward button

void GameResultUI::UpdateDoubleRewardButton() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!_doubleRewardButton || !wallet) return;
    // Uses left today: a limit of 3 with 1 already counted leaves 2, and that number is put into
    // the button's text along with the limit.
    const int32_t remaining = MAX_DAILY_DOUBLE_REWARD - wallet->GetDailyDoubleRewardCount();
    if (_doubleRewardButtonText) {
        // The order sets the priority: a claimed reward wins over a running advert, and the count
        // shows only when neither applies. If the count's text cannot be composed, the label is
        // left empty.
        if (_hasUsedDoubleReward)
            _doubleRewardButtonText->SetText(ScreenText::TableText("reward_received"));
        else if (_isProcessingDoubleReward)
            _doubleRewardButtonText->SetText(ScreenText::TableText("watching_ad"));
        else
            _doubleRewardButtonText->SetText(engine::TryCompose(ScreenText::TableText("double_reward_count"),
                                                                remaining, MAX_DAILY_DOUBLE_REWARD)
                                                 .value_or(""));
    }
    // Set from the running advert first; the branch for spent uses further down can then only
    // switch the button off, not on again.
    _doubleRewardButton->interactable = !_isProcessingDoubleReward;
    auto* image = _doubleRewardButton->GetNode()->GetComponent<engine::UiImage>();
    if (!image) return;
    if (_hasUsedDoubleReward) {
        // Once claimed, the button disappears from this result screen instead of staying as a grey
        // one.
        _doubleRewardButton->GetNode()->SetActive(false);
        return;
    }
    if (remaining > 0) {
        image->color = engine::Color::White();
    } else {
        image->color = kSpentTint;
        _doubleRewardButton->interactable = false;
    }
}

void GameResultUI::OnDoubleRewardButtonClicked() {
    // A reward already claimed or a spent daily limit answers with a toast, while a click during a
    // running advert, or without the wallet, is ignored silently.
    if (_hasUsedDoubleReward) {
        ToastManager::ShowToast(kDoubleRewardToast);
        return;
    }
    auto wallet = Managers::Find<CurrencyManager>();
    if (_isProcessingDoubleReward || !wallet) return;
    if (!wallet->CanUseDoubleReward()) {
        ToastManager::ShowToast(kDoubleRewardToast);
        return;
    }
    if (!_rewardedAdManager || !_resultData) return;
    // Set before the advert is requested, so that another click meanwhile stops at the test above.
    // It is cleared by OnDoubleRewardAdFailed or at the end of ProcessDoubleRewardAsync.
    _isProcessingDoubleReward = true;
    UpdateDoubleRewardButton();
    // The advert may answer after this screen is gone. The callbacks therefore hold a checked
    // reference and do nothing once it is empty, where a plain pointer would dangle.
    engine::Ref<GameResultUI> self(this);
    _rewardedAdManager->ShowRewardedAd(
        "reward_2x",
        [self] {
            if (self) self->OnDoubleRewardAdCompleted();
        },
        [self] {
            if (self) self->OnDoubleRewardAdFailed();
        });
}

// Nobody waits for this task, which is why ProcessDoubleRewardAsync catches its own errors and
// resets the button itself.
void GameResultUI::OnDoubleRewardAdCompleted() { ProcessDoubleRewardAsync().Forget(); }

void GameResultUI::OnDoubleRewardAdFailed() {
    // Neither the daily count nor the claimed flag is touched, so a failed advert costs no use and
    // the player can try again.
    _isProcessingDoubleReward = false;
    UpdateDoubleRewardButton();
}

// ---------------------------------------------------------------- doubling

engine::Task<> GameResultUI::ProcessDoubleRewardAsync() {
    try {
        co_await engine::NextFrame();  // back on the main loop, whatever context the advert used
        auto wallet = Managers::Find<CurrencyManager>();
        // Tested again because the advert took time. The claimed flag also stops a repeated
        // completion from granting twice. The throw leads to the handler below, so the button is
        // still restored.
        if (IsDestroyPending() || _hasUsedDoubleReward || !wallet || !_resultData)
            throw engine::TaskCanceled();
        const GameResultData& result = *_resultData;

        // Read before anything is granted or animated, while the cells still hold the single
        // amounts.
        const std::optional<GameResultData::ItemMap> shown = ShownRewardAmounts();
        // There is no wait between the grant and the claimed flag, so a second completion cannot
        // slip in between them and find the reward unclaimed.
        GrantRewardsAgain(result, *wallet);
        wallet->IncrementDailyDoubleRewardCount();
        _hasUsedDoubleReward = true;
        EventManager::Dispatch(GameEventType::DoubleRewardClaimed);

        // The reward is already granted here, so a hidden screen or an empty display order skips
        // only the animation.
        if (GetNode()->ActiveInHierarchy() && !_rewardDisplayOrder.empty())
            co_await PlayDoubleRewardBouncesAsync();
        if (shown) ShowDoubledAmounts(result, *shown);
    } catch (const std::exception&) {
        // Cancelled, gone or failed: the doubling ends where it is.
    }
    // Reached after success and after a caught error alike; otherwise the button would stay locked
    // in its advert state.
    _isProcessingDoubleReward = false;
    if (!IsDestroyed()) UpdateDoubleRewardButton();
}

// What the reward cells show before the doubling, so that each counts on from there; none while
// the screen is hidden.
std::optional<GameResultData::ItemMap> GameResultUI::ShownRewardAmounts() const {
    if (!GetNode()->ActiveInHierarchy() || _rewardItemDisplayComponents.empty()) return std::nullopt;
    // Keyed by currency, so if two cells show the same one, the later cell's amount is kept.
    GameResultData::ItemMap shown;
    for (auto& cell : _rewardItemDisplayComponents)
        if (cell) shown.InsertOrAssign(cell->GetCurrencyType(), cell->GetAmount());
    return shown;
}

// The battle's rewards once more: the currencies, and copies of the equipment and chips it made.
void GameResultUI::GrantRewardsAgain(const GameResultData& result, CurrencyManager& wallet) {
    // Repeats the amounts listed in the result, so random kits come out as the same kits and are
    // not drawn anew. Entries of 0, such as a stage without gold, are passed over.
    for (const auto& [type, amount] : result.AcquiredItems)
        if (amount > 0) wallet.ModifyCurrency(type, amount, false, false);
    wallet.SaveCurrencyDataAsync().Forget();

    // Copies need both services. Without either one the currencies stay doubled, but no item is
    // copied and no item cell changes its quantity.
    if (!ScreenLinks::HasEquipmentService() || !ScreenLinks::HasChipService()) return;
    for (const auto& equipment : result.GeneratedEquipments) ScreenLinks::AddEquipmentCopy(equipment);
    for (const auto& chip : result.GeneratedChips) ScreenLinks::AddDoubleRewardChipCopy(chip);
    if (!result.GeneratedChips.empty()) ScreenLinks::SaveChipDataAsync().Forget();
    // Changes only what the cells show; the copies themselves were added above.
    for (auto& cell : _rewardEquipmentInventoryItems)
        if (cell) cell->UpdateQuantityDisplay(DOUBLE_REWARD_MULTIPLIER);
    for (auto& cell : _rewardChipInventoryItems)
        if (cell) cell->UpdateQuantityDisplay(DOUBLE_REWARD_MULTIPLIER);
}

void GameResultUI::ShowDoubledAmounts(const GameResultData& result, const GameResultData::ItemMap& shown) {
    for (auto& cell : _rewardItemDisplayComponents) {
        if (!cell) continue;
        const int32_t* amount = result.AcquiredItems.Find(cell->GetCurrencyType());
        // A cell whose currency is not in the result keeps its amount.
        if (!amount) continue;
        const int32_t* before = shown.Find(cell->GetCurrencyType());
        // The listed amount is still the single one, because the second grant does not write to
        // the result. With a multiplier of 2, a listed 40 counts up from the 40 shown to 80.
        cell->UpdateAmount(*amount * DOUBLE_REWARD_MULTIPLIER, true,
                           before ? std::optional<int>(*before) : std::nullopt);
    }
}

engine::Task<> GameResultUI::PlayDoubleRewardBouncesAsync() {
    for (auto& cell : _rewardItemDisplayComponents)
        if (cell) cell->SetDoubleRewardDisplay(true);
    for (auto& cell : _rewardEquipmentInventoryItems)
        if (cell) cell->SetDoubleRewardDisplay(true);
    for (auto& cell : _rewardChipInventoryItems)
        if (cell) cell->SetDoubleRewardDisplay(true);
    std::vector<engine::Node*> cells;
    for (const auto& node : _rewardDisplayOrder)
        if (node) cells.push_back(node.Get());
    // Done after all the cells were switched to the doubled display, so that the heights compared
    // are those of that display, and before the first bounce.
    LineUpDoubledBadges(cells);
    // Iterates over a copy, because the member list could change during the waits and invalidate
    // the loop. The references are tested again in each round, since a node can vanish meanwhile.
    const std::vector<engine::Ref<engine::Node>> order = _rewardDisplayOrder;
    for (const auto& node : order) {
        if (IsDestroyPending()) co_return;
        if (!node) continue;
        // Each bounce is awaited before the next begins, and the first component type found on the
        // node decides which bounce is played.
        if (auto* item = node->GetComponent<ItemDisplayComponent>())
            co_await item->PlayDoubleIconBounceAsync();
        else if (auto* equipment = node->GetComponent<EquipmentInventoryItem>())
            co_await equipment->PlayDoubleIconBounceAsync();
        else if (auto* chip = node->GetComponent<ChipInventoryItem>())
            co_await chip->PlayDoubleIconBounceAsync();
        co_await engine::RealDelayMs(kBounceGapMs, DestroyToken());
    }
}

// Within a row of rewards the doubled badges stand in one line: an equipment cell raises its badge
// clear of its tier badge, so the cells beside it raise theirs to the same height.
void GameResultUI::LineUpDoubledBadges(const std::vector<engine::Node*>& cells) {
    struct Badge {
        long row;  // the cell's bottom edge
        engine::RectTransform* rect;
    };
    std::vector<Badge> badges;
    for (const engine::Node* node : cells) {
        const auto* cell = node->GetComponent<engine::RectTransform>();
        const engine::Node* badge = node->FindDescendant(kDoubledBadgeName);
        auto* rect = badge ? badge->GetComponent<engine::RectTransform>() : nullptr;
        // Cells without a badge or a rectangle are left out. The bottom edge is rounded to a whole
        // number so that tiny differences do not split a row: 99.8 and 100.3 both give 100.
        if (cell && rect) badges.push_back({std::lround(cell->WorldRect().Bottom()), rect});
    }
    for (const Badge& badge : badges) {
        // Each badge takes the greatest height in its row and keeps its own x. Heights of 10, 24
        // and 10 all end at 24; moving badges during the loop is harmless, as the row's maximum
        // stays the same.
        float highest = badge.rect->AnchoredPosition().y;
        for (const Badge& other : badges)
            if (other.row == badge.row) highest = std::max(highest, other.rect->AnchoredPosition().y);
        badge.rect->SetAnchoredPosition({badge.rect->AnchoredPosition().x, highest});
    }
}

}  // namespace cb
