// The row widgets that information screens fill: a stat with its value (the value tidied to at
// most two decimals when it is a number), a stat name beside a value as given, and a title.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiText;
}

namespace cb {

class StatInfoItem : public engine::Component {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _valueText;
    FIELDS(_titleText, _valueText)

    // The title is a text key.
    void SetData(const std::string& title, const std::string& value);
    static std::string TidyValue(const std::string& value);
};

class SimpleStatItem : public engine::Component {
public:
    engine::Ref<engine::UiText> statNameText;
    engine::Ref<engine::UiText> statValueText;
    FIELDS(statNameText, statValueText)

    void Initialize(const std::string& statName, const std::string& statValue);
};

class SimpleTitleItem : public engine::Component {
public:
    engine::Ref<engine::UiText> titleText;
    FIELDS(titleText)

    void Initialize(const std::string& title);
};

}  // namespace cb
