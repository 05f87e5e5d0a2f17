// The guild raid's lobby: the season's boss, the day's best three, the guild's and the player's
// damage of the day, the strengthen buff, the time to the reset, and whether the next battle is free
// or costs gems. It keeps no raid state of its own: it draws the guild's cached status and redraws
// whenever the guild announces a change.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class GuildRaidTop3RankingSlot;
class TopCurrencyBoxComponent;
struct GuildBossUIPrefabRegistrySO;
struct GuildLeftMessage;
struct GuildRaidEntranceConfigSO;
struct GuildRaidStatus;
struct GuildRaidStatusUpdatedMessage;
struct TimeEventData;

class GuildRaidLobbyUI : public UIBase {
public:
    static constexpr const char* TimerEmpty = "00:00:00";
    static constexpr int32_t StrengthenBonusPercentPerStack = 1;
    static constexpr int32_t FallbackBossId = 50101;
    static constexpr int32_t FallbackStageId = 9001;
    static constexpr const char* StrengthenBonusValueFormat = " +{0}%";
    static constexpr const char* StrengthenStackValueFormat = "{0} / {1}";
    static constexpr ECurrencyType DisplayedCurrencies[] = {ECurrencyType::ClanCurrency, ECurrencyType::Gold,
                                                            ECurrencyType::Gem};

    engine::Ref<engine::Button> _startButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _presetButton;
    engine::Ref<engine::Button> _rankingButton;
    engine::Ref<engine::Button> _missionButton;
    engine::Ref<engine::Button> _strengthenButton;
    engine::Ref<engine::Button> _stageInfoButton;
    engine::Ref<engine::Node> _bossSpawnRoot;
    engine::Ref<engine::UiText> _bossNameText;
    std::vector<engine::Ref<GuildRaidTop3RankingSlot>> _top3Slots;
    engine::Ref<engine::UiText> _resetTimerText;
    engine::Ref<engine::UiText> _strengthenBonusText;
    engine::Ref<engine::UiText> _strengthenStackText;
    engine::Ref<engine::UiText> _strengthenEffectTimerText;
    engine::Ref<engine::UiText> _strengthenCooldownText;
    engine::Ref<engine::UiText> _guildTotalDamageText;
    engine::Ref<engine::UiText> _dailyDamageText;
    engine::Ref<engine::UiText> _paidCostText;
    engine::Ref<engine::UiImage> _strengthenButtonImage;
    std::string _strengthenNormalSprite;
    std::string _strengthenCooldownSprite;
    engine::Ref<engine::Node> _missionRedDot;
    engine::Ref<engine::Node> _freeEntranceBox;
    engine::Ref<engine::Node> _guildCurrencyBox;
    engine::Ref<engine::Node> _startButtonDim;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    FIELDS(_startButton, _closeButton, _presetButton, _rankingButton, _missionButton, _strengthenButton,
           _stageInfoButton, _bossSpawnRoot, _bossNameText, _top3Slots, _resetTimerText, _strengthenBonusText,
           _strengthenStackText, _strengthenEffectTimerText, _strengthenCooldownText, _guildTotalDamageText,
           _dailyDamageText, _paidCostText, _strengthenButtonImage, _strengthenNormalSprite,
           _strengthenCooldownSprite, _missionRedDot, _freeEntranceBox, _guildCurrencyBox, _startButtonDim,
           _topCurrencyBox)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // Set by tests; otherwise read from their assets when the screen is made.
    void SetEntranceConfig(std::shared_ptr<const GuildRaidEntranceConfigSO> config) {
        _entranceConfig = std::move(config);
    }
    void SetBossRegistry(std::shared_ptr<const GuildBossUIPrefabRegistrySO> registry) {
        _bossRegistry = std::move(registry);
    }

    // "hh:mm:ss" with all the hours of the span; a negative span reads as zero.
    static std::string FormatHours(engine::TimeSpan span);
    // The boss the screen shows: the status's, else the season's, else the fallback.
    int32_t ResolveBossId(const GuildRaidStatus* status) const;
    int32_t SpawnedBossId() const { return _spawnedBossId; }
    engine::DateTime NextDailyResetUtc() const { return _nextDailyResetUtc; }

    void BindStatus();
    void RefreshTimers();
    void RefreshStrengthenButtonInteractable();
    void OnStartClicked();
    void OnStrengthenClicked();
    void OnStageInfoClicked();

protected:
    void OnCreate() override;

private:
    void Update() override;
    void Setup();
    engine::Task<> LoadAndBindAsync();
    void BindBoss(const GuildRaidStatus* status);
    void BindTop3(const GuildRaidStatus* status);
    void BindStrengthen(const GuildRaidStatus* status);
    void BindDamage(const GuildRaidStatus* status);
    void BindEntrance(const GuildRaidStatus* status);
    void BindQuestBadge();
    void ComputeNextDailyReset();
    void DestroyBoss();
    engine::Task<> StrengthenAsync();
    engine::Task<> StartRaidAsync(int32_t stageId);
    void WireEvents(bool subscribe);
    void OnStatusUpdated(const GuildRaidStatusUpdatedMessage&);
    void OnGuildLeft(const GuildLeftMessage&);
    void OnDailyReset(const TimeEventData&);
    void Close();
    static engine::DateTime Now();
    static std::optional<GuildRaidStatus> Cached();

    std::shared_ptr<const GuildRaidEntranceConfigSO> _entranceConfig;
    std::shared_ptr<const GuildBossUIPrefabRegistrySO> _bossRegistry;
    engine::Ref<engine::Node> _spawnedBoss;
    int32_t _spawnedBossId = 0;
    int32_t _localSeasonBossId = 0;
    std::string _localSeasonBossName;
    engine::DateTime _nextDailyResetUtc;
    int64_t _lastTimerSecTick = -1;
};

}  // namespace cb
