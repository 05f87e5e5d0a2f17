#include "ui/widgets/profile_picture_frame.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ProfilePictureFrame);

namespace {
// The picture's name beside its frame in the template.
constexpr const char* kPicture = "Icon";
}  // namespace

void ProfilePictureFrame::OnEnable() { ShowPicture(true); }

// A frame hidden with what holds it leaves the picture as it is: both come back together.
void ProfilePictureFrame::OnDisable() {
    if (!GetNode()->ActiveSelf() && !IsNodeTakenApart()) ShowPicture(false);
}

void ProfilePictureFrame::ShowPicture(bool shown) {
    engine::Node* holder = GetNode()->Parent();
    if (engine::Node* picture = holder ? holder->Find(kPicture) : nullptr) picture->SetActive(shown);
}

}  // namespace cb
