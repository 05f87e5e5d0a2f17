// The three modes of the relic upgrade screen (unlock, level-up, rank-up), each a small module with
// the same five operations: fill the level box, fill the cost box, build the stat groups, tell
// whether it can run, and run. The rules behind them are the relic manager's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/task.h"
#include "meta/minions/screens/minion_widgets.h"

namespace cb {

class MinionCostBox;
class RelicLevelBox;
class RelicManager;
struct RelicData;
struct RelicSaveData;

// One stat box of the upgrade screen, also carried to the result popup. Every group built here has
// one row under the empty label.
struct RelicStatGroup {
    std::string Header;
    MinionStatRows Stats;
    bool IsUnlockState = false;
    bool ColorizeNext = false;
    std::optional<std::vector<std::string>> UnlockPreviewDescs;
};

class RelicUpgradeModuleBase {
public:
    explicit RelicUpgradeModuleBase(RelicManager* relics) : _relicManager(relics) {}
    virtual ~RelicUpgradeModuleBase() = default;

    virtual void ApplyToLevelBox(RelicLevelBox* box, const RelicData& row, const RelicSaveData& record) = 0;
    virtual void ApplyToCostBox(MinionCostBox* box, const RelicData& row, const RelicSaveData& record) = 0;
    virtual std::vector<RelicStatGroup> GetStatGroups(const RelicData& row, const RelicSaveData& record) = 0;
    virtual bool CanExecute(const RelicSaveData& record) = 0;
    // The relic manager makes a change at once, so running needs no wait.
    virtual bool Execute(const RelicSaveData& record) = 0;

protected:
    RelicManager* _relicManager;
};

class RelicUnlockModule : public RelicUpgradeModuleBase {
public:
    static constexpr const char* atkBonusKey = "ui_attack";
    static constexpr const char* relicSkillKey = "relic_skill";
    using RelicUpgradeModuleBase::RelicUpgradeModuleBase;

    void ApplyToLevelBox(RelicLevelBox* box, const RelicData& row, const RelicSaveData& record) override;
    void ApplyToCostBox(MinionCostBox* box, const RelicData& row, const RelicSaveData& record) override;
    std::vector<RelicStatGroup> GetStatGroups(const RelicData& row, const RelicSaveData& record) override;
    bool CanExecute(const RelicSaveData& record) override;
    bool Execute(const RelicSaveData& record) override;
};

class RelicLevelUpModule : public RelicUpgradeModuleBase {
public:
    static constexpr const char* maxKey = "ui_max";
    using RelicUpgradeModuleBase::RelicUpgradeModuleBase;

    void ApplyToLevelBox(RelicLevelBox* box, const RelicData& row, const RelicSaveData& record) override;
    void ApplyToCostBox(MinionCostBox* box, const RelicData& row, const RelicSaveData& record) override;
    std::vector<RelicStatGroup> GetStatGroups(const RelicData& row, const RelicSaveData& record) override;
    bool CanExecute(const RelicSaveData& record) override;
    bool Execute(const RelicSaveData& record) override;
};

class RelicRankUpModule : public RelicUpgradeModuleBase {
public:
    static constexpr const char* atkIncKey = "ui_attack";
    static constexpr const char* relicSkillKey = "relic_skill";
    static constexpr const char* maxKey = "ui_max";
    using RelicUpgradeModuleBase::RelicUpgradeModuleBase;

    void ApplyToLevelBox(RelicLevelBox* box, const RelicData& row, const RelicSaveData& record) override;
    void ApplyToCostBox(MinionCostBox* box, const RelicData& row, const RelicSaveData& record) override;
    std::vector<RelicStatGroup> GetStatGroups(const RelicData& row, const RelicSaveData& record) override;
    bool CanExecute(const RelicSaveData& record) override;
    bool Execute(const RelicSaveData& record) override;
};

}  // namespace cb
