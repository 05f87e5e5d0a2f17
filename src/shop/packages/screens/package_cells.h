// What the package screens share: the reward cells they lay out (the shared item cell and the
// chip cell, built from templates under a container), a one-second beat for their countdowns, and
// the message of a failed store purchase.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/object/object.h"
#include "player/currency/currency_type.h"

namespace engine {
class Node;
}

namespace cb {

class ChipInventoryItem;
class ItemDisplayComponent;

namespace PackageCells {

constexpr const char* kCurrencyCell = "ItemCell";
constexpr const char* kChipCell = "ChipInventoryItem";
constexpr const char* kClickSound = "ButtonClick";
constexpr float kFailureToastSeconds = 2;

void DestroyChildren(engine::Node* container);
// A currency or item token with its amount; its own detail popup stays on unless turned off.
// `root`, when given, receives the template's root, which may hold more than the cell.
ItemDisplayComponent* AddCurrency(const std::string& cellTemplate, engine::Node* container,
                                  ECurrencyType type, int32_t amount, engine::Node** root = nullptr);
// A chip made for display only (never owned); a press opens its description.
ChipInventoryItem* AddChip(const std::string& cellTemplate, engine::Node* container, int32_t chipId,
                           const engine::Object* owner, engine::Node** root = nullptr);
// A cell's width and height.
void SetCellSize(engine::Node* cell, float size);

// The store service's own words for a failed purchase: looked up when they are a key, shown as
// they stand otherwise, so a declined payment never reads as a cancel.
void ShowStoreFailure(const std::string& message);
void PlayClick();

}  // namespace PackageCells

// Counts frame time (real time, or game time when asked) and says when a second has gone by.
class SecondBeat {
public:
    explicit SecondBeat(bool gameTime = false) : _gameTime(gameTime) {}
    bool Tick();
    void Reset() { _elapsed = 0; }

private:
    bool _gameTime;
    float _elapsed = 0;
};

}  // namespace cb
