// The short popup after a successful level-up or promotion: a title, the changed stats and, after a
// promotion into a new rarity, the skills with the new one's unlock burst. It fades and slides in,
// closes by itself about a second later, and a tap finishes the intro or, after it, closes at once.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "meta/minions/screens/minion_result_payload.h"
#include "ui/popups/upgrade_result_popup.h"

namespace cb {

class MinionSkillBox;
class MinionStatBox;

class MinionResultPopup : public UpgradeResultPopup {
public:
    std::string _statBoxPrefab = "MinionStatBox", _skillBoxPrefab = "MinionSkillBox";
    FIELDS(_autoCloseSeconds, _fadeSeconds, _panelSlideDistance, _panelSlideSeconds, _panelSlideEase,
           _levelupKey, _rankupKey, _titleText, _contentRoot, _backgroundButton, _mainPanel,
           _mainPanelCanvasGroup, _statBoxPrefab, _skillBoxPrefab)

    const std::vector<engine::Ref<MinionStatBox>>& StatBoxes() const { return _createdStatBoxes; }
    MinionSkillBox* SkillBox() const;

private:
    bool ApplyPayload(const UIParams& params) override;
    void ClearContent() override;
    void SetupStatBoxes();
    void SetupRankUpDisplay();

    std::optional<MinionResultPayload> _payload;
    std::vector<engine::Ref<MinionStatBox>> _createdStatBoxes;
    engine::Ref<MinionSkillBox> _createdSkillBox;
};

}  // namespace cb
