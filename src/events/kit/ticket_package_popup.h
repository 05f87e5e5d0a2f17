// The popup that sells a live event's tickets in packages: one slot a package row of the event's
// ticket shop, those still on sale first, each bought the one way its row names (an in-game
// currency, free, a rewarded advert or a store product). The shop decides limits and grants; the
// popup decides what shows, which way runs, and how a slot looks before and after.
#pragma once
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/managers.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "events/kit/ticket_package_shop.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class RedDotComponent;
class TicketPackagePopup;
class TopCurrencyBoxComponent;
struct CurrencyChangedEventData;

// Every difference between the events' package popups.
struct TicketPackagePopupSettings {
    std::string titleKey;
    std::string titleFallback;      // the popup title's, when the key has no text; none: the lookup as is
    std::string slotTitleFallback;  // the slot title's
    bool koreanFallbacks = false;   // the labels' built-in texts when their keys have none
    ECurrencyType ticketCurrency = ECurrencyType::None;
    std::string adPlacementFormat;  // "{0}" takes the package id
    std::vector<ECurrencyType> stripCurrencies;
    std::string freeNodeFormat;  // a free package's badge node, "{0}" the id; empty: none
    int32_t slotNumberBase = 0;  // a slot is numbered its id less this; 0: the id's last digit
    std::string shopNode;
    int32_t specialPackageId = 0;  // 0: none
    engine::Color specialColor{0, 1, 0, 1};

    // An event whose labels fall back to the built-in texts: its strip shows the ticket, the exchange
    // currency and gems, and its free packages hang under "<shopNode>.Free_{id}".
    static TicketPackagePopupSettings WithFallbacks(std::string titleKey, ECurrencyType ticket,
                                                    ECurrencyType reward, std::string adPlacementFormat,
                                                    std::string shopNode);
};

// The parts a slot's layout may leave out, for the registration of each event's slot.
#define TICKET_PACKAGE_SLOT_OPTIONAL_PARTS                                                                   \
    "_limitText", "_processingOverlay", "_costIcon", "_purchaseButtonText", "_freeButtonText", "_adOverlay", \
        "_iapButtonText", "_freeButtonRedDot", "_bgImg"

class TicketPackageSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _titleText, _limitText;
    engine::Ref<ItemDisplayComponent> _rewardDisplay;
    engine::Ref<engine::Node> _processingOverlay;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiImage> _costIcon;
    engine::Ref<engine::UiText> _purchaseButtonText;
    engine::Ref<engine::Button> _freeButton;
    engine::Ref<engine::UiText> _freeButtonText;
    engine::Ref<engine::Button> _adButton;
    engine::Ref<engine::Node> _adOverlay;
    engine::Ref<engine::Button> _iapButton;
    engine::Ref<engine::UiText> _iapButtonText;
    engine::Ref<RedDotComponent> _freeButtonRedDot;
    engine::Ref<engine::UiImage> _bgImg;
    FIELDS(_titleText, _limitText, _rewardDisplay, _processingOverlay, _purchaseButton, _costIcon,
           _purchaseButtonText, _freeButton, _freeButtonText, _adButton, _adOverlay, _iapButton,
           _iapButtonText, _freeButtonRedDot, _bgImg)

    void Setup(const TicketPackageRow& package, TicketPackagePopup* owner, bool isSoldOut,
               int32_t remainingCount);
    void SetSoldOut(bool isSoldOut, int32_t remainingCount);
    void SetProcessing(bool isProcessing);
    int32_t PackageId() const { return _packageData ? _packageData->id : -1; }
    void RefreshPriceLabel();
    bool IsSoldOut() const { return _isSoldOut; }
    int32_t LastKnownRemaining() const { return _lastKnownRemaining; }

private:
    void OnDestroy() override;
    void RefreshTexts();
    void UpdateLimitText();
    void UpdateButtons();
    void SetupRedDots();
    void UpdateRedDots();
    void OnClick(EPurchaseType type);
    std::string Label(const char* key, const char* fallback) const;
    const TicketPackagePopupSettings& Settings() const;

    std::optional<TicketPackageRow> _packageData;
    engine::Ref<TicketPackagePopup> _owner;
    bool _isSoldOut = false;
    int32_t _lastKnownRemaining = INT_MAX;  // the largest int: no count yet
};

class TicketPackagePopup : public UIBase {
public:
    static constexpr float kToastSeconds = 0.1f;

    engine::Ref<engine::Node> _slotRoot;
    engine::TemplateRef _slotTemplate;
    engine::Ref<engine::Node> _emptyStateObject;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    FIELDS(_slotRoot, _slotTemplate, _emptyStateObject, _titleText, _closeButton, _topCurrencyBox)

    void HandlePurchaseRequest(const TicketPackageRow& package);
    bool IsPackageSoldOut(const TicketPackageRow& package) const;
    int32_t GetRemainingCount(const TicketPackageRow& package) const;
    TicketPackageSlot* FindSlot(int32_t id) const;
    const std::vector<engine::Ref<TicketPackageSlot>>& Slots() const { return _slotInstances; }
    virtual const TicketPackagePopupSettings& Settings() const = 0;

protected:
    // The event's ticket shop, or none while its manager or service is missing.
    virtual TicketPackageShop* Shop() const = 0;
    virtual bool HasManager() const = 0;
    void OnCreate() override;

private:
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnClickClose();
    void RefreshTitle();
    void BuildSlots();
    void ClearSlots();
    void RefreshCurrencyStrip();
    void OnCurrencyChanged(const CurrencyChangedEventData& changed);
    void RefreshSlotsPrice();
    // Finds the slot and turns its processing on; false, with the sold-out toast, when the package
    // is sold out.
    bool BeginPurchase(const TicketPackageRow& package, TicketPackageSlot*& slot);
    void AfterPurchase(const TicketPackageRow& package);
    engine::Task<> PurchaseWithCurrencyAsync(TicketPackageRow package);
    void PurchaseFree(const TicketPackageRow& package);
    void PurchaseWithAd(const TicketPackageRow& package);
    void PurchaseWithIap(const TicketPackageRow& package);
    void FinishFreeLike(const TicketPackageRow& package, TicketPackageSlot* slot, bool success);
    void MarkSoldOut(int32_t id);
    static void Toast(const std::string& text);

    std::vector<engine::Ref<TicketPackageSlot>> _slotInstances;
};

// The package popup of an event whose manager holds the ticket shop; the event gives its settings.
template <class Manager>
class EventTicketPackagePopup : public TicketPackagePopup {
protected:
    TicketPackageShop* Shop() const override { return _manager ? _manager->ShopService() : nullptr; }
    bool HasManager() const override { return _manager.Get() != nullptr; }
    void OnCreate() override {
        TicketPackagePopup::OnCreate();
        _manager = Managers::Find<Manager>();
    }
    Manager* EventOwner() const { return _manager.Get(); }

private:
    engine::Ref<Manager> _manager;
};

}  // namespace cb
