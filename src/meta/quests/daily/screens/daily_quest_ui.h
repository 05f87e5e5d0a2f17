// The daily quest popup: one row per visible quest, claimable rows first and claimed ones last,
// re-sorted whenever a quest moves, completes or is claimed. A claim grants through the daily quest
// manager and then shows the shared reward popup.
#pragma once
#include <string>
#include <vector>

#include "core/events/event_payloads.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

struct DailyQuestDataSO;
struct DailyQuestProgress;
class DailyQuestItemUI;
class DailyQuestManager;

class DailyQuestUI : public UIBase {
public:
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kCloseSeconds = 0.2f;
    static constexpr float kClosedScale = 0.8f;
    static constexpr float kRowSlideDistance = 800;
    static constexpr float kRowSlideSeconds = 0.4f;
    static constexpr float kRowStagger = 0.05f;

    engine::Ref<engine::Button> backgroundButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Node> questListParent;
    std::string questItemPrefab;  // a template carrying DailyQuestItemUI
    engine::Ref<engine::UiText> titleText;
    engine::Ref<engine::UiGroup> canvasGroup;
    engine::Ref<engine::Node> popupTransform;
    FIELDS(backgroundButton, closeButton, questListParent, questItemPrefab, titleText, canvasGroup,
           popupTransform)

    engine::Task<> OpenedAsync(UIParams params) override;
    engine::Task<> ClosedAsync(UIParams params) override;
    void CloseUI();
    const DailyQuestDataSO* GetQuestDataFromItem(engine::Node* item) const;

    // Claimable first (a login row counts as claimable until claimed), claimed last.
    static int GetQuestPriority(const DailyQuestDataSO& quest, const DailyQuestProgress* progress);
    std::vector<const DailyQuestDataSO*> SortQuestsByStatus(
        std::vector<const DailyQuestDataSO*> quests) const;

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void Subscribe();
    void Unsubscribe();
    void OnProgressUpdated(const DailyQuestProgressEventData&) { OnQuestChanged(); }
    void OnQuestCompleted(const DailyQuestCompletedEventData&) { OnQuestChanged(); }
    void OnRewardClaimed(const DailyQuestRewardClaimedEventData&) { OnQuestChanged(); }
    void OnQuestChanged();
    void ClearRows();
    engine::Task<> CreateQuestItem(int32_t questID, int index);
    engine::Task<> PlayRowEntryAsync(engine::Ref<DailyQuestItemUI> row, int index);
    engine::Task<> PlayOpenAnimationAsync();
    engine::Task<> PlayCloseAnimationAsync();

    engine::Ref<DailyQuestManager> _dailyQuestManager;
    std::vector<engine::Ref<DailyQuestItemUI>> _questItems;
    bool _subscribed = false;
};

}  // namespace cb
