// The list tab of the CurtainCall ranking: the player's own row over a long list of ranked players
// split into sections, each opened by a header naming its ranks and the points it asks for. The
// list keeps rows only for the entries in view and reuses them while scrolling.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "meta/rankings/ui/ranking_display_slot.h"
#include "server/services/curtain_call_records.h"

namespace engine {
class Node;
class RectTransform;
class ScrollView;
class UiText;
}  // namespace engine

namespace cb {

class ICurtaincallItemData {
public:
    virtual ~ICurtaincallItemData() = default;
    virtual float ItemHeight() const = 0;
};

class ICurtaincallCellView {
public:
    virtual ~ICurtaincallCellView() = default;
    virtual engine::RectTransform* Rect() = 0;
    virtual void Bind(const ICurtaincallItemData* data) = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool IsSlot() const = 0;
};

struct CurtaincallSlotData : ICurtaincallItemData {
    static constexpr float kHeight = 180;
    explicit CurtaincallSlotData(std::optional<CurtainCallRankEntry> item) : RankingItem(std::move(item)) {}
    float ItemHeight() const override { return kHeight; }
    std::optional<CurtainCallRankEntry> RankingItem;
};

struct CurtaincallHeaderData : ICurtaincallItemData {
    static constexpr float kHeight = 140;
    CurtaincallHeaderData(std::string title, int32_t requiredPoint)
        : Title(std::move(title)), RequiredPoint(requiredPoint) {}
    float ItemHeight() const override { return kHeight; }
    std::string Title;
    int32_t RequiredPoint = 0;
};

// A section of the board: up to `MaxRank`, for players with at least `Point` points; `Title` is a
// text key.
struct CurtaincallRankingHeaderConfig {
    int32_t MaxRank = 0;
    int32_t Point = 0;
    std::string Title;
    FIELDS(MaxRank, Point, Title)
};

class CurtaincallEventRankingDisplaySlot : public RankingDisplaySlot, public ICurtaincallCellView {
public:
    engine::Ref<engine::UiText> _pointText, _lastConnect;
    engine::Ref<engine::RectTransform> _rect;
    FIELDS(_profileIconImage, _profileFrameImage, _topRankingImage, _topRankingSprites, _userName,
           _maxClearStage, _rankingText, _pointText, _lastConnect, _rect)

    engine::RectTransform* Rect() override;
    void Bind(const ICurtaincallItemData* data) override;
    void SetActive(bool active) override;
    bool IsSlot() const override { return true; }
    // "-" when there is no clock or the moment does not read.
    static std::string LastUpdateText(const std::string& updatedAt);
};

class CurtaincallSlotHeader : public engine::Component, public ICurtaincallCellView {
public:
    engine::Ref<engine::UiText> _headerRankingText, _headerRequiredPoint;
    engine::Ref<engine::RectTransform> _rect;
    FIELDS(_headerRankingText, _headerRequiredPoint, _rect)

    engine::RectTransform* Rect() override;
    void Bind(const ICurtaincallItemData* data) override;
    void SetActive(bool active) override;
    bool IsSlot() const override { return false; }
};

class CurtaincallRecycleListView : public engine::Component {
public:
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<engine::RectTransform> _content, _viewport;
    float _spacing = 20;
    float _paddingLeft = 30;
    float _paddingRight = 30;
    FIELDS(_scrollRect, _content, _viewport, _spacing, _paddingLeft, _paddingRight)

    void Init(engine::TemplateRef slotTemplate, engine::TemplateRef headerTemplate);
    void SetData(std::vector<std::shared_ptr<ICurtaincallItemData>> items);
    void Refresh();
    const std::vector<float>& ItemPositions() const { return _itemPositions; }
    int32_t ShownCount() const { return static_cast<int32_t>(_active.size()); }

private:
    void OnDestroy() override;
    void OnScroll(engine::Vec2 position);
    void CalculatePositions();
    void UpdateVisibleItems();
    ICurtaincallCellView* GetFromPool(const ICurtaincallItemData& entry);
    void ReturnToPool(ICurtaincallCellView* row);

    engine::TemplateRef _slotTemplate, _headerTemplate;
    std::vector<std::shared_ptr<ICurtaincallItemData>> _items;
    std::vector<float> _itemPositions;
    std::deque<ICurtaincallCellView*> _slotPool, _headerPool;
    std::map<int32_t, ICurtaincallCellView*> _active;
    bool _initialized = false;
};

class CurtaincallEventRankingBoardPanel : public engine::Component {
public:
    engine::Ref<CurtaincallRecycleListView> _recycleListView;
    engine::Ref<CurtaincallEventRankingDisplaySlot> _myRankingSlot;
    engine::TemplateRef _slotTemplate, _headerTemplate;
    std::vector<CurtaincallRankingHeaderConfig> headerConfigs;
    FIELDS(_recycleListView, _myRankingSlot, _slotTemplate, _headerTemplate, headerConfigs)

    void InitPanel();
    void SetRankingData(std::optional<std::vector<CurtainCallRankEntry>> items,
                        std::optional<CurtainCallRankEntry> myInfo);
    // The list as the board lays it out: headers and player rows in display order.
    std::vector<std::shared_ptr<ICurtaincallItemData>> ProcessAndSetRankingData();
    int32_t GetHeaderIndexByRank(int32_t rank) const;
    int32_t GetEligibleHeaderIndex(const CurtainCallRankEntry& entry) const;

private:
    void UpdateUI();

    std::vector<CurtainCallRankEntry> _rankingItems;
    std::shared_ptr<CurtaincallSlotData> myRankSlot;
};

}  // namespace cb
