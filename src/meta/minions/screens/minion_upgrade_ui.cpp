/*
 * Runs the screen that unlocks, levels up and promotes one minion. The held save entry and the
 * mode decide what is drawn: RefreshUI destroys the old boxes and builds those of the current
 * mode, so changes of tab, minion or currency all lead back to it. The upgrade button asks the
 * manager to make the change, and after a level-up or promotion ShowResult opens the result popup
 * and redraws. Stat rows are cached between redraws, so a change of minion, level or rank has to
 * call ClearCache before RefreshUI.
 */
#include "meta/minions/screens/minion_upgrade_ui.h"

#include <fmt/format.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_display_icon.h"
#include "meta/minions/screens/minion_main_ui.h"
#include "meta/minions/screens/minion_preview.h"
#include "meta/minions/screens/minion_result_payload.h"
#include "meta/minions/screens/minion_result_popup.h"
#include "meta/minions/screens/minion_skill_box.h"
#include "meta/minions/screens/minion_utility.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(MinionUpgradeUI, "minionGradeBG", "minionRaceBG", "minionRaceText", "prevMinionButton",
                "nextMinionButton", "_upgradeButtonRedDot", "_rankupTabRedDot", "upgradeTabBgImage",
                "upgradeTabIcon", "rankupTabBgImage", "rankupTabIcon", "upgradeTabText", "rankupTabText",
                "minionGradeText");

namespace {

constexpr float kUnlockToastSeconds = 0.1f;
constexpr float kMaxToastSeconds = 0.5f;

std::string Percent(int32_t value) { return engine::Compose("+{0}%", value); }
// Shows at most one decimal and drops a zero: 2.5 gives "+2.5%", 3 gives "+3%".
std::string BonusPercent(float value) { return engine::Compose("+{0:0.#}%", value); }
std::string Plus(int32_t value) { return engine::Compose("+{0}", value); }

// Builds a table with a single row. Callers pass an empty label where the box header already names
// the stat.
MinionStatRows OneRow(std::string label, std::string current, std::string next) {
    MinionStatRows rows;
    rows.InsertOrAssign(std::move(label), {std::move(current), std::move(next)});
    return rows;
}

}  // namespace

void MinionUpgradeUI::OnCreate() {
    UIBase::OnCreate();
    // Set after the base call, so that this value is the one that stands.
    uiPosition = eUIPosition::SubUI;
}

MinionSkillBox* MinionUpgradeUI::SkillBox() const { return _activeSkillBox.Get(); }

// Returns 0 when no minion is held.
int32_t MinionUpgradeUI::CurrentMinionId() const { return _curMinionData ? _curMinionData->minionId : 0; }
bool MinionUpgradeUI::CurrentMinionUnlocked() const { return _curMinionData && _curMinionData->isUnlocked; }

void MinionUpgradeUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (!_minionManager) _minionManager = Managers::Find<MinionManager>();
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
    // Without a usable entry in the parameters the screen keeps the minion it showed last.
    if (const auto* entry = params.Get<std::shared_ptr<MinionSaveData>>(0); entry && *entry)
        _curMinionData = *entry;
    Bind(true);
    // Has to follow the assignment of the entry and precede the redraw. The promotion tab is not
    // chosen here; a caller that wants it calls ChangeTab after Show.
    _upgradeMode = _curMinionData && !_curMinionData->isUnlocked ? UpgradeMode::Unlock : UpgradeMode::LevelUp;
    RefreshUI();
}

// Drops the handlers, boxes and cached rows but keeps the held minion.
void MinionUpgradeUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Bind(false);
    ClearContent();
    ClearCache();
}

// Disconnects in both cases before it connects, so two calls with true still leave one handler per
// button and one currency subscription.
void MinionUpgradeUI::Bind(bool bind) {
    for (auto* button : {upgradeTab.Get(), rankupTab.Get(), upgradeButton.Get(), closeButton.Get(),
                         prevMinionButton.Get(), nextMinionButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &MinionUpgradeUI::OnCurrencyChanged);
    if (!bind) return;
    if (upgradeTab) upgradeTab->OnClick(this, &MinionUpgradeUI::OnUpgradeTabClicked);
    if (rankupTab) rankupTab->OnClick(this, &MinionUpgradeUI::OnRankupTabClicked);
    if (upgradeButton) upgradeButton->OnClick(this, &MinionUpgradeUI::OnUpgradeButtonClicked);
    if (closeButton) closeButton->OnClick(this, &MinionUpgradeUI::OnCloseButtonClicked);
    if (prevMinionButton) prevMinionButton->OnClick(this, &MinionUpgradeUI::OnPrevMinionButtonClicked);
    if (nextMinionButton) nextMinionButton->OnClick(this, &MinionUpgradeUI::OnNextMinionButtonClicked);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &MinionUpgradeUI::OnCurrencyChanged);
}

// The cached rows belong to one minion at one level and grade. If they outlived a change of
// either, the next redraw would show the old numbers.
void MinionUpgradeUI::ClearCache() {
    _cachedLevelUpData.reset();
    _cachedRankUpData.reset();
}

// ---------------------------------------------------------------- drawing

void MinionUpgradeUI::RefreshUI() {
    // The boxes of the last drawing go first, otherwise each redraw would add another set below
    // them.
    ClearContent();
    if (!_curMinionData) {
        if (minionDisplay) minionDisplay->ClearPreview();
        return;
    }
    SetMinionInfo();
    if (minionDisplay) minionDisplay->ShowPreview(_curMinionData->minionId);
    UpdateBottomTabVisuals();
    if (_upgradeMode == UpgradeMode::RankUp)
        SetupRankUpUI();
    else if (_upgradeMode == UpgradeMode::Unlock)
        SetupUnlockUI();
    else
        SetupLevelUpUI();
    // Started after the setup because it measures the new boxes. Nothing waits for it, so the rest
    // of the redraw finishes first.
    SetScrollPositionAsync().Forget();
    UpdateUpgradeButtonRedDot();
}

// Empties the handles along with the nodes, so a setup that adds no box leaves nothing stale
// behind.
void MinionUpgradeUI::ClearContent() {
    if (minionDisplay) minionDisplay->ClearPreview();
    if (_activeLevelBox) _activeLevelBox->GetNode()->Destroy();
    _activeLevelBox = {};
    DestroyAll(_activeStatBoxes);
    if (_activeSkillBox) _activeSkillBox->GetNode()->Destroy();
    _activeSkillBox = {};
}

void MinionUpgradeUI::SetMinionInfo() {
    if (!_minionManager) return;
    // Reads the entry from the manager by id instead of using the held one. If the entry or the
    // row is missing, the header texts stay as they were.
    auto entry = _minionManager->GetMinionSaveData(CurrentMinionId());
    const MinionDataSO* row = _minionManager->GetMinionData(CurrentMinionId());
    if (!entry || !row) return;
    if (minionNameText) minionNameText->SetText(UIText::Get(row->name));
    if (minionGradeText) minionGradeText->SetText(MinionUtility::GetLocalizedRarity(entry->currentRarity));
    if (minionGradeBG)
        minionGradeBG->SetSprite(MinionUtility::GetMinionLevelFrameSprtie(entry->currentRarity));
    // The race frame is optional; without one the background keeps its sprite.
    if (minionRaceBG)
        if (auto frame = MinionUtility::GetFrameByRaceType(row->raceType))
            minionRaceBG->SetSprite(frame->path);
    if (minionRaceText) minionRaceText->SetText(MinionUtility::GetRaceType(row->raceType));
}

// A locked minion has neither a level nor a rank to raise, so both tabs are hidden and painting
// them is skipped.
void MinionUpgradeUI::UpdateBottomTabVisuals() {
    const bool shown = _upgradeMode != UpgradeMode::Unlock;
    if (upgradeTab) upgradeTab->GetNode()->SetActive(shown);
    if (rankupTab) rankupTab->GetNode()->SetActive(shown);
    if (!shown) return;
    SetButtonVisual(upgradeTabBgImage.Get(), upgradeTabIcon.Get(), upgradeTabText.Get(),
                    _upgradeMode == UpgradeMode::LevelUp);
    SetButtonVisual(rankupTabBgImage.Get(), rankupTabIcon.Get(), rankupTabText.Get(),
                    _upgradeMode == UpgradeMode::RankUp);
}

void MinionUpgradeUI::SetButtonVisual(engine::UiImage* bg, engine::UiImage* icon, engine::UiText* text,
                                      bool active) {
    if (bg) bg->color = active ? _activeBgColor : _inactiveBgColor;
    if (icon) icon->color = active ? _activeIconColor : _inactiveIconColor;
    if (text) text->color = active ? _activeTextColor : _inactiveTextColor;
}

void MinionUpgradeUI::SetButtonText(const std::string& key) {
    if (upButtonText) upButtonText->SetText(UIText::Get(key));
}

// Returns null without a content node, when the template fails or when it lacks the component, so
// callers test the result. The handle is replaced even then, which is why ClearContent has to have
// destroyed the earlier box.
MinionLevelBox* MinionUpgradeUI::AddLevelBox() {
    engine::Node* node =
        content ? engine::TemplateLibrary::Main().Instantiate(minionLevelBoxPrefab, content.Get()) : nullptr;
    auto* box = node ? node->GetComponent<MinionLevelBox>() : nullptr;
    _activeLevelBox = engine::Ref<MinionLevelBox>(box);
    return box;
}

MinionStatBox* MinionUpgradeUI::AddStatBox() {
    engine::Node* node =
        content ? engine::TemplateLibrary::Main().Instantiate(minionStatBoxPrefab, content.Get()) : nullptr;
    auto* box = node ? node->GetComponent<MinionStatBox>() : nullptr;
    // Several stat boxes can exist at once, so they are collected in a list, and failed ones are
    // left out.
    if (box) _activeStatBoxes.emplace_back(box);
    return box;
}

MinionSkillBox* MinionUpgradeUI::AddSkillBox() {
    engine::Node* node =
        content ? engine::TemplateLibrary::Main().Instantiate(minionSkillBoxPrefab, content.Get()) : nullptr;
    auto* box = node ? node->GetComponent<MinionSkillBox>() : nullptr;
    _activeSkillBox = engine::Ref<MinionSkillBox>(box);
    return box;
}

// Shows what the minion brings once unlocked: the values of level 1 and of rank 0 at its starting
// rarity. If either row is missing, only the button text is set.
void MinionUpgradeUI::SetupUnlockUI() {
    SetButtonText(unlockButtonKey);
    const MinionDataSO* row = _minionManager ? _minionManager->GetMinionData(CurrentMinionId()) : nullptr;
    if (!row) return;
    const int32_t id = row->id;
    const EMinionRarity rarity = row->minionRarity;
    const MinionUpgradeDataSO* level = _minionManager->GetUpgradeData(1);
    const MinionGradeInfo step = _minionManager->GetGradeInfo(id, rarity, 0);
    if (!level || !step.IsValid()) return;
    // A value of zero gets no box, so the player sees just the stats that the unlock really adds.
    if (step.atkInheritance > 0)
        if (MinionStatBox* box = AddStatBox())
            box->InitializeUnlockState(UIText::Get(successionKey),
                                       OneRow(UIText::Get(successionKey), "", Percent(step.atkInheritance)));
    if (step.eliteBossDmgBonus > 0)
        if (MinionStatBox* box = AddStatBox())
            box->InitializeUnlockState(UIText::Get(eliteBossDmgBonusKey),
                                       OneRow("", "", BonusPercent(step.eliteBossDmgBonus)));
    if (level->atkInc > 0)
        if (MinionStatBox* box = AddStatBox())
            box->InitializeUnlockState(UIText::Get(passiveATKKey), OneRow("", "", Plus(level->atkInc)));
    // Current and preview rarity are the same, so the skills up to the starting rarity appear open
    // and none glows.
    if (MinionSkillBox* skills = AddSkillBox()) skills->Initialize(id, rarity, rarity);
    if (_costBox && _currencyManager) {
        const ECurrencyType pieces = _minionManager->GetFragmentCurrencyType(id);
        const int32_t cost = _minionManager->GetRequiredFragmentsByStartRarity(
            id, rarity, _minionManager->GetMinRankForRarity(rarity));
        // Unlocking costs one currency, the minion's pieces; the second cost slot is passed as
        // null with zero amounts.
        _costBox->Initialize(_currencyManager->GetCurrencyData(pieces), cost,
                             _currencyManager->GetCurrency(pieces), nullptr, 0, 0);
    }
}

// Level n is compared with the row for n + 1: at level 9 the box reads 9 to 10 and the attack
// values come from rows 9 and 10. A missing next row means the top level is reached.
void MinionUpgradeUI::SetupLevelUpUI() {
    SetButtonText(levelUpButtonKey);
    if (!_minionManager || !_curMinionData || !_minionManager->GetMinionData(CurrentMinionId())) return;
    const int32_t level = _curMinionData->level;
    const MinionUpgradeDataSO* current = _minionManager->GetUpgradeData(level);
    const MinionUpgradeDataSO* next = _minionManager->GetUpgradeData(level + 1);
    // Without a row for the present level there is nothing to compare, so the content stays empty.
    if (!current) return;
    if (!next) {
        if (MinionLevelBox* box = AddLevelBox()) box->SetLevel(level, level, true);
        // At the top level the next value is replaced by the text for the maximum, and these rows
        // bypass the cache.
        if (MinionStatBox* box = AddStatBox())
            box->Initialize(UIText::Get(passiveATKKey),
                            OneRow("", std::to_string(current->atkInc), UIText::Get(uiMaxKey)), true, true);
        if (_costBox) _costBox->InitializeMax();
        return;
    }
    if (MinionLevelBox* box = AddLevelBox()) box->SetLevel(level, level + 1, false);
    // Built once and reused by later redraws, for instance after a currency event, until
    // ClearCache drops it.
    if (!_cachedLevelUpData)
        _cachedLevelUpData =
            StatGroups{{UIText::Get(passiveATKKey), OneRow("", Plus(current->atkInc), Plus(next->atkInc))}};
    for (const auto& [header, rows] : *_cachedLevelUpData)
        if (MinionStatBox* box = AddStatBox()) box->Initialize(header, rows, true, false);
    if (!_costBox || !_currencyManager) return;
    const bool first = next->currencyType != ECurrencyType::None;
    const bool second = next->fragment != ECurrencyType::None;
    // Either cost may be absent. With one missing, its slot gets null data and 0 owned; with both
    // missing, the cost box is left alone.
    if (!first && !second) return;
    auto owned = [&](ECurrencyType type) {
        return type == ECurrencyType::None ? 0 : _currencyManager->GetCurrency(type);
    };
    _costBox->Initialize(first ? _currencyManager->GetCurrencyData(next->currencyType) : nullptr,
                         next->currencyAmount, owned(next->currencyType),
                         second ? _currencyManager->GetCurrencyData(next->fragment) : nullptr,
                         next->fragmentAmount, owned(next->fragment));
}

// Picks between the next step and the top-rank view. The entry's own rank and rarity give the
// present grade, and the manager's preview gives the next one.
void MinionUpgradeUI::SetupRankUpUI() {
    SetButtonText(rankUpButtonKey);
    const MinionDataSO* row = _minionManager ? _minionManager->GetMinionData(CurrentMinionId()) : nullptr;
    if (!row || !_curMinionData) return;
    const int32_t id = row->id;
    const EMinionRarity rarity =
        _curMinionData->isUnlocked ? _curMinionData->currentRarity : row->minionRarity;
    MinionGradeInfo current = _minionManager->GetGradeInfo(id, rarity, _curMinionData->currentRank);
    // When the stored rank has no grade row, the lowest rank of that rarity stands in for it.
    if (!current.IsValid())
        current = _minionManager->GetGradeInfo(id, rarity, _minionManager->GetMinRankForRarity(rarity));
    const EMinionRarity shown = current.IsValid() ? current.minionRarity : row->minionRarity;
    const MinionPromotionPreview next = _minionManager->GetNextPromotionInfoForUI(id, *_curMinionData);
    // An invalid next grade means that no further promotion exists.
    if (next.grade.IsValid())
        ShowNextRank(id, shown, current, next);
    else
        ShowMaxRank(id, shown, current);
}

// A missing current grade counts as 0. The inheritance row is put in regardless; the bonus row
// needs a change: 5 to 5 adds none, 5 to 7.5 reads "+5%" and "+7.5%".
MinionUpgradeUI::StatGroups MinionUpgradeUI::RankUpStatGroups(const MinionGradeInfo& current,
                                                              const MinionGradeInfo& next) const {
    const int32_t inheritance = current.IsValid() ? current.atkInheritance : 0;
    const float bonus = current.IsValid() ? current.eliteBossDmgBonus : 0;
    StatGroups groups{
        {UIText::Get(successionKey), OneRow("", Percent(inheritance), Percent(next.atkInheritance))}};
    if (bonus != next.eliteBossDmgBonus)
        groups.push_back({UIText::Get(eliteBossDmgBonusKey),
                          OneRow("", BonusPercent(bonus), BonusPercent(next.eliteBossDmgBonus))});
    return groups;
}

// Uses the manager and the held minion without testing them, as SetupRankUpUI has done so; the
// same holds for ShowMaxRank.
void MinionUpgradeUI::ShowNextRank(int32_t id, EMinionRarity shown, const MinionGradeInfo& current,
                                   const MinionPromotionPreview& next) {
    const int32_t rank = _curMinionData->currentRank;
    if (MinionLevelBox* box = AddLevelBox())
        box->SetRank(shown, rank, next.grade.minionRarity, next.rank, false);
    if (!_cachedRankUpData) _cachedRankUpData = RankUpStatGroups(current, next.grade);
    for (const auto& [header, rows] : *_cachedRankUpData)
        if (MinionStatBox* box = AddStatBox()) box->Initialize(header, rows, true, false);
    // The next rarity is the preview. A step that stays within the rarity therefore glows on
    // nothing, while one that crosses into a new rarity marks the skill it would open.
    if (MinionSkillBox* skills = AddSkillBox()) skills->Initialize(id, shown, next.grade.minionRarity);
    if (_costBox && _currencyManager) {
        const ECurrencyType pieces = _minionManager->GetFragmentCurrencyType(id);
        _costBox->Initialize(_currencyManager->GetCurrencyData(pieces), next.grade.fragmentCost,
                             _currencyManager->GetCurrency(pieces), nullptr, 0, 0);
    }
}

void MinionUpgradeUI::ShowMaxRank(int32_t id, EMinionRarity shown, const MinionGradeInfo& current) {
    const int32_t rank = _curMinionData->currentRank;
    // The same rank stands on both sides, and the flag marks it as the maximum.
    if (MinionLevelBox* box = AddLevelBox()) box->SetRank(shown, rank, shown, rank, true);
    if (current.IsValid()) {
        if (MinionStatBox* box = AddStatBox())
            box->Initialize(UIText::Get(successionKey),
                            OneRow("", Percent(current.atkInheritance), UIText::Get(uiMaxKey)), true, true);
        if (MinionStatBox* box = AddStatBox())
            box->Initialize(UIText::Get(eliteBossDmgBonusKey),
                            OneRow("", BonusPercent(current.eliteBossDmgBonus), UIText::Get(uiMaxKey)), true,
                            true);
    }
    if (MinionSkillBox* skills = AddSkillBox()) skills->Initialize(id, shown, shown);
    if (_costBox) _costBox->InitializeMax();
}

// Rebuilds the layout and waits a frame before scrolling, so that the position applies to the new
// content size. The mode is read after the wait, so a tab switched in the meantime decides the
// position.
engine::Task<> MinionUpgradeUI::SetScrollPositionAsync() {
    try {
        if (content) engine::UiLayout::RebuildNow(content.Get());
        co_await engine::NextFrame();
        if (_scrollRect)
            _scrollRect->SetNormalizedPosition(1, _upgradeMode == UpgradeMode::Unlock ? 0.f : 1.f);
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on so that the task ends as cancelled; it is caught ahead of the
        // general handler, which would swallow it. Other errors are dropped because a wrong scroll
        // position does not stop the screen from working.
        throw;
    } catch (const std::exception&) {
    }
}

// Builds a chain of badge nodes per minion, from the minion's node to the tab and on to the
// button. It runs on each full redraw, which moves the two dots over to the minion now shown.
void MinionUpgradeUI::UpdateUpgradeButtonRedDot() {
    auto badges = Managers::Find<RedDotManager>();
    if (!badges || !_curMinionData || !_minionManager) return;
    const int32_t id = CurrentMinionId();
    const std::string base = MinionDisplayIcon::NodeId(id);
    const std::string tabNode = base + ".PromoteTab";
    const std::string buttonNode = tabNode + ".PromoteButton";
    if (_rankupTabRedDot) {
        // The tab node is added before the button node, which names it as its parent.
        badges->AddNode(tabNode, fmt::format("미니언 {} 승급 탭", id), base);
        badges->RegisterComponent(tabNode, _rankupTabRedDot.Get());
        // Starts dark; the promotion case below is the one place that lights it.
        _rankupTabRedDot->SetRedDotActive(false);
    }
    if (_upgradeButtonRedDot) {
        badges->AddNode(buttonNode, fmt::format("미니언 {} 랭크업 버튼", id), tabNode);
        badges->RegisterComponent(buttonNode, _upgradeButtonRedDot.Get());
    }
    auto setButton = [&](bool on) {
        if (_upgradeButtonRedDot) _upgradeButtonRedDot->SetRedDotActive(on);
    };
    if (_upgradeMode == UpgradeMode::Unlock && _minionManager->CanUnlockMinion(id, false)) {
        setButton(true);
        return;
    }
    if (_minionManager->CanPromote(id, false) && _upgradeMode != UpgradeMode::Unlock) {
        // With a promotion available, the tab dot is lit in both modes but the button dot on the
        // promotion tab alone: while levelling up, the button does something else.
        setButton(_upgradeMode == UpgradeMode::RankUp);
        if (_rankupTabRedDot) _rankupTabRedDot->SetRedDotActive(true);
        return;
    }
    setButton(false);
}

// ---------------------------------------------------------------- taps

void MinionUpgradeUI::ChangeTab(UpgradeMode mode) {
    // A locked minion stays in unlock mode whatever tab is asked for.
    if (!CurrentMinionUnlocked()) return;
    // Unlock is not accepted from outside; such a call just redraws the present tab.
    if (mode == UpgradeMode::LevelUp || mode == UpgradeMode::RankUp) _upgradeMode = mode;
    RefreshUI();
}

void MinionUpgradeUI::OnUpgradeTabClicked() {
    // A tap on the tab already open returns early and saves rebuilding the same content.
    if (_upgradeMode == UpgradeMode::LevelUp || !CurrentMinionUnlocked()) return;
    _upgradeMode = UpgradeMode::LevelUp;
    RefreshUI();
}

void MinionUpgradeUI::OnRankupTabClicked() {
    if (_upgradeMode == UpgradeMode::RankUp || !CurrentMinionUnlocked()) return;
    _upgradeMode = UpgradeMode::RankUp;
    RefreshUI();
}

void MinionUpgradeUI::OnUpgradeButtonClicked() {
    // The sound starts with the tap, before it is known whether the upgrade goes through.
    AudioUtils::PlaySFXUnscaled("upgrade", 1, 1).Forget();
    TryUpgrade().Forget();
}

// Level-up and promotion wait for the manager's asynchronous calls; an unlock completes within
// this call.
engine::Task<> MinionUpgradeUI::TryUpgrade() {
    if (_upgradeMode == UpgradeMode::RankUp)
        co_await TryRankUp();
    else if (_upgradeMode == UpgradeMode::Unlock)
        TryUnlock();
    else
        co_await TryLevelUp();
}

void MinionUpgradeUI::TryUnlock() {
    const MinionDataSO* row = _minionManager ? _minionManager->GetMinionData(CurrentMinionId()) : nullptr;
    if (!row || !_minionManager->CanUnlockMinion(row->id, true)) return;
    _minionManager->UnlockMinion(row->id);
    ToastManager::ShowToast(
        LocalizationManager::GetLocalizedTextFormat("skin_unlock_success", UIText::Get(row->name)),
        kUnlockToastSeconds, ToastType::Default);
    // Fetches the entry again so that the redraw works from the unlocked state, then moves on to
    // the level-up tab, because unlock mode no longer applies.
    _curMinionData = _minionManager->GetMinionSaveData(row->id);
    _upgradeMode = UpgradeMode::LevelUp;
    ClearCache();
    RefreshUI();
}

engine::Task<> MinionUpgradeUI::TryLevelUp() {
    std::shared_ptr<MinionSaveData> entry = _curMinionData;
    const MinionDataSO* row = _minionManager ? _minionManager->GetMinionData(CurrentMinionId()) : nullptr;
    if (!entry || !row) co_return;
    // The top level is checked before CanLevelUp, so the player gets the toast for the maximum and
    // not an ordinary refusal.
    if (!_minionManager->GetUpgradeData(entry->level + 1)) {
        ToastManager::ShowToast(UIText::Get(maxLevelupToastKey), kMaxToastSeconds, ToastType::Default);
        co_return;
    }
    if (!_minionManager->CanLevelUp(row->id, true)) co_return;
    // Copied before the wait, since the manager may raise the level in the same entry and the
    // popup needs both values.
    const int32_t levelBefore = entry->level;
    // A failed level-up ends here: no popup opens and the screen stays as drawn.
    if (!co_await _minionManager->LevelUpAsync(row->id)) co_return;
    auto after = _minionManager->GetMinionSaveData(row->id);
    MinionResultPayload payload;
    payload.IsLevelUp = true;
    payload.MinionId = row->id;
    payload.LevelBefore = levelBefore;
    payload.LevelAfter = after->level;
    // A level-up leaves the rarity alone, so both sides carry the same one.
    payload.CurrentRarity = payload.NextRarity = after->currentRarity;
    const MinionUpgradeDataSO* before = _minionManager->GetUpgradeData(levelBefore);
    const MinionUpgradeDataSO* now = _minionManager->GetUpgradeData(after->level);
    // The header goes in as a text key, because the popup translates it; the cached groups for the
    // screen's own boxes hold finished text instead.
    if (before && now)
        payload.StatGroups.push_back(
            {passiveATKKey, OneRow(UIText::Get(uiAttackKey), Plus(before->atkInc), Plus(now->atkInc))});
    ShowResult(payload);
}

engine::Task<> MinionUpgradeUI::TryRankUp() {
    std::shared_ptr<MinionSaveData> entry = _curMinionData;
    const MinionDataSO* row = _minionManager ? _minionManager->GetMinionData(CurrentMinionId()) : nullptr;
    if (!entry || !row) co_return;
    // No cost for a next step means the top rank, which gets its own toast before the general
    // check.
    if (!_minionManager->GetNextPromotionInfo(row->id, *entry).hasCost) {
        ToastManager::ShowToast(UIText::Get(maxRankupToastKey), kMaxToastSeconds, ToastType::Default);
        co_return;
    }
    if (!_minionManager->CanPromote(row->id, true)) co_return;
    // Level, rarity and rank are copied before the wait, because the old grade can no longer be
    // read from the entry once the promotion has changed it.
    const int32_t levelBefore = entry->level;
    const EMinionRarity rarityBefore = entry->currentRarity;
    const int32_t rankBefore = entry->currentRank;
    if (!co_await _minionManager->PromoteAsync(row->id)) co_return;
    auto after = _minionManager->GetMinionSaveData(row->id);
    MinionResultPayload payload;
    payload.MinionId = row->id;
    payload.LevelBefore = levelBefore;
    payload.LevelAfter = after->level;
    payload.CurrentRarity = rarityBefore;
    payload.NextRarity = after->currentRarity;
    AddRankUpChanges(payload, *row, rarityBefore, rankBefore, *after);
    ShowResult(payload);
}

// The inheritance, and the elite and boss bonus where it moved, from the grade before to the one
// reached; and the skill that opens at the rarity reached, if one does.
void MinionUpgradeUI::AddRankUpChanges(MinionResultPayload& payload, const MinionDataSO& row,
                                       EMinionRarity rarityBefore, int32_t rankBefore,
                                       const MinionSaveData& after) const {
    MinionGradeInfo before = _minionManager->GetGradeInfo(row.id, rarityBefore, rankBefore);
    const MinionGradeInfo now = _minionManager->GetGradeInfo(row.id, after.currentRarity, after.currentRank);
    if (!before.IsValid())
        before = _minionManager->GetGradeInfo(row.id, rarityBefore,
                                              _minionManager->GetMinRankForRarity(rarityBefore));
    // Both grades are needed for a comparison; with one missing the popup gets no stats, though
    // the skill is still looked up.
    if (before.IsValid() && now.IsValid()) {
        payload.StatGroups.push_back(
            {successionKey, OneRow("", Percent(before.atkInheritance), Percent(now.atkInheritance))});
        if (before.eliteBossDmgBonus != now.eliteBossDmgBonus)
            payload.StatGroups.push_back(
                {eliteBossDmgBonusKey,
                 OneRow("", BonusPercent(before.eliteBossDmgBonus), BonusPercent(now.eliteBossDmgBonus))});
    }
    // The list can also hold skills of lower rarities, so the rarity is matched exactly and the
    // first hit taken. A rank step within one rarity may set a skill here too; the popup ignores
    // it because its two rarities are equal.
    for (const MinionSkillDataSO* skill :
         _minionManager->GetUnlockedSkillData(row.skillType, after.currentRarity))
        if (skill->skillRarity == after.currentRarity) {
            payload.UnlockedSkill = skill;
            break;
        }
}

void MinionUpgradeUI::ShowResult(const MinionResultPayload& payload) {
    if (auto ui = UIManager::Find()) ui->Show<MinionResultPopup>({UIParam(payload)});
    // The level or rank has just moved, so the cached rows must go before the redraw. This happens
    // even when no popup could be shown.
    ClearCache();
    RefreshUI();
}

// Steps through the data rows in a ring. With five rows, back from index 0 gives (0 + 5 - 1) % 5 =
// 4, and forward from 4 gives 5 % 5 = 0. Adding the count first keeps the unsigned index from
// wrapping below zero. Returns null when the held minion is not among the rows.
std::shared_ptr<MinionSaveData> MinionUpgradeUI::StepFrom(int32_t direction) const {
    if (!_minionManager || !_curMinionData) return nullptr;
    const auto rows = _minionManager->GetAllMinionData();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->id != _curMinionData->minionId) continue;
        const size_t count = rows.size();
        const size_t to = direction < 0 ? (i + count - 1) % count : (i + 1) % count;
        return _minionManager->GetMinionSaveData(rows[to]->id);
    }
    return nullptr;
}

void MinionUpgradeUI::StepMinion(int32_t direction) {
    AudioUtils::PlayButtonClick(1);
    auto entry = StepFrom(direction);
    // With nowhere to step, the present minion and its cache stay untouched.
    if (!entry) return;
    _curMinionData = entry;
    ClearCache();
    // Choosing the mode here takes the player straight to what can be done: unlocking first, then
    // an available promotion, and levelling up otherwise.
    if (!entry->isUnlocked)
        _upgradeMode = UpgradeMode::Unlock;
    else if (_minionManager->CanPromote(entry->minionId, false))
        _upgradeMode = UpgradeMode::RankUp;
    else
        _upgradeMode = UpgradeMode::LevelUp;
    RefreshUI();
}

void MinionUpgradeUI::OnCloseButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    auto ui = UIManager::Find();
    if (!ui) return;
    // The main screen below is refreshed before this one hides, so that it takes in the changes
    // made here. When it is not open this step is skipped.
    if (MinionMainUI* main = ui->IsOpened<MinionMainUI>()) main->Refresh();
    ui->Hide(this);
}

// Costs owned and badge dots depend on the balance, so the whole screen is redrawn whichever
// currency changed. The cached stat rows stay, as they do not depend on it.
void MinionUpgradeUI::OnCurrencyChanged(const CurrencyChangedEventData&) { RefreshUI(); }

}  // namespace cb
