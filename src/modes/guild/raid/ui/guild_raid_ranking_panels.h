// The two tabs of the raid rankings: the guild's members by their raid damage, and the server's
// guilds by theirs, each with a podium, the list and the player's own row.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "meta/rankings/ui/ranking_display_slot.h"
#include "modes/guild/guild_models.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BaseTopRankSlot;
class GuildIcon;
struct GuildRaidClanRankingDoc;
struct GuildRaidServerRankingDoc;

// A guild's row: its place or medal, flag, name and total damage; a tap opens its hall.
class GuildRaidGuildRankingSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _rankText;
    engine::Ref<engine::UiImage> _rankIconImage;
    // Used for rank 1; the two below serve ranks 2 and 3. GetRankSprite chooses among them, and
    // any other rank has no sprite.
    std::string _rank1Sprite = "Sprites/UI/Ranking/medal_1";
    std::string _rank2Sprite = "Sprites/UI/Ranking/medal_2";
    std::string _rank3Sprite = "Sprites/UI/Ranking/medal_3";
    engine::Ref<GuildIcon> _flagIcon;
    engine::Ref<engine::UiText> _nameText;
    engine::Ref<engine::UiText> _damageText;
    engine::Ref<engine::Button> _button;
    FIELDS(_rankText, _rankIconImage, _rank1Sprite, _rank2Sprite, _rank3Sprite, _flagIcon, _nameText,
           _damageText, _button)

    void Bind(const GuildRaidGuildRank* rank, std::function<void(int32_t)> onClick);
    // Gives an empty string for a rank outside 1 to 3.
    std::string GetRankSprite(int32_t rank) const;
    // The index of the guild bound last, or 0 before the first one. A null Bind hides the row but
    // leaves this value as it was.
    int32_t GuildIdx() const { return _guildIdx; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClicked();

    // Receives _guildIdx on a tap; empty while the row is hidden by a null Bind.
    std::function<void(int32_t)> _onClick;
    int32_t _guildIdx = 0;
};

// A member's row: the shared ranking row with the member's damage of the raid.
class GuildRaidMemberRankingSlot : public RankingDisplaySlot {
public:
    engine::Ref<engine::UiText> _damageText;
    engine::Ref<engine::Button> _infoButton;
    // Names the fields inherited from the shared row together with the two declared here.
    FIELDS(_profileIconImage, _profileFrameImage, _topRankingImage, _topRankingSprites, _userName,
           _maxClearStage, _rankingText, _damageText, _infoButton)

    void Bind(const GuildRaidMemberRank* rank);

private:
    void Awake() override;
    void OnDestroy() override;
};

// The tab of the server's guilds. The podium is made of loose widgets in this panel, whereas the
// list and the own row use GuildRaidGuildRankingSlot.
class GuildRaidGuildRankingPanel : public engine::Component {
public:
    engine::Ref<GuildIcon> _firstFlagIcon;
    engine::Ref<engine::UiText> _firstNameText;
    engine::Ref<engine::UiText> _firstDamageText;
    engine::Ref<engine::Button> _firstButton;
    engine::Ref<GuildIcon> _secondFlagIcon;
    engine::Ref<engine::UiText> _secondNameText;
    engine::Ref<engine::UiText> _secondDamageText;
    engine::Ref<engine::Button> _secondButton;
    engine::Ref<GuildIcon> _thirdFlagIcon;
    engine::Ref<engine::UiText> _thirdNameText;
    engine::Ref<engine::UiText> _thirdDamageText;
    engine::Ref<engine::Button> _thirdButton;
    engine::Ref<engine::Node> _listContent;
    // Name of the template instantiated for each list entry; its node must carry a
    // GuildRaidGuildRankingSlot, or the entry gets no row.
    std::string _slotTemplate = "GuildRaidGuildRankingSlot";
    engine::Ref<engine::UiText> _listStatusText;
    // A row placed in the layout, not spawned: it is hidden and shown again, and DestroyRows never
    // touches it.
    engine::Ref<GuildRaidGuildRankingSlot> _myGuildSlot;
    // Shown exactly when the player's own guild has no row to show.
    engine::Ref<engine::UiText> _myGuildStatusText;
    FIELDS(_firstFlagIcon, _firstNameText, _firstDamageText, _firstButton, _secondFlagIcon, _secondNameText,
           _secondDamageText, _secondButton, _thirdFlagIcon, _thirdNameText, _thirdDamageText, _thirdButton,
           _listContent, _slotTemplate, _listStatusText, _myGuildSlot, _myGuildStatusText)

    void Bind(const GuildRaidServerRankingDoc* server);
    // The spawned rows in list order. Entries whose row failed to spawn are absent, so an index
    // here can differ from the index in the document.
    const std::vector<engine::Ref<GuildRaidGuildRankingSlot>>& Slots() const { return _spawnedSlots; }
    // Guild indices of first, second and third place, with 0 for an empty one.
    std::array<int32_t, 3> PodiumGuilds() const { return {_firstGuildIdx, _secondGuildIdx, _thirdGuildIdx}; }
    // Ignores an index below 1; otherwise requests the guild and shows its hall once the reply is
    // there.
    void OpenGuildHall(int32_t guildIdx);

private:
    // One podium place as pointers to the panel's own fields, so writing through it changes the
    // panel. The pointers themselves are always set, while the references they lead to may be
    // empty.
    struct Place {
        engine::Ref<GuildIcon>* flag;
        engine::Ref<engine::UiText>* name;
        engine::Ref<engine::UiText>* damage;
        engine::Ref<engine::Button>* button;
        int32_t* guildIdx;
    };
    void Awake() override;
    std::array<Place, 3> Places();
    void BindPlace(const Place& place, const GuildRaidGuildRankDoc* entry);
    engine::Task<> OpenGuildHallAsync(int32_t guildIdx);

    // These three are read by the podium buttons at tap time through the pointers captured in
    // Awake, so they must stay members at a fixed address.
    int32_t _firstGuildIdx = 0;
    int32_t _secondGuildIdx = 0;
    int32_t _thirdGuildIdx = 0;
    // Keeps hold of what the last Bind spawned, so that the next one can destroy it.
    std::vector<engine::Ref<GuildRaidGuildRankingSlot>> _spawnedSlots;
};

// The tab of the guild's members. Unlike the guild tab, its podium consists of slot components,
// and the own row is filled only from an entry in the list.
class GuildRaidMemberRankingPanel : public engine::Component {
public:
    // The slot at index 0 takes the first member, and so on. The loop follows this list's length,
    // and empty references are passed over.
    std::vector<engine::Ref<BaseTopRankSlot>> _top3Slots;
    engine::Ref<engine::Node> _listContent;
    std::string _slotTemplate = "GuildRaidMemberRankingSlot";
    engine::Ref<engine::UiText> _listStatusText;
    // Placed in the layout and reused by each Bind; hidden when the player is not among the
    // members.
    engine::Ref<GuildRaidMemberRankingSlot> _mySlot;
    engine::Ref<engine::UiText> _myRankingStatusText;
    FIELDS(_top3Slots, _listContent, _slotTemplate, _listStatusText, _mySlot, _myRankingStatusText)

    void Bind(const GuildRaidClanRankingDoc* clan);
    const std::vector<engine::Ref<GuildRaidMemberRankingSlot>>& Slots() const { return _spawnedSlots; }

private:
    // Rows of the last Bind only; cleared at the start of the next, even when that one gets no
    // document.
    std::vector<engine::Ref<GuildRaidMemberRankingSlot>> _spawnedSlots;
};

}  // namespace cb
