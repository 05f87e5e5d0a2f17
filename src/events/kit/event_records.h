// The steps every live event's manager takes with its save record and its notable wins: the load
// that tells a failed load from a record not yet made, the write that swallows its errors, the
// claimed-index lists, and the player's part of a win record.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/ref.h"
#include "engine/records/record_json.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"
#include "player/save/save_data_manager.h"
#include "server/services/draw_records.h"

namespace cb {

class CurrencyManager;
class ShopManager;

namespace event_kit {

template <class Record>
struct LoadedRecord {
    std::shared_ptr<Record> record;  // none only when the load failed
    bool loaded = false;             // read from the documents, or known to be absent there
};

// The save service answers a failed load and an absent record alike; its load of all documents
// tells them apart. A failed load must not be written over, so it comes back as not loaded.
template <class Record>
engine::Task<LoadedRecord<Record>> LoadRecordAsync(engine::Ref<SaveDataManager> saves, ESaveDataType kind) {
    LoadedRecord<Record> result;
    if (!saves) co_return result;
    try {
        result.record = co_await saves->template LoadDataAsync<Record>(kind);
        if (!result.record) {
            if (!co_await saves->LoadAllDataFromServerOnceAsync()) co_return result;
            result.record = std::make_shared<Record>();
        }
        result.loaded = true;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the {} record did not load: {}", engine::EnumName(kind), error.what());
        result.record = nullptr;
    }
    co_return result;
}

// Errors end here: the callers who waited for the save see it done.
template <class Record>
engine::Task<> WriteRecordAsync(engine::Ref<SaveDataManager> saves, ESaveDataType kind,
                                std::shared_ptr<Record> record) {
    if (!saves || !record) co_return;
    try {
        co_await saves->SaveDataAsync(kind, engine::ShareRecord(std::move(record)));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the {} record was not saved: {}", engine::EnumName(kind), error.what());
    }
}

inline bool Contains(const std::vector<int32_t>& list, int32_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}
// Adds the index once; whether it was new.
inline bool AddOnce(std::vector<int32_t>& list, int32_t index) {
    if (Contains(list, index)) return false;
    list.push_back(index);
    return true;
}

// A slot of this box is a jackpot: a hero-skin selection box of the shop's table.
bool IsHeroSkinBox(const engine::Ref<ShopManager>& shop, int32_t rewardBoxId);
// The player's level and profile picture, as a win record carries them (1, 0, 0 without a profile).
void FillPlayerPart(DrawRecordBase& record);
// Takes the whole balance of a ticket currency.
void EmptyCurrency(CurrencyManager* wallet, ECurrencyType type);

// A setting kept on the device as the integer 1 or 0 (absent: off), written through at once.
bool ReadDeviceFlag(const char* key);
void WriteDeviceFlag(const char* key, bool on);

// The season's notable wins from the server: a reply of data replaces the list, any other reply
// empties it, and either says so.
template <class Item, class Reply>
void TakeWinList(std::vector<Item>& list, engine::Signal<>& updated, const Reply& reply) {
    if (reply && !reply->hasError && reply->data)
        list = *reply->data;
    else
        list.clear();
    updated.Emit();
}

// The list that a posted win's reply carries, when it carries one; whether it did.
template <class Item, class Reply>
bool AdoptWinListReply(std::vector<Item>& list, engine::Signal<>& updated, const Reply& reply) {
    if (!reply || reply->hasError || !reply->data) return false;
    list = *reply->data;
    updated.Emit();
    return true;
}

}  // namespace event_kit
}  // namespace cb
