// The day's horde buffs, one row each, with the player's own re-roll for an advert while the
// manager allows one. Opened by the horde lobby once a day and from its buff button.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "modes/dungeons/horde_buff_data.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
struct Color;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class HordeDungeonManager;
class RewardedAdManager;

class HordeBuffItemComponent : public engine::Component {
public:
    engine::Ref<engine::UiImage> _buffIcon;
    engine::Ref<engine::UiText> _buffNameText, _buffDescText, _levelText;
    engine::Ref<engine::Node> _levelBackground;
    FIELDS(_buffIcon, _buffNameText, _buffDescText, _levelText, _levelBackground)

    void SetupBuffItem(const HordeDailyBuff& buff);
    static engine::Color GetLevelColor(HordeBuffLevel level);
};

class HordeBuffPopupUI : public UIBase {
public:
    static constexpr std::string_view kAdvertPage = "horde_buff_refresh";

    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton, _refreshButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _buffItemsContainer, _refreshButtonObject;
    std::string _buffItemPrefab;
    FIELDS(_closeButton, _backgroundCloseButton, _refreshButton, _titleText, _buffItemsContainer,
           _refreshButtonObject, _buffItemPrefab)

    // The theme's name titles the list; an empty list closes the popup.
    void ShowBuffPopup(const std::string& themeName, const std::vector<HordeDailyBuff>& buffs);
    size_t RowCount() const { return _buffItemComponents.size(); }

private:
    void OnCreate() override;
    void Start() override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void OnClose();
    void OnRefresh();
    void FinishRefresh();
    void ClearRows();
    void CreateRows(const std::vector<HordeDailyBuff>& buffs);
    void UpdateRefreshButton();

    engine::Ref<HordeDungeonManager> _hordeDungeonManager;
    engine::Ref<RewardedAdManager> _adManager;
    std::vector<engine::Ref<HordeBuffItemComponent>> _buffItemComponents;
    bool _isProcessingRefresh = false;
};

}  // namespace cb
