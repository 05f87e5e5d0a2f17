// The duel's chip popup (the chip popup's duel variant) draws the owner's sockets as the duel's chip
// source holds them: the next one for sale at the source's price in the mode's stones, and the ones
// past it locked. It showed the normal chips' price of 1000 gems, and open sockets past the one for
// sale.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_text.h"
#include "meta/chips/chip.h"
#include "meta/chips/ui/chip_detail_popup.h"
#include "modes/vanguard/vanguard_chips.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

constexpr int32_t kSecondSocketPrice = 40;

// One owner with its first socket open and the second for sale.
class OneOpenSocket : public IVanguardChipProvider {
public:
    std::vector<std::shared_ptr<Chip>> GetBag(EVanguardChipKind) override { return {}; }
    std::shared_ptr<Chip> GetEquippedChip(EVanguardChipKind, int32_t, int32_t) override { return nullptr; }
    bool IsChipSlotUnlocked(EVanguardChipKind, int32_t, int32_t socket) override { return socket == 0; }
    int32_t GetChipSlotUnlockCost(EVanguardChipKind, int32_t, int32_t socket) override {
        return socket == 0 ? 0 : socket == 1 ? kSecondSocketPrice : -1;
    }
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
    const std::vector<Chip>& GetAllEquippedChips() override { return _none; }

private:
    std::vector<Chip> _none;
};

class VanguardChipSocketsTest : public UITest {
protected:
    VanguardChipSocketsTest() { LoadTemplateFoldersOnce({"chips", "vanguard"}); }
};

TEST_F(VanguardChipSocketsTest, TheNextSocketCostsTheSourcesPriceAndTheOnesPastItAreLocked) {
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
    EXPECT_NE(label.find(std::to_string(kSecondSocketPrice)), std::string::npos) << label;
    EXPECT_EQ(label.find("1000"), std::string::npos) << label;
    for (const char* past : {"Socket2", "Socket5"}) {
        engine::Node* socket = root->FindDescendant(past);
        ASSERT_NE(socket, nullptr) << past;
        const engine::Node* lock = socket->Find("Locked");
        EXPECT_TRUE(lock && lock->ActiveInHierarchy()) << past << " stands open";
    }
    const engine::Node* firstLock = root->FindDescendant("Socket0")->Find("Locked");
    EXPECT_TRUE(firstLock && !firstLock->ActiveInHierarchy());
}

}  // namespace
}  // namespace cb::testing
