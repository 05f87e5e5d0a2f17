// A locked card in a unit's card list shows the level it needs over the card's description: the
// pill covers the description's whole room and stands outside the group that fades the card, so
// that none of the description's words show through it or beside it.
#include <gtest/gtest.h>

#include "engine/templates/template_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class LockedCardTest : public UITest {
protected:
    LockedCardTest() { LoadTemplateFoldersOnce({"cards"}); }
};

TEST_F(LockedCardTest, ThePillCoversTheDescriptionUnfaded) {
    engine::Node* card = InstantiateOnUi("UnitCardItem");
    ASSERT_NE(card, nullptr);
    engine::Node* locked = card->FindDescendant("Locked");
    engine::Node* pill = locked ? locked->FindChild("Pill") : nullptr;
    engine::Node* description = card->FindDescendant("Description");
    ASSERT_NE(pill, nullptr);
    ASSERT_NE(description, nullptr);
    locked->SetActive(true);
    engine::UiLayout::RebuildNow(card);

    const engine::Rect cover = pill->GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Rect words = description->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_LE(cover.Left(), words.Left());
    EXPECT_GE(cover.Right(), words.Right());
    EXPECT_LE(cover.Bottom(), words.Bottom());
    EXPECT_GE(cover.Top(), words.Top());
    EXPECT_FLOAT_EQ(pill->GetComponent<engine::Graphic>()->color.a, 1);
    for (engine::Node* up = pill; up != card->Parent(); up = up->Parent())
        EXPECT_EQ(up->GetComponent<engine::UiGroup>(), nullptr)
            << up->Name() << " fades the pill with the card";
    card->DestroyImmediate();
}

}  // namespace
}  // namespace cb::testing
