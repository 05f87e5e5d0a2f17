// The tweens page: a ball for each named ease running back and forth, a spinner, a bar that fills,
// a coin that runs a sequence (rise and grow together, pause, fall back) and a button that punches
// its scale when tapped. Everything starts again each time the page shows.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiImage;
}  // namespace engine

namespace coilbreak {

class GalleryTweenDemo : public engine::Component {
public:
    std::string eases;  // one ease name per ball, as "OutBack"
    float travel = 900;
    float seconds = 1.4f;
    std::vector<engine::Ref<engine::RectTransform>> _balls;
    engine::Ref<engine::Node> _spinner;
    engine::Ref<engine::UiImage> _bar;
    engine::Ref<engine::RectTransform> _coin;
    engine::Ref<engine::Button> _punch;
    FIELDS(eases, travel, seconds, _balls, _spinner, _bar, _coin, _punch)

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void StartBalls();
    void StartSequence();
    void Punch();
};

}  // namespace coilbreak
