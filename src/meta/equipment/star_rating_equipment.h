// An item's stars on a star row: its lines at the bonus maximum out of its typed lines.
#pragma once

namespace cb {

class Equipment;
class StarRatingComponent;

struct StarRatingComponentEquipmentExtensions {
    // Shows the stars when the item has typed lines and hides the row otherwise; whether shown.
    static bool SetFromEquipment(StarRatingComponent* stars, const Equipment* equipment);
};

}  // namespace cb
