/*
 * Reads the live screen once and hands that same reading to every finder, then joins their lines
 * in the order the finders are called.
 */
#include "driver/screen_faults.h"

#include "driver/shade_faults.h"
#include "driver/shown_screen.h"

namespace driver {

std::vector<std::string> FindScreenFaultsShown() {
    const ShownScreen screen = ReadShownScreen();
    std::vector<std::string> found = FindOutOfFrame(screen);
    for (std::vector<std::string> more :
         {FindWrongValues(screen), FindIdlePanels(screen), FindSplitWords(screen), FindSquareShades(screen)})
        found.insert(found.end(), more.begin(), more.end());
    return found;
}

}  // namespace driver
