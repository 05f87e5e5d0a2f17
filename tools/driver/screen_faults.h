#pragma once
// What a settled screen shows that no player should see, read off the live canvas as a shot takes
// it, whatever the screen and whichever data fill it:
// - text or art outside its frame: words cut by the mask they stand in, words or pictures drawn
//   past the panel that holds them, a badge laid over a label;
// - a value that cannot be right: a count past the cap it is shown against, "N/A", a price of
//   nothing, a countdown of years, a reward cell of nothing or without its picture, one screen
//   writing large numbers both with thousands marks and without;
// - a panel that waits for nothing: a list that stands empty under its heading, a heading ribbon
//   without words;
// - a word split across two lines, where its text wraps.
// Each finding is one line: its kind, the path from the canvas and the start of its text.

#include <string>
#include <vector>

namespace driver {

struct ShownScreen;

std::vector<std::string> FindOutOfFrame(const ShownScreen& screen);
std::vector<std::string> FindWrongValues(const ShownScreen& screen);
std::vector<std::string> FindIdlePanels(const ShownScreen& screen);
std::vector<std::string> FindSplitWords(const ShownScreen& screen);
// Words written on a pill, their middle on it, that run over its outline or past its round ends,
// where the pill's rectangle may hold them while its rounded picture does not: cut texts, each
// line led by "cut text: ".
std::vector<std::string> FindTextsPastTheirPills(const ShownScreen& screen);

// The four kinds on the live canvases, in that order, and then the square shades (shade_faults.h).
std::vector<std::string> FindScreenFaultsShown();

}  // namespace driver
