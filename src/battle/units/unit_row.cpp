#include "battle/units/unit_row.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "battle/units/unit_data_so.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "engine/app/reset_registry.h"
#include "engine/object/ref.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace cb {

namespace {

struct Kind {
    EUnitType type;
    std::string_view folder;
    std::string_view fixedPath;
};

// The folder of each kind and the one row of it that the damage calculator reads.
constexpr Kind kKinds[] = {
    {EUnitType::Marine, "ScriptableObjects/MarineData", "ScriptableObjects/MarineData/1101"},
    {EUnitType::Marauder, "ScriptableObjects/MarauderData", "ScriptableObjects/MarauderData/1102"},
    {EUnitType::Ninja, "ScriptableObjects/NinjaData", "ScriptableObjects/NinjaData/1103"},
    {EUnitType::Turret, "ScriptableObjects/TurretData", "ScriptableObjects/TurretData/1201"},
    {EUnitType::Vessel, "ScriptableObjects/VesselData", "ScriptableObjects/VesselData/1202"},
    {EUnitType::DrFrost, "ScriptableObjects/DrFrostData", "ScriptableObjects/DrFrostData/1301"},
    {EUnitType::AirMan, "ScriptableObjects/AirManData", "ScriptableObjects/AirManData/1302"},
    {EUnitType::Dragoon, "ScriptableObjects/DragoonData", "ScriptableObjects/DragoonData/1401"},
    {EUnitType::Carrier, "ScriptableObjects/CarrierData", "ScriptableObjects/CarrierData/1402"},
    {EUnitType::Archon, "ScriptableObjects/ArchonData", "ScriptableObjects/ArchonData/1501"},
    {EUnitType::Templer, "ScriptableObjects/TemplerData", "ScriptableObjects/TemplerData/1502"},
    {EUnitType::Thor, "ScriptableObjects/ThorData", "ScriptableObjects/ThorData/1503"},
};

const Kind* FindKind(EUnitType type) {
    for (const Kind& kind : kKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

// Combat reads a kind's fixed row several times on every hit (its race, its critical figures, its
// splash): each kind's row is kept as the resource service handed it, with the service and the
// version of its cache, and asked for again only once that cache has dropped or replaced anything.
// The service is held by handle: one destroyed without its clean-up moves no version, and a new one
// may stand at its address.
struct KeptFixedRow {
    engine::Ref<ResourceManager> resources;
    uint64_t version = 0;
    UnitRow row;
    UnitRowInfo info;  // what the row gives, read once
};

std::array<KeptFixedRow, std::size(kKinds)>& KeptFixedRows() {
    static std::array<KeptFixedRow, std::size(kKinds)> kept;
    return kept;
}

const engine::ResetRegistration kResetKeptRows("kept unit rows", [] { KeptFixedRows() = {}; });

template <class Row>
UnitRowInfo InfoOf(const Row& row) {
    UnitRowInfo info;
    info.race = row.unitRaceType;
    info.unitName = row.unitName;
    info.unitTemplate = row.unitTemplate;
    if constexpr (requires { row.damage; }) info.damage = row.damage;
    if constexpr (requires { row.splashDamage; }) info.splashDamage = row.splashDamage;
    info.critPercentage = row.critPercentage;
    info.critDamage = row.critDamage;
    return info;
}

// Calls fn with a null pointer of the kind's row type; false for a kind without rows.
template <class Fn>
bool WithRowType(EUnitType type, Fn&& fn) {
    switch (type) {
        case EUnitType::Marine:
            fn(static_cast<const MarineDataSO*>(nullptr));
            return true;
        case EUnitType::Turret:
            fn(static_cast<const TurretDataSO*>(nullptr));
            return true;
        case EUnitType::Archon:
            fn(static_cast<const ArchonDataSO*>(nullptr));
            return true;
        case EUnitType::DrFrost:
            fn(static_cast<const DrFrostDataSO*>(nullptr));
            return true;
        case EUnitType::Marauder:
            fn(static_cast<const MarauderDataSO*>(nullptr));
            return true;
        case EUnitType::Templer:
            fn(static_cast<const TemplerDataSO*>(nullptr));
            return true;
        case EUnitType::Dragoon:
            fn(static_cast<const DragoonDataSO*>(nullptr));
            return true;
        case EUnitType::Vessel:
            fn(static_cast<const VesselDataSO*>(nullptr));
            return true;
        case EUnitType::Carrier:
            fn(static_cast<const CarrierDataSO*>(nullptr));
            return true;
        case EUnitType::Ninja:
            fn(static_cast<const NinjaDataSO*>(nullptr));
            return true;
        case EUnitType::Thor:
            fn(static_cast<const ThorDataSO*>(nullptr));
            return true;
        case EUnitType::AirMan:
            fn(static_cast<const AirManDataSO*>(nullptr));
            return true;
        default:
            return false;
    }
}

UnitRow LoadFixedRow(ResourceManager* resources, EUnitType type, std::string_view path, bool* threw) {
    UnitRow out;
    WithRowType(type, [&](auto* tag) {
        using Row = std::remove_cvref_t<decltype(*tag)>;
        try {
            if (auto row = resources->LoadResource<Row>(path, false))
                out = UnitRow(type, std::shared_ptr<const Row>(row));
        } catch (const std::exception&) {
            // A row that fails to load reads as a missing row, unless the caller tells them apart.
            if (threw) *threw = true;
        }
    });
    return out;
}

const bool kRegistered = [] {
    RegisterRowAsset<MarineDataSO>("hero row");
    RegisterRowAsset<TurretDataSO>("Turret row");
    RegisterRowAsset<ArchonDataSO>("Archon row");
    RegisterRowAsset<DrFrostDataSO>("DrFrost row");
    RegisterRowAsset<MarauderDataSO>("Marauder row");
    RegisterRowAsset<TemplerDataSO>("Templer row");
    RegisterRowAsset<DragoonDataSO>("Dragoon row");
    RegisterRowAsset<VesselDataSO>("Vessel row");
    RegisterRowAsset<CarrierDataSO>("Carrier row");
    RegisterRowAsset<NinjaDataSO>("Ninja row");
    RegisterRowAsset<ThorDataSO>("Thor row");
    RegisterRowAsset<AirManDataSO>("AirMan row");
    for (const Kind& kind : kKinds) {
        std::string folder(kind.folder.substr(kind.folder.find('/') + 1));
        ResourceManager::RegisterAlias(std::string(kind.folder), "tables/units/" + folder);
    }
    return true;
}();

}  // namespace

UnitRowInfo UnitRow::Info() const {
    UnitRowInfo info;
    WithRowType(_type, [&](auto* tag) {
        using Row = std::remove_cvref_t<decltype(*tag)>;
        if (const Row* row = As<Row>()) info = InfoOf(*row);
    });
    return info;
}

std::string_view UnitRow::Folder(EUnitType type) {
    const Kind* kind = FindKind(type);
    return kind ? kind->folder : std::string_view{};
}

std::string_view UnitRow::FixedPath(EUnitType type) {
    const Kind* kind = FindKind(type);
    return kind ? kind->fixedPath : std::string_view{};
}

UnitRow UnitRow::LoadFixed(ResourceManager* resources, EUnitType type, bool* loadThrew) {
    const Kind* kind = FindKind(type);
    if (!resources || !kind) return {};
    KeptFixedRow& kept = KeptFixedRows()[static_cast<size_t>(kind - kKinds)];
    const uint64_t version = resources->CacheVersion();
    if (kept.row && kept.resources.Get() == resources && kept.version == version) return kept.row;
    UnitRow out = LoadFixedRow(resources, type, kind->fixedPath, loadThrew);
    // A missing row is not kept: it is looked for again, as the service itself does.
    kept = out ? KeptFixedRow{engine::Ref<ResourceManager>(resources), version, out, out.Info()}
               : KeptFixedRow{};
    return out;
}

const UnitRowInfo* UnitRow::LoadFixedInfo(ResourceManager* resources, EUnitType type, bool* loadThrew) {
    const Kind* kind = FindKind(type);
    if (!resources || !kind) return nullptr;
    const KeptFixedRow& kept = KeptFixedRows()[static_cast<size_t>(kind - kKinds)];
    if (kept.row && kept.resources.Get() == resources && kept.version == resources->CacheVersion())
        return &kept.info;
    return LoadFixed(resources, type, loadThrew) ? &kept.info : nullptr;
}

UnitRow UnitRow::LoadFirstInFolder(ResourceManager* resources, EUnitType type) {
    UnitRow out;
    if (!resources || Folder(type).empty()) return out;
    WithRowType(type, [&](auto* tag) {
        using Row = std::remove_cvref_t<decltype(*tag)>;
        auto rows = resources->LoadAllCached<Row>(Folder(type));
        if (!rows.empty() && rows.front()) out = UnitRow(type, std::shared_ptr<const Row>(rows.front()));
    });
    return out;
}

}  // namespace cb
