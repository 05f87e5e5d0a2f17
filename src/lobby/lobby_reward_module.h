// Connects the main screen's stage treasure-box widgets to the treasure-box service: the boxes of
// the selected stage, the shortcut to the first stage with a claimable box, and previews.
#pragma once
#include <cstdint>

#include "battle/flow/battle_types.h"
#include "engine/object/ref.h"
#include "lobby/lobby_modules.h"

namespace cb {

class StageTreasureBoxSystemComponent;
class TreasureBoxPreviewPopup;
struct TreasureBoxClickEventData;

class LobbyRewardModule : public LobbyModuleBase {
public:
    LobbyRewardModule(LobbyUIManager* manager, LobbyDataModule* dataModule)
        : LobbyModuleBase(manager), _dataModule(dataModule) {}

    // The main screen's preview panel: kept and hidden.
    void SetTreasureBoxPreviewPopup(TreasureBoxPreviewPopup* popup);
    void InitializeTreasureBoxPreviewPopup();
    void InitializeTreasureBoxSystem(StageTreasureBoxSystemComponent* component);
    void UpdateStageTreasureBoxInfo(int32_t selectedStageID, StageTreasureBoxSystemComponent* component);
    // The first stage (of the type) with a claimable box, or -1.
    int32_t GetStageWithAvailableRewards(EStageType stageType) const;
    int32_t GetStageWithAvailableRewards() const;
    bool ShouldShowRewardShortcutButton(EStageType stageType) const {
        return GetStageWithAvailableRewards(stageType) != -1;
    }
    bool ShouldShowRewardShortcutButton() const { return GetStageWithAvailableRewards() != -1; }
    // An available box is claimed, any other previewed. Nothing subscribes it: the main screen's
    // own claim takes every open box of the stage at once.
    void HandleTreasureBoxClicked(const TreasureBoxClickEventData& eventData);
    // Claims the one box and shows what it gave.
    void ShowRewardClaimPopup(const TreasureBoxClickEventData& eventData);
    // Shows what a box holds beside it.
    void ShowRewardPreviewPopup(const TreasureBoxClickEventData& eventData);
    void CloseTreasureBoxPreviewPopup();

protected:
    void CleanupInternal() override;

private:
    LobbyDataModule* _dataModule;
    engine::Ref<TreasureBoxPreviewPopup> _treasureBoxPreviewPopup;
};

}  // namespace cb
