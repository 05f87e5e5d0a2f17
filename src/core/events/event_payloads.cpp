/*
 * Fills in the values that event payloads derive rather than receive: the game time of their
 * making or update, and the segment a health bar shows. The quest payloads stamp themselves on
 * construction, whereas the time payload is stamped when its values are updated. Both kinds of
 * health bar share one calculation.
 */
#include "core/events/event_payloads.h"

#include <algorithm>
#include <cmath>

#include "engine/app/time.h"

namespace cb {

void Stamped::UpdateTimestamp() { Timestamp = static_cast<float>(engine::Time::GameTime()); }

const EmptyEventData& EmptyEventData::Instance() {
    static const EmptyEventData instance;
    return instance;
}

// Splits the bar into ten segments, numbered from 1. Health 750 of 1000 scales to 7.5, so phase 8
// is half full; 500 scales to 5, which is phase 5 full, not phase 6 empty. A maximum of zero or
// less counts as empty.
HealthPhase ComputeHealthPhase(float currentHealth, float maxHealth) {
    constexpr int32_t kTenths = 10;
    float ratio = maxHealth > 0 ? currentHealth / maxHealth : 0.0f;
    // A health that is not a number (an infinite one over an infinite maximum, say) shows an empty
    // bar: its ceiling would not be a whole number.
    ratio = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    float scaled = ratio * kTenths;
    // Zero health would round up to phase 0; it is held at phase 1 with progress 0.
    int32_t phase = std::max(1, static_cast<int32_t>(std::ceil(scaled)));
    float progress = std::clamp(scaled - static_cast<float>(phase - 1), 0.0f, 1.0f);
    return {phase, progress};
}

namespace {
// Boss and elite bars share their fields but not a type.
template <class Bar>
void SetBarHealth(Bar& bar, float current, float max) {
    // The raw values are stored unclamped; only the phase and progress are limited.
    bar.CurrentHealth = current;
    bar.MaxHealth = max;
    auto [phase, progress] = ComputeHealthPhase(current, max);
    bar.HealthPhase = phase;
    bar.PhaseProgress = progress;
}
}  // namespace

void BossHealthUpdateEventData::SetHealth(float current, float max) { SetBarHealth(*this, current, max); }

void EliteHealthUpdateEventData::SetHealth(float current, float max) { SetBarHealth(*this, current, max); }

DailyQuestConditionEventData::DailyQuestConditionEventData(EDailyQuestCondition condition, int32_t amount)
    : Condition(condition), Amount(amount) {
    UpdateTimestamp();
}

NewbieTrainingQuestEventData::NewbieTrainingQuestEventData(int32_t questId) : QuestId(questId) {
    UpdateTimestamp();
}

NewbieTrainingMilestoneEventData::NewbieTrainingMilestoneEventData(int32_t milestoneIndex)
    : MilestoneIndex(milestoneIndex) {
    UpdateTimestamp();
}

TimeEventData::TimeEventData()
    : ResetDateTime(engine::DateTime::SystemUtcNow()), PreviousDateTime(ResetDateTime) {}

// Replaces all the values before stamping, so the timestamp belongs to the complete set.
void TimeEventData::UpdateValues(engine::DateTime resetDate, engine::DateTime previousDate,
                                 std::string resetType, int32_t days) {
    ResetDateTime = resetDate;
    PreviousDateTime = previousDate;
    ResetType = std::move(resetType);
    DaysSinceLastReset = days;
    UpdateTimestamp();
}

}  // namespace cb
