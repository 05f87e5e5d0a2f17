/*
 * Draws the raid lobby from the guild manager's cached status and starts the battle from it.
 * Opened binds the buttons and events, then LoadAndBindAsync redraws as newer data comes in. Those
 * redraws and the status event all go through BindStatus, which reads the cache afresh, so no part
 * of the screen keeps a status of its own. Update redraws the countdowns when the server's second
 * changes. Closed undoes the events and the boss figure, so the popup can be opened again.
 */
#include "modes/guild/raid/ui/guild_raid_lobby_ui.h"

#include <algorithm>
#include <cmath>

#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/guild_tables.h"
#include "modes/guild/raid/guild_raid_assets.h"
#include "modes/guild/raid/ui/guild_raid_top3_ranking_slot.h"
#include "modes/guild/ui/guild_lobby_ui.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(GuildRaidLobbyUI, "_startButton", "_closeButton", "_presetButton", "_rankingButton",
                "_missionButton", "_strengthenButton", "_stageInfoButton", "_bossSpawnRoot", "_bossNameText",
                "_resetTimerText", "_strengthenBonusText", "_strengthenStackText",
                "_strengthenEffectTimerText", "_strengthenCooldownText", "_guildTotalDamageText",
                "_dailyDamageText", "_paidCostText", "_strengthenButtonImage", "_missionRedDot",
                "_freeEntranceBox", "_guildCurrencyBox", "_startButtonDim", "_topCurrencyBox");

namespace {

// These screens are opened by name, so their classes need not be included here; a name has to
// match the one its screen is registered under.
constexpr const char* kLoadoutScreen = "LoadoutPopupUI";
constexpr const char* kRankingScreen = "GuildRaidRankingPopup";
constexpr const char* kQuestScreen = "GuildRaidQuestPopup";
constexpr const char* kStageInfoScreen = "StageInfoPopupUI";

std::string Localized(std::string_view key) {
    // An empty key gives an empty text without a lookup, as happens when no boss name is known
    // yet.
    return key.empty() ? std::string() : LocalizationManager::GetLocalizedText(std::string(key));
}

void SetText(const engine::Ref<engine::UiText>& text, std::string value) {
    // This helper and the two below skip a part that the layout leaves unset, so the binding code
    // need not test each one.
    if (text) text->SetText(std::move(value));
}

void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

bool CanPayGems(int32_t price) {
    auto wallet = Managers::Find<CurrencyManager>();
    // Without a wallet the answer is no, so a paid entry is refused rather than let through
    // unchecked.
    return wallet && wallet->CanAfford(ECurrencyType::Gem, price, false);
}

}  // namespace

// ---------------------------------------------------------------- opening and closing

void GuildRaidLobbyUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (auto resources = Managers::Find<ResourceManager>()) {
        // Loaded only when nothing is set yet, so a config already given to the screen is kept.
        if (!_entranceConfig)
            _entranceConfig =
                resources->LoadResource<GuildRaidEntranceConfigSO>(GuildRaidEntranceConfigSO::kPath);
        if (!_bossRegistry)
            _bossRegistry =
                resources->LoadResource<GuildBossUIPrefabRegistrySO>(GuildBossUIPrefabRegistrySO::kPath);
    }
    // A default config stands in when the resource is not found, so the attempt count and the cost
    // colours still have a source. A missing boss registry is not replaced; BindBoss then shows no
    // figure.
    if (!_entranceConfig) _entranceConfig = std::make_shared<GuildRaidEntranceConfigSO>();
}

void GuildRaidLobbyUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    Setup();
    // Not awaited: the popup is up at once and fills in as the data arrives.
    LoadAndBindAsync().Forget();
}

void GuildRaidLobbyUI::Closed(const UIParams& params) {
    WireEvents(false);
    for (const auto* button : {&_rankingButton, &_missionButton, &_strengthenButton})
        if (*button) (*button)->onClick.Clear();
    // Also forgets the boss id, so the next opening builds the figure again.
    DestroyBoss();
    UIBase::Closed(params);
}

void GuildRaidLobbyUI::Setup() {
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_presetButton, [] { ScreenRegistry::ShowByName(kLoadoutScreen); });
    GuildUtils::BindButton(_rankingButton, [] { ScreenRegistry::ShowByName(kRankingScreen); });
    GuildUtils::BindButton(_missionButton, [] { ScreenRegistry::ShowByName(kQuestScreen); });
    GuildUtils::BindButton(_strengthenButton, [this] { OnStrengthenClicked(); });
    GuildUtils::BindButton(_startButton, [this] { OnStartClicked(); });
    GuildUtils::BindButton(_stageInfoButton, [this] { OnStageInfoClicked(); });
    // Unsubscribing first keeps one subscription to each event even when the popup is opened again
    // without having been closed.
    WireEvents(false);
    WireEvents(true);
    // Has to come before the first RefreshTimers, which shows an empty timer while no reset time
    // is set.
    ComputeNextDailyReset();
}

// Both branches have to name the same events and handlers; one added to the first alone would
// still call this popup after it closes.
void GuildRaidLobbyUI::WireEvents(bool subscribe) {
    if (subscribe) {
        EventManager::Subscribe(GameEventType::GuildRaidStatusUpdated, this,
                                &GuildRaidLobbyUI::OnStatusUpdated);
        EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildRaidLobbyUI::OnGuildLeft);
        EventManager::Subscribe(GameEventType::DailyReset, this, &GuildRaidLobbyUI::OnDailyReset);
    } else {
        EventManager::Unsubscribe(GameEventType::GuildRaidStatusUpdated, this,
                                  &GuildRaidLobbyUI::OnStatusUpdated);
        EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildRaidLobbyUI::OnGuildLeft);
        EventManager::Unsubscribe(GameEventType::DailyReset, this, &GuildRaidLobbyUI::OnDailyReset);
    }
}

void GuildRaidLobbyUI::OnStatusUpdated(const GuildRaidStatusUpdatedMessage&) {
    BindStatus();
    // BindStatus does not write the countdowns, and a new status can move the buff's and the
    // cooldown's end.
    RefreshTimers();
}
void GuildRaidLobbyUI::OnGuildLeft(const GuildLeftMessage&) { Close(); }
// The day's attempts and damage shown here are out of date after the reset; a new opening loads
// them and works out the next reset time.
void GuildRaidLobbyUI::OnDailyReset(const TimeEventData&) { Close(); }

void GuildRaidLobbyUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildRaidLobbyUI>();
}

// The cache first, then again once the last battle's upload is in, then fresh from the server.
engine::Task<> GuildRaidLobbyUI::LoadAndBindAsync() {
    // An earlier opening may have left the button off while it waited for the server.
    SetInteractable(_startButton, true);
    auto guild = Managers::Find<GuildManager>();
    if (guild) {
        std::optional<GuildRaidStatus> status = guild->CachedRaidStatus();
        // With no boss in the cache, the season's boss is asked for and kept in local fields,
        // which ResolveBossId and BindBoss use until a status brings its own.
        if (!status || status->BossId <= 0) {
            GuildRaidStatus season = co_await guild->ResolveActiveSeasonBossAsync();
            _localSeasonBossId = season.BossId;
            _localSeasonBossName = season.BossName;
        }
    }
    BindStatus();
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies(
            std::vector<ECurrencyType>(std::begin(DisplayedCurrencies), std::end(DisplayedCurrencies)));
    RefreshTimers();
    // Looked up again after each wait, since the manager may have gone in the meantime.
    guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    co_await guild->WaitForPendingRaidClearAsync();
    // The last battle's result may have changed the cached damage and attempts during the wait.
    BindStatus();
    guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    // A fresh cache is good enough to start from, so the button stays on and the refresh runs
    // behind it. This coroutine does not wait for the reply; a redraw then comes through
    // OnStatusUpdated.
    if (guild->IsRaidStatusCacheFresh()) {
        guild->RefreshRaidStatusAsync().Forget();
        co_return;
    }
    // With an old cache the attempts and the stage may be wrong, so no battle can be started until
    // the reply is in.
    SetInteractable(_startButton, false);
    co_await guild->EnsureRaidStatusFreshAsync(false);
    SetInteractable(_startButton, true);
    BindStatus();
}

// ---------------------------------------------------------------- binding

std::optional<GuildRaidStatus> GuildRaidLobbyUI::Cached() {
    // Returns a copy, or nothing when there is no manager or no cached status; later changes to
    // the cache do not reach a copy already taken.
    auto guild = Managers::Find<GuildManager>();
    return guild ? guild->CachedRaidStatus() : std::nullopt;
}

void GuildRaidLobbyUI::BindStatus() {
    const std::optional<GuildRaidStatus> cached = Cached();
    // Points into the local copy above and is null without a status. It dies with this call, so
    // nothing bound below may keep it.
    const GuildRaidStatus* status = cached ? &*cached : nullptr;
    BindBoss(status);
    BindTop3(status);
    BindStrengthen(status);
    BindDamage(status);
    BindEntrance(status);
    BindQuestBadge();
}

int32_t GuildRaidLobbyUI::ResolveBossId(const GuildRaidStatus* status) const {
    // The status comes first, then the season's boss, then FallbackBossId; ids below 1 count as
    // missing. A status with id 0 and a season boss of 50101 gives 50101.
    const int32_t id = status && status->BossId >= 1 ? status->BossId : _localSeasonBossId;
    return id < 1 ? FallbackBossId : id;
}

void GuildRaidLobbyUI::BindBoss(const GuildRaidStatus* status) {
    const int32_t bossId = ResolveBossId(status);
    // BindStatus runs many times while the popup is open, so the figure is rebuilt only when the
    // boss changes.
    if (bossId != _spawnedBossId) {
        DestroyBoss();
        const std::string figure = _bossRegistry ? _bossRegistry->GetPrefab(bossId) : std::string();
        if (_bossSpawnRoot && !figure.empty())
            _spawnedBoss = engine::Ref<engine::Node>(
                engine::TemplateLibrary::Main().Instantiate(figure, _bossSpawnRoot.Get()));
        // Remembered even when no figure was found, so a boss without one is not looked up again
        // at each redraw.
        _spawnedBossId = bossId;
    }
    // The name is a localization key, and is chosen apart from the id: a status with an id but no
    // name still shows the season's name.
    const bool fromStatus = status && !status->BossName.empty();
    SetText(_bossNameText, Localized(fromStatus ? status->BossName : _localSeasonBossName));
}

void GuildRaidLobbyUI::DestroyBoss() {
    if (_spawnedBoss) _spawnedBoss->Destroy();
    _spawnedBoss = {};
    // Ids below 1 from the status or the season are never used, so 0 can mean that no boss is
    // built.
    _spawnedBossId = 0;
}

void GuildRaidLobbyUI::BindTop3(const GuildRaidStatus* status) {
    // Without a status the slots keep what they show.
    if (!status) return;
    // A slot past the end of the list gets null: with two ranked entries, the third slot is bound
    // to nothing.
    for (size_t i = 0; i < _top3Slots.size(); ++i)
        if (_top3Slots[i]) _top3Slots[i]->Bind(i < status->Top3.size() ? &status->Top3[i] : nullptr);
}

void GuildRaidLobbyUI::BindStrengthen(const GuildRaidStatus* status) {
    // Without buff data both numbers read 0, and so does the bonus, which is the stack times the
    // percent for one stack.
    const int32_t stack = status && status->Strengthen ? status->Strengthen->Stack : 0;
    const int32_t maxStack = status && status->Strengthen ? status->Strengthen->MaxStack : 0;
    SetText(_strengthenStackText, Localized("guild_raid_strengthen_stack") +
                                      engine::Compose(StrengthenStackValueFormat, stack, maxStack));
    SetText(_strengthenBonusText,
            Localized("guild_raid_strengthen_stat") +
                engine::Compose(StrengthenBonusValueFormat, stack * StrengthenBonusPercentPerStack));
    RefreshStrengthenButtonInteractable();
}

void GuildRaidLobbyUI::BindDamage(const GuildRaidStatus* status) {
    // Without a status both totals show as 0 instead of keeping the numbers of an earlier one.
    const int64_t guildDamage = status ? status->GuildDailyDamage : 0;
    const int64_t myDamage = status ? status->MyDailyDamage : 0;
    SetText(_guildTotalDamageText, Localized("guild_raid_guild_total_damage_label") + " " +
                                       GuildUtils::FormatCombatPower(guildDamage));
    SetText(_dailyDamageText, GuildUtils::FormatCombatPower(myDamage));
}

void GuildRaidLobbyUI::BindEntrance(const GuildRaidStatus* status) {
    if (!_entranceConfig) return;
    // Without a status no attempt counts as used. With 5 attempts in all and 2 used, 3 remain; the
    // config decides from that number whether the next one is free.
    const int32_t remaining = _entranceConfig->TotalAttempts() - (status ? status->TodayAttemptCount : 0);
    const bool free = _entranceConfig->IsFreeWith(remaining);
    SetShown(_freeEntranceBox, free);
    SetShown(_guildCurrencyBox, !free);
    // Only the look changes here; OnStartClicked counts the attempts again and refuses the start
    // itself.
    SetShown(_startButtonDim, remaining < 1);
    if (free || !_paidCostText) return;
    const int32_t price = ClanConstDataParser::RaidSpendGem();
    _paidCostText->SetText(std::to_string(price));
    // The colour warns of too few gems, but the button stays usable and OnStartClicked gives the
    // message.
    _paidCostText->color =
        CanPayGems(price) ? _entranceConfig->CostNormalColor() : _entranceConfig->CostInsufficientColor();
}

void GuildRaidLobbyUI::BindQuestBadge() {
    auto guild = Managers::Find<GuildManager>();
    SetShown(_missionRedDot, guild && guild->HasClaimableRaidQuest());
}

// ---------------------------------------------------------------- timers

engine::DateTime GuildRaidLobbyUI::Now() {
    auto clock = Managers::Find<ServerTimeManager>();
    // The device's UTC clock stands in when the server's is missing, so every time compared with
    // this has to be UTC too.
    return clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow();
}

// The start of the day after now: at 15:30:00 it is the coming midnight, 8 hours and 30 minutes
// away.
void GuildRaidLobbyUI::ComputeNextDailyReset() { _nextDailyResetUtc = Now().Date().AddDays(1); }

std::string GuildRaidLobbyUI::FormatHours(engine::TimeSpan span) {
    // A time already past reads as 00:00:00 and not as a negative one.
    if (span.Ticks() < 0) span = engine::TimeSpan();
    // Days are folded into the hours: a span of 1 day, 2 hours and 5 minutes gives 26:05:00.
    const auto hours = static_cast<int64_t>(std::floor(span.TotalHours()));
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", hours, span.Minutes(), span.Seconds());
}

void GuildRaidLobbyUI::Update() {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!clock) return;
    const int64_t second = clock->NowUnscaledSecTick();
    // Runs every frame, but the texts change once a second, so the rest of the frames stop here.
    if (second == _lastTimerSecTick) return;
    _lastTimerSecTick = second;
    RefreshTimers();
}

void GuildRaidLobbyUI::RefreshTimers() {
    const engine::DateTime now = Now();
    if (_nextDailyResetUtc == engine::DateTime()) {
        SetText(_resetTimerText, TimerEmpty);
    } else {
        // Once midnight has passed, the target moves on a day, so the countdown starts over
        // instead of standing at zero.
        if (_nextDailyResetUtc - now <= engine::TimeSpan()) ComputeNextDailyReset();
        SetText(_resetTimerText, FormatHours(_nextDailyResetUtc - now));
    }
    const std::optional<GuildRaidStatus> status = Cached();
    const GuildRaidStrengthen* strengthen = status && status->Strengthen ? &*status->Strengthen : nullptr;
    // A zero span stands for no buff, so a missing buff and an expired one both show the empty
    // timer.
    const engine::TimeSpan effect = strengthen ? strengthen->EffectExpireUtc - now : engine::TimeSpan();
    SetText(_strengthenEffectTimerText, Localized("guild_raid_strengthen_effect_time") +
                                            (effect > engine::TimeSpan() ? FormatHours(effect) : TimerEmpty));
    const engine::TimeSpan cooldown = strengthen ? strengthen->MyCooldownExpireUtc - now : engine::TimeSpan();
    const bool coolingDown = cooldown > engine::TimeSpan();
    SetText(_strengthenCooldownText, coolingDown ? FormatHours(cooldown) : Localized("ui_enhance"));
    if (_strengthenButtonImage) {
        // The button's own picture is remembered before the first swap. Taken later, it could be
        // the cooldown picture, and the normal one would be lost.
        if (_strengthenNormalSprite.empty())
            _strengthenNormalSprite = std::string(_strengthenButtonImage->sprite);
        const bool full =
            strengthen && strengthen->MaxStack >= 1 && strengthen->Stack >= strengthen->MaxStack;
        const std::string& wanted = coolingDown || full ? _strengthenCooldownSprite : _strengthenNormalSprite;
        // An empty name leaves the picture alone, and the comparison avoids setting the same
        // sprite again every second.
        if (!wanted.empty() && std::string_view(_strengthenButtonImage->sprite) != wanted)
            _strengthenButtonImage->SetSprite(wanted);
    }
    // Lets the button open by itself in the second the cooldown ends, without a message from the
    // server.
    RefreshStrengthenButtonInteractable();
}

void GuildRaidLobbyUI::RefreshStrengthenButtonInteractable() {
    const std::optional<GuildRaidStatus> status = Cached();
    const GuildRaidStrengthen* strengthen = status && status->Strengthen ? &*status->Strengthen : nullptr;
    // Needs buff data, room for another stack and a cooldown that is over. A MaxStack below 1
    // means no limit: 3 of 3 is closed, while 3 with a maximum of 0 is open.
    const bool open = strengthen && (strengthen->MaxStack < 1 || strengthen->Stack < strengthen->MaxStack) &&
                      strengthen->MyCooldownExpireUtc <= Now();
    SetInteractable(_strengthenButton, open);
}

// ---------------------------------------------------------------- buttons

void GuildRaidLobbyUI::OnStrengthenClicked() {
    GuildUtils::RunGuardedAsync(this, [this] { return StrengthenAsync(); });
}

engine::Task<> GuildRaidLobbyUI::StrengthenAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    auto reply = co_await guild->StrengthenRaidBuffAsync();
    // A toast appears only for an error that carries a message; a missing reply or a success shows
    // nothing here.
    if (reply && reply->hasError && !reply->message.empty()) GuildUtils::Toast(reply->message);
}

void GuildRaidLobbyUI::OnStageInfoClicked() {
    const std::optional<GuildRaidStatus> status = Cached();
    // The info popup can open before a status is there, by way of the fallback stage; starting a
    // battle has no such fallback.
    const int32_t stageId = status && status->StageId >= 1 ? status->StageId : FallbackStageId;
    engine::OrderedMap<ECurrencyType, int32_t> rewards;
    // Rows of the same currency are added up, so rows of 10 and 20 gems show as 30. Rows without a
    // currency or with no positive amount are left out.
    for (const auto& [currency, amount] : ClanConstDataParser::RaidRewards())
        if (currency != ECurrencyType::None && amount > 0) rewards[currency] += amount;
    ScreenRegistry::ShowByName(kStageInfoScreen, UIParams{stageId, rewards});
}

void GuildRaidLobbyUI::OnStartClicked() {
    if (!_entranceConfig) return;
    auto guild = Managers::Find<GuildManager>();
    // Reads the cache again instead of relying on what is drawn, which may be older than the last
    // update.
    std::optional<GuildRaidStatus> status = guild ? guild->CachedRaidStatus() : std::nullopt;
    const int32_t remaining = _entranceConfig->TotalAttempts() - (status ? status->TodayAttemptCount : 0);
    // The checks run from attempts to gems to stage, and the first that fails stops the start. A
    // missing status passes this one as if no attempt were used, but fails at the stage check
    // below.
    if (remaining < 1) {
        GuildUtils::Toast("guild_raid_no_attempts");
        return;
    }
    const bool free = _entranceConfig->IsFreeWith(remaining);
    // A paid battle's gems are taken only once the server has its result.
    if (!free && !CanPayGems(ClanConstDataParser::RaidSpendGem())) {
        GuildUtils::Toast("error_insufficient_currency");
        return;
    }
    if (!Managers::Find<SceneManager>()) return;
    if (guild) {
        // An expired buff adds no attack in the battle.
        if (auto clock = Managers::Find<ServerTimeManager>())
            guild->ZeroExpiredRaidStrengthen(clock->NowUnscaled());
        if (status && status->StageId > 0) {
            // Recorded before the scene starts to load, so the guild manager already knows whether
            // this entry is a paid one when the battle begins.
            guild->SetPendingRaidEntryPaid(!free);
            StartRaidAsync(status->StageId).Forget();
            return;
        }
    }
    GuildUtils::Toast("game_start_failed");
}

// The guild's screens give way to the battle; the return from it opens them again.
engine::Task<> GuildRaidLobbyUI::StartRaidAsync(int32_t stageId) {
    // Tested before anything is hidden, so without a scene manager the lobby stays open.
    auto scenes = Managers::Find<SceneManager>();
    if (!scenes) co_return;
    // Unsubscribed before hiding, so that an update arriving during the load does not redraw or
    // close a popup that is going away.
    WireEvents(false);
    if (auto ui = UIManager::Find()) {
        ui->Hide<GuildRaidLobbyUI>();
        ui->Hide<GuildLobbyUI>();
    }
    // After the popup is hidden the coroutine uses only its own locals, scenes and stageId, and no
    // member of the screen.
    co_await scenes->LoadGuildRaidSceneAsync(stageId);
}

}  // namespace cb
