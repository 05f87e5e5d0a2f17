// An applicant's row: the profile picture and its frame show each by its own index, so an applicant
// with a picture and no frame still shows the picture.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/ui_image.h"
#include "modes/guild/ui/guild_join_request_review_slot.h"
#include "ui/ui_fixture.h"

namespace cb {
namespace {

class GuildJoinRequestSlotTest : public testing::UITest {
protected:
    GuildJoinRequestSlotTest() { testing::LoadTemplateFoldersOnce({"modes/guild"}); }
};

TEST_F(GuildJoinRequestSlotTest, PictureAndFrameShowEachByItsOwnIndex) {
    engine::Node* row = engine::TemplateLibrary::Main().Instantiate("GuildJoinRequestReviewSlot", nullptr);
    ASSERT_NE(row, nullptr);
    auto* slot = row->GetComponent<GuildJoinRequestReviewSlot>();
    ASSERT_NE(slot, nullptr);
    struct Case {
        int32_t icon, border;
    };
    // In this order, so that a row bound again keeps nothing of the applicant before.
    for (Case c : {Case{2, -1}, Case{-1, 3}, Case{2, 3}, Case{-1, -1}, Case{2, -1}}) {
        GuildJoinRequest request;
        request.NickName = "Wren";
        request.ProfileIcon = c.icon;
        request.ProfileBorder = c.border;
        slot->Bind(&request, nullptr, nullptr);
        EXPECT_EQ(slot->_profileIconImage->GetNode()->ActiveSelf(), c.icon >= 0)
            << "icon " << c.icon << ", frame " << c.border;
        EXPECT_EQ(slot->_profileBorderImage->GetNode()->ActiveSelf(), c.border >= 0)
            << "icon " << c.icon << ", frame " << c.border;
    }
}

}  // namespace
}  // namespace cb
