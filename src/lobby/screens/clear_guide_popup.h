// Suggestions for a player who keeps losing on a normal stage: see how others cleared it, try the
// elite ladder, and, when the player can act on them now, enhance equipment, upgrade the hero or a
// unit. Each row leads to its screen.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "ui/framework/ui_base.h"
#include "ui/widgets/base_button.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// Each row's picture (below the folder prefix) and text key.
struct ClearGuideData {
    std::string CLEARGUIDE_BASE_PATH;
    std::string CLEARLIST_PATH, CLEARLIST_TEXT;
    std::string ELITESTAGE_PATH, ELITESTAGE_TEXT;
    std::string ENHANCE_PATH, ENHANCE_TEXT;
    std::string HERO_UPGRADE_PATH, HERO_UPGRADE_TEXT;
    std::string UNIT_UPGRADE_PATH, UNIT_UPGRADE_TEXT;
    FIELDS(CLEARGUIDE_BASE_PATH, CLEARLIST_PATH, CLEARLIST_TEXT, ELITESTAGE_PATH, ELITESTAGE_TEXT,
           ENHANCE_PATH, ENHANCE_TEXT, HERO_UPGRADE_PATH, HERO_UPGRADE_TEXT, UNIT_UPGRADE_PATH,
           UNIT_UPGRADE_TEXT)
};

class ClearGuideBox : public engine::Component {
public:
    engine::Ref<BaseButton> guideBtn;
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiText> descriptionTxt;
    FIELDS(guideBtn, icon, descriptionTxt)

    void Init(std::function<void()> onClick, const std::string& sprite, const std::string& text);
    void OnClick();

private:
    std::function<void()> _onClick;
};

class ClearGuidePopup : public UIBase {
public:
    static constexpr std::string_view kDataPath = "ScriptableObjects/ClearGuideData/ClearGuideData";
    static constexpr float cellSizeOfBox = 280.0f;
    static constexpr float originalBottom = 20.0f;
    static constexpr int kMaxRows = 5;

    engine::Ref<ClearGuideBox> _boxTemplate;
    engine::Ref<engine::Node> boxParent;
    engine::Ref<engine::Button> exitButton;
    engine::Ref<engine::RectTransform> bgImage, scrollView;
    FIELDS(_boxTemplate, boxParent, exitButton, bgImage, scrollView)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Hide();
    void ChangeSize();
    void ResetSize();
    size_t RowCount() const { return boxQueue.size(); }

    bool CanEnhance() const;
    bool CanHeroUpgrade() const;
    bool CanUnitUpgrade() const;

private:
    void OnCreate() override;
    void CreateAndEnqueueBox(std::function<void()> onInit, const std::string& iconPath,
                             const std::string& text);
    // One row each, with its action and the data's picture and text; the Try forms only when the
    // player can act on it now.
    void EnqueueClearList();
    void EnqueueEliteStage();
    void EnqueueEnhance();
    void EnqueueHeroUpgrade();
    void EnqueueUnitUpgrade();
    void TryEnqueueEnhance();
    void TryEnqueueHeroUpgrade();
    void TryEnqueueUnitUpgrade();
    void ClearBoxs();
    void SetBottom(float bottom);
    void OpenClearList();
    void OpenEliteStage();
    void OpenEnhance();
    void OpenHeroUpgrade();
    void OpenUnitUpgrade();

    std::shared_ptr<ClearGuideData> clearGuideData;
    std::deque<engine::Ref<ClearGuideBox>> boxQueue;
};

}  // namespace cb
