// The management tab of the minion screen: the two equip slots with their minions, the list of all
// minions, an edit mode in which a tap equips or unequips, and the popup of the total bonuses. A
// tap outside edit mode opens the minion's upgrade screen.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class MinionDisplayIcon;
class MinionManager;
class MinionPreview;
struct MinionDataSO;
struct MinionSaveData;

// One equip slot's display: the minion's model, rarity, name with level, and stars.
class MinionInfomation : public engine::Component {
public:
    static constexpr size_t kStars = 4;
    engine::Ref<MinionPreview> mpRenderer;
    engine::Ref<engine::UiImage> minionLevelFrame;
    engine::Ref<engine::UiText> gradeText, nameText;
    std::vector<engine::Ref<engine::UiImage>> starImages;
    std::string starSprite = "Sprites/UI/Minion/star_full";
    std::string emptyStarSprite = "Sprites/UI/Minion/star_empty";
    std::string none = "minion_unEquipped";
    FIELDS(mpRenderer, minionLevelFrame, gradeText, nameText, starImages, starSprite, emptyStarSprite, none)

    MinionPreview* MPRenderer() const;
    void ShowPreview(int32_t minionId);
    void ClearPreview();

private:
    void Fill(int32_t minionId);
    void SetStars(int32_t rank);
};

class MinionManagement : public engine::Component {
public:
    std::vector<engine::Ref<engine::Node>> _plusObjects;     // by slot
    std::vector<engine::Ref<MinionInfomation>> minionInfos;  // by slot
    engine::Ref<engine::Button> detailPopupButton;
    engine::Ref<engine::Node> _contentRoot;
    std::string _iconPrefab = "MinionDisplayIcon";
    engine::Ref<engine::Button> _editButton;
    engine::Ref<engine::UiImage> _editButtonImage;
    engine::Ref<engine::UiText> _editButtonText;
    std::string _normalSprite = "Sprites/UI/Frame/button_secondary";
    std::string _editingSprite = "Sprites/UI/Frame/button_confirm";
    std::string _normalTextKey = "sortie_edit";
    std::string _editingTextKey = "minion_edit_done";
    std::string statPopupTitleKey = "minion_profile_attack_power";
    FIELDS(_plusObjects, minionInfos, detailPopupButton, _contentRoot, _iconPrefab, _editButton,
           _editButtonImage, _editButtonText, _normalSprite, _editingSprite, _normalTextKey, _editingTextKey,
           statPopupTitleKey)

    void Initialize(MinionManager* minionManager);
    void Refresh();
    const std::vector<engine::Ref<MinionDisplayIcon>>& Cells() const { return _iconPool; }

private:
    void OnDisable() override;
    void ToggleEditMode();
    void DrawEditButton();
    void RefreshSlots();
    void RefreshList();
    void OnCellClicked(const MinionDataSO* row, std::shared_ptr<MinionSaveData> entry);
    void OnDetailClicked();
    MinionDisplayIcon* NextCell();

    bool _isEquipState = false;
    std::vector<engine::Ref<MinionDisplayIcon>> _iconPool;
    engine::Ref<MinionManager> _minionManager;
};

}  // namespace cb
