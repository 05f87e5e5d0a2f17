#include "ui/widgets/special_box_effect.h"

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"

namespace cb::special_box_effect {

void Show(engine::Ref<engine::Node>& instance, const std::string& templateName, engine::Node* cell,
          bool show) {
    if (show && !instance && !templateName.empty()) {
        instance = engine::Ref<engine::Node>(engine::TemplateLibrary::Main().Instantiate(templateName, cell));
        // A glow behind the cell: drawn first, it leaves the cell's picture and count clear.
        if (instance) instance->SetAsFirstSibling();
    }
    if (instance) instance->SetActive(show);
}

}  // namespace cb::special_box_effect
