// Marks an image inside a tab button that keeps its own colour when code recolours the whole tab
// (the pass screens tint every image of a tab by its state and skip these).
#pragma once
#include "engine/ui/ui_image.h"

namespace cb {

class IIgnoreTabColorChange {
public:
    virtual ~IIgnoreTabColorChange() = default;
};

class TabColorIgnoredImage : public engine::UiImage, public IIgnoreTabColorChange {};

}  // namespace cb
