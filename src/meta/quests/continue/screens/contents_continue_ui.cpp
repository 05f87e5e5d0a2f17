/*
 * Fills a popup with one entry per active content and animates each entry in. OpenedAsync empties
 * the list, then instantiates and initialises the entries one after another, starting
 * PlayEntryAsync for each without waiting for it, and last awaits the popup's own opening
 * animation. The slides can therefore overlap each other and that animation, and each has to check
 * after its waits that its nodes still exist.
 */
#include "meta/quests/continue/screens/contents_continue_ui.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/quests/continue/contents_continue_manager.h"
#include "meta/quests/continue/screens/contents_continue_item_ui.h"
#include "meta/quests/continue/screens/contents_continue_widgets.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ContentsContinueUI);

void ContentsContinueUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (backgroundButton) backgroundButton->OnClick(this, &ContentsContinueUI::Close);
    if (closeButton) closeButton->OnClick(this, &ContentsContinueUI::Close);
}

void ContentsContinueUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<ContentsContinueUI>();
}

engine::Task<> ContentsContinueUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    auto track = Managers::Find<ContentsContinueManager>();
    if (!track) co_return;
    contents_continue::StartList(titleText.Get(), contentPreviewListParent.Get());
    _contentItems.clear();
    // Copies the indices first, because the loop below suspends at Initialize and the manager's
    // list may change meanwhile.
    std::vector<int32_t> indices;
    for (const ContentsContinueDataSO& row : track->GetActiveContents()) indices.push_back(row.index);
    for (size_t i = 0; i < indices.size() && contentPreviewListParent; ++i) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(contentItemPrefab, contentPreviewListParent.Get());
        auto* entry = node ? node->GetComponent<ContentsContinueItemUI>() : nullptr;
        if (!entry) continue;
        node->SetName("Content_" + std::to_string(indices[i]));
        co_await entry->Initialize(indices[i]);
        _contentItems.emplace_back(entry);
        PlayEntryAsync(engine::Ref<engine::Node>(node), static_cast<int>(i)).Forget();
    }
    co_await contents_continue::PlayOpen(canvasGroup, popupTransform);
}

engine::Task<> ContentsContinueUI::ClosedAsync(UIParams params) {
    co_await UIBase::ClosedAsync(params);
    co_await contents_continue::PlayClose(popupTransform);
}

// The entry's first child slides: the entry itself is placed by the list's layout.
engine::Task<> ContentsContinueUI::PlayEntryAsync(engine::Ref<engine::Node> entry, int index) {
    if (!entry) co_return;
    auto* group = entry->GetOrAddComponent<engine::UiGroup>();
    // Keeps the entry unseen until its resting position is known and the slide can start from the
    // right.
    group->alpha = 0;
    engine::Ref<engine::UiGroup> fade(group);
    co_await engine::NextFrame();
    if (!entry) co_return;
    // The resting position is read after this rebuild and one more frame; read earlier, home could
    // be a place the layout has not settled yet.
    if (contentPreviewListParent) engine::UiLayout::RebuildNow(contentPreviewListParent.Get());
    co_await engine::NextFrame();
    if (!entry || entry->Children().empty()) co_return;
    auto* rect = entry->Children().front()->GetComponent<engine::RectTransform>();
    if (!rect) co_return;
    engine::Ref<engine::RectTransform> slide(rect);
    const engine::Vec2 home = rect->AnchoredPosition();
    rect->SetAnchoredPosition({home.x + kSlideDistance, home.y});
    if (fade) fade->alpha = 1;
    // Entry 0 starts at once; entry 2 waits 2 * 0.05 = 0.1 s and, sliding for 0.4 s, arrives about
    // 0.5 s after this point.
    if (index * kStagger > 0) co_await engine::Delay(index * kStagger);
    // The entry may have been destroyed during the delay, for instance by StartList on a
    // reopening.
    if (!slide) co_return;
    UiTweens::AnchoredPosition(slide.Get(), home, kSlideSeconds)->SetEase(engine::Ease::OutCubic);
}

}  // namespace cb
