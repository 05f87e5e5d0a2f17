// The outcome of one Ark draw: three to five face-down cards that appear and turn open one after
// another, of which the player keeps exactly one by tapping it; the kept result flies into the
// units button and is granted, and the popup closes. Meanwhile the header shows the five unit
// slots and a slide-up list the other units, each opening its deck; a draw bought in the shop or
// given after a stage offers one free re-draw after an advert. The shown draw stays saved from the
// opening until a result is kept, so that a restart shows it again (without the re-draw).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/templates/template_ref.h"
#include "modes/ark/ark_gacha_service.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Sequence;
class UiGroup;
}  // namespace engine

namespace cb {

class ArkGachaSlotUI;
class ArkUnitSlotUI;
class RewardedAdManager;
class UIManager;

class ArkGachaResultPopup : public UIBase {
public:
    static constexpr float kHiddenListY = -479;
    static constexpr float kFlySeconds = 0.3f;

    std::vector<engine::Ref<ArkGachaSlotUI>> _slots;
    std::vector<engine::Vec2> _positionsFor3Slots{{-400, 0}, {0, 0}, {400, 0}};
    std::vector<engine::Vec2> _positionsFor4Slots{{-510, 0}, {-170, 0}, {170, 0}, {510, 0}};
    std::vector<engine::Vec2> _positionsFor5Slots{
        {-400, 260}, {0, 260}, {400, 260}, {-200, -260}, {200, -260}};
    engine::Ref<engine::Node> _equippedSlotContainer;
    engine::TemplateRef _unitSlotTemplate;
    engine::Ref<engine::Button> _unitsButton;
    engine::Ref<engine::Button> _closeUnitsButton;
    engine::Ref<engine::Button> _refreshButton;
    engine::Ref<engine::Node> _unitListPanel;
    engine::Ref<engine::Node> _unitListContainer;
    engine::Ref<engine::UiGroup> _unitListCanvasGroup;
    engine::Ref<engine::UiGroup> _selectionOverlay;
    float _slideUpY = 650;
    float _slideDuration = 0.35f;
    FIELDS(_slots, _positionsFor3Slots, _positionsFor4Slots, _positionsFor5Slots, _equippedSlotContainer,
           _unitSlotTemplate, _unitsButton, _closeUnitsButton, _refreshButton, _unitListPanel,
           _unitListContainer, _unitListCanvasGroup, _selectionOverlay, _slideUpY, _slideDuration)

    void Opened(const UIParams& params) override;

    void OnSlotClicked(std::shared_ptr<ArkGachaResult> result);
    void OnHeaderSlotClicked(ArkUnitSlotUI* slot);
    void OnUnitListSlotClicked(ArkUnitSlotUI* slot);
    void ShowUnitsPanel();
    void HideUnitsPanel();
    void SetAllInputsEnabled(bool enabled);
    void SetOverlayVisible(bool visible);
    const std::vector<engine::Vec2>* GetPositionsForSlotCount(size_t count) const;
    ArkGachaSlotUI* FindSlotByResult(const std::shared_ptr<ArkGachaResult>& result) const;
    // The card results on screen other than the kept one, in draw order.
    std::vector<std::shared_ptr<ArkGachaResult>> GetRemainingCardResults(
        const std::shared_ptr<ArkGachaResult>& selected) const;
    bool HasRefreshContext() const { return _gachaIndex > 0; }

    const ArkGachaResults& Results() const { return _results; }
    bool IsRefreshOffered() const;

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void InitSlots();
    engine::Task<> ShowSequence();
    engine::Task<> ClaimAsync(std::shared_ptr<ArkGachaResult> result);
    engine::Task<> FlyToUnitsButton(engine::Ref<ArkGachaSlotUI> slot);
    void SetupEquippedSlotsHeader();
    void SetupUnitsButtonAndList();
    void BuildUnitList();
    void SetupRefreshButton();
    engine::Task<> RefreshGachaWithAd();
    engine::Task<bool> WatchRefreshAdvertAsync();
    void StopUnitListSequence();

    ArkGachaResults _results;
    bool _shouldReturnToLobby = false;
    int32_t _gachaIndex = -1;
    ECurrencyType _currencyType = ECurrencyType::None;
    bool _refreshUsed = false;
    bool _isRefreshing = false;
    bool _isSelecting = false;
    bool _listShown = false;
    engine::Ref<engine::Sequence> _unitListSequence;
    engine::Ref<engine::RectTransform> _unitsButtonRect;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<RewardedAdManager> _rewardedAdManager;
};

}  // namespace cb
