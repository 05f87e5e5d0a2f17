// An older list of the relic chances per grade and amount, read from the chip gacha's copy of the
// relic tables. The relic gacha screen shows the shared probability list instead; this one opens
// only through ShowPopup.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class RelicGachaProbabilityPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Node> _probabilityContainer;
    std::string _rowPrefab = "RelicGachaProbabilityRow";
    FIELDS(_titleText, _closeButton, _backgroundCloseButton, _probabilityContainer, _rowPrefab)

    static void ShowPopup();
    static void HidePopup();
    size_t RowCount() const { return _probabilityItems.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnCloseClicked();
    void DestroyRows();

    std::vector<engine::Ref<engine::Node>> _probabilityItems;
};

}  // namespace cb
