// The record a long list's row can carry, numbered from one shared counter so that rows made anew
// stay told apart, and a sample cell that shows such a record (a name, a selection mark, a tap).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class InfiniteScrollItemDataBase {
public:
    virtual ~InfiniteScrollItemDataBase() = default;
    int Id() const { return _id; }
    // The next record made is number 1 again.
    static void ResetStaticData();

protected:
    InfiniteScrollItemDataBase();

private:
    int _id;
};

struct ExampleItemData : InfiniteScrollItemDataBase {
    int Index = 0;
    int ParentIndex = -1;
    std::string Name;
};

class ExampleItem : public engine::Component {
public:
    engine::Ref<engine::UiText> _nameText;
    engine::Ref<engine::UiImage> _selectedImage;
    engine::Ref<engine::Button> _button;
    FIELDS(_nameText, _selectedImage, _button)

    // A tap reports the shown record's number.
    void Init(std::function<void(int id)> onClick);
    void SetItemData(std::shared_ptr<ExampleItemData> data);
    void SetItemSelected(bool selected);

private:
    void OnClicked();

    std::function<void(int)> _onClick;
    std::shared_ptr<ExampleItemData> _data;
};

}  // namespace cb
