// Another player's public profile, opened from a ranking row or podium place with its
// RankingItem: at once the row's own facts (name, id, attack, icon and frame), then, after one
// request, the snapshot's stages, level and EXP, hero in its skins, six equipment slots with
// their chips, and on a second tab every owned skin by rarity and rank. It only reads.
//
// A snapshot reply belongs to the opening that asked for it: one that arrives after the popup
// closed or opened for another player changes nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "server/services/ranking_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RankingEquipmentSlot;
class RankingOwnedSkinIconUI;

class RankingUserDetailPopup : public UIBase {
public:
    enum class PopupTabType { BasicInfo = 0, OwnedSkins = 1 };

    engine::Ref<engine::UiImage> _profileIconImage, _profileFrameImage;
    engine::Ref<engine::UiText> _nicknameText, _gamerIdText, _combatPowerText, _normalStageText,
        _eliteStageText, _levelText, _expText;
    engine::Ref<engine::Slider> _expSlider;
    engine::Ref<engine::Animator> _heroSkinAnim;
    engine::Ref<engine::Node> _heroDisplay;
    engine::Ref<engine::UiImage> _heroSkinWeapon;
    std::string _defaultWeaponSprite;
    std::vector<engine::Ref<RankingEquipmentSlot>> _equipmentSlots;  // index = EquipmentType
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Node> _loadingIndicator;
    engine::Ref<engine::Button> _basicInfoTabButton, _ownedSkinsTabButton;
    engine::Ref<engine::UiImage> _basicInfoTabImage, _ownedSkinsTabImage;
    std::string _tabOnSprite, _tabOffSprite;
    engine::Ref<engine::UiText> _basicInfoTabText, _ownedSkinsTabText;
    engine::Color _activeTabTextColor{1, 1, 1, 1};
    engine::Color _inactiveTabTextColor{0.6f, 0.6f, 0.6f, 1};
    engine::Ref<engine::Node> _basicInfoPanel, _ownedSkinsPanel;
    engine::Ref<engine::Node> _heroSkinSection, _weaponSkinSection, _unitSkinSection, _bunkerSkinSection;
    engine::Ref<engine::Node> _heroSkinContainer, _weaponSkinContainer, _unitSkinContainer,
        _bunkerSkinContainer;
    std::string _skinIconTemplate = "RankingOwnedSkinIconUI";
    FIELDS(_profileIconImage, _profileFrameImage, _nicknameText, _gamerIdText, _combatPowerText,
           _normalStageText, _eliteStageText, _levelText, _expText, _expSlider, _heroSkinAnim, _heroDisplay,
           _heroSkinWeapon, _defaultWeaponSprite, _equipmentSlots, _closeButton, _backgroundCloseButton,
           _loadingIndicator, _basicInfoTabButton, _ownedSkinsTabButton, _basicInfoTabImage,
           _ownedSkinsTabImage, _tabOnSprite, _tabOffSprite, _basicInfoTabText, _ownedSkinsTabText,
           _activeTabTextColor, _inactiveTabTextColor, _basicInfoPanel, _ownedSkinsPanel, _heroSkinSection,
           _weaponSkinSection, _unitSkinSection, _bunkerSkinSection, _heroSkinContainer, _weaponSkinContainer,
           _unitSkinContainer, _bunkerSkinContainer, _skinIconTemplate)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void SwitchTab(PopupTabType tab);
    void OnCloseClicked();

    PopupTabType CurrentTab() const { return _currentTab; }
    const std::optional<RankingProfileSnapshotData>& ProfileData() const { return _profileData; }

    // The EXP a level asks for: the level table's row, or the largest number past the last level.
    static int32_t RequiredExpFor(int32_t level);

protected:
    void OnCreate() override;

private:
    // One showing for one player: what a late reply compares itself with.
    struct Opening {
        uint32_t showing = 0;
        std::string gamerId;
    };
    bool IsCurrent(const Opening& opening) const;

    void UpdateBasicInfo();
    engine::Task<> LoadUserDetailAsync(uint32_t showing, std::string gamerId);
    void UpdateDetailInfo(const Opening& opening);
    engine::Task<> UpdateStageInfoAsync(uint32_t showing, std::string gamerId);
    engine::Task<> UpdateStageDisplayAsync(uint32_t showing, std::string gamerId, bool elite,
                                           int32_t stageId);
    void UpdateHeroSkin();
    void UpdateEquipmentSlots();
    void UpdateTabDisplay();
    void DisplayOwnedSkins();
    void ClearSkinIcons();
    RankingOwnedSkinIconUI* NewSkinIcon(engine::Node* container,
                                        std::vector<engine::Ref<RankingOwnedSkinIconUI>>& icons);

    std::optional<RankingItem> _rankingItem;
    std::optional<RankingProfileSnapshotData> _profileData;
    PopupTabType _currentTab = PopupTabType::BasicInfo;
    uint32_t _showing = 0;
    std::vector<engine::Ref<RankingOwnedSkinIconUI>> _heroSkinIcons, _weaponSkinIcons, _unitSkinIcons,
        _bunkerSkinIcons;
};

}  // namespace cb
