/*
 * Turns an item's bonus lines into a star row. A missing item counts as zero lines, so it takes
 * the hiding path too, and `equipment` is non-null wherever it is dereferenced below.
 */
#include "meta/equipment/star_rating_equipment.h"

#include "meta/equipment/equipment.h"
#include "ui/widgets/star_rating_component.h"

namespace cb {

bool StarRatingComponentEquipmentExtensions::SetFromEquipment(StarRatingComponent* stars,
                                                              const Equipment* equipment) {
    if (!stars) return false;
    const int lines = equipment ? equipment->GetEffectiveBonusOptionCount() : 0;
    if (lines < 1) {
        stars->SetActive(false);
        return false;
    }
    stars->SetActive(true);
    stars->SetStars(equipment->GetMaxedBonusCount(), lines);
    return true;
}

}  // namespace cb
