// The Ark shop: three tabs in one frame under one currency strip: the shop (draws, rows, the skip
// and module packages), the Ark pass and the exchange shop. It always opens on the shop tab. After
// an early stage's clear the result screen opens it only to make the free draw, whose result popup
// takes its place.
#pragma once
#include <map>

#include <optional>
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Component;
}  // namespace engine

namespace cb {

class ArkBattlePassPanel;
class ArkExchangeShopPanel;
class ArkManager;
class ArkShopPanel;
class ToggleMenuButton;
class TopCurrencyBoxComponent;

class ArkShopPopup : public UIBase {
public:
    enum class ArkShopMenu : int32_t { ArkShop = 0, ArkPass = 1, ExchangeShop = 2 };

    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<ArkShopPanel> _arkShopPanel;
    engine::Ref<ArkBattlePassPanel> _arkBattlePassPanel;
    engine::Ref<ArkExchangeShopPanel> _arkExchangeShopPanel;
    engine::Ref<ToggleMenuButton> _arkShopButton, _arkPassButton, _exchangeShopButton;
    FIELDS(_topCurrencyBox, _closeButton, _arkShopPanel, _arkBattlePassPanel, _arkExchangeShopPanel,
           _arkShopButton, _arkPassButton, _exchangeShopButton)

    void Opened(const UIParams& params) override;
    void SwitchPanel(ArkShopMenu menu);
    void OpenArkShopPannel();
    void OpenArkPassPannel();
    void OpenExchangeShopPannel();
    void OnClickClose();
    // One free normal draw, shown in the result popup; back to the lobby when nothing was drawn.
    void OpenWithAutoGacha();
    void RefreshArkPassPanel();
    void RefreshShopPanel();
    std::optional<ArkShopMenu> CurrentMenu() const { return _currentMenu; }

protected:
    void OnCreate() override;

private:
    void Init();
    void InitPanels();
    void InitMenuButtons();
    void SetupButtons();
    engine::Component* PanelOf(ArkShopMenu menu) const;

    bool isInit = false;
    engine::Ref<ArkManager> _arkManager;
    std::map<ArkShopMenu, engine::Ref<engine::Component>> _panelDict;
    std::map<ArkShopMenu, engine::Ref<ToggleMenuButton>> _menuButtonDict;
    engine::Ref<engine::Component> _currentPanel;
    engine::Ref<ToggleMenuButton> _currentMenuButton;
    std::optional<ArkShopMenu> _currentMenu;
};

}  // namespace cb
