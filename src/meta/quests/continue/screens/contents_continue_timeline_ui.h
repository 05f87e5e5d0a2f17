// The contents-continue track as a vertical timeline: one section per level, each with a card per
// content of that level and a claim button on each card. The lobby opens it in place of the list
// when the track's mode is Timeline.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct ContentsContinueDataSO;
class ItemDisplayComponent;
class RedDotComponent;

// Has two states, unclaimed with a claim button and claimed with a shortcut, and moves from the
// first to the second on a successful claim.
class ContentsContinueCardUI : public engine::Component {
public:
    engine::Ref<engine::UiText> contenTitleText;
    engine::Ref<engine::UiText> unlockLevelText;
    engine::Ref<ItemDisplayComponent> unlockRewardDisplay;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::UiText> claimButtonText;
    engine::Ref<engine::Node> claimButtonClaimed;  // over the claim button while the level is not reached
    engine::Ref<engine::Button> moveToContentButton;
    engine::Ref<engine::UiText> moveToContentButtonText;
    // May be left empty: Initialize then puts the badge on claimButton's node. Either way it
    // overwrites this with the badge it registered, or null.
    engine::Ref<RedDotComponent> _redDotComponent;
    // When false, a node without a badge component gets none, and this card does not register the
    // entry's id with the red dot manager.
    bool _autoCreateRedDot = true;
    FIELDS(contenTitleText, unlockLevelText, unlockRewardDisplay, claimButton, claimButtonText,
           claimButtonClaimed, moveToContentButton, moveToContentButtonText, _redDotComponent,
           _autoCreateRedDot)

    engine::Task<> Initialize(int32_t contentIndex);
    // Null when the track does not list the index. Fetch the row anew for each use instead of
    // keeping the pointer.
    const ContentsContinueDataSO* ContentData() const;
    void Refresh();

private:
    void OnDestroy() override;
    void OnClaimClicked();
    void OnShortcutClicked();

    int32_t _contentIndex = 0;
    // Set from the track in Initialize, then true after a successful claim; Refresh reads it
    // without asking the track again.
    bool _isClaimed = false;
};

// Initialize makes the cards, while the colours come from a separate UpdateProgressLine call,
// since they also depend on the neighbouring section, which a section does not know.
class ContentsContinueLevelSectionUI : public engine::Component {
public:
    engine::Ref<engine::UiText> levelText;
    engine::Ref<engine::UiImage> spotImage;
    engine::Ref<engine::UiImage> upperLineImage;
    engine::Ref<engine::UiImage> underLineImage;
    engine::Ref<engine::UiImage> staticUpperLineImage;
    engine::Ref<engine::Node> cardContainer;
    std::string cardPrefab;  // a template carrying ContentsContinueCardUI
    engine::Color activeColor = engine::Color::White();
    engine::Color inactiveColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
    FIELDS(levelText, spotImage, upperLineImage, underLineImage, staticUpperLineImage, cardContainer,
           cardPrefab, activeColor, inactiveColor)

    engine::Task<> Initialize(int32_t level, std::vector<int32_t> contentIndices);
    void UpdateProgressLine(bool isUnlocked, bool nextSectionUnlocked, bool isFirst, bool isLast);
    int32_t Level() const { return _level; }

private:
    int32_t _level = 0;
    std::vector<engine::Ref<ContentsContinueCardUI>> _cards;
};

class ContentsContinueTimelineUI : public UIBase {
public:
    engine::Ref<engine::Button> backgroundButton;
    engine::Ref<engine::Button> closeButton;
    // Each opening destroys the children of this node before adding sections, so nothing permanent
    // can sit under it.
    engine::Ref<engine::Node> contentPreviewListParent;
    std::string levelSectionPrefab;  // a template carrying ContentsContinueLevelSectionUI
    engine::Ref<engine::UiText> titleText;
    // Fades in on opening; closing leaves its alpha alone and just shrinks popupTransform.
    engine::Ref<engine::UiGroup> canvasGroup;
    engine::Ref<engine::Node> popupTransform;
    FIELDS(backgroundButton, closeButton, contentPreviewListParent, levelSectionPrefab, titleText,
           canvasGroup, popupTransform)

    engine::Task<> OpenedAsync(UIParams params) override;
    engine::Task<> ClosedAsync(UIParams params) override;

protected:
    void OnCreate() override;

private:
    void Close();

    // Cleared on each opening, when the nodes of the previous sections are destroyed.
    std::vector<engine::Ref<ContentsContinueLevelSectionUI>> _levelSections;
};

}  // namespace cb
