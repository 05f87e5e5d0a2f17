// The confirmation after a relic's level-up or rank-up: the stat boxes as they stood before the
// upgrade, with the values it reached.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "meta/relics/ui/relic_upgrade_modules.h"
#include "ui/popups/upgrade_result_popup.h"

namespace cb {

class MinionStatBox;

struct RelicResultPayload {
    bool IsLevelUp = false;
    int32_t RelicId = 0;  // not read by the popup
    std::optional<std::vector<RelicStatGroup>> StatGroups;
};

class RelicResultPopup : public UpgradeResultPopup {
public:
    std::string _statBoxPrefab = "MinionStatBox";
    FIELDS(_autoCloseSeconds, _fadeSeconds, _panelSlideDistance, _panelSlideSeconds, _panelSlideEase,
           _levelupKey, _rankupKey, _titleText, _contentRoot, _backgroundButton, _mainPanel,
           _mainPanelCanvasGroup, _statBoxPrefab)

    const std::vector<engine::Ref<MinionStatBox>>& StatBoxes() const { return _createdStatBoxes; }

private:
    bool ApplyPayload(const UIParams& params) override;
    void ClearContent() override;

    std::vector<engine::Ref<MinionStatBox>> _createdStatBoxes;
};

}  // namespace cb
