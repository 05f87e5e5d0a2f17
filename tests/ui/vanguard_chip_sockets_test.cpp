// The duel's chip popup (the chip popup's duel variant) draws the owner's sockets as the duel's chip
// source holds them: the next one for sale at the source's price in the mode's stones, and the ones
// past it locked. It showed the normal chips' price of 1000 gems, and open sockets past the one for
// sale. A unit's own chip was named after the shield, the placeholder slot type its chip model
// carries, in place of its unit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/text/text_utility.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip.h"
#include "meta/chips/ui/chip_detail_popup.h"
#include "modes/vanguard/vanguard_chips.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// Differs from the normal price of 1000 and shares no digits with it that could confuse the label
// checks: the text must contain "40" and must not contain "1000".
constexpr int32_t kSecondSocketPrice = 40;

// One owner with its first socket open and the second for sale.
class OneOpenSocket : public IVanguardChipProvider {
public:
    std::vector<std::shared_ptr<Chip>> GetBag(EVanguardChipKind) override { return {}; }
    std::shared_ptr<Chip> GetEquippedChip(EVanguardChipKind, int32_t, int32_t) override { return nullptr; }
    // Every kind and slot gives the same answer, since only the socket index matters to these
    // tests.
    bool IsChipSlotUnlocked(EVanguardChipKind, int32_t, int32_t socket) override { return socket == 0; }
    // Socket 0 is open and costs 0, socket 1 costs 40, and from socket 2 on the answer is -1,
    // which the popup has to draw as locked and not as a price.
    int32_t GetChipSlotUnlockCost(EVanguardChipKind, int32_t, int32_t socket) override {
        return socket == 0 ? 0 : socket == 1 ? kSecondSocketPrice : -1;
    }
    // This and the other actions finish at once with false, so nothing the popup might call can
    // change the sockets under test.
    engine::Task<bool> UnlockChipSlotAsync(EVanguardChipKind, int32_t, int32_t) override { co_return false; }
    engine::Task<bool> EquipChipAsync(EVanguardChipKind, int32_t, int32_t, std::shared_ptr<Chip>) override {
        co_return false;
    }
    engine::Task<bool> UnequipChipAsync(EVanguardChipKind, int32_t, int32_t) override { co_return false; }
    int32_t GetSameEffectEquippedChipSlot(EVanguardChipKind, int32_t, const Chip*) override { return -1; }
    bool CanChipTriggerAttention(const Chip*, bool& blocked) override {
        blocked = false;
        return false;
    }
    bool IsSlotUnlocked(EVanguardChipKind, int32_t) override { return true; }
    int32_t GetSlotUnlockCost(EVanguardChipKind, int32_t) override { return 0; }
    engine::Task<bool> UnlockSlotAsync(EVanguardChipKind, int32_t) override { co_return false; }
    // Returns a reference, so the empty list is a member that lives as long as the provider. A
    // local one would leave the caller with a dangling reference.
    const std::vector<Chip>& GetAllEquippedChips() override { return _none; }

private:
    std::vector<Chip> _none;
};

class VanguardChipSocketsTest : public UITest {
protected:
    // The base fixture loads just the "ui" folder and the theme. The chip popup and its duel
    // variant need these two folders as well.
    VanguardChipSocketsTest() { LoadTemplateFoldersOnce({"chips", "vanguard"}); }
};

TEST_F(VanguardChipSocketsTest, TheNextSocketCostsTheSourcesPriceAndTheOnesPastItAreLocked) {
    // Held by its interface on purpose: screen parameters are matched by type, and a shared_ptr to
    // OneOpenSocket would be a different type from a shared_ptr to the interface.
    std::shared_ptr<IVanguardChipProvider> source = std::make_shared<OneOpenSocket>();
    auto chip = std::make_shared<Chip>();
    ChipDetailPopup* popup =
        ui_->ShowWithPrefab<ChipDetailPopup>("ChipDetailPopup Variant - Vanguard", {chip, source});
    ASSERT_NE(popup, nullptr);
    Frames(2);
    engine::Node* root = popup->GetNode();
    engine::Node* forSale = root->FindDescendant("Socket1");
    ASSERT_NE(forSale, nullptr);
    engine::Node* price = forSale->FindDescendant("Unlock");
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(price->ActiveInHierarchy());
    const std::string label = price->GetComponentInChildren<engine::UiText>()->text;
    // Searches for the number inside the label, so other text around the price does not matter.
    EXPECT_NE(label.find(std::to_string(kSecondSocketPrice)), std::string::npos) << label;
    EXPECT_EQ(label.find("1000"), std::string::npos) << label;
    // Socket2 is the first one past the socket for sale and Socket5 lies further on. The source
    // answers -1 for both.
    for (const char* past : {"Socket2", "Socket5"}) {
        engine::Node* socket = root->FindDescendant(past);
        ASSERT_NE(socket, nullptr) << past;
        const engine::Node* lock = socket->Find("Locked");
        EXPECT_TRUE(lock && lock->ActiveInHierarchy()) << past << " stands open";
    }
    // Requires the lock to exist and be hidden, so a renamed node fails the check instead of
    // passing as unlocked.
    const engine::Node* firstLock = root->FindDescendant("Socket0")->Find("Locked");
    EXPECT_TRUE(firstLock && !firstLock->ActiveInHierarchy());
}

// The popup's name and slot lines.
std::pair<std::string, std::string> NameAndSlot(ChipDetailPopup* popup) {
    engine::Node* root = popup->GetNode();
    engine::Node* name = root->FindDescendant("Name");
    engine::Node* slot = root->FindDescendant("Slot");
    // With either node missing both texts come back empty. The expected name always contains " -
    // ", so the comparison fails with a readable message instead of a crash.
    if (!name || !slot) return {};
    return {name->GetComponent<engine::UiText>()->text, slot->GetComponent<engine::UiText>()->text};
}

TEST_F(VanguardChipSocketsTest, AUnitsOwnChipIsNamedAfterItsUnitAndASlotChipAfterItsSlot) {
    VanguardUnitChipPoolDataSO shade;
    // A unit chip's id is a number here and an equipment chip's id is a string, but the table is
    // asked for both by string, as "52107" and "41001".
    shade.chipId = 52107;
    shade.slotType = EUnitType::Ninja;
    shade.rarityType = EChipRarityType::Rare;
    shade.targetUnits = {EUnitType::Ninja};
    VanguardEquipmentChipPoolDataSO helmet;
    helmet.chipId = "41001";
    helmet.slotType = EquipmentType::Helmet;
    helmet.rarityType = EChipRarityType::Rare;
    // Fills the shared table with just these two rows. It is emptied again at the end so that they
    // do not reach other tests.
    VanguardChipPoolTable::Build({shade}, {helmet});
    std::shared_ptr<IVanguardChipProvider> source = std::make_shared<OneOpenSocket>();
    const std::string unit = TextUtility::GetUnitName(EUnitType::Ninja);
    for (const char* chipId : {"52107", "41001"}) {
        auto chip = VanguardChipFactory::ToChip(VanguardChipPoolTable::Get(chipId), 1);
        ASSERT_NE(chip, nullptr) << chipId;
        // Decides whose name is expected: the unit's for 52107, the slot's display name for 41001.
        const bool unitsOwn = chip->chipId == "52107";
        const std::string owner = unitsOwn ? unit : chip->GetSlotTypeDisplayName();
        ChipDetailPopup* popup =
            ui_->ShowWithPrefab<ChipDetailPopup>("ChipDetailPopup Variant - Vanguard", {chip, source});
        ASSERT_NE(popup, nullptr);
        Frames(2);
        // The name line reads owner, " - ", rarity, and the slot line the owner alone. Both are
        // checked together, since both are drawn from the same owner.
        EXPECT_EQ(NameAndSlot(popup), std::make_pair(owner + " - " + chip->GetRarityDisplayName(), owner))
            << chipId;
        // Closed before the next round, so the second chip is opened afresh and not passed to a
        // popup that is still open.
        ui_->Hide(popup);
        Frames(1);
    }
    VanguardChipPoolTable::Build({}, {});
}

}  // namespace
}  // namespace cb::testing
