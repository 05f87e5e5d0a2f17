/*
 * Builds the table of sprite paths from the asset folders and answers what each path shows. Load
 * fills two maps, drawn files and icon entries, and hands the SVG parts to the composer that icons
 * are put together from. The queries for one path go through Resolve, which follows aliases to a
 * drawn file or a composition. Errors are collected while loading, and a bad file or entry is left
 * out without stopping the rest. Pictures are not kept as text: a drawn file is read again and an
 * icon composed again on each request.
 */
#include "engine/art/sprite_manifest.h"

#include <fmt/format.h>

#include <optional>
#include <set>
#include <sstream>

#include "engine/device/atomic_file.h"
#include "engine/records/json.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGlyphFolder = "glyphs", kFrameFolder = "frames", kIconFolder = "icons";
constexpr std::string_view kEachRarity = "rarity";
constexpr std::string_view kPlaceholder = "{0}";

int LineOf(const std::string& text, std::string_view needle) {
    size_t at = text.find(needle);
    if (at == std::string::npos) return 1;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(at), '\n'));
}

// A missing folder gives an empty list and no error, so each asset folder is optional. Sorting
// keeps the order the same on every machine, and with it the id prefixes of drawn sprites and
// which of two declarations counts as the first.
std::vector<fs::path> SortedFiles(const fs::path& folder, std::string_view extension, bool recursive) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(folder)) take(e);
    else
        for (const auto& e : fs::directory_iterator(folder)) take(e);
    std::sort(files.begin(), files.end());
    return files;
}

// Replaces every {0}: "Sprites/Chest/{0}" with "Epic" becomes "Sprites/Chest/Epic". Text without a
// placeholder comes back unchanged.
std::string Substitute(std::string text, std::string_view value) {
    size_t at;
    while ((at = text.find(kPlaceholder)) != std::string::npos) text.replace(at, kPlaceholder.size(), value);
    return text;
}

}  // namespace

// Exactly four numbers, none negative, in the order top, right, bottom, left: "4 6 4 6" is taken,
// "4 6 4" and "4 6 4 6 8" are not.
std::optional<SliceInsets> SpriteManifest::ParseSlice(std::string_view text) {
    std::istringstream in{std::string(text)};
    SliceInsets s;
    if (!(in >> s.top >> s.right >> s.bottom >> s.left)) return std::nullopt;
    std::string rest;
    if (in >> rest) return std::nullopt;
    if (s.top < 0 || s.right < 0 || s.bottom < 0 || s.left < 0) return std::nullopt;
    return s;
}

std::optional<float> SpriteManifest::ParseLargest(std::string_view text) {
    std::istringstream in{std::string(text)};
    float pixels = 0;
    std::string rest;
    // One number of at least 1 and nothing after it: "64" is taken, "64 px" and "0.5" are not.
    // Writing the test as !(pixels >= 1) refuses a NaN as well.
    if (!(in >> pixels) || in >> rest || !(pixels >= 1)) return std::nullopt;
    return pixels;
}

// The order matters. The palette comes first because the constructor needs it. Drawn sprites come
// before the icon files so that AddIcon can see a path that is already taken. CheckIcons runs
// last, since an icon may name an alias from a file that is read later.
std::unique_ptr<SpriteManifest> SpriteManifest::Load(const fs::path& assetsRoot) {
    std::vector<std::string> themeErrors;
    Palette palette = Palette::Load(assetsRoot / "theme", themeErrors);
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SpriteManifest> m(new SpriteManifest(std::move(palette)));
    for (std::string& error : themeErrors) m->Error(std::move(error));
    fs::path sprites = assetsRoot / "sprites";
    m->LoadParts(sprites / kGlyphFolder, true);
    m->LoadParts(sprites / kFrameFolder, false);
    m->LoadDrawn(sprites);
    for (const fs::path& file : SortedFiles(sprites / kIconFolder, ".json", false)) m->LoadIconFile(file);
    m->CheckIcons();
    return m;
}

// Loads one flat folder of parts, each named by its file name without extension. The flag picks
// both the id prefix and the composer's list, so a glyph and a frame may share a name.
void SpriteManifest::LoadParts(const fs::path& folder, bool glyphs) {
    for (const fs::path& file : SortedFiles(folder, ".svg", false)) {
        std::optional<std::string> text = ReadWholeFile(file);
        // Set beforehand because ReadSvgPart, which fills in the message otherwise, is not called
        // when there is no text.
        std::string error = text ? "" : "cannot be read";
        std::string name = file.stem().string();
        // Each part's ids get their own prefix, so a glyph and its badge never share one.
        std::optional<SvgPart> part =
            text ? ReadSvgPart(*text, (glyphs ? "g-" : "f-") + name + "-", &error) : std::nullopt;
        if (!part) {
            Error(fmt::format("{}: {}", file.string(), error));
            continue;
        }
        if (glyphs)
            composer_.AddGlyph(name, std::move(*part));
        else
            composer_.AddFrame(name, std::move(*part));
    }
}

void SpriteManifest::LoadDrawn(const fs::path& spritesRoot) {
    for (const fs::path& file : SortedFiles(spritesRoot, ".svg", true)) {
        fs::path relative = file.lexically_relative(spritesRoot);
        // The first component below the sprites folder. Parts and icon manifests have loaders of
        // their own, so these three folders are left out here, while a folder of the same name
        // deeper down is not.
        std::string top = relative.begin()->string();
        if (top == kGlyphFolder || top == kFrameFolder || top == kIconFolder) continue;
        std::optional<std::string> text = ReadWholeFile(file);
        std::string error = text ? "" : "cannot be read";
        // Drawn sprites also serve as glyphs and badges under their full path, with ids of their own.
        std::string idPrefix = fmt::format("d{}-", drawn_.size());
        // The number in the prefix is the count of sprites taken so far. A file that fails adds no
        // entry, so the next one uses its number, and no two loaded sprites share a prefix.
        std::optional<SvgPart> part = text ? ReadSvgPart(*text, idPrefix, &error) : std::nullopt;
        if (!part) {
            Error(fmt::format("{}: {}", file.string(), error));
            continue;
        }
        // A malformed slice or largest value is reported, but the sprite is still registered
        // without it. Both are read here, before the part is moved into the composer.
        DrawnEntry entry{file, std::nullopt, std::nullopt};
        if (auto slice = part->data.find("slice"); slice != part->data.end()) {
            entry.slice = ParseSlice(slice->second);
            if (!entry.slice)
                Error(fmt::format("{}:1: data-slice \"{}\" is not four borders (top right bottom left)",
                                  file.string(), slice->second));
        }
        if (auto largest = part->data.find("largest"); largest != part->data.end()) {
            entry.largest = ParseLargest(largest->second);
            if (!entry.largest)
                Error(fmt::format("{}:1: data-largest \"{}\" is not a number of pixels", file.string(),
                                  largest->second));
        }
        // "Units/Marine.svg" becomes "Sprites/Units/Marine". generic_string writes forward slashes
        // on every platform, as the paths in the manifests do.
        std::string path = std::string(kPathPrefix) + relative.replace_extension().generic_string();
        // The path is still needed as the map key, so it is moved only in the next step.
        composer_.AddGlyph(path, std::move(*part));
        drawn_.emplace(std::move(path), std::move(entry));
    }
}

namespace {

// Empty when every field of an entry is known and of its type; else the first that is not.
std::string FirstBadField(const Json& entry) {
    static const std::set<std::string, std::less<>> kTextFields{"glyph", "tint",      "frame",  "frameTint",
                                                                "badge", "badgeTint", "corner", "alias"};
    for (const auto& [field, value] : entry.AsObject()) {
        // "scale" and "each" have types of their own; any other field must be in the text list and
        // hold a string. A misspelt name such as "tnit" fails this too and is reported instead of
        // ignored.
        bool typed = field == "scale"  ? value.IsNumber()
                     : field == "each" ? value.IsArray() || value.IsString()
                                       : kTextFields.contains(field) && value.IsString();
        if (!typed) return field;
    }
    return {};
}

// The words an entry repeats for: its "each" list, the rarities, or one empty word.
std::optional<std::vector<std::string>> Variants(const Json& entry, const Palette& palette) {
    const Json* each = entry.Find("each");
    // An entry without "each" still yields one empty word, so the caller's loop runs once for it.
    if (!each) return std::vector<std::string>{""};
    std::vector<std::string> words;
    // "rarity" is the only string with a meaning here. Any other string, an empty list, or a theme
    // without rarities leaves no words, and the caller reports that.
    if (each->IsString() && each->AsString() == kEachRarity) words = palette.RarityNames();
    if (each->IsArray())
        for (const Json& word : each->AsArray())
            if (word.IsString()) words.push_back(word.AsString());
    if (words.empty()) return std::nullopt;
    return words;
}

// A text field as written, or empty when the entry leaves it out.
std::string TextOf(const Json& entry, std::string_view name) {
    // Calls AsString without checking the type; FirstBadField must have passed the entry before.
    const Json* value = entry.Find(name);
    return value ? value->AsString() : std::string();
}

// The composition an entry writes, with {0} filled in.
IconSpec SpecOf(const Json& entry, const std::string& variant) {
    auto field = [&](std::string_view name) { return Substitute(TextOf(entry, name), variant); };
    IconSpec spec;
    spec.glyph = field("glyph");
    spec.tint = field("tint");
    spec.frame = field("frame");
    spec.frameTint = field("frameTint");
    spec.badge = field("badge");
    spec.badgeTint = field("badgeTint");
    // Set only when written, so that an entry without a corner keeps IconSpec's own default
    // instead of an empty text.
    if (entry.Find("corner")) spec.corner = field("corner");
    const Json* scale = entry.Find("scale");
    spec.scale = scale ? static_cast<float>(scale->AsDouble()) : 1.f;
    return spec;
}

}  // namespace

// Adds the icons of one manifest. A file that is unreadable or holds no JSON object is dropped
// whole; after that each faulty entry is reported and skipped by itself.
void SpriteManifest::LoadIconFile(const fs::path& file) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) return Error(fmt::format("{}: cannot be read", file.string()));
    Json doc;
    try {
        doc = Json::Parse(*text);
    } catch (const JsonError&) {
        // Told as any other text that holds no object of sprite paths.
    }
    if (!doc.IsObject()) return Error(fmt::format("{}:1: not a JSON object of sprite paths", file.string()));

    for (const auto& [key, value] : doc.AsObject()) {
        // The quotes make the search match the whole key, so "Sprites/A" is not found inside
        // "Sprites/AB".
        std::string where = fmt::format("{}:{}", file.string(), LineOf(*text, "\"" + key + "\""));
        if (!key.starts_with(kPathPrefix)) {
            Error(fmt::format("{}: \"{}\" does not start with \"{}\"", where, key, kPathPrefix));
            continue;
        }
        if (!value.IsObject()) {
            Error(fmt::format("{}: \"{}\" needs an object", where, key));
            continue;
        }
        // Must come before Variants and SpecOf, which rely on the field types checked here.
        if (std::string bad = FirstBadField(value); !bad.empty()) {
            Error(fmt::format("{}: \"{}\" has an unknown or mistyped field \"{}\"", where, key, bad));
            continue;
        }
        std::optional<std::vector<std::string>> variants = Variants(value, palette_);
        bool repeats = value.Find("each") != nullptr;
        // A repeated entry needs {0} in its path, or every word would declare the same one. The
        // doubled braces in the message are fmt's way to print {0} itself.
        if (!variants || (repeats && key.find(kPlaceholder) == std::string::npos)) {
            Error(fmt::format("{}: \"each\" needs a list (or \"rarity\") and a {{0}} in the path", where));
            continue;
        }
        // Path, alias and composition all get the same word: "each" of ["Red", "Blue"] on
        // "Sprites/Chest/{0}" adds Sprites/Chest/Red and Sprites/Chest/Blue, both reported under
        // the line of the one key.
        for (const std::string& variant : *variants) {
            IconEntry entry{SpecOf(value, variant), Substitute(TextOf(value, "alias"), variant), where};
            AddIcon(Substitute(key, variant), std::move(entry));
        }
    }
}

// The first declaration stays and the later one is only reported. Drawn sprites are loaded
// earlier, so a drawn file wins over an icon of the same path.
void SpriteManifest::AddIcon(std::string path, IconEntry entry) {
    if (drawn_.contains(path) || icons_.contains(path))
        return Error(fmt::format("{}: \"{}\" is declared twice", entry.where, path));
    icons_.emplace(std::move(path), std::move(entry));
}

void SpriteManifest::CheckIcons() {
    for (const auto& [path, entry] : icons_) {
        if (!entry.alias.empty()) {
            // Has follows the whole chain from this path, so it is false both for a missing target
            // and for a circle.
            if (!Has(path))
                Error(fmt::format("{}: alias of \"{}\" leads nowhere or in a circle", entry.where, path));
            continue;
        }
        std::string why;
        // Composed only to learn whether it works; the picture is thrown away. The icon stays in
        // the map even when this fails, and Svg then gives whatever Compose returns.
        if (!composer_.Compose(entry.spec, &why))
            Error(fmt::format("{}: \"{}\": {}", entry.where, path, why));
    }
}

SpriteManifest::Target SpriteManifest::Resolve(std::string_view spritePath) const {
    // Aliases may chain; a handful of hops is plenty, and more means a circle.
    constexpr int kMaxHops = 8;
    // The view moves from the caller's text to alias strings held in icons_, which do not change
    // during the lookup.
    std::string_view at = spritePath;
    // Each round looks up one path, so eight rounds allow seven aliases before the target; an
    // eighth alias in a row gives an empty Target, just as a circle does.
    for (int hop = 0; hop < kMaxHops; ++hop) {
        if (auto drawn = drawn_.find(at); drawn != drawn_.end()) return {&drawn->second, nullptr};
        auto icon = icons_.find(at);
        if (icon == icons_.end()) return {};
        if (icon->second.alias.empty()) return {nullptr, &icon->second};
        at = icon->second.alias;
    }
    return {};
}

bool SpriteManifest::Has(std::string_view spritePath) const {
    Target target = Resolve(spritePath);
    return target.drawn || target.icon;
}

std::optional<std::string> SpriteManifest::Svg(std::string_view spritePath) const {
    Target target = Resolve(spritePath);
    if (target.drawn) return ReadWholeFile(target.drawn->file);
    if (target.icon) return composer_.Compose(target.icon->spec, nullptr);
    return std::nullopt;
}

std::optional<SliceInsets> SpriteManifest::Slice(std::string_view spritePath) const {
    Target target = Resolve(spritePath);
    if (target.drawn) return target.drawn->slice;
    if (!target.icon) return std::nullopt;
    // A composed icon stretches as its frame does, so the borders come from the frame's data-slice
    // and not from the glyph or badge.
    const SvgPart* frame = composer_.Frame(target.icon->spec.frame);
    if (!frame) return std::nullopt;
    auto slice = frame->data.find("slice");
    return slice == frame->data.end() ? std::nullopt : ParseSlice(slice->second);
}

std::optional<float> SpriteManifest::Largest(std::string_view spritePath) const {
    Target target = Resolve(spritePath);
    // Only drawn files carry this limit; a composed icon has none, even when a glyph in it
    // declares one.
    return target.drawn ? target.drawn->largest : std::nullopt;
}

// The pointer leads into icons_, so it must not outlive the manifest.
const IconSpec* SpriteManifest::Icon(std::string_view spritePath) const {
    const IconEntry* entry = Resolve(spritePath).icon;
    return entry ? &entry->spec : nullptr;
}

std::vector<std::string> SpriteManifest::DrawnPaths() const {
    std::vector<std::string> out;
    for (const auto& [path, entry] : drawn_) out.push_back(path);
    return out;
}

// Sorted by path, as the map keeps them, with aliases included.
std::vector<std::string> SpriteManifest::IconPaths() const {
    std::vector<std::string> out;
    for (const auto& [path, entry] : icons_) out.push_back(path);
    return out;
}

std::vector<std::string> SpriteManifest::PathsDirectlyIn(std::string_view folder) const {
    std::vector<std::string> out;
    // The closing slash keeps "Sprites/Skins/A" out when "Sprites/Skin" is asked for, so the
    // folder is passed without one.
    const std::string prefix = std::string(folder) + "/";
    auto collect = [&](const auto& byPath) {
        // The maps are sorted, so all paths with the prefix lie together from lower_bound on. A
        // further slash means a deeper folder: "Sprites/Skin/Button" is taken,
        // "Sprites/Skin/Dark/Button" is not.
        for (auto it = byPath.lower_bound(prefix); it != byPath.end() && it->first.starts_with(prefix); ++it)
            if (it->first.find('/', prefix.size()) == std::string::npos) out.push_back(it->first);
    };
    collect(drawn_);
    collect(icons_);
    return out;
}

// Keeps the first path seen for each look and pairs every later one with it: three equal icons A,
// B and C give (A, B) and (A, C), not (B, C). Icons with an empty key are not compared.
std::vector<std::pair<std::string, std::string>> SpriteManifest::LookAlikes() const {
    std::map<std::string, std::string> firstWithKey;
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [path, entry] : icons_) {
        if (!entry.alias.empty()) continue;
        std::string key = composer_.LookKey(entry.spec);
        if (key.empty()) continue;
        auto [it, fresh] = firstWithKey.emplace(key, path);
        if (!fresh) out.emplace_back(it->second, path);
    }
    return out;
}

}  // namespace engine
