// The headquarters: the ways to the bunker upgrade (locked until the content gate opens it) and
// to the enemy book, each with its badge, and places for what comes later.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class RedDotComponent;
class TopCurrencyBoxComponent;

class HeadquarterUI : public UIBase {
public:
    static constexpr std::string_view kEnemyBookRedDot = "Lobby.Headquarter.EnemyBook";
    static constexpr std::string_view kBunkerUpgradeRedDot = "Lobby.Headquarter.BunkerUpgrade";
    static constexpr float kToastSeconds = 0.1f;

    engine::Ref<engine::Button> _closeButton, _backgroundButton, _enemyBookButton, _bunkerUpgradeButton;
    engine::Ref<RedDotComponent> _enemyBookRedDot, _bunkerUpgradeRedDot;
    engine::Ref<engine::Node> _bunkerUpgradeLockIcon;
    std::vector<engine::Ref<engine::Button>> _testButtons;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    FIELDS(_closeButton, _backgroundButton, _enemyBookButton, _bunkerUpgradeButton, _enemyBookRedDot,
           _bunkerUpgradeRedDot, _bunkerUpgradeLockIcon, _testButtons, _topCurrencyBox)

    void Opened(const UIParams& params) override;
    void UpdateBunkerUpgradeLockState();
    void OnBunkerUpgradeButtonClicked();
    void OnEnemyBookButtonClicked();
    void OnTestButtonClicked();
    void OnCloseButtonClicked();
    void OnBackgroundClicked() { OnCloseButtonClicked(); }
    void ClosePopup();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void InitializeButtons();
    void SetupTopBox();
};

}  // namespace cb
