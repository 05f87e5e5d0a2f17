// One unit kind's parameter row, whichever of the twelve row types it is, and where each kind's
// rows stand: the calculator reads one fixed row per kind, the placement the first of the kind's
// folder.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "core/data/shared_enums.h"

namespace cb {

class ResourceManager;

// What every row type has, read the same way from each. The texts are the row's own, valid while
// the UnitRow that gave them is held: combat reads a row on every hit.
struct UnitRowInfo {
    EUnitRaceType race = EUnitRaceType::None;
    std::string_view unitName;
    std::string_view unitTemplate;
    float damage = 0;        // 0 for a kind without the field
    float splashDamage = 0;  // 0 for a kind without the field
    float critPercentage = 0;
    float critDamage = 0;
};

class UnitRow {
public:
    UnitRow() = default;
    template <class T>
    UnitRow(EUnitType type, std::shared_ptr<const T> row)
        : _type(type), _rowType(typeid(T)), _row(std::move(row)) {}

    explicit operator bool() const { return static_cast<bool>(_row); }
    EUnitType Type() const { return _type; }
    // The row as the kind's own type, or null when it is another.
    template <class T>
    const T* As() const {
        return _row && _rowType == std::type_index(typeid(T)) ? static_cast<const T*>(_row.get()) : nullptr;
    }
    UnitRowInfo Info() const;

    // The folder of a kind's rows ("ScriptableObjects/ThorData"); empty for a kind without rows.
    static std::string_view Folder(EUnitType type);
    // The one row the damage calculator reads ("ScriptableObjects/ThorData/1503").
    static std::string_view FixedPath(EUnitType type);
    // The calculator's row, through the resource service's cache; empty without one. A load that
    // throws gives an empty row too, and says so through `loadThrew` when it is given.
    static UnitRow LoadFixed(ResourceManager* resources, EUnitType type, bool* loadThrew = nullptr);
    // What that row gives, kept with it: null when LoadFixed gives no row. It stands until the kind's
    // row is loaded again (the service or its cache changed), so read it at once.
    static const UnitRowInfo* LoadFixedInfo(ResourceManager* resources, EUnitType type,
                                            bool* loadThrew = nullptr);
    // The first row of the kind's folder; empty when the folder has none.
    static UnitRow LoadFirstInFolder(ResourceManager* resources, EUnitType type);

private:
    EUnitType _type = EUnitType::Marine;
    std::type_index _rowType = typeid(void);
    std::shared_ptr<const void> _row;
};

}  // namespace cb
