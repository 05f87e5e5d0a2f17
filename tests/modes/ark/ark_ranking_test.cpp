// The Ark board's list: the bands' headers with the entries that fall in them, one cursor for all
// bands; and the time since a clear in its largest whole unit.
#include <gtest/gtest.h>

#include "modes/ark/ui/ranking/ark_ranking_info_popup.h"
#include "ui/framework/ui_text.h"

namespace cb::testing {
namespace {

std::vector<ArkRankingItem> Ranked(std::initializer_list<int32_t> ranks) {
    std::vector<ArkRankingItem> items;
    for (int32_t rank : ranks) {
        ArkRankingItem item;
        item.rank = rank;
        items.push_back(item);
    }
    return items;
}

// "H1-10" for a header, the rank for an entry.
std::vector<std::string> Lines(const std::vector<ArkRankingScrollItem>& rows) {
    std::vector<std::string> out;
    for (const ArkRankingScrollItem& row : rows)
        out.push_back(row.isHeader ? "H" + std::to_string(row.headerInfo.startRanking) + "-" +
                                         std::to_string(row.headerInfo.endRanking)
                                   : std::to_string(row.rankingItem.rank));
    return out;
}

TEST(ArkRankingBoard, EntriesFallIntoTheirBandsUnderOneCursor) {
    const std::vector<ArkRankingHeaderInfo> bands = {{1, 10, 30}, {11, 100, 10}, {101, 0, 1}};
    EXPECT_EQ(Lines(ArkRankingBoardPanel::BuildScrollItems(bands, Ranked({1, 2, 11, 250}))),
              (std::vector<std::string>{"H1-10", "1", "2", "H11-100", "11", "H101-0", "250"}))
        << "an open band takes every rank from its first";
    EXPECT_EQ(Lines(ArkRankingBoardPanel::BuildScrollItems(bands, Ranked({101}))),
              (std::vector<std::string>{"H1-10", "H11-100", "H101-0", "101"}))
        << "an empty band keeps its header";
    EXPECT_EQ(Lines(ArkRankingBoardPanel::BuildScrollItems({{1, 10, 0}, {11, 50, 0}}, Ranked({3, 60}))),
              (std::vector<std::string>{"H1-10", "3", "H11-50"}))
        << "a rank past the last band is left out";
}

TEST(ArkRankingBoard, TheTimeSinceAClearReadsInItsLargestUnit) {
    using engine::TimeSpan;
    struct Case {
        TimeSpan span;
        const char* number;
        const char* unit;
    } cases[] = {
        {TimeSpan::FromHours(77), "3", "time_unit_day"},
        {TimeSpan::FromMinutes(179), "2", "time_unit_hour"},
        {TimeSpan::FromSeconds(3599), "59", "time_unit_minute"},
        {TimeSpan::FromSeconds(20), "20", "time_unit_second"},
    };
    UIText::Get("time_unit_day");  // the game's texts are read on the first asking
    for (const Case& c : cases) {
        const std::string shown = ArkRankingDisplaySlot::FormatCountdown(c.span);
        EXPECT_EQ(shown, c.number + UIText::Get(c.unit)) << c.unit;
    }
}

}  // namespace
}  // namespace cb::testing
