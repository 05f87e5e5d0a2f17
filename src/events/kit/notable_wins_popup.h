// The popup of other players' notable wins of a live event's season, as the game server keeps
// them: one row an entry with the winner's picture, level and name, the tickets the win took, how
// long ago it was, and the prize. Each event's popup names its manager; the rows are the layout's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/managers.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/ui/scroll_view.h"
#include "engine/values/date_time.h"
#include "server/services/draw_records.h"
#include "ui/framework/ui_base.h"
#include "ui/popups/info/panel_fit_to_rows.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

class NotableWinRow : public engine::Component {
public:
    engine::Ref<engine::UiImage> _iconImage, _frameImage;
    engine::Ref<engine::UiText> _levelText, _nicknameText, _selectCountText, _timeText;
    engine::Ref<ItemDisplayComponent> _itemDisplayComponent;
    FIELDS(_iconImage, _frameImage, _levelText, _nicknameText, _selectCountText, _timeText,
           _itemDisplayComponent)

    void SetUp(const DrawRecordListItem& entry);
    void Clear();
    // How long ago: d ≥ 1 with (d, h, m), h ≥ 1 with (h, m, s), else (m, s); a span below zero
    // reads as zero. The time-left formats
    // with a word for "ago" read as time left in every language, so a win's age has formats of
    // its own.
    static std::string FormatCountdown(int64_t seconds);

private:
    void OnDisable() override;
    void SetTimeTextFromInfo(const std::string& createdAt);
    void UpdateTimeText(int32_t);
    void StopTicking();

    std::optional<engine::DateTime> _createTime;
    bool _ticking = false;
};

class NotableWinsPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Node> _emptyImage;
    std::vector<engine::Ref<NotableWinRow>> _rewardInfoSlotList;
    engine::Ref<engine::ScrollView> _rowsView;
    FIELDS(_closeButton, _backgroundCloseButton, _emptyImage, _rewardInfoSlotList, _rowsView)

protected:
    virtual bool HasManager() const = 0;
    virtual engine::Task<> FetchListAsync() = 0;
    // The entries in the list's order; every event's items are win-list entries.
    virtual std::vector<DrawRecordListItem> List() const = 0;
    void Opened(const UIParams& params) override;

private:
    void OnCreate() override;
    void OnClickCloseButton();
    engine::Task<> LoadRewardInfoListAsync();
    void UpdateRewardInfoList();
    void AllRewardInfoClear();

    PanelFitToRows _panelFit;
};

// The win list of an event whose manager keeps the season's list and fetches it.
template <class Manager>
class EventNotableWinsPopup : public NotableWinsPopup {
protected:
    bool HasManager() const override { return _manager.Get() != nullptr; }
    engine::Task<> FetchListAsync() override {
        return _manager ? _manager->GetRewardInfoListAsync() : engine::Task<>::Completed();
    }
    std::vector<DrawRecordListItem> List() const override {
        const auto& list = _manager->RewardInfoList;
        return {list.begin(), list.end()};
    }
    void Opened(const UIParams& params) override {
        if (!_manager) _manager = Managers::Find<Manager>();
        NotableWinsPopup::Opened(params);
    }

private:
    engine::Ref<Manager> _manager;
};

}  // namespace cb
