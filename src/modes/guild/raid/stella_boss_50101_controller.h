// Stella, the raid boss 50101. Between its turns nothing of it can be hit. Its normal turns are the
// fist and the axe, each striking the bunker once, and every fifth turn its hands fire a laser that
// burns the bunker every second until it falls. While a turn runs, its moving part is the target.
#pragma once
#include "modes/guild/raid/guild_boss_controller.h"
#include "services/audio/audio_play_data.h"

namespace engine {
class Animator;
}

namespace cb {

class CameraShakeManager;
class EffectManager;
class GuildRaidAnimationEventRelay;
class GuildRaidPatternController;

// Holds the authored schedule and motions and runs one turn at a time. The turns share the fire
// state, the sound handle and the managers, and each leaves its parts hidden and no longer
// targets, so the next one can start from any side.
class StellaBoss50101Controller : public GuildBossController {
public:
    // The numbers ExecutePatternAsync compares against. _specialPatternNumber is authored with the
    // same values, so changing one here also changes which turn the data asks for.
    static constexpr int32_t PATTERN_FIST = 1;
    static constexpr int32_t PATTERN_AXE = 2;
    static constexpr int32_t PATTERN_LASER = 3;
    static constexpr float LASER_HIT_INTERVAL_SECONDS = 1.0f;
    static constexpr const char* SFX_LASER_START = "50101LaserStart";
    static constexpr const char* SFX_LASER_LOOP = "50101LaserLoop";
    static constexpr float LASER_SFX_VOLUME = 1.0f;
    // Counted in real time, so the fade takes this long even while the game is paused.
    static constexpr float LASER_SFX_FADE_OUT_SECONDS = 0.3f;
    static constexpr float LASER_LOOP_SAFETY_DURATION = 600.0f;

    // Only EaseIn uses the power handed to ApplyEase. Linear leaves the time share as it is.
    enum class EEaseType { Linear = 0, EaseIn = 1, EaseOut = 2 };

    // Authored: the schedule, the parts, their motions (local positions, angles in degrees, speeds
    // in motions a second), the damage, the shakes and the effects.
    float _firstPatternDelay = 10;
    float _patternInterval = 60;
    int32_t _specialPatternEvery = 5;
    // Has to be one of the PATTERN_ numbers; the authored 3 is the laser, and an unknown number
    // would make an empty turn.
    int32_t _specialPatternNumber = 3;
    engine::Ref<GuildRaidPatternController> _fistPattern;
    engine::Ref<GuildRaidPatternController> _axePattern;
    engine::Ref<GuildRaidPatternController> _handLeftPattern;
    engine::Ref<GuildRaidPatternController> _handRightPattern;
    // The whole way down, wind-up and strike together, takes 1 / 0.35, about 2.86 s. A higher
    // number is faster.
    float _fistDownSpeed = 0.35f;
    // The share of the downward time given to the wind-up, held to 0..0.95 when used.
    float _fistWindupTimeRatio = 0.5f;
    // The share of the path the wind-up covers, held to 0..1. Below the time ratio, as here, it
    // leaves the strike more path than time, so the strike is the faster part.
    float _fistWindupDistanceRatio = 0.45f;
    float _fistRecoverSpeed = 0.35f;
    float _fistHoldSeconds = 3;
    // The left fist starts at this angle and swings down by _fistSwingAngle; the right one starts
    // one swing higher and ends two swings higher, 120 to 180 here.
    float _fistStartZ = 60;
    float _fistSwingAngle = 60;
    // Authored for the right side; the left turn negates x. The end position below is used
    // unchanged for both.
    engine::Vec2 _fistStartPos{5.74f, 1.68f};
    engine::Vec2 _fistEndPos{0.22f, -1.74f};
    float _axeDownSpeed = 0.55f;
    // The exponent of the fall: at half the time the axe has covered 0.5 cubed, an eighth of the
    // path. Values below 1 act as 1.
    float _axeDownEasePower = 3;
    float _axeHoldSeconds = 2;
    float _axeVanishSeconds = 1.5f;
    // Both axe angles are authored for the right side and negated for the left.
    float _axeStartZ = 0;
    float _axeEndZ = 40;
    engine::Vec2 _axeRightStartPos{8, 2.5f};
    engine::Vec2 _axeRightEndPos{1, -0.62f};
    // The left side has its own positions and is not a mirror of the right: it starts at a height
    // of 3.5 and not 2.5.
    engine::Vec2 _axeLeftStartPos{-8, 3.5f};
    engine::Vec2 _axeLeftEndPos{-1, -0.36f};
    engine::Ref<engine::Animator> _handAnimator;
    // May stay unset: InitializeBossAsync then looks for one on the animator's node. With none at
    // all, the laser fires by the fallback time.
    engine::Ref<GuildRaidAnimationEventRelay> _laserEventRelay;
    engine::Ref<engine::Node> _laserFirePoint;
    // Game seconds from the start of the laser turn. An animation event that comes earlier wins,
    // so a value below the event's own time would fire the laser ahead of the picture.
    float _laserFireStartFallbackSeconds = 6;
    // Applied once for each fist or axe turn, while _laserFixedTickDamage is applied again every
    // second.
    float _fistAxeFixedDamage = 990;
    float _laserFixedTickDamage = 500;
    float _fistAxeShakeStrength = 0.4f;
    float _fistAxeShakeDuration = 0.3f;
    float _laserShakeStrength = 0.03f;
    // Handed to Shake where the fist and the axe hand their duration; the laser asks for one shake
    // as it fires and does not repeat it.
    float _laserShakeInterval = 0.3f;
    engine::Ref<engine::Node> _fistExploVfx;
    engine::Ref<engine::Node> _axeExploVfx;
    engine::Ref<engine::Node> _axeDissolveVfx;
    engine::Ref<engine::Node> _axeImage;
    int32_t _sortingOrderOverride = -300;
    // The first seven names are not declared in this class and come from its bases. The rest are
    // the authored fields above; the running state below stays out of the list.
    FIELDS(_immunityVisualObjects, _shieldVisual, _absorptionEnhancementEffect, _projectileDetectionArea,
           _enterAnimationDuration, _phaseChangeHealthThreshold, _hasMultiplePhases, _firstPatternDelay,
           _patternInterval, _specialPatternEvery, _specialPatternNumber, _fistPattern, _axePattern,
           _handLeftPattern, _handRightPattern, _fistDownSpeed, _fistWindupTimeRatio,
           _fistWindupDistanceRatio, _fistRecoverSpeed, _fistHoldSeconds, _fistStartZ, _fistSwingAngle,
           _fistStartPos, _fistEndPos, _axeDownSpeed, _axeDownEasePower, _axeHoldSeconds, _axeVanishSeconds,
           _axeStartZ, _axeEndZ, _axeRightStartPos, _axeRightEndPos, _axeLeftStartPos, _axeLeftEndPos,
           _handAnimator, _laserEventRelay, _laserFirePoint, _laserFireStartFallbackSeconds,
           _fistAxeFixedDamage, _laserFixedTickDamage, _fistAxeShakeStrength, _fistAxeShakeDuration,
           _laserShakeStrength, _laserShakeInterval, _fistExploVfx, _axeExploVfx, _axeDissolveVfx, _axeImage,
           _sortingOrderOverride)

    bool IsTargetable() const override { return false; }
    float FirstPatternDelay() const override { return _firstPatternDelay; }
    float PatternInterval() const override { return _patternInterval; }
    int32_t SpecialPatternEvery() const override { return _specialPatternEvery; }
    int32_t SpecialPatternNumber() const override { return _specialPatternNumber; }
    engine::Task<> InitializeBossAsync() override;
    engine::Task<> ExecutePatternAsync(int32_t pattern, bool isLeftSide) override;

    // Each of the three returns at once when its part is not set, and passes on a failure or a
    // cancellation after cleaning up.
    engine::Task<> ExecuteFistAsync(bool isLeftSide, engine::CancelToken token);
    engine::Task<> ExecuteAxeAsync(bool isLeftSide, engine::CancelToken token);
    engine::Task<> ExecuteLaserAsync(engine::CancelToken token);

    static float ApplyEase(float k, EEaseType ease, float power);
    // Whether the laser has fired in the turn under way, and the loop sound it holds.
    bool HasLaserFired() const { return _laserFired; }
    // Refers to the live member: empty until the loop has started, and empty again once the turn's
    // end hands the sound to the fade.
    const SfxHandle& LaserLoopSound() const { return _laserLoopAudioSource; }

private:
    // A part's local pose: where it stands and its angle in degrees.
    struct Pose {
        engine::Vec2 position;
        float angle = 0;
    };
    static Pose Between(const Pose& from, const Pose& to, float t);
    static void ApplyLocalPose(engine::Node* node, const Pose& pose);
    // The node and poses are taken by value, because a coroutine outlives the expression that
    // calls it and a reference could be left dangling at the first wait.
    engine::Task<> LerpLocalAsync(engine::Ref<engine::Node> node, Pose from, Pose to, float speed,
                                  engine::CancelToken token, EEaseType ease, float power);
    engine::Task<> ExecuteFistDownStrikeAsync(engine::Ref<engine::Node> fist, Pose start, Pose end,
                                              engine::CancelToken token);
    engine::Task<> RunFistAsync(engine::Ref<engine::Node> fist, Pose start, Pose end,
                                engine::CancelToken token);
    engine::Task<> RunAxeAsync(engine::Ref<engine::Node> axe, Pose start, Pose end,
                               engine::CancelToken token);
    engine::Task<> RunLaserAsync(engine::CancelToken token);
    // Takes the fire's token and not the turn's, so the end of the laser turn stops it even when
    // the boss goes on.
    engine::Task<> RunLaserDamageLoopAsync(engine::CancelToken fireToken);
    void Impact(engine::Ref<engine::Node> explosion);
    void FireLaser();
    void PlayLaserSfx();
    engine::Task<> PlayLaserLoopAsync();
    void StopLaserSfx();
    engine::Task<> FadeOutAndStopAsync(SfxHandle sound);
    void SpawnLaserVfx();
    void HideAllPatterns();
    void SetPatternActive(GuildRaidPatternController* pattern, bool active);
    static void SetActiveSafe(engine::Node* node, bool active);
    void EndPatternTarget(GuildRaidPatternController* pattern);

    // Both managers are looked up in InitializeBossAsync and may be missing, so each use tests
    // them first.
    engine::Ref<EffectManager> _effectManager;
    engine::Ref<CameraShakeManager> _cameraShakeManager;
    SfxHandle _laserLoopAudioSource;
    // Tells a loop that is still starting that its turn has ended; PlayLaserSfx clears it for the
    // next one.
    bool _laserSfxStopRequested = false;
    engine::Vec2 _fistRestLocalPos{};
    // The scale before any mirroring, recorded in InitializeBossAsync; the turns flip a copy of
    // it.
    engine::Vec2 _fistBaseScale{1, 1};
    engine::Vec2 _axeRestLocalPos{};
    engine::Vec2 _axeBaseScale{1, 1};
    // The laser turn under way: its fire's own stop, and whether it has fired.
    engine::Fresh<engine::CancelSource> _laserFire;
    // Stays true after the turn has ended, until the next laser turn clears it.
    bool _laserFired = false;
};

}  // namespace cb
