#include "ui/widgets/profile_picture_frame.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ProfilePictureFrame);

namespace {
// The picture's name beside its frame in the template.
constexpr const char* kPicture = "Icon";
}  // namespace

engine::Node* ProfilePictureFrame::Picture() const {
    engine::Node* holder = GetNode()->Parent();
    return holder ? holder->Find(kPicture) : nullptr;
}

// A frame first switched on long after it was built (`shown="false"`) finds its picture hidden with it.
void ProfilePictureFrame::Awake() {
    const engine::Node* picture = Picture();
    _pictureWaits = picture && !picture->ActiveSelf();
}

void ProfilePictureFrame::OnEnable() {
    if (!_pictureWaits) return;
    _pictureWaits = false;
    if (engine::Node* picture = Picture()) picture->SetActive(true);
}

// A frame hidden with what holds it (a row scrolled into a pool, a closed screen) leaves the picture
// as it is: both come back together.
void ProfilePictureFrame::OnDisable() {
    if (GetNode()->ActiveSelf() || IsNodeTakenApart()) return;
    engine::Node* picture = Picture();
    if (!picture || !picture->ActiveSelf()) return;
    picture->SetActive(false);
    _pictureWaits = true;
}

}  // namespace cb
