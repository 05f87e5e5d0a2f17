// The rules of an elite offer: face-down cards of which the player turns one over and receives it.
// A lucky pick wins one more pick (the bonus) or every remaining card at once (all cards);
// otherwise adverts may turn further cards over, a number of times per stage. The first elite
// offer on stages 2001 and 2003 always wins the bonus and on 2005 all cards, once per player.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace cb {

struct CardDataSO;
struct EliteRewardDataSO;
struct ProgressSaveDataType;
class CardChoiceUI;
class CardSelectionToastService;
class CardSelectionUnitSlotService;
enum class ToastMessageType : int32_t;

class CardSelectionEliteService : public engine::Object {
public:
    static constexpr int STAGE_ID_FIRST_TRY_BONUS_STAGE1 = 2001;
    static constexpr int STAGE_ID_FIRST_TRY_BONUS_STAGE3 = 2003;
    static constexpr int STAGE_ID_FIRST_TRY_ALL_CARDS_STAGE5 = 2005;
    static constexpr int kEliteFirst = 3;
    static constexpr int kEliteLast = 7;
    static constexpr int kFlightSettleMs = 200;
    static constexpr int kAllCardsStaggerMs = 60;

    struct Callbacks {
        std::function<void()> updateGuide;
        std::function<void()> hideEliteSelection;
        std::function<void()> showClaimButton;
        std::function<void()> hideClaimButton;
        // Cards have turned face up.
        std::function<void()> cardsTurned;
    };

    CardSelectionEliteService(std::vector<engine::Ref<CardChoiceUI>> cards,
                              engine::Ref<CardSelectionUnitSlotService> unitSlots,
                              engine::Ref<CardSelectionToastService> toasts, Callbacks callbacks)
        : _cards(std::move(cards)),
          _unitSlots(std::move(unitSlots)),
          _toasts(std::move(toasts)),
          _callbacks(std::move(callbacks)) {}

    engine::Task<> InitializeAsync(const EliteRewardDataSO* settings, bool isBossKill);
    engine::Task<> HandleEliteCardSelection(int widgetIndex, bool isAdPick);
    bool IsAllBonusSelectionsDone() const { return !bonusSelectionTriggered || selectedCardCount >= 2; }

    bool IsProcessing() const { return isProcessingEliteCard; }
    // Draws for the two chances, 0 to 100; the game's random source unless a test or the driver
    // hands one in (for every offer of the process, since each offer makes its own service).
    static inline std::function<float()> drawPercent;

private:
    struct PendingPick {
        int widgetIndex = 0;
        const CardDataSO* card = nullptr;
        int targetSlot = -1;
    };

    engine::Task<> LoadProgressAsync();
    engine::Task<> ProcessEliteCardSelection();
    engine::Task<> PlayAllSelectedCardsFlying();
    void CheckAndShowAdButtons();
    engine::Task<> CheckEliteSelectionComplete();
    bool HasActiveAdButtons() const;
    // The claim of all cards: each face-down card drawn and its effect given in turn, then all of
    // them turned and flown to their slots.
    struct ClaimFlight {
        engine::Ref<CardChoiceUI> widget;
        int slot;
    };
    engine::Task<> HandleAllCardsAcquired();
    engine::Task<> TurnAndFlyAllAsync(std::vector<engine::Ref<CardChoiceUI>> reveals,
                                      std::vector<ClaimFlight> flights);
    void AnnounceAllCards();
    void ToastCongratulations(const char* textKey, ToastMessageType type);
    void TakeBonusSelection();
    bool CheckAllCardsChance();
    bool CheckBonusSelectionChance();
    bool IsFirstTryDue();
    void MarkFirstTryBonusApplied(int stageId);
    static engine::Task<> RememberFirstTryAsync(int stageId);
    float DrawPercent();
    engine::Ref<CardChoiceUI> EliteWidget(int index) const;

    std::vector<engine::Ref<CardChoiceUI>> _cards;
    engine::Ref<CardSelectionUnitSlotService> _unitSlots;
    engine::Ref<CardSelectionToastService> _toasts;
    Callbacks _callbacks;

    const EliteRewardDataSO* settings = nullptr;
    bool isBossKill = false;
    int selectedCardCount = 0;
    bool bonusSelectionTriggered = false;
    bool allCardsTriggered = false;
    bool isProcessingEliteCard = false;
    std::vector<PendingPick> selectedEliteCards;
    int currentStageID = 0;
    bool isFirstTryBonusApplied = false;
    uint64_t offerNumber = 0;
    std::shared_ptr<ProgressSaveDataType> cachedProgressData;
};

}  // namespace cb
