/*
 * Converts the raw rows of the stage, wave, Ark stage and extra-reward tables into the form the
 * battle reads, and gives numbered access to reward and balancing columns. Most fields are copied
 * or cast to their enum unchecked. Two conversions do more: stage resistances are parsed from race
 * names, and an Ark stage's per-wave lists are brought to the wave count, with an analytics event
 * when that changed something.
 */
#include "battle/flow/tables/stage_rows.h"

#include <cctype>

#include "engine/values/composite_format.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"

namespace cb {

namespace {

// A race by its member name, letter case ignored; numbers are not names.
std::optional<EUnitRaceType> RaceByName(const std::string& name) {
    // Tested before Parse, so that text such as "3" or "-1" is refused whatever Parse would make
    // of a number.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-')
        return std::nullopt;
    auto value = engine::NamesOf<EUnitRaceType>().Parse(name, true);
    if (!value) return std::nullopt;
    return static_cast<EUnitRaceType>(*value);
}

// Pads with `fill` or cuts a per-wave list to the wave count; true when it had to.
template <typename T>
bool FitToWaves(std::vector<T>& list, size_t waves, T fill) {
    // For 3 waves and fill 1, the list {5} becomes {5, 1, 1}, while a list of four entries loses
    // its last one.
    if (list.size() == waves) return false;
    list.resize(waves, fill);
    return true;
}

}  // namespace

// Copies the row as it stands: the lists that run parallel per enemy group are not checked for
// equal length here.
WaveDataSO WaveDataSOParser::FromJson(const WaveDataJson& row) {
    WaveDataSO wave;
    wave.waveID = row.waveID;
    wave.enemyIDs = row.enemyIDs;
    wave.enemyCounts = row.enemyCounts;
    wave.spawnIntervals = row.spawnIntervals;
    wave.spawnDelays = row.spawnDelays;
    wave.waveHpCoefficients = row.waveHpCoefficients;
    wave.waveAtkCoefficients = row.waveAtkCoefficients;
    return wave;
}

void StageDataSOParser::ParseResistances(const std::vector<std::string>& names,
                                         const std::vector<float>& rates, std::vector<EUnitRaceType>& races,
                                         std::vector<float>& keptRates) {
    // The outputs are emptied first, so a caller may reuse its vectors, but keptRates must not be
    // the same vector as rates or the input would be lost.
    races.clear();
    keptRates.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        std::optional<EUnitRaceType> race = RaceByName(names[i]);
        if (!race) continue;
        races.push_back(*race);
        // Indexes the rates by the position in the raw names, not by the number of races kept;
        // that is what keeps the pairs right after a dropped name.
        if (i < rates.size()) keptRates.push_back(rates[i]);
    }
    // Rates beyond the names have no race to pair with; keep them, as a reader pairs by index.
    for (size_t i = names.size(); i < rates.size(); ++i) keptRates.push_back(rates[i]);
}

// The raw row carries no description, so that field of the result stays empty.
StageDataSO StageDataSOParser::FromJson(const StageDataJsonData& row) {
    StageDataSO stage;
    stage.stageID = row.stageID;
    stage.stageName = row.stageName;
    stage.stageHpCoefficient = row.stageHpCoefficient;
    stage.stageAtkCoefficient = row.stageAtkCoefficient;
    stage.marineAttackType = static_cast<EMarineAttackType>(row.marineAttackType);
    stage.waveIDs = row.waveIDs;
    stage.eliteEnemyIDs = row.eliteEnemyIDs;
    stage.eliteSpawnWaves = row.eliteSpawnWaves;
    stage.bossID = row.bossID;
    stage.bossSpawnWave = row.bossSpawnWave;
    ParseResistances(row.enemyResist, row.enemyResistRate, stage.enemyResist, stage.enemyResistRate);
    stage.clearEquipReward = static_cast<ECurrencyType>(row.clearEquipReward);
    stage.equipDropAmount = row.equipDropAmount;
    stage.clearChipReward = static_cast<ECurrencyType>(row.clearChipReward);
    stage.chipDorpAmount = row.chipDorpAmount;
    stage.minExpGain = row.minExpGain;
    stage.minGoldGain = row.minGoldGain;
    stage.minKitGain = row.minKitGain;
    stage.minBunkerUncommonGain = row.minBunkerUncommonGain;
    stage.backgroundSpritePath = row.backgroundSpritePath;
    stage.bgmPath = row.bgmPath;
    return stage;
}

ArkStageDataSO ArkStageDataSOParser::FromJson(const ArkStageDataJson& row) {
    ArkStageDataSO ark;
    ark.stageID = row.stageID;
    ark.marineAttackType = static_cast<EMarineAttackType>(row.marineAttackType);
    ark.stageHpCoefficient = row.stageHpCoefficient;
    ark.enemyScale = row.enemyScale;
    ark.rewardType1 = static_cast<ECurrencyType>(row.rewardType1);
    ark.rewardAmount1 = row.rewardAmount1;
    ark.rewardType2 = static_cast<ECurrencyType>(row.rewardType2);
    ark.rewardAmount2 = row.rewardAmount2;
    ark.waveIDs = row.waveIDs;
    ark.enemyCounts = row.enemyCounts;
    ark.spawnIntervals = row.spawnIntervals;
    // Runs last because it compares the two per-wave lists with waveIDs, so all three must be
    // filled by now.
    ValidateAndFixArkStageData(ark);
    return ark;
}

void ArkStageDataSOParser::ValidateAndFixArkStageData(ArkStageDataSO& row) {
    const size_t waves = row.waveIDs.size();
    // Without waves there is no length to fit to; the other lists stay untouched and nothing is
    // reported.
    if (waves == 0) return;
    // The sizes are taken before the repair, since the event reports the lengths found in the row.
    const size_t counts = row.enemyCounts.size();
    const size_t intervals = row.spawnIntervals.size();
    std::string details;
    if (counts != waves) details += engine::Compose("enemyCounts: {0} (expected: {1}), ", counts, waves);
    if (intervals != waves)
        details += engine::Compose("spawnIntervals: {0} (expected: {1})", intervals, waves);
    // Both repairs run as statements of their own: joined in one || expression, a repaired first
    // list would skip the second. A missing entry becomes one enemy, or an interval of 1.0.
    const bool countsFixed = FitToWaves(row.enemyCounts, waves, 1);
    const bool intervalsFixed = FitToWaves(row.spawnIntervals, waves, 1.0f);
    if (!countsFixed && !intervalsFixed) return;
    AnalyticsEventParams event{std::string(kMismatchEvent)};
    event.WithParameter("stage_id", row.stageID)
        .WithParameter("wave_ids_count", static_cast<int32_t>(waves))
        .WithParameter("enemy_counts_count", static_cast<int32_t>(counts))
        .WithParameter("spawn_intervals_count", static_cast<int32_t>(intervals))
        .WithParameter("details", details)
        .AnalyticsOnly();
    AnalyticsEventLogger::LogEvent(event);
}

// The order of the array is the numbering: n = 1 gives level1Reward, n = 20 gives level20Reward,
// and 0 or 21 gives 0 without touching the array.
int32_t StageExtraRewardDataSO::Slot(int32_t n) const {
    const int32_t slots[] = {level1Reward,  level2Reward,  level3Reward,  level4Reward,  level5Reward,
                             level6Reward,  level7Reward,  level8Reward,  level9Reward,  level10Reward,
                             level11Reward, level12Reward, level13Reward, level14Reward, level15Reward,
                             level16Reward, level17Reward, level18Reward, level19Reward, level20Reward};
    return n >= 1 && n <= 20 ? slots[n - 1] : 0;
}

StageExtraRewardDataSO StageExtraRewardDataSOParser::FromJson(const StageExtraRewardJsonData& row) {
    StageExtraRewardDataSO out;
    out.index = row.index;
    out.stageID = row.stageID;
    out.currencyType = static_cast<ECurrencyType>(row.currencyType);
    // The raw row has no such column, so a converted row is never marked random.
    out.isRandomReward = false;
    // Targets and sources are paired by position alone, so both arrays must list the levels in the
    // same order. A further level would have to be added to both, to the loop bound and to Slot.
    int32_t* to[] = {&out.level1Reward,  &out.level2Reward,  &out.level3Reward,  &out.level4Reward,
                     &out.level5Reward,  &out.level6Reward,  &out.level7Reward,  &out.level8Reward,
                     &out.level9Reward,  &out.level10Reward, &out.level11Reward, &out.level12Reward,
                     &out.level13Reward, &out.level14Reward, &out.level15Reward, &out.level16Reward,
                     &out.level17Reward, &out.level18Reward, &out.level19Reward, &out.level20Reward};
    const int32_t from[] = {row.level1Reward,  row.level2Reward,  row.level3Reward,  row.level4Reward,
                            row.level5Reward,  row.level6Reward,  row.level7Reward,  row.level8Reward,
                            row.level9Reward,  row.level10Reward, row.level11Reward, row.level12Reward,
                            row.level13Reward, row.level14Reward, row.level15Reward, row.level16Reward,
                            row.level17Reward, row.level18Reward, row.level19Reward, row.level20Reward};
    for (size_t i = 0; i < 20; ++i) *to[i] = from[i];
    return out;
}

// Does not clamp: n = 12 yields 0, which reads as "not set", and not tryValue10. A caller that
// counts attempts past the tenth must pass 10 itself.
float DynamicBalancingDataData::TryValue(int32_t n) const {
    const float values[] = {tryValue1, tryValue2, tryValue3, tryValue4, tryValue5,
                            tryValue6, tryValue7, tryValue8, tryValue9, tryValue10};
    return n >= 1 && n <= 10 ? values[n - 1] : 0;
}

}  // namespace cb
