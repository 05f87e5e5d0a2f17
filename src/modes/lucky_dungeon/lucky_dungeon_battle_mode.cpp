// The lucky dungeon's part in a battle: its stage's special box opened into the result, and the
// equipment that counts for its achievement.
#include "battle/mode/battle_modes.h"
#include "core/managers/managers.h"
#include "modes/lucky_dungeon/lucky_dungeon_achievement_module.h"
#include "modes/lucky_dungeon/lucky_dungeon_data_module.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "ui/popups/special_box_reward_payload.h"

namespace cb {

namespace {

// Opens a lucky stage's special box during a battle and counts achievement gear, by handing both
// jobs to the lucky dungeon's own modules. The static registration below ties the class to
// GameModeType::Lucky. The manager is looked up afresh on each call, so nothing is held between
// battles.
class LuckyDungeonBattleMode final : public BattleMode {
public:
    bool IsPresent() const override { return static_cast<bool>(Managers::Find<LuckyDungeonManager>()); }

    void OpenSpecialBox(int32_t stageId, std::vector<std::shared_ptr<Equipment>>& equipment,
                        std::vector<std::shared_ptr<Chip>>& chips,
                        SpecialBoxRewardPayload& payload) override {
        auto lucky = Managers::Find<LuckyDungeonManager>();
        // Data() is null before the manager is initialised and after its cleanup; the payload is
        // then left untouched.
        if (!lucky || !lucky->Data()) return;
        ECurrencyType box = ECurrencyType::None;
        // A stage without a box is an ordinary case and adds nothing.
        if (!lucky->Data()->TryGetSpecialBoxForStage(stageId, box) || box == ECurrencyType::None) return;
        lucky->OpenSpecialBoxInto(box, equipment, chips, payload);
    }
    int32_t CountAchievementEquipment(
        const std::vector<std::shared_ptr<Equipment>>& equipment) const override {
        return LuckyDungeonAchievementModule::CountAchievementEquipment(equipment);
    }
};

const BattleModeRegistration<LuckyDungeonBattleMode> kLuckyDungeonBattleMode(GameModeType::Lucky);

}  // namespace

}  // namespace cb
