// What both horde ranking popups build alike: a podium place's row from a horde entry, the
// player's own entry, the tab buttons and the slide of the tab indicator, and the button that
// opens the player's daily scores.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/button.h"

#include "server/services/horde_records.h"
#include "server/services/ranking_records.h"

namespace engine {
class Node;
}

namespace cb::HordeRankingRows {

// The entry as a podium place reads it; a missing id or name reads "Unknown".
RankingItem PodiumItem(const HordeRankingItem& item);
// The player's own entry: the profile's id, name, icon and frame, the attack as combat uses it,
// and the plain membership of group 1, as the boards write the own row.
HordeRankingItem OwnEntry(int32_t rank, int32_t score);
// The indicator turns to the tab shown: its scale's x goes to 1 for the ranking, -1 for rewards.
void SlideTabIndicator(engine::Node* indicator, bool rankingTab);

// Each tab button switches the popup to its tab, the only handler it keeps.
template <class Popup, class Tab>
void BindTabButtons(engine::Button* rankingButton, engine::Button* rewardButton, Popup* popup, Tab ranking,
                    Tab reward) {
    for (auto [button, tab] : {std::pair{rankingButton, ranking}, std::pair{rewardButton, reward}}) {
        if (!button) continue;
        button->onClick.Clear();
        button->onClick.Connect(popup, [popup, tab] { popup->SwitchTab(tab); });
    }
}

// The button opens the tooltip of these days from now on, in place of what it did before.
void BindDailyScores(engine::Button* button, const engine::Object* owner, std::vector<HordeDailyScore> days);

}  // namespace cb::HordeRankingRows
