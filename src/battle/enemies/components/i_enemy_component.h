// The contract of an enemy's behaviour parts (movement, attack, knockback, stealth). The enemy
// keeps them in a registry by exact type, initialises them in order when spawned, steps them from
// the last to the first every frame while it lives, and cleans them up when it leaves play. Parts
// find each other only through that registry; a missing part is the absence of its behaviour.
#pragma once
#include "battle/enemies/enemy_data_so.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace cb {

class BaseEnemyController;

class IEnemyComponent {
public:
    virtual ~IEnemyComponent() = default;
    // Whether the enemy steps the part; true when made.
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual engine::Task<> InitializeAsync(engine::Ref<BaseEnemyController> enemy, EnemyRow row) = 0;
    virtual void UpdateComponent() = 0;
    virtual void Cleanup() = 0;
};

// The flags every part shares: a part that is not initialised or not enabled does nothing.
class EnemyComponentFlags : public IEnemyComponent {
public:
    bool IsEnabled() const override { return _isEnabled; }
    void SetEnabled(bool enabled) override { _isEnabled = enabled; }
    bool IsInitialized() const { return _isInitialized; }

protected:
    bool CanStep() const { return _isInitialized && _isEnabled; }
    bool _isEnabled = true;
    bool _isInitialized = false;
};

}  // namespace cb
