// What every beam of the Dragoon is made of and drawn with: the two queues of line objects and
// connect effects, the bowed line, and the swing that moves an extra beam onto a new enemy.
#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "battle/units/kept_nodes.h"
#include "engine/app/random.h"
#include "engine/render/particle_emitter.h"
#include "engine/tween/tweens.h"

namespace cb {

namespace {

constexpr float kWaveAmplitude = 0.2f;
constexpr float kEffectSnapDistance = 0.1f;

}  // namespace

void DragoonController::FillPools() {
    for (int i = 0; i < INITIAL_POOL_SIZE && _laserLineTemplate; ++i) {
        engine::Node* line = _laserLineTemplate->Clone();
        line->SetActive(false);
        _lineRendererPool.emplace_back(line);
    }
    for (int i = 0; i < INITIAL_POOL_SIZE && _connectEffectTemplate; ++i) {
        engine::Node* effect = _connectEffectTemplate->Clone();
        effect->SetActive(false);
        _connectEffectPool.emplace_back(effect);
    }
}

engine::Node* DragoonController::GetFromLineRendererPool() {
    return TakeKeptOrClone(_lineRendererPool, _laserLineTemplate);
}

void DragoonController::ReturnToLineRendererPool(engine::LineRenderer* line) {
    if (!line) return;
    engine::Node* node = line->GetNode();
    node->SetActive(false);
    line->SetEnabled(false);
    line->points.clear();
    _lineRendererPool.emplace_back(node);
}

engine::Node* DragoonController::GetFromConnectEffectPool() {
    return TakeKeptOrClone(_connectEffectPool, _connectEffectTemplate);
}

void DragoonController::ReturnToConnectEffectPool(engine::Node* effect) {
    if (!effect) return;
    effect->SetActive(false);
    if (auto* particles = effect->GetComponentInChildren<engine::ParticleEmitter>(true)) {
        particles->Stop(true);
        particles->Clear();
    }
    _connectEffectPool.emplace_back(effect);
}

// Every beam bows sideways along the world's x axis, by 0.2 units at the middle for a wave of 1.
void DragoonController::UpdateLineRenderer(engine::LineRenderer* line, engine::Vec2 from, engine::Vec2 to,
                                           float signedWave) const {
    if (!line) return;
    const int n = std::max(_segmentCount, 2);
    line->useWorldSpace = true;
    line->points.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f);
        engine::Vec2 point = from + (to - from) * t;
        point.x += std::sin(std::numbers::pi_v<float> * t) * signedWave * kWaveAmplitude;
        line->points[static_cast<size_t>(i)] = point;
    }
}

// A line taken from the queue, switched on but hidden until its first move; none (and the object
// gone) when it carries no line.
DragoonController::LineRef DragoonController::TakeLine() {
    engine::Node* node = GetFromLineRendererPool();
    if (!node) return {};
    node->SetActive(true);
    auto* line = node->GetComponent<engine::LineRenderer>();
    if (!line) {
        node->Destroy();
        return {};
    }
    line->SetEnabled(false);
    return LineRef(line);
}

DragoonController::NodeRef DragoonController::TakeConnectEffect(engine::Vec2 position) {
    engine::Node* effect = GetFromConnectEffectPool();
    if (!effect) return {};
    effect->SetPosition(position);
    effect->SetLocalRotation(0);
    effect->SetActive(true);
    if (auto* particles = effect->GetComponentInChildren<engine::ParticleEmitter>()) particles->Play();
    return NodeRef(effect);
}

float DragoonController::RandomWaveSign() {
    return engine::Random::Global().Range(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
}

void DragoonController::SafeKillSequence(engine::Ref<engine::Tween>& tween) {
    try {
        if (tween && tween->IsActive()) tween->Kill();
    } catch (const std::exception&) {
        // A tween that went with its target needs no stopping.
    }
    tween = {};
}

bool DragoonController::IsTweenRunning(const engine::Ref<engine::Tween>& tween) {
    return tween && tween->IsActive() && !tween->IsFinished();
}

std::optional<DragoonBeam> DragoonController::MakeHiddenBeam() {
    if (!_laserLineTemplate) return std::nullopt;
    LineRef line = TakeLine();
    if (!line) return std::nullopt;
    DragoonBeam beam;
    beam.line = line;
    beam.endPos = StartPosition();
    beam.signedWave = RandomWaveSign();
    return beam;
}

// Hides a beam and lets go of its target; its glow stays where it was or goes back to the queue.
void DragoonController::HideBeam(DragoonBeam& beam, bool keepEffect) {
    beam.target = {};
    if (beam.line) beam.line->SetEnabled(false);
    if (!keepEffect && beam.connectEffect) {
        ReturnToConnectEffectPool(beam.connectEffect.Get());
        beam.connectEffect = {};
    }
}

DragoonBeam* DragoonController::BeamAt(BeamKind kind, size_t index) {
    switch (kind) {
        case BeamKind::Auxiliary:
            return _auxiliaryLaser ? &*_auxiliaryLaser : nullptr;
        case BeamKind::Relic:
            return _relicExtraLaser ? &*_relicExtraLaser : nullptr;
        case BeamKind::ChipAuxiliary:
            return index < _chipAuxiliaryLasers.size() ? &_chipAuxiliaryLasers[index] : nullptr;
        case BeamKind::SkillExtra:
            return index < _skillExtraLasers.size() ? &_skillExtraLasers[index] : nullptr;
    }
    return nullptr;
}

void DragoonController::PlaceConnectEffect(DragoonBeam& beam, engine::Vec2 position) {
    if (!_connectEffectTemplate) return;
    if (beam.connectEffect) ReturnToConnectEffectPool(beam.connectEffect.Get());
    beam.connectEffect = TakeConnectEffect(position);
}

// The new target is the beam's the moment the swing starts; the beam's end then eases over to it
// from where it was last drawn, while its bow turns to the new side.
engine::Task<> DragoonController::SwingBeamAsync(BeamKind kind, size_t index, EnemyRef target) {
    DragoonBeam* beam = BeamAt(kind, index);
    if (!beam || !beam->line || !target || !target->IsAlive()) co_return;
    beam->target = target;
    beam->targetVersion = target->SpawnVersion();
    const engine::Vec2 origin = StartPosition();
    SafeKillSequence(beam->moveSequence);
    SafeKillSequence(beam->effectSequence);
    if (!beam->line->Enabled()) {
        beam->line->SetEnabled(true);
        PlaceConnectEffect(*beam, target->Position());
    }
    const engine::Vec2 animationStart = beam->endPos;
    const float startWave = beam->signedWave;
    const float newWave = CalculateOptimalWaveDirection(origin, target->Position());
    const LineRef line = beam->line;
    engine::Tween* swing = engine::Tweens::To<float>(
        this, [] { return 0.0f; },
        [this, kind, index, line, target, animationStart, startWave, newWave, origin](const float& eased) {
            DragoonBeam* held = BeamAt(kind, index);
            if (!held || held->line != line || !line || !target || !target->IsAlive()) return;
            const float p = std::clamp(eased, 0.0f, 1.0f);
            held->endPos = animationStart + (target->Position() - animationStart) * p;
            held->signedWave = startWave + (newWave - startWave) * p;
            UpdateLineRenderer(line.Get(), origin, held->endPos, held->signedWave);
        },
        1.0f, _laserMoveSpeed);
    swing->SetEase(engine::Ease::OutQuad);
    beam->moveSequence = engine::Ref<engine::Tween>(swing);
    SlideConnectEffect(*beam, target);
    co_await swing->AsTask();
}

// The connect effect of a swinging beam eases over to the new target beside the beam's end, unless
// it is near enough already.
void DragoonController::SlideConnectEffect(DragoonBeam& beam, const EnemyRef& target) {
    if (!beam.connectEffect ||
        !(engine::Vec2::Distance(beam.connectEffect->Position(), target->Position()) > kEffectSnapDistance))
        return;
    const NodeRef effect = beam.connectEffect;
    const engine::Vec2 effectStart = effect->Position();
    engine::Tween* move = engine::Tweens::To<float>(
        this, [] { return 0.0f; },
        [effect, target, effectStart](const float& eased) {
            if (!effect || !target || !target->IsAlive()) return;
            const float p = std::clamp(eased, 0.0f, 1.0f);
            effect->SetPosition(effectStart + (target->Position() - effectStart) * p);
        },
        1.0f, _effectMoveSpeed);
    move->SetEase(engine::Ease::OutQuad);
    beam.effectSequence = engine::Ref<engine::Tween>(move);
}

}  // namespace cb
