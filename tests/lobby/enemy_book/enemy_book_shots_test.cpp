// The enemy book drawn for real, offscreen: CB_UI_SHOTS=folder saves each frame for a look.
#include <gtest/gtest.h>

#include "core/data/static_tables.h"
#include "core/text/localization_manager.h"
#include "engine/render/image.h"
#include "engine/scene/node.h"
#include "lobby/enemy_book/book_templates.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "lobby/enemy_book/screens/enemy_book_ui.h"
#include "support/screen_camera.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// Draws the book over the packed enemy table instead of rows written by the test, so the ids used
// below must exist in that table.
class EnemyBookShots : public UITest {
protected:
    EnemyBookShots() {
        LoadEnemyTemplatesOnce();
        camera_ = std::make_unique<ScreenCamera>();
        AddScreen("BookBackdrop", R"(<Canvas sortOrder="0"><Image color="$night"/></Canvas>)");
        engine::TemplateLibrary::Main().Instantiate("BookBackdrop", nullptr);
        book_ = engine::Node::Create("EnemyBookManager")->AddComponent<EnemyBookManager>();
        Managers::Instance()->RegisterManager(book_, "EnemyBookManager");
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor. A failed load is reported, yet the test body still
        // runs.
        EXPECT_TRUE(book_->LoadRows(StaticTables::PackedText(EnemyBookManager::kPackedPath)));
    }
    // The two frames let a change made just before the call reach the picture.
    engine::Image Shoot(const std::string& name) {
        Frames(2);
        return camera_->Shoot(name);
    }

    std::unique_ptr<ScreenCamera> camera_;
    EnemyBookManager* book_ = nullptr;
};

TEST_F(EnemyBookShots, TheBookAndAnEnemysPage) {
    // Two enemies are met and the rest of the table stays locked, so the grid shot holds both
    // kinds of cell.
    book_->RegisterEnemyOnSpawn(1001, 1);
    book_->RegisterEnemyOnSpawn(1002, 1);
    for (int i = 0; i < 27; ++i) book_->RecordEnemyKill(1001);
    EnemyBookUI* screen = ui_->Show<EnemyBookUI>();
    ASSERT_NE(screen, nullptr);
    Seconds(0.6);
    Shoot("enemy_book_grid");
    screen->ShowDetailPanel(*book_->GetEnemyBookData(1001));
    Seconds(0.3);
    // The reward of 1001 is still unclaimed, so its button must be drawn. Counting more than 500
    // pixels near its colour allows for blended edges; the grid shot above is only taken, not
    // checked.
    EXPECT_GT(CountNear(Shoot("enemy_book_detail"), "#ffc233"), 500) << "the yellow claim button";
}

}  // namespace
}  // namespace cb::testing
