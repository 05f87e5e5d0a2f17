// What a minion's skill sees of its minion: the controller, its rows and save entry, the skill rows
// that apply at its rarity (the base attack, the special of the highest tier and the lowest special),
// the target the controller chose this frame, and the assets the minion kind handed over under
// fixed keys. It lives as long as the minion's set-up and is cleaned when the minion is reset.
#pragma once
#include <any>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/values/ordered_map.h"
#include "meta/minions/minion_types.h"

namespace engine {
class Node;
}

namespace cb {

class BaseMinionController;
struct MinionDataSO;
struct MinionSaveData;
struct MinionSkillDataSO;

class MinionSkillContext : public std::enable_shared_from_this<MinionSkillContext> {
public:
    static constexpr float DefaultCooldown = 1.5f;
    static constexpr float DefaultRange = 10.0f;
    static constexpr float DefaultSkillRadius = 2.0f;

    MinionSkillContext(BaseMinionController* controller, const MinionDataSO* data,
                       std::shared_ptr<MinionSaveData> saveData, engine::Node* heroTransform);

    engine::Ref<BaseMinionController> Controller;
    const MinionDataSO* Data = nullptr;
    std::shared_ptr<MinionSaveData> SaveData;
    engine::Ref<engine::Node> HeroTransform;
    EMinionRarity EffectiveRarity = EMinionRarity::Uncommon;
    std::vector<const MinionSkillDataSO*> UnlockedSkillData;  // ascending skill rarity
    const MinionSkillDataSO* BaseAttackData = nullptr;
    const MinionSkillDataSO* SpecialSkillData = nullptr;
    const MinionSkillDataSO* BaseSpecialSkillData = nullptr;
    float LastAttackTime = -DefaultCooldown;
    engine::Ref<engine::Node> CurrentTarget;
    // Looked up by a view of the key: the skills ask by literal names at every shot, most past a
    // string's own room.
    std::unordered_map<std::string, std::any, engine::StringHash, std::equal_to<>> SkillData;
    bool DidExecuteSpecialSkill = false;

    // The value under the key when it holds a T, else the default.
    template <class T>
    T GetSkillData(std::string_view key, T defaultValue = T{}) const {
        auto found = SkillData.find(key);
        if (found == SkillData.end()) return defaultValue;
        const T* value = std::any_cast<T>(&found->second);
        return value ? *value : defaultValue;
    }
    template <class T>
    void SetSkillData(const std::string& key, T value) {
        SkillData[key] = std::move(value);
    }

    // Takes the applying rows (copied unless they are this context's own list) and picks the three.
    void SetSkillTierData(EMinionRarity effectiveRarity,
                          const std::vector<const MinionSkillDataSO*>* unlockedData);
    // The applying rows of one kind (base attacks or specials) in list order, or empty.
    std::vector<const MinionSkillDataSO*> GetSkillDataByRarity(bool isBaseAttack) const;
    void Cleanup();

    engine::Node* Transform() const;
    engine::Vec2 Position() const;
    bool IsRental() const;
    float RentalAttack() const;
    bool HasSpecialSkill() const { return SpecialSkillData != nullptr; }
    float AttackCooldown() const;
    float AttackRange() const;
    bool IsCooldownReady() const;
    float DistanceToTarget() const;
    bool IsTargetInRange() const;
    EUnitRaceType RaceType() const;
    float SkillRadius() const;
    int32_t MinionId() const;

private:
    void PickTierRows();
};

}  // namespace cb
