// The duel mode's information: the season's enemies (elites in a carousel, the others in a list;
// no source names them yet, so the tab shows that there are none) and the rules of the mode.
#pragma once
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/templates/template_ref.h"
#include "engine/values/enum_names.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class EnemyDisplayComponent;
class VanguardManager;

CB_ENUM(VanguardInfoTab, int32_t, Enemies = 0, Rules = 1)

class VanguardInfoPopup : public VanguardPopupBase {
public:
    // The template with both tabs, which the mode's buttons open. The screen's own template shows
    // the rules alone (`_rulesOnly`); nothing in the mode opens that one.
    static constexpr const char* kTemplateName = "VanguardInfoPopup Variant";
    // Opens the popup from kTemplateName, on the tab given (the enemies when none).
    static VanguardInfoPopup* Open(UIParams params = {});

    engine::Ref<engine::Node> _popupContainer, _enemiesIndicator, _rulesIndicator, _enemiesPanel, _rulesPanel,
        _noEnemyOverlay, _singleLayout, _multiLayout, _regularContainer;
    engine::Ref<engine::UiGroup> _backgroundGroup;
    engine::Ref<engine::Button> _backgroundButton, _enemiesTabButton, _rulesTabButton, _prevButton,
        _nextButton;
    engine::Ref<engine::UiText> _titleText, _enemiesTabText, _rulesTabText;
    engine::Ref<engine::UiImage> _tabIndicatorImage;
    engine::Ref<EnemyDisplayComponent> _singleDisplay, _multiDisplay;
    engine::TemplateRef _enemyDisplayTemplate;
    engine::Color _activeTabTextColor{1, 1, 1, 1};
    engine::Color _inactiveTabTextColor{0.6f, 0.6f, 0.6f, 1};
    float _animationDuration = 0.3f;
    bool _rulesOnly = false;
    FIELDS(_closeButton, _popupContainer, _enemiesIndicator, _rulesIndicator, _enemiesPanel, _rulesPanel,
           _noEnemyOverlay, _singleLayout, _multiLayout, _regularContainer, _backgroundGroup,
           _backgroundButton, _enemiesTabButton, _rulesTabButton, _prevButton, _nextButton, _titleText,
           _enemiesTabText, _rulesTabText, _tabIndicatorImage, _singleDisplay, _multiDisplay,
           _enemyDisplayTemplate, _activeTabTextColor, _inactiveTabTextColor, _animationDuration, _rulesOnly)

    void SwitchTab(VanguardInfoTab tab);
    VanguardInfoTab CurrentTab() const { return _currentTab; }
    void StepElite(int step);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void UpdateTabDisplay();
    void SetIndicatorMirror(bool animate);
    void ShowElites();
    void ShowCurrentElite();
    void ShowRegularEnemies();
    void ClearRegularEnemies();
    void PlayShowAnimation();

    engine::Ref<VanguardManager> _vanguardManager;
    std::vector<int32_t> _eliteIds, _regularIds;
    std::vector<engine::Ref<EnemyDisplayComponent>> _normalDisplays;
    int _eliteIndex = 0;
    VanguardInfoTab _currentTab = VanguardInfoTab::Enemies;
    engine::Ref<engine::Sequence> _showSequence;
    bool _bound = false;
};

}  // namespace cb
