// The season's introduction in the duel lobby: the title, the time to the season's start (or to its
// end while it runs), the best ranking band's rewards, the season's units, and one button that
// plays the entry into the lobby, or leads back to the dungeon list when the season cannot be
// entered. It is shown once a season, and whenever the season is closed.
#pragma once
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "engine/values/date_time.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ContentUnlockManager;
class ItemDisplayComponent;
class ServerTimeManager;
class UIManager;
class VanguardLobbyUI;
class VanguardManager;
struct VanguardEnterResponse;
struct VanguardRankingRewardDataSO;

class VanguardIntroPanel : public engine::Component {
public:
    engine::Ref<engine::UiText> _titleText, _countdownText, _countdownCaptionText, _enterButtonText;
    engine::Ref<engine::Button> _infoButton, _rewardListButton, _enterButton;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItems;
    engine::Ref<engine::Node> _unitContainer;
    engine::TemplateRef _unitSlotTemplate;
    std::vector<engine::Ref<engine::Node>> _introOnlyVfx;
    FIELDS(_titleText, _countdownText, _countdownCaptionText, _enterButtonText, _infoButton,
           _rewardListButton, _enterButton, _rewardItems, _unitContainer, _unitSlotTemplate, _introOnlyVfx)

    void Initialize();
    void OpenPanel();
    void PlayIntroVfx();
    void Cleanup();

    // The best band's rewards, summed by currency in the order first met; empty without rows.
    static std::vector<std::pair<ECurrencyType, int32_t>> BuildTopRankPreview(
        const std::vector<VanguardRankingRewardDataSO>& rows);
    // The start of a season not yet begun, else its end; none when neither date reads.
    static std::optional<engine::DateTime> CountdownTarget(const VanguardEnterResponse* reply);
    // The words before the countdown, the text key of what it runs to; empty when it runs to nothing.
    static std::string_view CountdownCaptionKey(const VanguardEnterResponse* reply);

private:
    void Update() override;
    void FillRewardPreview();
    void FillSeasonUnits();
    void ApplyEnterState();
    void SetIntroVfx(bool on);
    engine::DateTime NowUtc() const;
    VanguardLobbyUI* LobbyUI();
    void OnClickEnter();
    void OnClickBack();
    void OnClickInfo();
    void OnClickRewardList();

    engine::Ref<UIManager> _uiManager;
    engine::Ref<VanguardManager> _vanguardManager;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<ContentUnlockManager> _contentUnlockManager;
    engine::Ref<VanguardLobbyUI> _lobbyUI;
    std::vector<engine::Ref<engine::Node>> _unitSlots;
    engine::DateTime _countdownTargetUtc;
    int64_t _lastCountdownSeconds = -1;
    bool _bound = false;
    bool _lastCanEnter = false;
    bool _enterStateInitialized = false;
};

}  // namespace cb
