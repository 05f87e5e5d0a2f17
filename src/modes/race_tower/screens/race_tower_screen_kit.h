// What the race tower's popups share: closing, unhooking buttons, the five race tabs with their
// badges, and the reward popup that shows what was just granted.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "modes/race_tower/race_tower_services.h"

namespace engine {
class Button;
class Object;
class UiImage;
}  // namespace engine

namespace cb {

class UIBase;

namespace race_tower_screens {

// The reward popup's line under a purchase or a sweep, a fixed sentence: the following rewards were obtained.

void Close(UIBase* screen);
void Unhook(std::initializer_list<engine::Button*> buttons, const engine::Object* owner);
void Unhook(const std::vector<engine::Ref<engine::Button>>& buttons, const engine::Object* owner);
void Show(const engine::Ref<engine::Node>& node, bool visible);

// Gives each of the first five tab images the selected sprite when its race is `current`.
void PaintRaceTabs(const std::vector<engine::Ref<engine::UiImage>>& images, EUnitRaceType current,
                   std::string_view selectedSprite, std::string_view unselectedSprite);
// Binds each of the first five tab buttons' badges to `prefix` followed by the tab race's name.
void BindRaceTabBadges(const std::vector<engine::Ref<engine::Button>>& buttons, std::string_view prefix);

// A list row made from its template under the parent and named; none when the template lacks the row.
template <class Row>
Row* AddRow(const char* templateName, engine::Node* parent, const std::string& name) {
    engine::Node* node = parent ? engine::TemplateLibrary::Main().Instantiate(templateName, parent) : nullptr;
    Row* row = node ? node->GetComponent<Row>() : nullptr;
    if (row) node->SetName(name);
    return row;
}

template <class Row>
void DestroyRows(std::vector<engine::Ref<Row>>& rows) {
    for (auto& row : rows)
        if (row) row->GetNode()->Destroy();
    rows.clear();
}

// The shared reward popup with rewards already granted, or nothing for an empty map.
void ShowGranted(const RaceTowerRewardMap& granted, std::string title, std::string description = {});

}  // namespace race_tower_screens
}  // namespace cb
