// The gallery's tab bar: builds every page named in `pages` as its own screen root and shows the
// one whose tab was tapped last. The first page shows at the start.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiImage;
}  // namespace engine

namespace coilbreak {

class GalleryUI : public engine::Component {
public:
    std::string pages;  // template names, one per tab, in tab order
    std::string tabSprite;
    std::string selectedTabSprite;
    std::vector<engine::Ref<engine::Button>> _tabs;
    FIELDS(pages, tabSprite, selectedTabSprite, _tabs)

    void Show(size_t page);
    size_t Shown() const { return shown_; }

private:
    void Awake() override;
    void OnDestroy() override;

    std::vector<engine::Ref<engine::Node>> pageRoots_;
    size_t shown_ = 0;
};

}  // namespace coilbreak
