// The contents-continue list: one entry per coming content, in level order, each sliding in from
// the right after the one before it.
#pragma once
#include <string>
#include <vector>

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

class ContentsContinueItemUI;

class ContentsContinueUI : public UIBase {
public:
    static constexpr float kSlideDistance = 800;
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr float kStagger = 0.05f;

    engine::Ref<engine::Button> backgroundButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Node> contentPreviewListParent;
    std::string contentItemPrefab;  // a template carrying ContentsContinueItemUI
    engine::Ref<engine::UiText> titleText;
    engine::Ref<engine::UiGroup> canvasGroup;
    engine::Ref<engine::Node> popupTransform;
    FIELDS(backgroundButton, closeButton, contentPreviewListParent, contentItemPrefab, titleText, canvasGroup,
           popupTransform)

    engine::Task<> OpenedAsync(UIParams params) override;
    engine::Task<> ClosedAsync(UIParams params) override;

protected:
    void OnCreate() override;

private:
    void Close();
    engine::Task<> PlayEntryAsync(engine::Ref<engine::Node> entry, int index);

    std::vector<engine::Ref<ContentsContinueItemUI>> _contentItems;
};

}  // namespace cb
