#include "driver/content_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <utility>

#include "app/game_content.h"
#include "core/data/shared_enums.h"
#include "core/text/text_utility.h"
#include "driver/content_check_tour.h"
#include "driver/korean_particles.h"
#include "driver/least_type_size.h"
#include "driver/stretched_style_size.h"
#include "engine/animation/animator.h"
#include "engine/app/app.h"
#include "engine/app/clock.h"
#include "engine/art/sprite_manifest.h"
#include "engine/assets/string_table.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/records/json.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/shown_literals.h"
#include "engine/templates/template_library.h"
#include "engine/ui/ui_image.h"
#include "engine/values/enum_names.h"
#include "engine/values/invariant_text.h"
#include "meta/relics/relic_types.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace driver {

namespace {

constexpr std::string_view kTableFolder = "tables";
constexpr std::string_view kUnitRowFolder = "tables/units";
constexpr std::string_view kUnitSkinRowFolder = "tables/skins/unit";
constexpr std::string_view kEnemyTemplatePrefix = "Enemies_";
constexpr std::string_view kUnitSpritePrefix = "Sprites/Units/";
constexpr std::string_view kEnemyBookTable = "tables/enemies/enemy_book";
constexpr std::string_view kEnemyPortraitPrefix = "Sprites/Enemy/";
constexpr std::string_view kCurrencyTable = "tables/player/CurrencyData";
constexpr std::string_view kEnemyTable = "tables/battle/EnemyData";
constexpr std::string_view kRelicTable = "tables/relics/RelicData";
constexpr std::string_view kMinionRowFolder = "tables/minions/minions";
// The head that the field and the lobby show of a snake family.
constexpr std::string_view kSnakeHeadPattern = "Sprites/Snake/Normal/{}_head_Lv1";

// Every sprite, effect, clip and state machine that a component of the built tree names must
// exist. The tree is asleep, so nothing has tried to load them yet.
class PathCheck {
public:
    PathCheck(coilbreak::GameContent& content, std::string templateFile, std::vector<std::string>& faults)
        : content_(content), file_(std::move(templateFile)), faults_(faults) {}

    void Check(const engine::Node& node) {
        for (const auto* c : node.GetComponents<engine::UiImage>()) Sprite(node, c->sprite);
        for (const auto* c : node.GetComponents<engine::SpriteRenderer>()) Sprite(node, c->sprite);
        for (const auto* c : node.GetComponents<engine::LineRenderer>()) Sprite(node, c->sprite);
        for (const auto* c : node.GetComponents<engine::TrailRenderer>()) Sprite(node, c->sprite);
        for (const auto* c : node.GetComponents<engine::ParticleEmitter>())
            Asset<engine::ParticleEffect>(node, "effect", c->effect);
        for (const auto* c : node.GetComponents<engine::AudioSource>())
            Asset<engine::AudioClip>(node, "clip", c->clip);
        for (const auto* c : node.GetComponents<engine::Animator>())
            Asset<engine::AnimatorControllerData>(node, "animator", c->controllerPath);
        for (const engine::Node* child : node.Children()) Check(*child);
    }

private:
    void Sprite(const engine::Node& node, const std::string& path) {
        if (!path.empty() && !content_.Manifest()->Has(path)) Missing(node, "sprite", path);
    }
    template <typename T>
    void Asset(const engine::Node& node, std::string_view kind, const std::string& path) {
        if (!path.empty() && !content_.GetAssets().FileFor(typeid(T), path)) Missing(node, kind, path);
    }
    void Missing(const engine::Node& node, std::string_view kind, const std::string& path) {
        faults_.push_back(
            fmt::format("{}: {} names the {} {}, which does not exist", file_, node.Name(), kind, path));
    }

    coilbreak::GameContent& content_;
    std::string file_;
    std::vector<std::string>& faults_;
};

// A toast keeps clear of the node that each open popup names "Title", its heading; a popup that
// names none but shows a text in the heading's style has that text covered by a toast over it.
constexpr std::string_view kPopupHeadingName = "Title";
constexpr std::string_view kHeadingStyle = "title";

// Styles are settled in the expansion, so the heading is found in the markup as written, with the
// parts that it uses read in place (a part's own body before the children it is given).
const engine::TemplateElement* FirstHeading(const engine::TemplateElement& element,
                                            const engine::TemplateLibrary& library) {
    const engine::TemplateAttribute* style = element.Find("style");
    if (element.tag == "Text" && style && style->value == kHeadingStyle) return &element;
    if (const engine::TemplateElement* part = library.Find(element.tag); part && part != &element)
        if (const engine::TemplateElement* found = FirstHeading(*part, library)) return found;
    for (const engine::TemplateElement& child : element.children)
        if (const engine::TemplateElement* found = FirstHeading(child, library)) return found;
    return nullptr;
}

void CheckPopupHeading(engine::Node& root, const engine::TemplateElement& markup,
                       const engine::TemplateLibrary& library, std::vector<std::string>& faults) {
    auto* screen = root.GetComponent<cb::UIBase>();
    if (!screen) return;
    // Most popups take their layer in their creation hook; the screen wakes with it, so the holder's
    // teardown runs its destroy hook, and under the inactive holder it never goes live.
    screen->EnsureCreated();
    if (screen->uiPosition != cb::eUIPosition::Popup) return;
    if (root.FindDescendant(kPopupHeadingName)) return;
    const engine::TemplateElement* heading = FirstHeading(markup, library);
    if (!heading) return;
    faults.push_back(
        fmt::format("{}:{}: the heading of the popup {} is not named {}, and a toast would cover it",
                    std::filesystem::path(heading->place.file).filename().string(), heading->place.line,
                    root.Name(), kPopupHeadingName));
}

void CollectTags(const engine::TemplateElement& element, std::set<std::string>& tags) {
    tags.insert(element.tag);
    for (const engine::TemplateElement& child : element.children) CollectTags(child, tags);
}

// Templates that others include are parts: their refs and parameters are only whole inside the
// template that uses them, which is built in full. The rest are built on their own.
std::vector<std::string> StandaloneTemplates(const engine::TemplateLibrary& library) {
    std::set<std::string> used;
    for (const std::string& name : library.Names()) {
        std::set<std::string> tags;
        if (const engine::TemplateElement* root = library.Find(name)) CollectTags(*root, tags);
        tags.erase(name);
        used.insert(tags.begin(), tags.end());
    }
    std::vector<std::string> standalone;
    for (const std::string& name : library.Names())
        if (!used.contains(name)) standalone.push_back(name);
    return standalone;
}

void CheckTemplates(coilbreak::GameContent& content, std::vector<std::string>& faults) {
    engine::SteppedClock clock;
    engine::App app({.clock = &clock});
    engine::TemplateLibrary& library = engine::TemplateLibrary::Main();
    // Built under an inactive holder, so nothing wakes and no screen starts its work.
    engine::Node* holder = engine::Node::Create("ContentCheck");
    holder->SetActive(false);
    std::set<std::string> literals;   // a part's literal is found in every template that uses it
    std::set<std::string> smallType;  // and so is a part's small type
    for (const std::string& name : StandaloneTemplates(library)) {
        engine::TemplateErrors errors;
        engine::Node* root = library.Instantiate(name, holder, errors);
        for (const engine::TemplateError& error : errors) faults.push_back(error.ToString());
        if (!root) continue;
        PathCheck(content, name + ".xml", faults).Check(*root);
        if (const engine::TemplateElement* markup = library.Find(name))
            CheckPopupHeading(*root, *markup, library, faults);
        // What a screen shows comes from the texts, so that it follows the player's language.
        if (std::optional<engine::TemplateElement> expanded = library.Expand(name, errors)) {
            for (const engine::ContentFault& literal : engine::FindShownLiterals(*expanded))
                if (literals.insert(literal.ToString()).second) faults.push_back(literal.ToString());
            for (std::string& small : FindSmallType(*expanded)) smallType.insert(std::move(small));
        }
    }
    faults.insert(faults.end(), smallType.begin(), smallType.end());
    holder->DestroyImmediate();
}

void CheckEffects(coilbreak::GameContent& content, std::vector<std::string>& faults) {
    for (const auto& [path, effect] : content.GetAssets().LoadFolder<engine::ParticleEffect>("effects")) {
        if (effect && !effect->sprite.empty() && !content.Manifest()->Has(effect->sprite))
            faults.push_back(fmt::format("{}: the sprite {} does not exist", path, effect->sprite));
    }
}

// Tables are JSON files under tables/; each must at least read as JSON. The features that own them
// read them into their records.
void CheckTables(coilbreak::GameContent& content, std::vector<std::string>& faults) {
    for (const auto& [path, table] : content.GetAssets().LoadFolder<engine::TextAsset>(kTableFolder)) {
        std::optional<std::filesystem::path> file =
            content.GetAssets().FileFor(typeid(engine::TextAsset), path);
        if (!table || !file || file->extension() != ".json") continue;
        try {
            engine::Json::Parse(table->text);
        } catch (const engine::JsonError& e) {
            faults.push_back(fmt::format("{}.json:{}: {}", path, e.Line(), e.what()));
        }
    }
}

// Calls `visit` with each row of a folder that keeps one row a file; a file that does not read is
// reported with the tables.
void ForEachFolderRow(coilbreak::GameContent& content, std::string_view folder,
                      const std::function<void(const engine::Json&)>& visit) {
    for (const auto& [path, table] : content.GetAssets().LoadFolder<engine::TextAsset>(folder)) {
        std::optional<engine::Json> row;
        try {
            row = engine::Json::Parse(table->text);
        } catch (const engine::JsonError&) {
            continue;
        }
        visit(*row);
    }
}

// Calls `visit` with each unit row's path, unit type and name. A unit kind's settings beside its
// rows name no unit and are passed over; a row that does not read is reported with the tables.
void ForEachUnitRow(
    coilbreak::GameContent& content,
    const std::function<void(const std::string&, const engine::Json&, const engine::Json&)>& visit) {
    for (const auto& [path, table] : content.GetAssets().LoadFolder<engine::TextAsset>(kUnitRowFolder)) {
        if (!table) continue;
        std::optional<engine::Json> row;
        try {
            row = engine::Json::Parse(table->text);
        } catch (const engine::JsonError&) {
            continue;
        }
        const engine::Json* type = row->Find("unitType");
        const engine::Json* name = row->Find("unitName");
        if (type && name && type->IsString() && name->IsString()) visit(path, *type, *name);
    }
}

// Each unit's skins by the unit's number.
std::map<int64_t, std::set<std::string>> SkinsByUnit(coilbreak::GameContent& content) {
    std::map<int64_t, std::set<std::string>> skinsByUnit;
    ForEachFolderRow(content, kUnitSkinRowFolder, [&](const engine::Json& row) {
        const engine::Json* unit = row.Find("targetUnit");
        const engine::Json* skin = row.Find("unitSkinId");
        if (unit && skin && unit->IsNumber() && skin->IsString())
            skinsByUnit[unit->AsInt()].insert(skin->AsString());
    });
    return skinsByUnit;
}

// A unit's own name text, and the table in which the texts that must agree with it are looked up.
struct UnitNameTexts {
    const engine::StringTable& texts;
    std::string_view type;
    const engine::StringTable::Entry& own;
    const std::string& ownKey;
};

// Texts that must say the name exactly as the own name text does, in every language.
void CheckSaidAlike(const UnitNameTexts& unit, const std::vector<std::string>& keys,
                    std::vector<std::string>& faults) {
    for (const std::string& key : keys) {
        const engine::StringTable::Entry* entry = unit.texts.FindEntry(key);
        if (!entry) continue;
        for (size_t i = 0; i < engine::kTextLanguages.size(); ++i) {
            if (entry->texts[i] == unit.own.texts[i]) continue;
            faults.push_back(fmt::format("{}:{}: {} ({}) names the unit {} \"{}\", not \"{}\" as {} does",
                                         entry->file, entry->textLines[i], key, engine::kTextLanguages[i],
                                         unit.type, entry->texts[i], unit.own.texts[i], unit.ownKey));
        }
    }
}

// The text without its zero-width spaces: a name of two words marks where its line may break
// (ハイブ, U+200B, シップ), and reads the same without the mark inside a longer word (ハイブシップパーツ).
std::string WithoutBreakMarks(std::string text) {
    constexpr std::string_view kZeroWidthSpace = "\u200b";
    for (size_t at = text.find(kZeroWidthSpace); at != std::string::npos; at = text.find(kZeroWidthSpace, at))
        text.erase(at, kZeroWidthSpace.size());
    return text;
}

// Texts that must contain the name, in every language.
void CheckNamedIn(const UnitNameTexts& unit, const std::vector<std::string>& keys,
                  std::vector<std::string>& faults) {
    for (const std::string& key : keys) {
        const engine::StringTable::Entry* entry = unit.texts.FindEntry(key);
        if (!entry) continue;
        for (size_t i = 0; i < engine::kTextLanguages.size(); ++i) {
            if (WithoutBreakMarks(entry->texts[i]).find(WithoutBreakMarks(unit.own.texts[i])) !=
                std::string::npos)
                continue;
            faults.push_back(fmt::format("{}:{}: {} ({}) \"{}\" does not name the unit {} \"{}\" as {} does",
                                         entry->file, entry->textLines[i], key, engine::kTextLanguages[i],
                                         entry->texts[i], unit.type, unit.own.texts[i], unit.ownKey));
        }
    }
}

// A unit goes by one name: its stats row's. The unit's own name text ("unit_name_turret") says it
// in English and gives it in the other languages; the texts by which screens look a unit's name up
// must say the same in every language, and its upgrade kit's texts must name it so. The other
// texts that name a unit in a sentence are written from the own name text by the tables' generators.
void CheckUnitNames(coilbreak::GameContent& content, std::vector<std::string>& faults) {
    const engine::StringTable& texts = content.Texts();
    const std::map<int64_t, std::set<std::string>> skinsByUnit = SkinsByUnit(content);
    ForEachUnitRow(content, [&](const std::string& path, const engine::Json& type, const engine::Json& name) {
        const std::string ownKey = "unit_name_" + engine::AsciiLower(type.AsString());
        const engine::StringTable::Entry* own = texts.FindEntry(ownKey);
        if (!own) {
            faults.push_back(
                fmt::format("{}: the unit {} has no name text {}", path, type.AsString(), ownKey));
            return;
        }
        if (own->texts[0] != name.AsString())
            faults.push_back(fmt::format("{}:{}: {} calls the unit \"{}\", its row {} \"{}\"", own->file,
                                         own->line, ownKey, own->texts[0], path, name.AsString()));
        const UnitNameTexts unitTexts{texts, type.AsString(), *own, ownKey};
        std::optional<cb::EUnitType> unit = engine::ParseEnum<cb::EUnitType>(type.AsString());
        std::vector<std::string> lookups = {engine::AsciiLower(type.AsString()) + "_title_spawn"};
        if (unit == cb::EUnitType::Marine) lookups = {"marine_unit_title"};
        if (unit)
            if (std::optional<std::string> key = cb::TextUtility::UnitNameKey(*unit)) lookups.push_back(*key);
        CheckSaidAlike(unitTexts, lookups, faults);
        // The name and description of the unit's upgrade kit, and the names of its skins, say the
        // unit's name.
        std::vector<std::string> keys;
        for (const std::string_view part : {"name", "desc"})
            keys.push_back(fmt::format("currency_{}_{}Kit", part, type.AsString()));
        if (unit)
            if (auto skins = skinsByUnit.find(static_cast<int64_t>(*unit)); skins != skinsByUnit.end())
                for (const std::string& skin : skins->second) keys.push_back(skin + "_name");
        CheckNamedIn(unitTexts, keys, faults);
    });
}

// Collects who shows which picture and reports every picture that two of them show. One owner may
// come in many rows (a currency's boxes of each content).
class PictureOwners {
public:
    explicit PictureOwners(std::string_view kind) : kind_(kind) {}
    void Add(std::string owner, std::string picture) {
        std::vector<std::string>& owners = owners_[std::move(picture)];
        if (std::find(owners.begin(), owners.end(), owner) == owners.end())
            owners.push_back(std::move(owner));
    }
    void Report(std::vector<std::string>& faults) const {
        for (const auto& [picture, owners] : owners_)
            for (size_t i = 1; i < owners.size(); ++i)
                faults.push_back(fmt::format("the {} {} and {} share a picture; give one its own", kind_,
                                             owners[0], owners[i]));
    }

private:
    std::string kind_;
    std::map<std::string, std::vector<std::string>> owners_;
};

// Calls `visit` with each row of a table that lists them under "datas".
void ForEachRow(coilbreak::GameContent& content, std::string_view table,
                const std::function<void(const engine::Json&)>& visit) {
    std::shared_ptr<engine::TextAsset> text = content.GetAssets().Load<engine::TextAsset>(table);
    if (!text) return;
    try {
        const engine::Json rows = engine::Json::Parse(text->text);
        if (const engine::Json* datas = rows.Find("datas"); datas && datas->IsArray())
            for (const engine::Json& row : datas->AsArray()) visit(row);
    } catch (const engine::JsonError&) {
        // reported with the tables
    }
}

// A race goes by one name: the word the unit screens call it ("ui_nature") is the word of its attack
// bonus ("attack_nature") and of the relic texts that raise it, in every language.
void CheckRaceNames(coilbreak::GameContent& content, std::vector<std::string>& faults) {
    const engine::StringTable& texts = content.Texts();
    auto names = [&](const std::string& key, const engine::StringTable::Entry& race,
                     const std::string& raceKey) {
        const engine::StringTable::Entry* entry = texts.FindEntry(key);
        if (!entry) return;
        for (size_t i = 0; i < engine::kTextLanguages.size(); ++i)
            if (entry->texts[i].find(race.texts[i]) == std::string::npos)
                faults.push_back(fmt::format("{}:{}: {} ({}) \"{}\" does not call the race \"{}\" as {} does",
                                             entry->file, entry->textLines[i], key, engine::kTextLanguages[i],
                                             entry->texts[i], race.texts[i], raceKey));
    };
    auto raceKey = [](int64_t race) {
        return "ui_" + engine::AsciiLower(engine::EnumName(static_cast<cb::EUnitRaceType>(race)));
    };
    const engine::EnumNames& races = engine::NamesOf<cb::EUnitRaceType>();
    for (size_t r = 0; r < races.Count(); ++r) {
        if (static_cast<cb::EUnitRaceType>(races.ValueAt(r)) == cb::EUnitRaceType::None) continue;
        const std::string key = raceKey(races.ValueAt(r));
        if (const engine::StringTable::Entry* race = texts.FindEntry(key))
            names("attack_" + key.substr(3), *race, key);
    }
    // Every relic but a Rare one raises its race, and its text names the race.
    ForEachRow(content, "tables/relics/RelicData", [&](const engine::Json& row) {
        const engine::Json* race = row.Find("raceType");
        const engine::Json* grade = row.Find("grade");
        const engine::Json* desc = row.Find("descKey");
        if (!race || !grade || !desc || !race->IsNumber() || !grade->IsNumber() || !desc->IsString()) return;
        if (grade->AsInt() == static_cast<int64_t>(cb::ERelicGrade::Rare)) return;
        const std::string key = raceKey(race->AsInt());
        if (const engine::StringTable::Entry* raceEntry = texts.FindEntry(key))
            names(desc->AsString(), *raceEntry, key);
    });
}

// A unit skin raises the damage of its own unit's race: combat reads the race from the unit's
// stats row, and the race damage kinds follow the races in order (Human first).
void CheckSkinRaces(coilbreak::GameContent& content, std::vector<std::string>& faults) {
    std::map<int64_t, int64_t> raceKindOfUnit;
    auto readRows = [&](std::string_view folder, const std::function<void(const engine::Json&)>& visit) {
        for (const auto& [path, table] : content.GetAssets().LoadFolder<engine::TextAsset>(folder)) {
            if (!table) continue;
            try {
                visit(engine::Json::Parse(table->text));
            } catch (const engine::JsonError&) {
                // reported with the tables
            }
        }
    };
    readRows(kUnitRowFolder, [&](const engine::Json& row) {
        const engine::Json* type = row.Find("unitType");
        const engine::Json* race = row.Find("unitRaceType");
        if (!type || !race || !type->IsString() || !race->IsString()) return;
        const auto unit = engine::ParseEnum<cb::EUnitType>(type->AsString());
        const auto kind = engine::ParseEnum<cb::EUnitRaceType>(race->AsString());
        if (unit && kind && *kind != cb::EUnitRaceType::None)
            raceKindOfUnit[engine::ToUnderlying(*unit)] = engine::ToUnderlying(*kind) - 1;
    });
    readRows(kUnitSkinRowFolder, [&](const engine::Json& row) {
        const engine::Json* unit = row.Find("targetUnit");
        const engine::Json* kind = row.Find("effectType2");
        const engine::Json* id = row.Find("id");
        if (!unit || !kind || !id || !unit->IsNumber() || !kind->IsNumber() || !id->IsNumber()) return;
        const auto race = raceKindOfUnit.find(unit->AsInt());
        if (race != raceKindOfUnit.end() && race->second != kind->AsInt())
            faults.push_back(fmt::format("unit skin row {} raises race damage kind {}, not its unit's ({})",
                                         id->AsInt(), kind->AsInt(), race->second));
    });
}

// Where each kind of skin keeps its rows and the picture its screens show ({} is the skin's id).
struct SkinPictures {
    std::string_view kind, rows, idField, picture;
};
constexpr SkinPictures kSkinPictures[] = {
    {"hero skins", "tables/skins/hero", "heroSkinId", "Sprites/Skin/Hero/{0}/{0}_skin_frame"},
    {"weapon skins", "tables/skins/weapon", "weaponSkinId", "Sprites/Skin/Weapon/{0}/{0}_outGame"},
    {"unit skins", "tables/skins/unit", "unitSkinId", "Sprites/Skin/Unit/{0}/{0}"},
};

// A drawing as a player reads it: its shapes, whatever their colours. Two sprites that differ only
// in their colours (a recolour, a tint) are one drawing.
std::string DrawingOf(std::string_view svg) {
    static const std::regex kColour("#[0-9a-fA-F]{3,8}\\b");
    return std::regex_replace(std::string(svg), kColour, "#");
}

// A player tells enemies apart by their drawings on the field (neither a walker's tint nor its
// size makes it another; a snake family goes by its head).
void CheckEnemyPictures(coilbreak::GameContent& content, const engine::SpriteManifest& manifest,
                        std::vector<std::string>& faults) {
    PictureOwners enemies("enemies");
    const engine::TemplateLibrary& library = engine::TemplateLibrary::Main();
    for (const std::string& name : library.Names()) {
        if (!name.starts_with(kEnemyTemplatePrefix)) continue;
        const engine::TemplateElement* walker = library.Find(name);
        const engine::TemplateAttribute* sprite = walker ? walker->Find("sprite") : nullptr;
        if (!sprite) continue;
        std::optional<std::string> svg = manifest.Svg(sprite->value);
        if (!svg) continue;  // reported with the templates
        enemies.Add(name, DrawingOf(*svg));
    }
    ForEachRow(content, kEnemyTable, [&](const engine::Json& row) {
        const engine::Json* family = row.Find("snakeType");
        if (!family || !family->IsString() || family->AsString().empty()) return;
        const std::string kind = engine::AsciiLower(family->AsString());
        // A family's looks ("venom_b") are that family in other colours: one enemy to tell apart.
        if (std::optional<std::string> svg = manifest.Svg(fmt::format(kSnakeHeadPattern, kind)))
            enemies.Add("snake family " + kind.substr(0, kind.find('_')), DrawingOf(*svg));
    });
    enemies.Report(faults);
}

// The enemy book shows each enemy's portrait as it is drawn.
void CheckPortraits(coilbreak::GameContent& content, const engine::SpriteManifest& manifest,
                    std::vector<std::string>& faults) {
    PictureOwners portraits("enemy book's portraits of");
    ForEachRow(content, kEnemyBookTable, [&](const engine::Json& row) {
        const engine::Json* id = row.Find("enemyID");
        if (!id || !id->IsNumber()) return;
        const std::string portrait = fmt::format("{}{}", kEnemyPortraitPrefix, id->AsInt());
        if (std::optional<std::string> svg = manifest.Svg(portrait)) portraits.Add(portrait, *svg);
    });
    portraits.Report(faults);
}

// Skins go by their pictures too, a skin's rows by its id: none is another's drawing in new colours.
void CheckSkinPictures(coilbreak::GameContent& content, const engine::SpriteManifest& manifest,
                       std::vector<std::string>& faults) {
    for (const SkinPictures& kind : kSkinPictures) {
        PictureOwners skins(kind.kind);
        ForEachFolderRow(content, kind.rows, [&](const engine::Json& row) {
            const engine::Json* id = row.Find(kind.idField);
            if (!id || !id->IsString()) return;
            const std::string picture = fmt::format(fmt::runtime(kind.picture), id->AsString());
            if (std::optional<std::string> svg = manifest.Svg(picture))
                skins.Add(id->AsString(), DrawingOf(*svg));
        });
        skins.Report(faults);
    }
}

// Relics and critters go by their icons: a grade's tint does not make another relic.
void CheckIconPictures(coilbreak::GameContent& content, const engine::SpriteManifest& manifest,
                       std::vector<std::string>& faults) {
    const auto addIcon = [&](PictureOwners& owners, const engine::Json& row) {
        const engine::Json* id = row.Find("id");
        const engine::Json* icon = row.Find("iconPath");
        if (!id || !icon || !id->IsNumber() || !icon->IsString()) return;
        if (std::optional<std::string> svg = manifest.Svg(icon->AsString()))
            owners.Add(std::to_string(id->AsInt()), DrawingOf(*svg));
    };
    PictureOwners relics("relics");
    ForEachRow(content, kRelicTable, [&](const engine::Json& row) { addIcon(relics, row); });
    relics.Report(faults);
    PictureOwners critters("critters");
    ForEachFolderRow(content, kMinionRowFolder, [&](const engine::Json& row) { addIcon(critters, row); });
    critters.Report(faults);
}

// Units go by their drawn sprites; a currency by its name text, its rows differing only in what
// they hold.
void CheckUnitAndCurrencyPictures(coilbreak::GameContent& content, const engine::SpriteManifest& manifest,
                                  std::vector<std::string>& faults) {
    PictureOwners units("units");
    ForEachUnitRow(content, [&](const std::string&, const engine::Json& type, const engine::Json&) {
        if (std::optional<std::string> svg = manifest.Svg(std::string(kUnitSpritePrefix) + type.AsString()))
            units.Add(type.AsString(), *svg);
    });
    units.Report(faults);

    PictureOwners currencies("currencies");
    ForEachRow(content, kCurrencyTable, [&](const engine::Json& row) {
        const engine::Json* name = row.Find("currencyName");
        const engine::Json* icon = row.Find("iconPath");
        if (!name || !icon || !name->IsString() || !icon->IsString()) return;
        if (std::optional<std::string> svg = manifest.Svg(icon->AsString()))
            currencies.Add(name->AsString(), *svg);
    });
    currencies.Report(faults);
}

// Every currency but None has a row whose name is a text: a screen that finds none for a currency
// has only the member's name of the code ("RandomEpic") to show.
void CheckCurrencyNames(coilbreak::GameContent& content, std::vector<std::string>& faults) {
    std::map<std::string, std::string, std::less<>> nameKeys;
    ForEachRow(content, kCurrencyTable, [&](const engine::Json& row) {
        const engine::Json* type = row.Find("currencyTypeS");
        const engine::Json* name = row.Find("currencyName");
        if (type && type->IsString())
            nameKeys[type->AsString()] = name && name->IsString() ? name->AsString() : "";
    });
    const engine::EnumNames& currencies = engine::NamesOf<cb::ECurrencyType>();
    for (size_t i = 0; i < currencies.Count(); ++i) {
        if (currencies.ValueAt(i) == static_cast<int64_t>(cb::ECurrencyType::None)) continue;
        const std::string_view member = currencies.NameAt(i);
        const auto row = nameKeys.find(member);
        if (row == nameKeys.end())
            faults.push_back(fmt::format("the currency {} has no row in {}: give it one with its name",
                                         member, kCurrencyTable));
        else if (!content.Texts().Find(row->second, engine::kTextLanguages[0]))
            faults.push_back(
                fmt::format("the currency {} is named by \"{}\", which no text holds", member, row->second));
    }
}

// No two enemies, units or currencies look alike, nor two enemy portraits, skins, relics or
// critters of one kind.
void CheckSharedPictures(coilbreak::GameContent& content, std::vector<std::string>& faults) {
    const engine::SpriteManifest& manifest = *content.Manifest();
    CheckEnemyPictures(content, manifest, faults);
    CheckPortraits(content, manifest, faults);
    CheckSkinPictures(content, manifest, faults);
    CheckIconPictures(content, manifest, faults);
    CheckUnitAndCurrencyPictures(content, manifest, faults);
}

}  // namespace

int RunContentCheck() {
    std::vector<std::string> faults;
    int logged = 0;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++logged;
    });
    std::unique_ptr<coilbreak::GameContent> content = coilbreak::GameContent::Load(faults);
    if (content) {
        for (const auto& [a, b] : content->Manifest()->LookAlikes())
            faults.push_back(fmt::format("{} and {} look the same; make one an alias", a, b));
        // Loading logs each broken file with its place; the sink counts them.
        content->GetAssets().LoadFolder<engine::AudioClip>("audio");
        content->GetAssets().LoadFolder<engine::AudioMixer>("audio");
        CheckEffects(*content, faults);
        CheckTables(*content, faults);
        CheckUnitNames(*content, faults);
        CheckCurrencyNames(*content, faults);
        CheckRaceNames(*content, faults);
        CheckKoreanParticles(content->Texts(), faults);
        CheckSkinRaces(*content, faults);
        CheckSharedPictures(*content, faults);
        CheckTemplates(*content, faults);
        CheckStretchedStyleSizes(engine::TemplateLibrary::Main(), faults);
    }
    engine::Log::RemoveSink(sink);
    for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
    // The screens as they show, once the content that they are built of holds.
    const int tours = faults.empty() && logged == 0 ? RunTourChecks() : 0;
    int total = static_cast<int>(faults.size()) + logged + tours;
    std::printf("content check: %d faults\n", total);
    return total == 0 ? 0 : 1;
}

}  // namespace driver
