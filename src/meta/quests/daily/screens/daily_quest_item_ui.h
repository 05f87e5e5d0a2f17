// One row of the daily quest popup: the quest's text, its reward, a progress bar with its count and
// the claim button. The row keeps its quest's id and looks the manager's entry up whenever it
// draws, since loading and a reset to defaults replace the entries.
#pragma once
#include <cstdint>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct DailyQuestDataSO;
struct DailyQuestProgress;
class DailyQuestManager;
class ItemDisplayComponent;

class DailyQuestItemUI : public engine::Component {
public:
    static constexpr float kProgressTweenSeconds = 0.3f;
    static constexpr engine::Color kHighlightColor =
        engine::Color(253 / 255.0f, 249 / 255.0f, 118 / 255.0f, 1);

    engine::Ref<engine::UiText> descriptionText;
    engine::Ref<ItemDisplayComponent> rewardDisplay;
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::UiText> progressText;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::UiImage> buttonImage;
    std::string claimedSprite;
    engine::Ref<engine::Node> claimedOverlay;
    engine::Ref<engine::Node> unClaimedOverlay;
    // The part that slides in; the row itself is placed by the list's layout.
    engine::Ref<engine::RectTransform> body;
    engine::Color incompleteColor = engine::Color::White();
    engine::Color claimedColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
    FIELDS(descriptionText, rewardDisplay, progressBar, progressText, claimButton, buttonImage, claimedSprite,
           claimedOverlay, unClaimedOverlay, body, incompleteColor, claimedColor)

    engine::Task<> Initialize(int32_t questID, engine::Ref<DailyQuestManager> manager);
    void RefreshUI();
    const DailyQuestDataSO* QuestData() const { return _questData; }
    int32_t QuestID() const { return _questID; }

    // Below 1000 the number itself, else thousands: 2000 reads "2k", 12345 "12.3k".
    static std::string FormatProgressValue(int32_t value);

private:
    void OnDestroy() override;
    DailyQuestProgress* Progress() const;
    void UpdateButtonState(const DailyQuestProgress& progress);
    void OnClaimClicked();

    const DailyQuestDataSO* _questData = nullptr;
    int32_t _questID = 0;
    engine::Ref<DailyQuestManager> _dailyQuestManager;
};

}  // namespace cb
