/*
 * Numbers list records from a shared counter and lets a sample cell report the number of its
 * record when tapped. Init stores the callback and SetItemData the record; a tap needs both to
 * have an effect.
 */
#include "ui/framework/infinite_scroll_item.h"

#include "engine/app/reset_registry.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(ExampleItem, "_selectedImage", "_button");

namespace {
int s_lastItemId = 0;
const engine::ResetRegistration kResetItemIds("scroll item numbers", [] { s_lastItemId = 0; });
}  // namespace

// The counter is raised before it is read, so the first record gets 1 and 0 is never given out by
// counting up from a reset.
InfiniteScrollItemDataBase::InfiniteScrollItemDataBase() : _id(++s_lastItemId) {}

void InfiniteScrollItemDataBase::ResetStaticData() { s_lastItemId = 0; }

void ExampleItem::Init(std::function<void(int id)> onClick) {
    _onClick = std::move(onClick);
    if (_button) {
        // Init may run again on a reused cell; without the disconnect, one tap would call the
        // handler once per Init.
        _button->onClick.DisconnectOwner(this);
        _button->OnClick(this, &ExampleItem::OnClicked);
    }
}

void ExampleItem::OnClicked() {
    if (_onClick && _data) _onClick(_data->Id());
}

void ExampleItem::SetItemData(std::shared_ptr<ExampleItemData> data) {
    _data = std::move(data);
    if (_nameText) _nameText->SetText(_data ? _data->Name : std::string());
}

void ExampleItem::SetItemSelected(bool selected) {
    if (_selectedImage) _selectedImage->GetNode()->SetActive(selected);
}

}  // namespace cb
