/*
 * Keeps typed settings in a sorted map and saves them as one JSON object. Load fills the map, the
 * setters mark it dirty, and the text is written by Flush on the calling thread or by FlushSoon on
 * a worker. Both first collect the previous write's outcome through TakeWrite, so a store never
 * has two writes running. The worker gets its own copies of path and text; no lock guards the map,
 * the document or the flags.
 */
#include "engine/app/probe_hash.h"
#include "engine/device/key_value_store.h"

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/app/frame_phase.h"
#include "engine/app/time.h"
#include "engine/device/atomic_file.h"
#include "engine/log/log.h"
#include "engine/tasks/worker.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Never freed, so that a store a static service holds can still leave the list at exit.
std::vector<KeyValueStore*>& LiveStores() {
    // Made on first use, so a store built during static initialisation finds the list ready.
    static auto* stores = new std::vector<KeyValueStore*>;
    return *stores;
}

// After the end-of-frame waits, so that what they changed is written in the same frame.
constexpr int kFlushOrder = 100;
const PhaseRegistration kFlushSettings(
    Phase::EndOfFrame, "settings",
    [] {
        for (KeyValueStore* store : LiveStores()) store->FlushSoon();
    },
    kFlushOrder);

// Keeps a file we could not read, so that a player's settings are never thrown away by us.
void SetAsideUnreadable(const fs::path& file, std::string_view reason) {
    std::optional<fs::path> aside = SetAside(file);
    Log::Warn("the settings file {} could not be read ({}); it was kept as {} and the settings start empty",
              file.string(), reason, aside ? aside->string() : std::string("it was"));
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path file) : file_(std::move(file)), document_(std::make_unique<Json>(Json::object())) {
    Load();
    // Listed only after Load, so that a load that throws leaves no dangling pointer behind.
    LiveStores().push_back(this);
}

KeyValueStore::~KeyValueStore() {
    // Off the list first, so no end-of-frame flush can reach a store being destroyed; Flush then
    // also waits for a write still on the worker.
    std::erase(LiveStores(), this);
    Flush();
}

void KeyValueStore::Load() {
    std::error_code code;
    // A temporary file is only ever complete once renamed; one still there is from a crash.
    fs::remove(TemporaryFileFor(file_), code);
    if (!fs::exists(file_, code)) return;
    // A file copied in from elsewhere may be readable by all; it holds the login token.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, code);
    std::optional<std::string> text = ReadWholeFile(file_);
    if (!text) return SetAsideUnreadable(file_, "not readable");
    // With exceptions off, bad JSON comes back as a discarded value. Valid JSON that is no object,
    // such as an array, is set aside too.
    Json document = Json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return SetAsideUnreadable(file_, "not a settings file");
    // An integer outside int's range, such as 3000000000, is left out rather than wrapped. Leaving
    // a value out does not set dirty_, so it stays in the file until some other change causes a
    // write.
    for (auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (value.is_number_integer() &&
                   value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                   value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
            values_[key] = int(value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            values_[key] = float(value.get<double>());
        } else {
            Log::Warn("the setting \"{}\" in {} has a value of no known type and is left out", key,
                      file_.string());
        }
    }
    *document_ = std::move(document);
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void KeyValueStore::DeleteKey(std::string_view key) {
    if (auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
        dirty_ = true;
    }
}

void KeyValueStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// An equal value leaves the store clean, so setting the same thing every frame costs no write.
// Values of different types are never equal: int 1 replaced by float 1 counts as a change.
void KeyValueStore::Set(std::string_view key, Value value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (found->second != value) {
        found->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, value); }

// The pointer leads into the map's own node: it holds until that key is deleted.
const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    const Value* value = Find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(fallback);
}

// Numbers are not converted: a key set as float 60 gives the fallback here, after a reload too,
// since the file then says 60.0.
int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    const Value* value = Find(key);
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    const Value* value = Find(key);
    const float* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : fallback;
}

// Coin picks between building a new document and updating the kept one, and the ticks taken are
// noted with that choice. Both give the same text for the same values. The first way leaves
// document_ behind the map, which KeptText makes up for at its next run.
std::string KeyValueStore::Text() {
    const bool fresh = probe::Coin();
    const uint64_t t0 = __rdtsc();
    std::string out;
    if (fresh) {
        Json d = Json::object();
        for (auto& [key, value] : values_) std::visit([&](const auto& v) { d[key] = v; }, value);
        out = d.dump(2) + "\n";
    } else {
        out = KeptText();
    }
    probe::Note(probe::g_settings, fresh, __rdtsc() - t0);
    return out;
}

// Walks map and document together, which works because both are sorted by key. With members a, c,
// d and values b, c: a is erased, b is put in before c, c is updated, and d goes in the last loop.
std::string KeyValueStore::KeptText() {
    Json& document = *document_;
    auto member = document.begin();
    for (const auto& [key, value] : values_) {
        while (member != document.end() && member.key() < key) member = document.erase(member);
        if (member == document.end() || member.key() != key) member = document.emplace(key, nullptr).first;
        // Assigning into the existing string reuses its buffer; a member of another type has to be
        // replaced whole.
        if (const auto* text = std::get_if<std::string>(&value); text && member->is_string())
            member->get_ref<std::string&>() = *text;
        else
            std::visit([&](const auto& v) { *member = v; }, value);
        ++member;
    }
    while (member != document.end()) member = document.erase(member);
    return document.dump(2) + "\n";
}

bool KeyValueStore::Flush() {
    // Waits first, as a failed worker write sets dirty_ again and must be seen by the check below.
    TakeWrite(true);
    if (!dirty_) return true;
    std::string error;
    const bool written = WriteFileAtomically(file_, Text(), &error);
    dirty_ = !written;
    WriteEnded(written ? std::nullopt : std::optional(error));
    return written;
}

void KeyValueStore::FlushSoon() {
    // One write under way at a time: its outcome (a failure means writing again) is taken first.
    if (!TakeWrite(false) || !dirty_) return;
    // dirty_ stays set here, so the change is still picked up once the pause is over.
    if (writeFailing_ && Time::RealTime() < retryAt_) return;
    // Cleared before the write starts, so a change made while it runs sets it anew and is written
    // next time. The text is built here, not on the worker, which therefore never touches the map.
    dirty_ = false;
    writing_ = StartOnWorker([file = file_, text = Text()]() -> std::optional<std::string> {
        std::string error;
        if (WriteFileAtomically(file, text, &error)) return std::nullopt;
        return error;
    });
}

bool KeyValueStore::TakeWrite(bool wait) {
    if (!writing_.valid()) return true;
    if (!wait && writing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // get() leaves the future invalid, which marks that no write is under way.
    const std::optional<std::string> error = writing_.get();
    // What that write held is written again with whatever changed since.
    if (error) dirty_ = true;
    WriteEnded(error);
    return true;
}

void KeyValueStore::WriteEnded(const std::optional<std::string>& error) {
    if (error) {
        // Tried again while it fails (by Flush at once, by FlushSoon each kRetrySeconds): say it once.
        if (!writeFailing_) Log::Error("the settings were not saved, and will be tried again: {}", *error);
        writeFailing_ = true;
        // Each failure moves the time on: one at 10.0 holds FlushSoon back until 11.0, while Flush
        // does not look at it.
        retryAt_ = Time::RealTime() + kRetrySeconds;
        return;
    }
    if (writeFailing_) Log::Info("the settings were saved after all");
    writeFailing_ = false;
}

}  // namespace engine
