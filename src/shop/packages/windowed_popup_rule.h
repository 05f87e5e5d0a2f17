// Whether a windowed offer's popup opens by itself: at its first chance ever (the equipment
// offer) or once in every window (the revival offer), and otherwise only after a lost stage, by
// chance.
#pragma once

namespace cb {

struct WindowedPackageSaveData;

enum class WindowedPopupRule { FirstEverWindow, EveryWindow };

bool ShouldAutoShowPopup(const WindowedPackageSaveData& record, WindowedPopupRule rule, bool isAfterFailure,
                         float afterFailureChance);

}  // namespace cb
