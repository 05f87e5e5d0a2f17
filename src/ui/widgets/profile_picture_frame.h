// The frame of the shared profile picture (the ProfilePicture template): the picture under it shows
// exactly while the frame itself does, so a screen that hides a frame it has nothing for (a reward
// band that gives no frame) hides the picture in it too.
#pragma once
#include "engine/scene/component.h"

namespace cb {

class ProfilePictureFrame : public engine::Component {
private:
    void OnEnable() override;
    void OnDisable() override;
    void ShowPicture(bool shown);
};

}  // namespace cb
