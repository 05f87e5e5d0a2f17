// The long-list page: a thousand rows in a recycling grid, where only the rows in sight (and a
// margin) are built and every other row waits in the pool; a fling runs the whole list through a
// dozen views.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace cb {
class LoopGridView;
}

namespace coilbreak {

class GalleryGridDemo : public engine::Component {
public:
    int rows = 1000;
    engine::Ref<cb::LoopGridView> _list;
    FIELDS(rows, _list)

private:
    void Start() override;
};

}  // namespace coilbreak
