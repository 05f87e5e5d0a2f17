// One item view of a recycling grid: where it stands in the grid, which template and pool it came
// from, and free fields for the screen that fills it.
#pragma once
#include <any>
#include <string>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
}

namespace cb {

class LoopGridView;

class LoopGridViewItem : public engine::Component {
public:
    int ItemIndex = -1;
    int Row = 0;
    int Column = 0;
    int ItemId = 0;  // given by its pool each time it is handed out
    engine::Ref<LoopGridView> ParentGridView;
    bool IsInitHandlerCalled = false;  // for the screen's one-time set-up of a new view
    std::string ItemPrefabName;
    int ItemCreatedCheckFrameCount = 0;
    std::any UserObjectData;
    int UserIntData1 = 0;
    int UserIntData2 = 0;
    std::string UserStringData1;
    std::string UserStringData2;
    // The item's own size, for rows of different heights; zero uses the grid's item size.
    engine::Vec2 ItemSize;

    engine::RectTransform* CachedRectTransform() const;
};

}  // namespace cb
