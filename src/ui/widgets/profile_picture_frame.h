// The frame of the shared profile picture (the ProfilePicture template): the picture under it hides
// when the frame itself is switched off and comes back when it is switched on again, so a screen that
// hides a frame it has nothing for (a reward band that gives no frame) hides the picture in it too. A
// picture that starts hidden with its frame comes with it; one the screen hides itself stays hidden.
#pragma once
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace cb {

class ProfilePictureFrame : public engine::Component {
private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Node* Picture() const;

    bool _pictureWaits = false;  // hidden with the frame, to come back with it
};

}  // namespace cb
