// The contract between the preset manager and the managers whose equipped state a loadout preset
// holds. The preset manager knows none of them: it captures, applies and rolls back each one's
// own record through this interface, and learns of the player's own changes from
// OnEquipmentStateChanged. PresetCapable<M, R> fits a manager that offers the typed operations
// (CapturePresetData, ApplyPresetDataAsync, RollbackAsync, IsPresetDataEmpty, PresetTypeKey).
#pragma once
#include <memory>
#include <string_view>

#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "meta/presets/preset_records.h"

namespace cb {

class IPresetCapable {
public:
    virtual ~IPresetCapable() = default;

    virtual std::string_view PresetTypeKey() const = 0;
    // A new record of what is equipped now; changes nothing.
    virtual PresetData CapturePresetData() = 0;
    // Makes the equipped state match the record as far as the player's items allow. A record of
    // another type fails with the manager's own text and changes nothing.
    virtual engine::Task<PresetPartialResult> ApplyPresetDataAsync(PresetData presetData) = 0;
    // Puts a captured record back; anything else is ignored, and errors are swallowed.
    virtual engine::Task<> RollbackAsync(PresetData backupData) = 0;
    virtual bool IsPresetDataEmpty(const PresetData& presetData) const = 0;
    // Raised after the manager's equipped state changed.
    virtual engine::Signal<>& OnEquipmentStateChanged() = 0;
    // The manager object, or null once it is gone.
    virtual const engine::Object* Manager() const = 0;
};

template <class M, class R>
class PresetCapable final : public IPresetCapable {
public:
    explicit PresetCapable(engine::Ref<M> manager) : _manager(std::move(manager)) {}

    std::string_view PresetTypeKey() const override { return M::PresetTypeKey; }
    PresetData CapturePresetData() override { return PresetData(_manager->CapturePresetData()); }
    engine::Task<PresetPartialResult> ApplyPresetDataAsync(PresetData presetData) override {
        return Apply(_manager, std::move(presetData));
    }
    engine::Task<> RollbackAsync(PresetData backupData) override {
        return Rollback(_manager, std::move(backupData));
    }
    bool IsPresetDataEmpty(const PresetData& presetData) const override {
        const auto* typed = std::any_cast<std::shared_ptr<R>>(&presetData);
        return M::IsPresetDataEmpty(typed ? typed->get() : nullptr);
    }
    engine::Signal<>& OnEquipmentStateChanged() override {
        if constexpr (requires(M& m) { m.OnEquipmentStateChanged(); })
            return _manager->OnEquipmentStateChanged();
        else
            return _manager->OnEquipmentStateChanged;
    }
    const engine::Object* Manager() const override { return _manager.Get(); }

private:
    static std::shared_ptr<R> Typed(const PresetData& data) {
        const auto* typed = std::any_cast<std::shared_ptr<R>>(&data);
        return typed ? *typed : nullptr;
    }
    static engine::Task<PresetPartialResult> Apply(engine::Ref<M> manager, PresetData presetData) {
        auto typed = co_await manager->ApplyPresetDataAsync(Typed(presetData));
        PresetPartialResult result;
        result.success = typed.success;
        result.appliedCount = typed.appliedCount;
        result.skippedCount = typed.skippedCount;
        result.skippedItemNames = std::move(typed.skippedItemNames);
        if (typed.backupData) result.backupData = PresetData(std::move(typed.backupData));
        result.errorMessage = std::move(typed.errorMessage);
        co_return result;
    }
    static engine::Task<> Rollback(engine::Ref<M> manager, PresetData backupData) {
        auto typed = Typed(backupData);
        if (!typed) co_return;
        try {
            co_await manager->RollbackAsync(std::move(typed));
        } catch (const std::exception&) {
            // A rollback is the last resort: what it could not restore stays as it is.
        }
    }

    engine::Ref<M> _manager;
};

}  // namespace cb
