/*
 * Shows damage numbers in the world and heal, debuff and defence words on an overlay canvas, and
 * takes both back for reuse. A number is cloned from one of two templates or drawn from an idle
 * list, started at the hit's world position, and handed back through ReturnNumber. A word comes
 * from an object pool, is placed where a camera sees its point, and returns through
 * ReturnDamageText when its animation ends or is cut short. Initialisation builds the canvas, pool
 * and templates that showing depends on; Cleanup ends what still runs before it drops them.
 */
#include "battle/damage/damage_text_manager.h"

#include <algorithm>

#include "battle/damage/damage_text.h"
#include "battle/damage/floating_number.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/flow/pools/object_pool.h"
#include "battle/flow/pools/prefab_library.h"
#include "core/managers/manager_definition.h"
#include "core/text/text_utility.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

namespace {

const ManagerRegistration<DamageTextManager> kRow("DamageTextManager");

constexpr const char* kCanvasName = "DamageTextCanvas";
constexpr int kCanvasSortOrder = 100;
// Both the bounds for the on-screen test and the scale from viewport fractions to canvas heights.
// DamageText keeps its words inside a canvas 3040 high as well, so the two heights must agree.
constexpr engine::Vec2 kCanvasSize{1440, 3040};

}  // namespace

// The order counts: the pool's create callback yields nothing without the canvas, and
// PrepareNumberGlyphs walks the templates loaded just before it.
engine::Task<> DamageTextManager::InitializeAsync() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // Without a settings store the texts are on, as they are when the key is absent. A stored
    // value other than 1 turns them off.
    _isDamageTextEnabled = !settings || settings->GetInt(DAMAGE_TEXT_ENABLED_KEY, 1) == 1;
    _mainCamera = engine::Ref<engine::Camera>(MainCamera());
    EnsureCanvas();
    CreatePool();
    for (auto [type, path] : {std::pair{EDamageTextType::Normal, kNormalNumberPath},
                              std::pair{EDamageTextType::Critical, kCriticalNumberPath}})
        if (engine::Node* node = PrefabLibrary::Load(path))
            numberTemplate[type] = engine::Ref<FloatingNumber>(node->GetComponent<FloatingNumber>());
    PrepareNumberGlyphs();
    PrepareDebuffWordGlyphs();
    co_await BaseManager::InitializeAsync();
}

// The numbers' glyphs are made while the battle loads. Made at a hit, a number whose digits were
// new at its pop's larger sizes took its frame a few tenths of a millisecond more, in the first
// seconds of a battle and then whenever a digit first came up at them.
void DamageTextManager::PrepareNumberGlyphs() {
    engine::Graphics* graphics = engine::Graphics::Current();
    engine::Camera* camera = MainCamera();
    if (!_isDamageTextEnabled || !graphics || !camera) return;
    // Numbers rise in the world, so their glyph sizes follow the camera's scale; the words below
    // follow the canvas's.
    const float pixelsPerUnit = graphics->PixelsPerUnit(*camera);
    for (const auto& [look, number] : numberTemplate)
        if (number) number->PrepareGlyphs(TextUtility::kDamageTextCharacters, pixelsPerUnit);
}

// So are the debuffs' words: the first burn of a battle showed "Burning" settling through a size
// that its pop had passed over, and made its glyphs in that frame.
void DamageTextManager::PrepareDebuffWordGlyphs() {
    const engine::Graphics* graphics = engine::Graphics::Current();
    if (!_isDamageTextEnabled || !graphics) return;
    // The canvases are drawn at the letterbox's scale (UiRenderer::DrawAll).
    DamageText::PrepareGlyphs(DebuffController::ShownNames(), EDamageTextType::Debuff,
                              graphics->CanvasFit().scale);
}

engine::Camera* DamageTextManager::MainCamera() {
    // The stored camera serves as long as it exists. After that the fallback is asked for at each
    // call and is not kept here, so the result can change between calls.
    if (_mainCamera) return _mainCamera.Get();
    return CameraResolutionManager::FittedOrSceneCamera();
}

void DamageTextManager::EnsureCanvas() {
    if (_damageTextCanvas) return;
    engine::Node* node = engine::Node::Create(kCanvasName);
    node->AddComponent<engine::RectTransform>();
    node->AddComponent<engine::Canvas>()->sortOrder = kCanvasSortOrder;
    _damageTextCanvas = engine::Ref<engine::Node>(node);
}

// The callbacks create, hand out, take back and destroy a widget. The create callback holds a Ref
// to the manager and tests it before use, instead of capturing a bare this.
void DamageTextManager::CreatePool() {
    engine::Ref<DamageTextManager> self(this);
    _damageTextPool = std::make_unique<ObjectPool<DamageText>>(
        ObjectPool<DamageText>::Callbacks{
            [self]() -> DamageText* {
                if (!self || !self->_damageTextCanvas) return nullptr;
                engine::Node* node = engine::TemplateLibrary::Main().Instantiate(
                    DamageText::kTemplateName, self->_damageTextCanvas.Get());
                if (!node) return nullptr;
                auto* text = node->GetComponent<DamageText>();
                // An instance without the component could not be pooled, so its node is destroyed
                // rather than left under the canvas.
                if (!text) {
                    node->Destroy();
                    return nullptr;
                }
                text->Bind(self.Get());
                return text;
            },
            [](DamageText* text) { text->GetNode()->SetActive(true); },
            [](DamageText* text) {
                // ResetState kills the running sequence and restores scale, colour and alpha, so
                // the next showing does not start from a half-faded word.
                text->ResetState();
                text->GetNode()->SetActive(false);
            },
            [](DamageText* text) { text->GetNode()->Destroy(); }},
        true, _poolDefaultCapacity, _poolMaxSize);
}

CameraResolutionManager* DamageTextManager::Cameras() {
    // The flag, not the pointer, marks the lookup as done: a search that found nothing is not
    // repeated for every hit.
    if (!_cameraLookedUp) {
        _cameraLookedUp = true;
        _cameraResolutionManager = Managers::Find<CameraResolutionManager>();
    }
    return _cameraResolutionManager.Get();
}

bool DamageTextManager::IsVisibleOnGameCameras(engine::Vec2 worldPosition) {
    CameraResolutionManager* cameras = Cameras();
    // With no camera manager to ask, every point counts as visible.
    return !cameras || cameras->IsWorldPositionVisibleOnGameCameras(worldPosition, kVisibleViewportMargin);
}

engine::Vec2 DamageTextManager::ScreenUpAt(engine::Vec2 worldPosition) {
    CameraResolutionManager* cameras = Cameras();
    return cameras ? cameras->ScreenUpAt(worldPosition, kVisibleViewportMargin) : engine::Vec2{0, 1};
}

engine::Camera* DamageTextManager::CameraSeeing(engine::Vec2 worldPosition) {
    CameraResolutionManager* cameras = Cameras();
    engine::Camera* seeing =
        cameras ? cameras->GameCameraSeeing(worldPosition, kVisibleViewportMargin) : nullptr;
    return seeing ? seeing : MainCamera();
}

// Trims the covered band off the viewport's height where it overlaps an edge. With a viewport from
// 0 to 0.5 the heights are 0 to 1520, and a band from 1450 to 1600 lowers the top to 1450; for the
// half above, 1520 to 3040, the same band raises the bottom to 1600. A band strictly inside cuts
// nothing, and one over the whole part leaves zero height, never a negative one.
DamageTextManager::Heights DamageTextManager::ShownHeights(const engine::Rect& viewport,
                                                           const std::optional<Heights>& covered) {
    Heights shown{viewport.Bottom() * kCanvasSize.y, viewport.Top() * kCanvasSize.y};
    if (!covered) return shown;
    if (covered->bottom < shown.top && covered->top >= shown.top)
        shown.top = std::max(covered->bottom, shown.bottom);
    if (covered->top > shown.bottom && covered->bottom <= shown.bottom)
        shown.bottom = std::min(covered->top, shown.top);
    return shown;
}

void DamageTextManager::ShowDamageText(float damage, engine::Vec2 worldPosition,
                                       engine::Node* followTransform, EDamageTextType damageType,
                                       const engine::Object* followOwner) {
    if (RefusesDamageNumbers() || !IsVisibleOnGameCameras(worldPosition)) return;
    // Only two looks have templates; any type but Critical is shown as Normal.
    const EDamageTextType look =
        damageType == EDamageTextType::Critical ? EDamageTextType::Critical : EDamageTextType::Normal;
    auto found = numberTemplate.find(look);
    if (found == numberTemplate.end() || !found->second) return;
    FloatingNumber* number = nullptr;
    // Takes the newest idle number and removes it from the list. References whose number has been
    // destroyed are dropped on the way, until a live one turns up or the list is empty.
    for (auto& idle = _idleNumbers[look]; !number && !idle.empty(); idle.pop_back())
        number = idle.back().Get();
    if (!number) {
        engine::Node* copy = found->second->GetNode()->Clone();
        copy->SetParent(nullptr);
        number = copy->GetComponent<FloatingNumber>();
        if (!number) return;
    }
    // Finished entries stay listed until they outnumber the rest: of 10 entries, 5 finished are
    // left and 6 are swept out. This must precede the increment below, since the sweep sets the
    // rising count from the list, which does not hold the new number yet.
    if (_finishedNumbers * 2 > _activeNumbers.size()) CompactNumbers();
    ++_risingNumbers;  // before it starts: a number that ends at once hands itself back within
    number->Begin(TextUtility::FormatDamageText(damage, false), worldPosition, followTransform, followOwner,
                  this, look, ScreenUpAt(worldPosition));
    // A number that ended inside Begin is already on the idle list and gets no entry. The run is
    // stored as well because the same object may be listed again for a later showing.
    if (number->IsRunning())
        _activeNumbers.push_back({engine::Ref<FloatingNumber>(number), look, number->Run()});
}

// Counted again once a frame at the limit, so that a number that went without rising to its end
// (its node destroyed) cannot hold a place for ever.
bool DamageTextManager::RefusesOnceCountedAgain() {
    _recountFrame = engine::Time::FrameCount();
    CompactNumbers();
    return _risingNumbers >= _maxRisingNumbers;
}

// Afterwards the list holds rising numbers only, so its size is the exact rising count.
void DamageTextManager::CompactNumbers() {
    std::erase_if(_activeNumbers, [](const ActiveNumber& active) { return !active.Rising(); });
    _finishedNumbers = 0;
    _risingNumbers = _activeNumbers.size();
}

// Leaves the number's entry in the active list, which saves a search at each ending;
// CompactNumbers removes it later.
void DamageTextManager::ReturnNumber(FloatingNumber* number) {
    if (!number) return;
    ++_finishedNumbers;
    if (_risingNumbers > 0) --_risingNumbers;
    _idleNumbers[number->Look()].emplace_back(number);
}

std::vector<std::string> DamageTextManager::ActiveTexts() const {
    std::vector<std::string> texts;
    for (const engine::Ref<DamageText>& text : _activeDamageTexts)
        if (text) texts.push_back(text->CurrentText());
    return texts;
}

const FloatingNumber* DamageTextManager::NewestNumber() const {
    // New entries go to the back, so the first rising one from there is the newest. Finished ones
    // may still stand among them.
    for (auto it = _activeNumbers.rbegin(); it != _activeNumbers.rend(); ++it)
        if (it->Rising()) return it->number.Get();
    return nullptr;
}

size_t DamageTextManager::ActiveNumberCount(std::optional<EDamageTextType> look) const {
    return static_cast<size_t>(
        std::count_if(_activeNumbers.begin(), _activeNumbers.end(),
                      [look](const ActiveNumber& a) { return a.Rising() && (!look || a.look == *look); }));
}

void DamageTextManager::ShowDebuffText(const std::string& text, engine::Vec2 worldPosition,
                                       EDamageTextType damageType) {
    ShowPooledText(TextKind::Debuff, text, 0, worldPosition, damageType);
}

void DamageTextManager::ShowHealText(float healAmount, engine::Vec2 worldPosition) {
    ShowPooledText(TextKind::Heal, {}, healAmount, worldPosition, EDamageTextType::Heal);
}

void DamageTextManager::ShowDefenseText(const std::string& localizationKey, engine::Vec2 worldPosition) {
    ShowPooledText(TextKind::Notice, localizationKey, 0, worldPosition, EDamageTextType::Defense);
}

// The common path of the three kinds: find the camera, test the point, make room, take a widget,
// then show it. Debuff and Notice read the text, Heal only the amount.
void DamageTextManager::ShowPooledText(TextKind kind, const std::string& text, float amount,
                                       engine::Vec2 worldPosition, EDamageTextType type) {
    if (!_isDamageTextEnabled || !_damageTextPool) return;
    // On the duel's rival half the texts stand where that half's camera shows the point.
    engine::Camera* camera = CameraSeeing(worldPosition);
    if (!camera) return;
    const engine::Vec2 screen = camera->WorldToScreen(worldPosition);
    if (screen.x < 0 || screen.x > kCanvasSize.x || screen.y < 0 || screen.y > kCanvasSize.y) return;
    // Destroyed widgets go first, so that they neither count towards the limit nor stand at the
    // front as the oldest.
    std::erase_if(_activeDamageTexts, [](const engine::Ref<DamageText>& r) { return !r; });
    const size_t limit =
        static_cast<size_t>(_maxConcurrentTexts + (kind == TextKind::Debuff ? kDebuffExtraAllowance : 0));
    // Ends one text at most. If debuffs have used their extra allowance, a heal replaces the
    // oldest and the total stays above the heal's own limit.
    if (_activeDamageTexts.size() >= limit) {
        // A copy, because ForceComplete comes back through ReturnDamageText, which erases the
        // list's own element.
        engine::Ref<DamageText> oldest = _activeDamageTexts.front();
        try {
            oldest->ForceComplete();
        } catch (const std::exception&) {
            if (oldest) oldest->GetNode()->Destroy();
        }
        // Usually gone by now. This covers a widget that was already due for destruction, which
        // ForceComplete does not hand back, and one that threw.
        std::erase(_activeDamageTexts, oldest);
    }
    DamageText* widget = _damageTextPool->Get();
    if (!widget) return;
    _activeDamageTexts.emplace_back(widget);
    const Heights shown = ShownHeights(camera->viewport, _coveredHeights);
    // Must come before the showing, which reads the heights as it places the word. A reused widget
    // still has those of its last showing, as ResetState leaves them alone.
    widget->SetShownHeights(shown.bottom, shown.top);
    switch (kind) {
        case TextKind::Debuff:
            widget->ShowText(text, screen, type);
            break;
        case TextKind::Heal:
            widget->Show(amount, screen, EDamageTextType::Heal);
            break;
        case TextKind::Notice:
            widget->ShowLocalizedText(text, screen, EDamageTextType::Defense);
            break;
    }
}

void DamageTextManager::ReturnDamageText(DamageText* damageText) {
    if (!damageText || !_damageTextPool) return;
    // Taken off the list before the release, so a widget in the pool is no longer counted as
    // showing.
    std::erase_if(_activeDamageTexts,
                  [damageText](const engine::Ref<DamageText>& r) { return !r || r.Get() == damageText; });
    try {
        _damageTextPool->Release(damageText);
    } catch (const std::exception&) {
        // A widget handed back twice stays where it is.
    }
}

void DamageTextManager::Cleanup() {
    std::vector<engine::Ref<DamageText>> active;
    // Completing a text erases from the member list, so the loop walks a swapped-out copy. It runs
    // while the pool still exists, because ReturnDamageText does nothing without one.
    active.swap(_activeDamageTexts);
    for (auto& text : active)
        if (text) try {
                text->ForceComplete();
            } catch (const std::exception&) {
                text->GetNode()->Destroy();
            }
    if (_damageTextPool) _damageTextPool->Dispose();
    _damageTextPool.reset();
    if (_damageTextCanvas) _damageTextCanvas->Destroy();
    _damageTextCanvas = {};
    _activeDamageTexts.clear();
    // Entries that no longer rise are skipped here; numbers that were handed back are destroyed
    // from the idle lists below.
    for (ActiveNumber& active : _activeNumbers)
        if (active.Rising()) active.number->GetNode()->Destroy();
    _activeNumbers.clear();
    _finishedNumbers = 0;
    _risingNumbers = 0;
    for (auto& [type, idle] : _idleNumbers)
        for (auto& number : idle)
            if (number) number->GetNode()->Destroy();
    _idleNumbers.clear();
    BaseManager::Cleanup();
}

}  // namespace cb
