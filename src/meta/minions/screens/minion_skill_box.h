// The row of a minion's skill icons: one icon per skill row of its skill type, locked above the
// minion's rarity, with a preview glow on the skill a promotion would open and an unlock burst when
// it opens. A tap on an icon shows the skill's description.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/routine.h"
#include "meta/minions/minion_rows.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class InputDismissTooltip;
class MinionManager;

class MinionSkillIcon : public engine::Component {
public:
    static constexpr float kUnlockEffectSeconds = 1.0f;
    engine::Ref<engine::Button> iconBtn;
    engine::Ref<InputDismissTooltip> _tooltip;
    engine::Ref<engine::Node> skillToolTipRoot;
    engine::Ref<engine::UiImage> skillIcon, BGImage, skillGradeImage;
    engine::Ref<engine::UiText> skillGradeText;
    engine::Ref<engine::Node> lockOverlay;
    // Indexed by rarity, Uncommon 0 to Mythic 4.
    std::vector<engine::Ref<engine::Node>> unlockPreviewEffects, unlockEffects;
    FIELDS(iconBtn, _tooltip, skillToolTipRoot, skillIcon, BGImage, skillGradeImage, skillGradeText,
           lockOverlay, unlockPreviewEffects, unlockEffects)

    void Initialize(const MinionSkillDataSO* skillData, bool isUnlocked);
    void ShowPreviewEffect();
    void HidePreviewEffect();
    void PlayUnlockAnimation();
    int32_t SkillId() const { return _skillData ? _skillData->id : 0; }
    EMinionRarity UnlockRarity() const {
        return _skillData ? _skillData->skillRarity : EMinionRarity::Uncommon;
    }
    bool IsUnlocked() const { return _isUnlocked; }
    static int32_t GetEffectIndexByRarity(EMinionRarity rarity);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnIconBtnClicked();
    static void SwitchAll(std::vector<engine::Ref<engine::Node>>& effects, bool on);
    static engine::Node* EffectAt(std::vector<engine::Ref<engine::Node>>& effects, EMinionRarity rarity);

    const MinionSkillDataSO* _skillData = nullptr;
    bool _isUnlocked = false;
    engine::Routine _unlockTimer;  // stops with the icon
};

class MinionSkillBox : public engine::Component {
public:
    engine::Ref<engine::UiText> headerText;
    std::vector<engine::Ref<MinionSkillIcon>> _skillIcons;
    engine::Ref<InputDismissTooltip> _tooltip;  // shared by icons that have none of their own
    std::string _skillGradeKey = "minion_skill_grade";
    FIELDS(headerText, _skillIcons, _tooltip, _skillGradeKey)

    void Initialize(int32_t minionId, EMinionRarity currentRarity,
                    std::optional<EMinionRarity> previewRarity);
    void PlayUnlockEffectForRarity(EMinionRarity rarity);

private:
    void Awake() override;

    engine::Ref<MinionManager> _minionManager;
};

}  // namespace cb
