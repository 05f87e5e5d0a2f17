// The player's own profile: the equipped icon and frame, the nickname in the membership's colour,
// the user id with a copy button, attack power, level and EXP, and the best cleared stages. Two
// tabs list every icon and every frame with their state, first-unlock badges, the unlock hint of a
// locked one, a frame's stat and an equip button; a button opens the nickname change.
#pragma once
#include <string>
#include <vector>

#include <optional>

#include "core/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ContentGate;
class PlayerDataManager;
class ProfileIconFrameItemUI;
class RedDotComponent;

class ProfilePopupUI : public UIBase {
public:
    static constexpr std::string_view LOC_FRAME_EFFECT_ATK = "frame_effect_1";
    static constexpr std::string_view LOC_FRAME_EFFECT_FINAL_ATK = "frame_effect_2";
    static constexpr std::string_view LOC_FRAME_EFFECT_FINAL_ATK_EVENT = "frame_effect_2_event";

    engine::Ref<engine::Node> contentRoot;
    engine::Ref<engine::UiImage> iconImage;
    engine::Ref<engine::UiImage> frameImage;
    engine::Ref<engine::UiText> nicknameText;
    engine::Ref<engine::UiText> userIDText;
    engine::Ref<engine::Button> userIDCopyButton;
    engine::Ref<engine::UiText> attackPowerText;
    engine::Ref<engine::UiText> highestNormalStageText;
    engine::Ref<engine::UiText> highestEliteStageText;
    engine::Ref<engine::UiText> playerLevelText;
    engine::Ref<engine::UiText> expText;
    engine::Ref<engine::Slider> expSlider;
    engine::Ref<engine::Button> changeNicknameButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> backgroundButton;
    engine::Ref<engine::Button> profileTabButton;
    engine::Ref<engine::Button> frameTabButton;
    engine::Ref<engine::UiText> profileTabButtonText;
    engine::Ref<engine::UiText> frameTabButtonText;
    engine::Ref<engine::Node> profileTabIndicator;
    engine::Ref<engine::Node> frameTabIndicator;
    engine::Ref<engine::Node> profilePanel;
    engine::Ref<engine::Node> framePanel;
    engine::Ref<engine::Node> profileContent;
    engine::Ref<engine::Node> frameContent;
    std::string iconEntryTemplate = "ProfileIconFrameItem";
    std::string frameEntryTemplate = "ProfileIconFrameItem";
    engine::Ref<engine::Button> equipButton;
    engine::Ref<engine::UiText> statusText;
    engine::Ref<engine::UiText> frameEffectText;
    FIELDS(contentRoot, iconImage, frameImage, nicknameText, userIDText, userIDCopyButton, attackPowerText,
           highestNormalStageText, highestEliteStageText, playerLevelText, expText, expSlider,
           changeNicknameButton, closeButton, backgroundButton, profileTabButton, frameTabButton,
           profileTabButtonText, frameTabButtonText, profileTabIndicator, frameTabIndicator, profilePanel,
           framePanel, profileContent, frameContent, iconEntryTemplate, frameEntryTemplate, equipButton,
           statusText, frameEffectText)

    void Opened(const UIParams& params) override;
    // Draws the nickname line again; the nickname change calls it after a change.
    void RefreshNickname();

protected:
    void OnCreate() override;

private:
    void SelectTab(bool isProfile);
    void TabRefresh();
    engine::Task<> HeaderRefreshAsync();
    void ShowIconAndFrame();
    void ShowLevelAndExp();
    engine::Task<> FillStageTextAsync(engine::Ref<engine::UiText> text, int32_t stageId);
    engine::Task<> ListRefreshAsync();
    engine::Task<> CreateEntriesAsync(bool icons);
    engine::Task<engine::Ref<ProfileIconFrameItemUI>> CreateEntryAsync(bool icons, int32_t index,
                                                                       std::optional<Sprite> sprite,
                                                                       std::string path, bool unlocked,
                                                                       bool equipped, std::string unlockKey,
                                                                       std::string nameKey);
    void OnItemClicked(ProfileIconFrameItemUI* item);
    void BottomPanelRefresh(bool unlocked, bool equipped, const std::string& unlockDescriptionKey);
    void FrameEffectRefresh();
    void OnEquipClicked();
    void OnCopyClicked();
    void OnChangeNicknameClicked();
    void Close();
    std::vector<engine::Ref<ProfileIconFrameItemUI>>& ActiveList() {
        return _isProfile ? _profileItemList : _frameItemList;
    }

    engine::Ref<PlayerDataManager> _playerDataManager;
    // The content gate, asked anew on each use (a pointer is for one call).
    static ContentGate* Gate();
    bool _isProfile = true;
    bool _isProfileInit = false;
    bool _isFrameInit = false;
    std::vector<engine::Ref<ProfileIconFrameItemUI>> _profileItemList;
    std::vector<engine::Ref<ProfileIconFrameItemUI>> _frameItemList;
    engine::Ref<ProfileIconFrameItemUI> _selectedItem;
    engine::Color _dimmedColor{0.7f, 0.7f, 0.7f, 1};
    engine::Ref<RedDotComponent> _profileTabRedDot;
    engine::Ref<RedDotComponent> _frameTabRedDot;
};

}  // namespace cb
