// The loadout the server stores as the player's clone, and what the client makes of an opponent's:
// the lineup of three rounds, chips with their grades, the own live clone's disguise and shuffled
// rounds, and the stable text hashes behind every seeded pick of the mode.
#include <climits>
#include <cmath>

#include "engine/app/random.h"
#include "engine/values/invariant_text.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"

namespace cb {

namespace {

// Parameters of the 32-bit FNV-1a hash. Changing either one changes the seeds and hashes made from
// the same text.
constexpr uint32_t kFnvOffsetBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

std::string OwnNickname() {
    auto player = Managers::Find<PlayerDataManager>();
    return player ? player->UserNickname : std::string();
}

// Each UTF-16 code unit of the text, whole, in order; the texts are UTF-8 here.
template <typename F>
void ForEachUtf16Unit(std::string_view text, F&& visit) {
    // The lead byte gives the length of the sequence. Continuation bytes are masked but not
    // checked, and a sequence cut short by the end of the text is read in a shorter form or as a
    // single byte, so the index never runs past the end.
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        uint32_t code = lead;
        size_t length = 1;
        if (lead >= 0xF0 && i + 3 < text.size()) {
            code = (lead & 0x07u) << 18 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12 |
                   (static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6 |
                   (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
            length = 4;
        } else if (lead >= 0xE0 && i + 2 < text.size()) {
            // The bytes E2 82 AC give 0x2000, 0x80 and 0x2C, together 0x20AC.
            code = (lead & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                   (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            length = 3;
        } else if (lead >= 0xC0 && i + 1 < text.size()) {
            code = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            length = 2;
        }
        i += length;
        // Code points above 0xFFFF become a surrogate pair. For 0x1F600 the rest is 0xF600; its
        // upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            visit(static_cast<uint16_t>(0xD800 + (code >> 10)));
            visit(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            visit(static_cast<uint16_t>(code));
        }
    }
}

// Mixes in a whole 16-bit unit per step, where the usual form takes one byte. ASCII text hashes
// the same either way, other text generally does not. The unsigned product wraps modulo 2 to the
// 32nd, which the hash relies on.
uint32_t Fnv1a(std::string_view text) {
    uint32_t hash = kFnvOffsetBasis;
    ForEachUtf16Unit(text, [&](uint16_t unit) {
        hash ^= unit;
        hash *= kFnvPrime;
    });
    return hash;
}

}  // namespace

// ---- the own loadout ----

std::vector<int32_t> VanguardManager::BuildTurretSlots() const {
    // Starting from empty slots keeps the list at full length whatever the record holds. An entry
    // with an index out of range is left out, as it would write outside the vector.
    std::vector<int32_t> slots(LOADOUT_TURRET_SLOT_COUNT, kEmptySlot);
    if (!_saveData) return slots;
    for (const VanguardUnitSlotData& entry : _saveData->equippedUnits)
        if (entry.unitType != kEmptySlot && entry.slotIndex >= 0 &&
            entry.slotIndex < LOADOUT_TURRET_SLOT_COUNT)
            slots[static_cast<size_t>(entry.slotIndex)] = entry.unitType;
    return slots;
}

VanguardLoadoutDto VanguardManager::BuildLoadoutDto() const {
    VanguardLoadoutDto loadout;
    loadout.turretSlots = BuildTurretSlots();
    if (!_saveData) return loadout;
    for (const VanguardEquippedChip& equipped : _saveData->vanguardEquippedChips) {
        std::optional<int64_t> id = engine::ParseInt64(equipped.chipId);
        // The request carries 32-bit ids, so an id that is no number or does not fit is skipped
        // and the cast below loses nothing.
        if (!id || *id < INT32_MIN || *id > INT32_MAX) continue;
        const VanguardChipPoolEntry* row = VanguardChipPoolTable::Get(equipped.chipId);
        // A chip without a pool row is still sent, graded as rare.
        loadout.chips.push_back({static_cast<int32_t>(*id), row ? ChipRarityToGrade(row->rarity) : "rare"});
    }
    loadout.ownedChipCount = static_cast<int32_t>(_saveData->vanguardOwnedChips.size());
    return loadout;
}

std::optional<int32_t> VanguardManager::MyAtk() const {
    // No value, rather than 0, tells a missing stat service from a real attack of zero.
    if (!_statService) return std::nullopt;
    return static_cast<int32_t>(std::nearbyint(_statService->AttackPower()));
}

std::optional<int32_t> VanguardManager::MyProfileIcon() const {
    auto player = GetManager<PlayerDataManager>();
    return player ? std::optional<int32_t>(player->EquippedIconIndex) : std::nullopt;
}

std::optional<int32_t> VanguardManager::MyProfileBorder() const {
    auto player = GetManager<PlayerDataManager>();
    return player ? std::optional<int32_t>(player->EquippedFrameIndex) : std::nullopt;
}

engine::Task<bool> VanguardManager::SaveLoadoutAsync() {
    // At the maximum rank nothing is uploaded; EnterSeasonAsync leaves the loadout out of its
    // request by the same rule.
    if (_rankService && _rankService->IsMaxRankReached()) co_return false;
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) co_return false;
    VanguardLoadoutSaveRequest request;
    request.loadout = BuildLoadoutDto();
    request.atk = MyAtk();
    request.profileIcon = MyProfileIcon();
    request.profileBorder = MyProfileBorder();
    ServerReply<VanguardLoadoutSaveResponse> reply = co_await server->SaveVanguardLoadoutAsync(request);
    // Success takes a reply, no error flag, data, and the server's own word that it saved.
    co_return reply && !reply->hasError && reply->data && reply->data->saved;
}

// These texts go to the server inside the loadout. Legendary is sent as "legend", and a rarity
// without a case of its own is sent as "rare".
std::string VanguardManager::ChipRarityToGrade(EChipRarityType rarity) {
    switch (rarity) {
        case EChipRarityType::Epic:
            return "epic";
        case EChipRarityType::Legendary:
            return "legend";
        case EChipRarityType::Mythic:
            return "mythic";
        case EChipRarityType::Transcend:
            return "transcend";
        default:
            return "rare";
    }
}

// ---- the own live clone ----

bool VanguardManager::IsOwnLiveClone(const std::optional<VanguardOpponentDto>& dto) {
    // The clone is recognised by nickname alone. An empty own name matches nothing, so without a
    // player manager no opponent is taken for the player.
    if (!dto || dto->cloneType != "LIVE") return false;
    const std::string own = OwnNickname();
    return !own.empty() && dto->displayNickname == own;
}

std::string VanguardManager::DisguiseOwnLiveCloneNickname(const std::string& nickName,
                                                          const std::string& cloneType,
                                                          const std::string& seedKey) {
    if (cloneType != "LIVE" || nickName.empty()) return nickName;
    const std::string own = OwnNickname();
    return !own.empty() && own == nickName ? BuildRandomDisplayNickname(seedKey) : nickName;
}

// The same key gives the same name, three letters and then three digits, in the form ABC123. Each
// draw moves the generator on, so changing the order or number of draws changes the names.
std::string VanguardManager::BuildRandomDisplayNickname(const std::string& seedKey) {
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    engine::Random random(static_cast<uint32_t>(StableSeed(seedKey)));
    std::string name;
    for (int i = 0; i < 3; ++i) name += kLetters[random.Below(static_cast<uint32_t>(kLetters.size()))];
    for (int i = 0; i < 3; ++i) name += static_cast<char>('0' + random.Below(10));
    return name;
}

int32_t VanguardManager::StableSeed(std::string_view key) {
    if (key.empty()) return 0;
    // The cast keeps the bits, so hashes from 0x80000000 up become negative seeds: 0xFFFFFFFF
    // becomes -1.
    return static_cast<int32_t>(Fnv1a(key));
}

uint32_t VanguardManager::StableHash(std::string_view text) {
    const uint32_t hash = Fnv1a(text);
    // Zero is lifted to 1, so callers never get 0.
    return hash == 0 || hash == 1 ? 1 : hash;
}

std::optional<VanguardLoadoutDto> VanguardManager::ShuffleOwnCloneRounds(
    const std::optional<VanguardLoadoutDto>& loadout, int64_t seed) {
    // The loops below index slots 0 to 8, so a loadout of another length is returned unchanged.
    if (!loadout || loadout->turretSlots.size() != static_cast<size_t>(LOADOUT_TURRET_SLOT_COUNT))
        return loadout;
    static constexpr int kEvenOrder[3] = {1, 2, 0};
    static constexpr int kOddOrder[3] = {2, 0, 1};
    // An even seed takes rounds 1, 2, 0: slots 3 to 5 come first, then 6 to 8, then 0 to 2.
    // Neither order leaves a round in its own place, and the units inside a round keep their
    // order.
    const int* order = (seed & 1) == 0 ? kEvenOrder : kOddOrder;
    // Written into a copy and read from the source, since moving rounds in place would overwrite
    // some that are still to be read.
    VanguardLoadoutDto shuffled = *loadout;
    for (size_t round = 0; round < 3; ++round)
        for (size_t slot = 0; slot < 3; ++slot)
            shuffled.turretSlots[round * 3 + slot] =
                loadout->turretSlots[static_cast<size_t>(order[round]) * 3 + slot];
    return shuffled;
}

std::vector<Chip> VanguardManager::ParseOpponentChips(const std::optional<VanguardLoadoutDto>& loadout) {
    std::vector<Chip> chips;
    if (!loadout) return chips;
    for (const VanguardLoadoutChipDto& dto : loadout->chips) {
        if (dto.id <= 0) continue;
        // The grade sent with the chip is not used here; the chip is built from the client's own
        // pool row. An id that yields no chip is skipped.
        if (std::shared_ptr<Chip> chip =
                VanguardChipFactory::ToChip(VanguardChipPoolTable::Get(std::to_string(dto.id)), 1))
            chips.push_back(*chip);
    }
    return chips;
}

}  // namespace cb
