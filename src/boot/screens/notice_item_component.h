// One notice in the settings screen's notice list: its title, how old it is, a "new" mark for a
// week, and a badge while the player has not read it. Pressing it hands the notice to the list.
#pragma once
#include <functional>
#include <memory>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/values/date_time.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

struct NoticeData;

class NoticeItemComponent : public engine::Component {
public:
    using ClickCallback = std::function<void(std::shared_ptr<NoticeData>)>;
    static constexpr std::string_view kNoTitle = "제목 없음";
    static constexpr std::string_view kNoDate = "날짜 정보 없음";
    static constexpr std::string_view kDatePattern = "yyyy.MM.dd";

    engine::Ref<engine::Button> _noticeButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _dateText;
    engine::Ref<engine::Node> _newIndicator;
    // The unread badge; this item switches it itself.
    engine::Ref<engine::Node> _redDotComponent;
    FIELDS(_noticeButton, _titleText, _dateText, _newIndicator, _redDotComponent)

    void SetupNoticeItem(std::shared_ptr<NoticeData> notice, ClickCallback callback);
    static std::string FormatDateString(engine::DateTime created, engine::DateTime nowUtc);

private:
    void Awake() override;
    void OnDestroy() override;
    void UpdateTexts();
    void UpdateIndicators();
    void SetupRedDot();
    void UpdateRedDotState();
    void OnNoticeClicked();

    std::shared_ptr<NoticeData> _noticeData;
    ClickCallback _onClickCallback;
};

}  // namespace cb
