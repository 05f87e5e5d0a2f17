// The screen on which the player unlocks, levels up and promotes one minion: its name, rarity,
// race and model, and below them the content of the unlock, level-up or promotion tab with one
// button that does it. Arrows step through all minions of the table.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "meta/minions/screens/minion_widgets.h"
#include "ui/framework/ui_base.h"

namespace engine {
// These types appear below only inside Ref, so declaring them is enough here; a source file that
// calls their members needs the full headers.
class Button;
class Node;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// MinionStatRows and EMinionRarity are missing from this list because they are used as complete
// types, through a vector pair and by-value parameters.
class CurrencyManager;
class MinionCostBox;
class MinionLevelBox;
class MinionManager;
class MinionPreview;
class MinionSkillBox;
class MinionStatBox;
class RedDotComponent;
struct CurrencyChangedEventData;
struct MinionGradeInfo;
struct MinionDataSO;
struct MinionPromotionPreview;
struct MinionResultPayload;
struct MinionSaveData;

// The screen keeps one current minion and one mode, and the content boxes, button text and cached
// stat groups all belong to that pair. A change of minion or mode therefore concerns the boxes and
// caches as well as the two fields.
class MinionUpgradeUI : public UIBase {
public:
    // Unlock has no tab of its own among the widgets: there are tab buttons for level-up and
    // promotion only.
    enum class UpgradeMode : int32_t { LevelUp = 0, RankUp = 1, Unlock = 2 };
    using StatGroups = std::vector<std::pair<std::string, MinionStatRows>>;

    // From here to uiMaxKey, every field is also named in FIELDS below.
    engine::Ref<MinionPreview> minionDisplay;
    engine::Ref<engine::UiText> minionNameText, minionGradeText, minionRaceText;
    engine::Ref<engine::UiImage> minionGradeBG, minionRaceBG;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<engine::Node> content;
    // These three hold prefab names, not references, and the boxes made at runtime are held
    // separately in the private _active fields.
    std::string minionLevelBoxPrefab = "MinionLevelBox";
    std::string minionStatBoxPrefab = "MinionStatBox";
    std::string minionSkillBoxPrefab = "MinionSkillBox";
    engine::Ref<MinionCostBox> _costBox;
    engine::Ref<engine::Button> upgradeButton, closeButton, upgradeTab, rankupTab, prevMinionButton,
        nextMinionButton;
    engine::Ref<engine::UiText> upButtonText;
    engine::Ref<RedDotComponent> _upgradeButtonRedDot, _rankupTabRedDot;
    engine::Ref<engine::UiImage> upgradeTabBgImage, upgradeTabIcon, rankupTabBgImage, rankupTabIcon;
    engine::Ref<engine::UiText> upgradeTabText, rankupTabText;
    // Inactive colours lower only red, green and blue, to 0.6 for the background and 0.7 for icon
    // and text. Alpha stays 1, so an inactive tab is darker but not transparent.
    engine::Color _activeBgColor{1, 1, 1, 1}, _inactiveBgColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color _activeIconColor{1, 1, 1, 1}, _inactiveIconColor{0.7f, 0.7f, 0.7f, 1};
    engine::Color _activeTextColor{1, 1, 1, 1}, _inactiveTextColor{0.7f, 0.7f, 0.7f, 1};
    // Both limits start with the same text key, yet they are separate fields, so either message
    // can be changed without touching the other.
    std::string maxRankupToastKey = "minion_overspec", maxLevelupToastKey = "minion_overspec";
    std::string successionKey = "minion_succession", uiAttackKey = "ui_attack";
    std::string eliteBossDmgBonusKey = "elite_boss_damage_bonus";
    std::string levelUpButtonKey = "minion_levelup", rankUpButtonKey = "minion_upgrade";
    std::string unlockButtonKey = "unlock_prefix", passiveATKKey = "minion_passive_atk", uiMaxKey = "ui_max";
    // A field added above must be added to this list too, under exactly the same name, or it is
    // left out of whatever works through FIELDS. The private runtime state is deliberately not
    // listed.
    FIELDS(minionDisplay, minionNameText, minionGradeText, minionRaceText, minionGradeBG, minionRaceBG,
           _scrollRect, content, minionLevelBoxPrefab, minionStatBoxPrefab, minionSkillBoxPrefab, _costBox,
           upgradeButton, closeButton, upgradeTab, rankupTab, prevMinionButton, nextMinionButton,
           upButtonText, _upgradeButtonRedDot, _rankupTabRedDot, upgradeTabBgImage, upgradeTabIcon,
           rankupTabBgImage, rankupTabIcon, upgradeTabText, rankupTabText, _activeBgColor, _inactiveBgColor,
           _activeIconColor, _inactiveIconColor, _activeTextColor, _inactiveTextColor, maxRankupToastKey,
           maxLevelupToastKey, successionKey, uiAttackKey, eliteBossDmgBonusKey, levelUpButtonKey,
           rankUpButtonKey, unlockButtonKey, passiveATKKey, uiMaxKey)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void RefreshUI();
    void ChangeTab(UpgradeMode mode);
    void ClearCache();
    UpgradeMode Mode() const { return _upgradeMode; }
    int32_t CurrentMinionId() const;
    bool CurrentMinionUnlocked() const;
    // This hands out the member itself, not a copy, so the caller sees boxes come and go as the
    // content is rebuilt and should not hold iterators across a refresh.
    const std::vector<engine::Ref<MinionStatBox>>& StatBoxes() const { return _activeStatBoxes; }
    MinionSkillBox* SkillBox() const;
    // The taps, also for the driver and tests.
    void OnUpgradeButtonClicked();
    // Both arrows share StepMinion and differ only in sign, -1 for back and +1 for forward.
    void OnPrevMinionButtonClicked() { StepMinion(-1); }
    void OnNextMinionButtonClicked() { StepMinion(+1); }

private:
    void OnCreate() override;
    void Bind(bool bind);
    void OnUpgradeTabClicked();
    void OnRankupTabClicked();
    void OnCloseButtonClicked();
    void OnCurrencyChanged(const CurrencyChangedEventData& event);
    engine::Task<> TryUpgrade();
    // Unlike its two neighbours this returns no task, so a caller has nothing to await.
    void TryUnlock();
    engine::Task<> TryLevelUp();
    engine::Task<> TryRankUp();
    // The earlier rarity and rank come in as plain values because the save data passed here
    // already describes the minion after the promotion. The method is const and reports only
    // through the payload.
    void AddRankUpChanges(MinionResultPayload& payload, const MinionDataSO& row, EMinionRarity rarityBefore,
                          int32_t rankBefore, const MinionSaveData& after) const;
    // The result popup over the screen, which then shows the minion as it now stands.
    void ShowResult(const MinionResultPayload& payload);
    void ClearContent();
    void SetMinionInfo();
    void UpdateBottomTabVisuals();
    void SetButtonVisual(engine::UiImage* bg, engine::UiImage* icon, engine::UiText* text, bool active);
    void SetupUnlockUI();
    void SetupLevelUpUI();
    void SetupRankUpUI();
    // Being const, this cannot fill _cachedRankUpData itself; storing the returned groups is up to
    // the caller.
    StatGroups RankUpStatGroups(const MinionGradeInfo& current, const MinionGradeInfo& next) const;
    void ShowNextRank(int32_t id, EMinionRarity shown, const MinionGradeInfo& current,
                      const MinionPromotionPreview& next);
    void ShowMaxRank(int32_t id, EMinionRarity shown, const MinionGradeInfo& current);
    engine::Task<> SetScrollPositionAsync();
    void UpdateUpgradeButtonRedDot();
    void StepMinion(int32_t direction);
    // Const, so it only finds the neighbouring minion and hands it back; making it the current one
    // is left to non-const code.
    std::shared_ptr<MinionSaveData> StepFrom(int32_t direction) const;
    MinionLevelBox* AddLevelBox();
    MinionStatBox* AddStatBox();
    MinionSkillBox* AddSkillBox();
    void SetButtonText(const std::string& key);

    engine::Ref<MinionManager> _minionManager;
    engine::Ref<CurrencyManager> _currencyManager;
    // Null until a minion has been chosen, and shared with other holders of the same save data.
    std::shared_ptr<MinionSaveData> _curMinionData;
    UpgradeMode _upgradeMode = UpgradeMode::LevelUp;
    engine::Ref<MinionLevelBox> _activeLevelBox;
    // Several stat boxes can be shown at once, whereas there is one slot each for the level box
    // and the skill box.
    std::vector<engine::Ref<MinionStatBox>> _activeStatBoxes;
    engine::Ref<MinionSkillBox> _activeSkillBox;
    // Both dropped together: a rebuild of one must never leave the other with another minion's rows.
    std::optional<StatGroups> _cachedLevelUpData, _cachedRankUpData;
};

}  // namespace cb
