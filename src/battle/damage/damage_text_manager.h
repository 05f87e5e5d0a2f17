// The floating numbers and short texts of a battle: damage dealt to enemies (normal and critical),
// heals, debuff names, and defence, evasion and immunity notices. Damage numbers rise from two
// number templates in the world; the other texts are pooled widgets on an overlay canvas. All of
// it stays hidden while the player has switched damage texts off.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/damage/damage_text.h"
#include "battle/damage/damage_types.h"
#include "battle/damage/floating_number.h"
#include "core/managers/base_manager.h"
#include "engine/app/time.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace cb {

class CameraResolutionManager;
template <class T>
class ObjectPool;

class DamageTextManager : public BaseManager {
public:
    static constexpr const char* DAMAGE_TEXT_ENABLED_KEY = "DamageTextEnabled";
    static constexpr const char* kDamageTextTemplatePath = "UI/DamageText";
    static constexpr const char* kNormalNumberPath = "Prefabs/Normal Damage Font";
    static constexpr const char* kCriticalNumberPath = "Prefabs/Critical Damage Font";
    static constexpr float kVisibleViewportMargin = 0.1f;
    static constexpr int kDebuffExtraAllowance = 2;

    int _poolDefaultCapacity = 40;
    int _poolMaxSize = 160;
    int _maxConcurrentTexts = 80;
    // More numbers than anyone can read: a crowd under area fire takes thousands of hits a second,
    // and each would rise with glyphs of its own, without end. Past this many a hit shows none until
    // one has risen; those on the field rise to the end.
    size_t _maxRisingNumbers = 300;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // A damage number at a world position, following the given node while it rises; while the
    // owner of that node (a pooled enemy) is in another life, the number stays where it is.
    void ShowDamageText(float damage, engine::Vec2 worldPosition, engine::Node* followTransform,
                        EDamageTextType damageType, const engine::Object* followOwner = nullptr);
    // Whether a damage number shown now would be turned away whatever its place: the numbers are
    // off, or as many rise as may. A caller may ask first and spare working its place out. A crowd's
    // hits ask it hundreds of thousands of times a second, nearly all of them at the limit once it
    // has been counted again in the frame.
    bool RefusesDamageNumbers() {
        if (RefusesUncounted()) return true;
        return _risingNumbers >= _maxRisingNumbers && RefusesOnceCountedAgain();
    }
    // Refused without counting the numbers again: switched off, or at the limit as counted in this
    // frame. False leaves the answer to RefusesDamageNumbers.
    bool RefusesUncounted() const {
        return !_isDamageTextEnabled ||
               (_risingNumbers >= _maxRisingNumbers && _recountFrame == engine::Time::FrameCount());
    }
    void ShowDebuffText(const std::string& text, engine::Vec2 worldPosition, EDamageTextType damageType);
    void ShowHealText(float healAmount, engine::Vec2 worldPosition);
    void ShowDefenseText(const std::string& localizationKey, engine::Vec2 worldPosition);
    void ReturnDamageText(DamageText* damageText);
    // Called by a damage number when it has risen.
    void ReturnNumber(FloatingNumber* number);
    // A span of the screen's heights, in canvas units from the bottom.
    struct Heights {
        float bottom = 0, top = 0;
    };
    // The band that a HUD lays over the edge of the battle's view (the duel's score band between
    // its halves): the texts keep clear of it. None by default and once it is cleared.
    void SetCoveredHeights(std::optional<Heights> band) { _coveredHeights = band; }
    // The heights of the screen that a camera's viewport (shares of the screen) shows, less a
    // covered band where it lies over the viewport's top or bottom edge.
    static Heights ShownHeights(const engine::Rect& viewport, const std::optional<Heights>& covered);
    void SetDamageTextEnabled(bool enabled) { _isDamageTextEnabled = enabled; }
    bool IsDamageTextEnabled() const { return _isDamageTextEnabled; }

    size_t ActiveTextCount() const { return _activeDamageTexts.size(); }
    // What the text widgets on screen now read, oldest first.
    std::vector<std::string> ActiveTexts() const;
    // The numbers rising now, of one look (normal or critical) or of both.
    size_t ActiveNumberCount(std::optional<EDamageTextType> look = std::nullopt) const;
    // The number shown last, while it rises; null once it has gone.
    const FloatingNumber* NewestNumber() const;

private:
    enum class TextKind { Debuff, Heal, Notice };
    void ShowPooledText(TextKind kind, const std::string& text, float amount, engine::Vec2 worldPosition,
                        EDamageTextType type);
    CameraResolutionManager* Cameras();
    bool IsVisibleOnGameCameras(engine::Vec2 worldPosition);
    // The world direction that reads as up where a point shows: a number rises along it.
    engine::Vec2 ScreenUpAt(engine::Vec2 worldPosition);
    // The camera that shows a point (the rival half's in a duel), else the main one.
    engine::Camera* CameraSeeing(engine::Vec2 worldPosition);
    // Drops the entries of numbers that have ended and counts the rising ones again.
    void CompactNumbers();
    // At the limit, the first time in a frame: whether it still stands once counted again.
    bool RefusesOnceCountedAgain();
    void EnsureCanvas();
    void CreatePool();
    void PrepareNumberGlyphs();
    void PrepareDebuffWordGlyphs();
    engine::Camera* MainCamera();

    std::map<EDamageTextType, engine::Ref<FloatingNumber>> numberTemplate;
    engine::Ref<engine::Node> _damageTextTemplate;
    engine::Ref<engine::Node> _damageTextCanvas;
    std::unique_ptr<ObjectPool<DamageText>> _damageTextPool;
    engine::Ref<engine::Camera> _mainCamera;
    std::vector<engine::Ref<DamageText>> _activeDamageTexts;  // in insertion order
    struct ActiveNumber {
        engine::Ref<FloatingNumber> number;
        EDamageTextType look;
        uint32_t run = 0;  // the number's run that this entry stands for
        bool Rising() const { return number && number->IsRunning() && number->Run() == run; }
    };
    // In the order they started. A finished number's entry stays until the list is mostly such
    // entries, so that a battle's hundreds of numbers a second are not each searched for.
    std::vector<ActiveNumber> _activeNumbers;
    size_t _finishedNumbers = 0;
    size_t _risingNumbers = 0;
    uint64_t _recountFrame = 0;
    std::map<EDamageTextType, std::vector<engine::Ref<FloatingNumber>>> _idleNumbers;
    bool _isDamageTextEnabled = true;
    std::optional<Heights> _coveredHeights;
    engine::Ref<CameraResolutionManager> _cameraResolutionManager;
    bool _cameraLookedUp = false;
};

}  // namespace cb
