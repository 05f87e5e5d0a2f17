// The stage ranking board: ranks 1 to 3 on the podium, every entry as a row (the podium's too),
// the player's own entry in a row of its own, and a rules panel. It loads the board each time it
// is shown; a load belongs to the showing that started it, and one that ends later changes nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "server/services/ranking_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class BaseTopRankSlot;

class RankingInfoPopup : public UIBase {
public:
    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundCloseButton;
    engine::Ref<engine::Button> _rankingRulesButton;
    engine::Ref<engine::Node> _rankingRulesPanel;
    engine::Ref<engine::Button> _rankingRulesPanelCloseButton;
    engine::Ref<engine::Button> _rankingRulesPanelBackground;
    engine::Ref<engine::UiText> _rankingStatusText;
    engine::Ref<engine::Node> _rankingStatusOverlay;
    std::vector<engine::Ref<BaseTopRankSlot>> topRankPanel;  // index 0 is rank 1
    engine::Ref<engine::Node> _rankingScrollContent;
    std::string _rankingSlotTemplate = "RankingDisplaySlot";
    std::string _myRankingSlotTemplate = "RankingMyRankingSlot";
    engine::Ref<engine::Node> _myRankingSlotContainer;
    engine::Ref<engine::UiText> _myRankingStatusText;
    FIELDS(_popupContainer, _closeButton, _backgroundCloseButton, _rankingRulesButton, _rankingRulesPanel,
           _rankingRulesPanelCloseButton, _rankingRulesPanelBackground, _rankingStatusText,
           _rankingStatusOverlay, topRankPanel, _rankingScrollContent, _rankingSlotTemplate,
           _myRankingSlotTemplate, _myRankingSlotContainer, _myRankingStatusText)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // The rows the popup made, the own row last.
    const std::vector<engine::Ref<engine::Node>>& CreatedSlots() const { return _createdSlots; }

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void BindButtons();
    void UnbindButtons();
    void CleanUp();
    void ClosePopup();
    void OpenRankingRulesPanel();
    void CloseRankingRulesPanel();
    engine::Task<> CashingData(uint32_t showing);
    void SetTopRankerPanel(const RankingItem& item, const std::vector<std::string>& likedIds);
    void SetRankingSlotToScrollContent(const RankingItem& item);
    void SetMyRankingSlot(const std::optional<RankingItem>& mine);
    engine::Node* CreateRow(const std::string& templateName, engine::Node* parent, const RankingItem& item);
    void ShowListStatus(const std::string& key, bool withOverlay);
    void ShowMyStatus(const std::string& text);

    std::shared_ptr<std::vector<RankingItem>> rankingItems;
    std::vector<engine::Ref<engine::Node>> _createdSlots;
    bool _hasData = false;
    uint32_t _showing = 0;
};

}  // namespace cb
