// The pieces that every live event's pass screen shares: a level row's gauge and level box, a
// reward's icon and rarity frame, a reward's detail popup, the claim popup and the scroll that
// brings a row to the top of its list.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace engine {
class Node;
class ScrollView;
class UiImage;
}  // namespace engine

namespace cb::event_kit {

using PassRewards = engine::OrderedMap<ECurrencyType, int32_t>;

// Shows or hides a part that a layout may leave out.
void ShowPart(const engine::Ref<engine::Node>& node, bool shown);

// The halves of a level row's gauge and its level box; any may be missing.
struct PassGaugeParts {
    engine::Ref<engine::Node> topBackground, topFill, bottomBackground, bottomFill;
    engine::Ref<engine::Node> levelBoxLock, levelBoxUnlock;
};

// The top half joins the row to the level before, the bottom half to the level after; the first
// row has no top half and the last no bottom half. The box is left alone unless both looks exist.
void ApplyPassGauge(const PassGaugeParts& parts, int32_t rowLevel, int32_t playerLevel, int32_t maxLevel);

// Whether a track's cell gives anything: a level whose track holds no currency or no amount leaves
// its cell out, rather than showing an empty frame over a 0.
bool GivesSomething(ECurrencyType type, int32_t amount);

// The icon and rarity frame of a currency, each set only when its picture loads.
void SetCurrencyPictures(engine::UiImage* icon, engine::UiImage* frame, ECurrencyType type);

// A skin box's contents, or the item's details.
void ShowRewardDetail(ECurrencyType type, int32_t amount);

// What a claim granted (granted already), under "reward_obtained"; nothing for no rewards.
void ShowPassRewardsObtained(const PassRewards& rewards);

// Brings the row's top to the viewport's top, as far as the list allows; the top of the list when
// it does not scroll. Lays the content out first.
void ScrollRowToTop(engine::ScrollView& scroll, engine::Node& row);

}  // namespace cb::event_kit
