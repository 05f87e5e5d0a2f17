// What the two contents-continue screens share: the open and close animations of the popup, the
// reward popup after a claim, the badge and texts of one entry, whether it is claimed, and the
// entry's row looked up by its index.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"

namespace engine {
class Node;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

enum class ECurrencyType : int32_t;
class RedDotComponent;
struct ContentsContinueDataSO;

namespace contents_continue {

constexpr float kOpenSeconds = 0.3f;
constexpr float kCloseSeconds = 0.2f;
constexpr float kClosedScale = 0.8f;
constexpr std::string_view kParentBadge = "Lobby.ContentsContinue";
// The level line of an entry whose level the player has reached.
constexpr std::string_view kOpenLine = "contents_continue_open";

engine::Task<> PlayOpen(engine::Ref<engine::UiGroup> group, engine::Ref<engine::Node> panel);
engine::Task<> PlayClose(engine::Ref<engine::Node> panel);
// The popup's title, and its list emptied of the entries of its last opening; either may be missing.
void StartList(engine::UiText* title, engine::Node* list);
// Nothing when nothing reached the wallet's counted currencies.
void ShowRewardPopup(const engine::OrderedMap<ECurrencyType, int32_t>& rewards);
// The entry's badge on `element`, registered under the track's node; null without an element.
RedDotComponent* RegisterEntryBadge(engine::Node* element, int32_t index, bool autoCreate);
std::string EntryBadgeId(int32_t index);
bool IsLevelReached(int32_t levelCount);
bool IsClaimed(int32_t index);
// The entry's title, the line that names the level it opens at and the shortcut's label, into
// whichever of the texts the widget has.
void ShowEntryTexts(const ContentsContinueDataSO& row, engine::UiText* title, engine::UiText* level,
                    engine::UiText* shortcut);
// The level line as the player's level stands: the level the content opens at until it is
// reached, then that it is open; each refresh of the entry writes it again.
void ShowUnlockLine(const ContentsContinueDataSO& row, engine::UiText* level);
// Claims a reached entry's reward and shows what it gave; false where the level is not reached, or
// the track is missing or refuses.
bool ClaimEntry(const ContentsContinueDataSO& row);
// The track's row of that index as the manager lists it now; null without one. Widgets keep the
// index, not the row, since the manager's list may be read anew.
const ContentsContinueDataSO* FindEntry(int32_t index);

}  // namespace contents_continue

}  // namespace cb
