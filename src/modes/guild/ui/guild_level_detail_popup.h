// The guild's level and experience, and page by page what each guild level grants; a turned page
// slides its effects in from the side it came from.
#pragma once
#include <array>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class LayoutGroup;
class Node;
class Sequence;
class Slider;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class GuildLevelEffectSlot;
class GuildLevelTableModule;
struct GuildLeftMessage;
struct GuildUpdatedMessage;
struct GuildLevelUpMessage;

class GuildLevelDetailPopup : public UIBase {
public:
    // Tied to the four text and value pairs that ShowPage lists; changing it means changing that
    // list as well.
    static constexpr int SlotCount = 4;
    static constexpr float SlotSlideDistance = 240.0f;
    // With the longest stagger of 0.18 s, a full set of rows takes 0.63 s to settle.
    static constexpr float SlotAnimDuration = 0.45f;
    // Shorter than the slide, so a row is fully visible before it stops moving.
    static constexpr float SlotFadeDuration = 0.22f;
    static constexpr float SlotAnimStagger = 0.06f;

    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::UiText> _expText;
    engine::Ref<engine::Slider> _expSlider;
    engine::Ref<engine::UiText> _pageLevelText;
    engine::Ref<engine::Node> _slotContent;
    // Name looked up in the template library; when it is empty no rows are created.
    std::string _slotTemplate = "GuildLevelEffectSlot";
    engine::Ref<engine::Button> _prevButton;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    FIELDS(_levelText, _expText, _expSlider, _pageLevelText, _slotContent, _slotTemplate, _prevButton,
           _nextButton, _closeButton, _backgroundButton)

    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // 0 until the first page has been shown.
    int32_t CurrentPageLevel() const { return _currentPageLevel; }
    void ShowPrevPage();
    void ShowNextPage();

protected:
    void OnCreate() override;

private:
    void CreateSlots();
    void BindHeaderAndRange();
    void ShowPage(int32_t level, bool animate);
    void PlaySlotEntrance(int direction);
    void StopSlotEntrance();
    void WireEvents(bool subscribe);
    void OnGuildLeft(const GuildLeftMessage&);
    void OnGuildUpdated(const GuildUpdatedMessage& message);
    void OnGuildLevelUp(const GuildLevelUpMessage&);
    void Close();

    // Shares its index with _slotCanvasGroups: entry i of both belongs to the same row, and either
    // may be empty.
    std::array<engine::Ref<GuildLevelEffectSlot>, SlotCount> _spawnedSlots;
    std::array<engine::Ref<engine::UiGroup>, SlotCount> _slotCanvasGroups;
    // Looked up on _slotContent the first time rows are created; stays empty if there is no layout
    // group, and the slide then runs without switching one.
    engine::Ref<engine::LayoutGroup> _slotContentLayout;
    // The running or last slide; StopSlotEntrance checks that it is active before killing it.
    engine::Ref<engine::Sequence> _slotSequence;
    // Borrowed from the guild manager and fetched anew each time the header and range are bound;
    // null when there is no manager.
    GuildLevelTableModule* _levelTable = nullptr;
    // Together with _maxLevel the inclusive range of pages.
    int32_t _minLevel = 1;
    int32_t _maxLevel = 1;
    int32_t _currentPageLevel = 0;
};

}  // namespace cb
