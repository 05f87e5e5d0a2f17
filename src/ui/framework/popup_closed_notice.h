// The announcement that a screen of the Popup layer closed, on the game's event bus
// (RewardPopupClosed with the text "PopupClosed"): listeners waiting for any popup rely on it.
#pragma once

namespace cb {

void AnnouncePopupClosed();

}  // namespace cb
