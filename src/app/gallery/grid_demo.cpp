/*
 * Gives the grid its row count and a callback that supplies and labels a row whenever the grid
 * asks for one.
 */
#include "app/gallery/grid_demo.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/loop_grid_view.h"

namespace coilbreak {

REGISTER_COMPONENT(GalleryGridDemo);

namespace {
constexpr const char* kRowTemplate = "Row";
}

void GalleryGridDemo::Start() {
    if (!_list) return;
    _list->InitGridView(rows, [](cb::LoopGridView& grid, int index, int, int) {
        cb::LoopGridViewItem* item = grid.NewListViewItem(kRowTemplate);
        if (!item) return item;
        // The label is set on every request, because a recycled row still has the text of its
        // former index. Index 0 reads "Row 1".
        if (engine::Node* label = item->GetNode()->Find("Label"))
            if (auto* text = label->GetComponent<engine::UiText>())
                text->SetText("Row " + std::to_string(index + 1));
        return item;
    });
}

}  // namespace coilbreak
