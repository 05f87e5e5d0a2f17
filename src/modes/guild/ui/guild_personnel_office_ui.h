// The personnel office: the day's members who lend their minions, the rentals left today, the
// choice of one lender for the next stage, a reroll of the candidates, and the way back to the
// lobby to start that stage.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "server/services/guild_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class GuildPersonnelOfficePresenter;
class GuildRentalCandidateSlot;
struct GuildLeftMessage;

class GuildPersonnelOfficeUI : public UIBase {
public:
    static constexpr const char* RentalCountFormatKey = "guild_rental_count_format";

    engine::Ref<engine::Node> _slotContent;
    std::string _slotTemplate = "GuildRentalCandidateSlot";
    engine::Ref<engine::Node> _emptyLabel;
    engine::Ref<engine::Node> _loadingIndicator;
    engine::Ref<engine::UiText> _rentalCountText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _moveToLobbyButton;
    engine::Ref<engine::Node> _moveToLobbyDimOverlay;
    engine::Ref<engine::Button> _refreshButton;
    FIELDS(_slotContent, _slotTemplate, _emptyLabel, _loadingIndicator, _rentalCountText, _closeButton,
           _moveToLobbyButton, _moveToLobbyDimOverlay, _refreshButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void RenderCandidates(const std::vector<GuildRentalCandidateDoc>& candidates,
                          const std::string& chosenGamerId);
    void RenderSelection(const std::string& chosenGamerId);
    void RenderRentalCount(int32_t count, int32_t limit);
    void SetLoadingVisible(bool visible);
    void SetEmptyVisible(bool visible);
    void UpdateMoveToLobbyDim(const std::string& chosenGamerId);
    void ClearSlots();

    // Lenders not yet rented first, then by minion power, power and id.
    static void SortCandidates(std::vector<GuildRentalCandidateDoc>& candidates);

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void OnCandidateClicked(const GuildRentalCandidateDoc& candidate);
    void OnRefreshClicked();
    void OnCloseClicked();
    void OnMoveToLobbyClicked();
    void OnGuildLeft(const GuildLeftMessage&);

    std::vector<engine::Ref<GuildRentalCandidateSlot>> _spawnedSlots;
    engine::Ref<GuildPersonnelOfficePresenter> _presenter;
};

}  // namespace cb
