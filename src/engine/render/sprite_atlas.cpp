#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/device/atomic_file.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/svg_dashes.h"
#include "engine/render/svg_outlines.h"

namespace engine {

namespace {
constexpr int kStepsPerOctave = 4;
constexpr int kMinStep = -40;  // 1/1024 of the natural size
constexpr int kMaxStep = 24;   // 64 times
constexpr int kMaxRasterSide = 4096;
// Size steps between a picture's two sides past which it is rasterised stretched: an octave.
constexpr int kStretchSteps = kStepsPerOctave;
// Tiny draws still get a few pixels, so a sprite animating up from zero does not flicker.
constexpr float kMinRasterSide = 2;
// A picture made a band a frame is not drawn until it is whole: one that would take longer than
// this many frames' worth is made at once, as a stand-in would show for too long.
constexpr long long kMostFramesDeferred = 64;
// A stand-in made at once for a picture with no other size held: this share of a frame's pixels.
constexpr long long kStandInShare = 4;
// Frames a picture being made may go undrawn before it is dropped: one hidden for a moment keeps
// what it has made.
constexpr uint64_t kFramesUnaskedKept = kMostFramesDeferred;

// Shared by every atlas, so that what one answered is never taken for another's.
uint64_t g_entriesVersion = 0;

// A picture needed at once of at least this many pixels is made in bands of kBandRows rows side
// by side, on a few threads: the rasteriser takes some 5 ms over it and fills it on one
// thread, where a thread costs some tens of microseconds. The bands follow the picture's size
// alone, so that every machine makes the same pixels.
constexpr long long kBandedPixels = 512 * 512;
constexpr int kBandRows = 256;

int BandsSideBySide(PixelSize size) {
    if (static_cast<long long>(size.width) * size.height < kBandedPixels) return 1;
    return (size.height + kBandRows - 1) / kBandRows;
}

}  // namespace

struct SpriteAtlas::Source {
    std::string name;
    enum class Kind { Svg, Image } kind = Kind::Svg;
    std::string path;  // read on first use when set
    std::string svg;
    std::optional<Image> image;
    std::optional<Vec2> naturalSize;
    SliceBorder slice;
    float largest = 0;      // the most pixels along a side it is rasterised at; 0: no limit
    bool failed = false;    // reported once, then drawn as nothing
    bool outlined = false;  // the SVG written as the rasteriser draws it fastest

    bool Ready() {
        if (failed) return false;
        if (kind == Kind::Svg && svg.empty() && !path.empty()) {
            auto text = ReadWholeFile(path);
            if (!text) return Fail(fmt::format("can't read {}", path));
            svg = std::move(*text);
        }
        // Once, before any picture is made of it; every size rasterises the same text.
        if (kind == Kind::Svg && !outlined) {
            if (auto dashed = DashesWrittenOut(svg)) svg = std::move(*dashed);
            if (auto faster = OutlinesWithoutEmptySegments(svg)) svg = std::move(*faster);
            outlined = true;
        }
        if (kind == Kind::Image && !image && !path.empty()) {
            image = Image::Load(path);
            if (!image) return Fail(fmt::format("can't read {}", path));
        }
        if (!naturalSize) {
            if (kind == Kind::Image) {
                naturalSize = Vec2{float(image->Width()), float(image->Height())};
            } else if (!(naturalSize = Image::SvgSize(svg))) {
                return Fail("its SVG declares no width and height or viewBox");
            }
        }
        return true;
    }
    bool Fail(const std::string& why) {
        Log::Error("Sprite \"{}\" can't be drawn: {}", name, why);
        failed = true;
        return false;
    }
};

struct SpriteAtlas::Page {
    TextureId texture;
    AtlasPacker packer;
    bool dedicated = false;  // one large picture of its own
    uint64_t lastUsed = 0;
    Page(int w, int h) : packer(w, h) {}
};

SpriteAtlas::SpriteAtlas(Renderer& renderer, AtlasOptions options)
    : renderer_(renderer), options_(options), entriesVersion_(++g_entriesVersion), serial_(entriesVersion_) {
    sources_.emplace_back();
}

void SpriteAtlas::EntriesChanged() { entriesVersion_ = ++g_entriesVersion; }

SpriteAtlas::~SpriteAtlas() {
    for (auto& page : pages_)
        if (page) renderer_.DestroyTexture(page->texture);
}

int SpriteAtlas::SizeStep(float scale) {
    if (!(scale > 0)) return kMinStep;
    // The small allowance keeps exact quarter octaves on their own step despite rounding.
    int step = static_cast<int>(std::ceil(std::log2(scale) * kStepsPerOctave - 1e-3f));
    return std::clamp(step, kMinStep, kMaxStep);
}

float SpriteAtlas::StepScale(int step) { return std::exp2(static_cast<float>(step) / kStepsPerOctave); }

uint64_t SpriteAtlas::Key(SpriteId id, Steps steps, bool grey) {
    return (static_cast<uint64_t>(id) << 32) | (static_cast<uint64_t>(static_cast<uint8_t>(steps.x)) << 16) |
           (static_cast<uint64_t>(static_cast<uint8_t>(steps.y)) << 8) | (grey ? 1u : 0u);
}

SpriteId SpriteAtlas::AddSvg(std::string_view name, std::string svg) {
    auto source = std::make_unique<Source>();
    source->name = name;
    source->svg = std::move(svg);
    auto found = byName_.find(source->name);
    if (found != byName_.end()) {
        ForgetEntriesOf(found->second);
        sources_[found->second] = std::move(source);
        return found->second;
    }
    auto id = static_cast<SpriteId>(sources_.size());
    byName_.emplace(source->name, id);
    sources_.push_back(std::move(source));
    return id;
}

SpriteId SpriteAtlas::AddSvgFile(std::string_view name, std::string path) {
    SpriteId id = AddSvg(name, {});
    sources_[id]->path = std::move(path);
    return id;
}

SpriteId SpriteAtlas::AddImage(std::string_view name, Image image) {
    SpriteId id = AddSvg(name, {});
    Source& source = *sources_[id];
    source.kind = Source::Kind::Image;
    source.image = std::move(image);
    return id;
}

SpriteId SpriteAtlas::AddImageFile(std::string_view name, std::string path) {
    SpriteId id = AddSvg(name, {});
    Source& source = *sources_[id];
    source.kind = Source::Kind::Image;
    source.path = std::move(path);
    return id;
}

SpriteId SpriteAtlas::Find(std::string_view name) { return FindKept(name).id; }

SpriteAtlas::Found SpriteAtlas::FindKept(std::string_view name) {
    auto found = byName_.find(name);
    if (found == byName_.end() && loader_) {
        loader_(name, *this);
        found = byName_.find(name);
    }
    if (found == byName_.end()) return {};
    return {found->second, found->first};
}

std::string_view SpriteAtlas::Name(SpriteId id) const {
    return id > 0 && id < sources_.size() ? std::string_view(sources_[id]->name) : std::string_view();
}

Vec2 SpriteAtlas::NaturalSize(SpriteId id) {
    if (id == 0 || id >= sources_.size() || !sources_[id]->Ready()) return {};
    return *sources_[id]->naturalSize;
}

void SpriteAtlas::SetSlice(SpriteId id, SliceBorder slice) {
    if (id != 0 && id < sources_.size()) sources_[id]->slice = slice;
}

void SpriteAtlas::SetLargest(SpriteId id, float pixels) {
    if (id == 0 || id >= sources_.size() || sources_[id]->largest == pixels) return;
    // What is held of it may be larger than it is now drawn from.
    ForgetEntriesOf(id);
    sources_[id]->largest = pixels;
}

SliceBorder SpriteAtlas::Slice(SpriteId id) const {
    return id != 0 && id < sources_.size() ? sources_[id]->slice : SliceBorder{};
}

void SpriteAtlas::BeginFrame() {
    // Before the frame turns, so that a picture placed now cannot push out a page the last frame drew.
    MakePending(renderer_.ScreenshotPending() ? std::numeric_limits<long long>::max()
                                              : options_.rasterPixelsPerFrame);
    if (std::exchange(giveBackUndrawnAlone_, false)) GiveBackUndrawnAlone();
    if (OverBudgetWith(0)) GiveBackPage();
    ++frame_;
}

size_t SpriteAtlas::PageCount() const {
    size_t count = 0;
    for (const auto& page : pages_) count += page != nullptr;
    return count;
}

TextureId SpriteAtlas::PageTexture(size_t page) const {
    return page < pages_.size() && pages_[page] ? pages_[page]->texture : TextureId{};
}

SpriteAtlas::Entry* SpriteAtlas::Lookup(uint64_t key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    found->second.lastUsed = frame_;
    found->second.awaitingFirstDraw = false;
    pages_[found->second.page]->lastUsed = frame_;
    return &found->second;
}

std::optional<TextureRegion> SpriteAtlas::Acquire(SpriteId id, float pixelWidth, float pixelHeight,
                                                  bool grey) {
    return AcquireNoting(id, pixelWidth, pixelHeight, grey, nullptr);
}

std::optional<TextureRegion> SpriteAtlas::Acquire(SpriteId id, float pixelWidth, float pixelHeight, bool grey,
                                                  KeptRegion& kept) {
    // The same question of the same entries has the same answer.
    if (kept.version_ == entriesVersion_ && kept.id_ == id && kept.pixelWidth_ == pixelWidth &&
        kept.pixelHeight_ == pixelHeight && kept.grey_ == grey) {
        kept.entry_->lastUsed = frame_;
        pages_[kept.entry_->page]->lastUsed = frame_;
        return kept.entry_->region;
    }
    Entry* held = nullptr;
    std::optional<TextureRegion> region = AcquireNoting(id, pixelWidth, pixelHeight, grey, &held);
    // Only an answer from a picture held is kept: one made or stood in meanwhile has more to do.
    kept = {};
    if (held) {
        kept.version_ = entriesVersion_;
        kept.id_ = id;
        kept.pixelWidth_ = pixelWidth;
        kept.pixelHeight_ = pixelHeight;
        kept.grey_ = grey;
        kept.entry_ = held;
    }
    return region;
}

std::optional<TextureRegion> SpriteAtlas::AcquireNoting(SpriteId id, float pixelWidth, float pixelHeight,
                                                        bool grey, Entry** held) {
    if (id == 0 || id >= sources_.size()) return std::nullopt;
    Source& source = *sources_[id];
    if (!source.Ready()) return std::nullopt;
    const auto [steps, key] = KeyFor(id, source, pixelWidth, pixelHeight, grey);
    Entry* entry = Lookup(key);
    // One step larger is already sharp enough.
    if (!entry && source.kind == Source::Kind::Svg) entry = Lookup(Key(id, {steps.x + 1, steps.y + 1}, grey));
    if (entry) {
        if (held) *held = entry;
        return entry->region;
    }
    if (deferring_ && !renderer_.ScreenshotPending() && MadeInBands(source, steps))
        return Defer(id, steps, grey, key);
    const Entry* made = nullptr;
    if (auto ahead = offPages_.find(key); ahead != offPages_.end()) {
        // Placed as the picture rasterised now would be; kept off the pages while it finds no room.
        made = Keep(ahead->second, key);
        if (made) offPages_.erase(ahead);
        return made ? std::optional(made->region) : std::nullopt;
    }
    made = MakeWhole(key);
    if (!made) made = Rasterize(id, steps, grey, key);
    return made ? std::optional(made->region) : std::nullopt;
}

std::pair<SpriteAtlas::Steps, uint64_t> SpriteAtlas::KeyFor(SpriteId id, const Source& source,
                                                            float pixelWidth, float pixelHeight, bool grey) {
    Steps steps;
    if (source.kind == Source::Kind::Svg)
        steps = Limited(source, StepsFor(*source.naturalSize, pixelWidth, pixelHeight));
    return {steps, Key(id, steps, grey)};
}

bool SpriteAtlas::Holds(SpriteId id, Steps steps, bool grey, uint64_t key) const {
    return entries_.contains(key) || (sources_[id]->kind == Source::Kind::Svg &&
                                      entries_.contains(Key(id, {steps.x + 1, steps.y + 1}, grey)));
}

bool SpriteAtlas::MadeInBands(const Source& source, Steps steps) const {
    if (source.kind != Source::Kind::Svg) return false;
    const PixelSize size = RasterSize(*source.naturalSize, steps);
    const long long pixels = PixelsOf(size.width, size.height);
    return pixels > options_.rasterPixelsPerFrame &&
           pixels <= kMostFramesDeferred * options_.rasterPixelsPerFrame;
}

void SpriteAtlas::Prepare(SpriteId id, float pixelWidth, float pixelHeight, bool grey) {
    if (id == 0 || id >= sources_.size()) return;
    Source& source = *sources_[id];
    if (!source.Ready()) return;
    const auto [steps, key] = KeyFor(id, source, pixelWidth, pixelHeight, grey);
    if (Holds(id, steps, grey, key) ||
        std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.key == key; }))
        return;
    if (!MadeInBands(source, steps)) {
        if (Rasterize(id, steps, grey, key)) entries_.at(key).awaitingFirstDraw = true;
        return;
    }
    // Its room is taken now, as a picture deferred takes it at its first draw.
    const PixelSize size = RasterSize(*source.naturalSize, steps);
    const int pad = options_.padding;
    std::optional<Spot> spot = Reserve(size.width + 2 * pad, size.height + 2 * pad);
    pending_.push_back({key, id, grey, size, spot, 0, frame_, /*prepared=*/true, /*awaitingFirstDraw=*/true});
}

void SpriteAtlas::PrepareOffPages(SpriteId id, float pixelWidth, float pixelHeight, bool grey, Large large) {
    if (id == 0 || id >= sources_.size()) return;
    Source& source = *sources_[id];
    if (!source.Ready()) return;
    const auto [steps, key] = KeyFor(id, source, pixelWidth, pixelHeight, grey);
    if (MadeInBands(source, steps)) {
        if (large == Large::WithBands) PrepareLargeOffPages(id, steps, grey, key);
        return;
    }
    if (Holds(id, steps, grey, key) || offPages_.contains(key)) return;
    if (std::optional<Image> picture = PictureFor(id, steps, grey))
        offPages_.emplace(key, std::move(*picture));
}

void SpriteAtlas::PrepareLargeOffPages(SpriteId id, Steps steps, bool grey, uint64_t key) {
    if (Holds(id, steps, grey, key) || offPageBands_.contains(key) ||
        std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.key == key; }))
        return;
    PrepareBandsOffPages(id, steps, grey, key);
    // The stand-in that its first draw makes at once, when no other size of it is there to stand in.
    if (HoldsAnySize(id, grey)) return;
    const Steps small = StandInSteps(id, steps);
    if (const uint64_t standIn = Key(id, small, grey); !offPages_.contains(standIn))
        if (std::optional<Image> picture = PictureFor(id, small, grey))
            offPages_.emplace(standIn, std::move(*picture));
}

// A band's rows need not be the whole picture's to the byte, so the bands are made as they are cut
// in the frames that make the picture with no other picture beside it: a frame's pixels each.
void SpriteAtlas::PrepareBandsOffPages(SpriteId id, Steps steps, bool grey, uint64_t key) {
    const PixelSize size = RasterSize(*sources_[id]->naturalSize, steps);
    HeldBands held;
    held.rowsEach = static_cast<int>(std::max<long long>(options_.rasterPixelsPerFrame / size.width, 1));
    for (int row = 0; row < size.height; row += held.rowsEach) {
        const int rows = std::min(held.rowsEach, size.height - row);
        auto band =
            Image::RasterizeSvgRows(sources_[id]->svg, size.width, size.height, row, rows, options_.padding);
        if (!band) return;  // its first draw makes it, and reports it
        if (grey) band->Grey();
        held.bands.push_back(std::move(*band));
    }
    offPageBands_.emplace(key, std::move(held));
}

size_t SpriteAtlas::OffPageCount() const {
    size_t count = offPages_.size();
    for (const auto& [key, held] : offPageBands_)
        for (const Image& band : held.bands) count += band.Width() > 0;
    return count;
}

// The band of those rows made ahead, when it was cut there; none otherwise.
std::optional<Image> SpriteAtlas::TakeHeldBand(uint64_t key, int firstRow, int rows, int height) {
    auto held = offPageBands_.find(key);
    if (held == offPageBands_.end()) return std::nullopt;
    const int each = held->second.rowsEach;
    const auto index = static_cast<size_t>(firstRow / each);
    if (firstRow % each != 0 || rows != std::min(each, height - firstRow) ||
        index >= held->second.bands.size() || held->second.bands[index].Width() == 0)
        return std::nullopt;
    Image band = std::move(held->second.bands[index]);
    held->second.bands[index] = Image();
    return band;
}

// Asked for where it must be whole (a canvas, a screenshot's frame) while it is being made.
const SpriteAtlas::Entry* SpriteAtlas::MakeWhole(uint64_t key) {
    auto pending =
        std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.key == key; });
    if (pending == pending_.end()) return nullptr;
    const int rows = pending->size.height - pending->rowsDone;
    if (!MakeBand(*pending, rows)) LetGo(*pending);
    pending_.erase(pending);
    return Lookup(key);
}

std::optional<TextureRegion> SpriteAtlas::Defer(SpriteId id, Steps steps, bool grey, uint64_t key) {
    auto pending =
        std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.key == key; });
    if (pending == pending_.end()) {
        // Its room is taken now, where a picture made at once would have taken it, so that a page
        // it needs is made (or emptied) in this frame and not in the one it comes whole in.
        const PixelSize size = RasterSize(*sources_[id]->naturalSize, steps);
        const int pad = options_.padding;
        std::optional<Spot> spot = Reserve(size.width + 2 * pad, size.height + 2 * pad);
        pending = pending_.insert(pending_.end(), {key, id, grey, size, spot});
    }
    pending->asked = frame_;
    pending->awaitingFirstDraw = false;
    // Drawn from meanwhile: its page is not emptied for another picture.
    if (pending->spot) pages_[pending->spot->page]->lastUsed = frame_;
    if (const Entry* held = StandIn(id, steps, grey)) return held->region;
    // Nothing of the sprite is held yet: a smaller one, made at once (or ahead), is drawn up to the
    // size.
    const Steps small = StandInSteps(id, steps);
    const uint64_t standIn = Key(id, small, grey);
    const Entry* made = nullptr;
    if (auto ahead = offPages_.find(standIn); ahead != offPages_.end()) {
        made = Keep(ahead->second, standIn);
        if (made) offPages_.erase(ahead);
    } else {
        made = Rasterize(id, small, grey, standIn);
    }
    return made ? std::optional(made->region) : std::nullopt;
}

// The largest steps below `steps` whose picture takes no more than a stand-in's share of a frame's
// pixels.
SpriteAtlas::Steps SpriteAtlas::StandInSteps(SpriteId id, Steps steps) const {
    const long long most = options_.rasterPixelsPerFrame / kStandInShare;
    while (steps.x > kMinStep && steps.y > kMinStep) {
        const PixelSize size = RasterSize(*sources_[id]->naturalSize, steps);
        if (PixelsOf(size.width, size.height) <= most) break;
        --steps.x, --steps.y;
    }
    return steps;
}

bool SpriteAtlas::HoldsAnySize(SpriteId id, bool grey) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& held) {
        return (held.first >> 32) == id && ((held.first & 1u) != 0) == grey;
    });
}

// The held entry of the sprite nearest in size to the steps asked for, the larger of two as near.
const SpriteAtlas::Entry* SpriteAtlas::StandIn(SpriteId id, Steps steps, bool grey) {
    Entry* nearest = nullptr;
    std::pair<int, int> best;
    for (auto& [key, entry] : entries_) {
        if ((key >> 32) != id || ((key & 1u) != 0) != grey) continue;
        const int x = static_cast<int8_t>((key >> 16) & 0xff), y = static_cast<int8_t>((key >> 8) & 0xff);
        const std::pair<int, int> rank{std::abs(x - steps.x) + std::abs(y - steps.y), -(x + y)};
        if (!nearest || rank < best) nearest = &entry, best = rank;
    }
    if (!nearest) return nullptr;
    nearest->lastUsed = frame_;
    pages_[nearest->page]->lastUsed = frame_;
    return nearest;
}

void SpriteAtlas::MakePending(long long pixels) {
    // What the frame just ended drew is made first. Made first as the oldest, one no longer drawn
    // would keep those drawn waiting, and over the budget its page goes to the next new picture,
    // so that it would start again and hold them back for good. What pixels they leave go to the
    // ones waiting, oldest first: one drawn only now and then (an effect passing through a size)
    // comes whole between its draws, where a band at each draw had it dropped and started again,
    // never whole. After a while undrawn a picture is dropped (its room stays taken until its
    // page empties).
    std::erase_if(pending_, [&](const Pending& p) {
        // One made ahead of its first draw waits for the pixels while its room stands.
        const bool unasked = !(p.prepared && p.spot) && p.asked + kFramesUnaskedKept < frame_;
        if (unasked) LetGo(p);
        return unasked;
    });
    bool first = true;  // a frame makes at least a row, however wide the picture
    for (const bool drawn : {true, false}) {
        for (size_t i = 0; i < pending_.size();) {
            Pending& pending = pending_[i];
            // One waiting whose room has gone takes another only when it is drawn again: taken
            // now, it pushed out a page the frame drew pictures from, and the next new picture
            // took it back, so that it started again every frame and those were made again.
            if ((pending.asked == frame_) != drawn || (!drawn && !pending.spot)) {
                ++i;
                continue;
            }
            const int width = pending.size.width, height = pending.size.height;
            const long long rows = std::min<long long>(pixels / width, height - pending.rowsDone);
            if (rows < 1 && !first) return;
            first = false;
            pixels -= rows * width;
            if (!MakeBand(pending, static_cast<int>(std::max(rows, 1LL))))
                LetGo(pending);
            else if (pending.rowsDone < height)
                continue;
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// A picture being made is given up: a texture of its own goes with it, as nothing else can be
// placed there and, drawn from by nothing, it would be held until the atlas went over its budget.
// A room on a shared page stays taken until that page empties.
void SpriteAtlas::LetGo(const Pending& pending) {
    if (pending.spot && pages_[pending.spot->page]->dedicated) ReleasePage(pending.spot->page);
}

// The next rows of the picture, sent to its room as they are made (with the padding above the
// first and below the last); once it is whole it is kept. False when a band can't be made or sent:
// the picture is given up, and starts again where it is next asked for.
bool SpriteAtlas::MakeBand(Pending& pending, int rows) {
    const int pad = options_.padding;
    const int width = pending.size.width, height = pending.size.height;
    if (!pending.spot) {
        pending.spot = Reserve(width + 2 * pad, height + 2 * pad);
        if (!pending.spot) return false;
        // A room taken for a picture the last frame drew (its old one went) counts as drawn then:
        // its page was the first to go before the picture was drawn again, which started over.
        Page& page = *pages_[pending.spot->page];
        page.lastUsed = std::max(page.lastUsed, pending.asked);
    }
    // The band with its edges repeated into the padding on every side, of which the rows above
    // and below go out only with the first and the last band.
    std::optional<Image> padded = TakeHeldBand(pending.key, pending.rowsDone, rows, height);
    if (!padded) {
        padded =
            Image::RasterizeSvgRows(sources_[pending.id]->svg, width, height, pending.rowsDone, rows, pad);
        if (!padded) return false;
        if (pending.grey) padded->Grey();
    }
    const int made = padded->Height() - 2 * pad;
    const bool first = pending.rowsDone == 0, last = pending.rowsDone + made == height;
    const int from = first ? 0 : pad, to = pad + made + (last ? pad : 0);
    const Spot& spot = *pending.spot;
    const PixelRect at{spot.at.x, spot.at.y + from + pending.rowsDone, spot.at.w, to - from};
    if (!Send(spot.page, at, padded->Pixels().data() + size_t(from) * padded->Pitch(), padded->Pitch()))
        return false;
    pending.rowsDone += made;
    if (last) {
        offPageBands_.erase(pending.key);
        KeepAt(spot, pending.key)->awaitingFirstDraw = pending.awaitingFirstDraw;
    }
    return true;
}

SpriteAtlas::Steps SpriteAtlas::StepsFor(Vec2 natural, float pixelWidth, float pixelHeight) {
    const int x = SizeStep(std::max(pixelWidth, kMinRasterSide) / natural.x);
    const int y = SizeStep(std::max(pixelHeight, kMinRasterSide) / natural.y);
    // Drawn near its own shape, a picture keeps its proportions at the larger of the two. One drawn
    // far out of them (a shade across the screen) is rasterised stretched as it is drawn: kept in
    // proportion it would take the longer side's scale on both, many times the pixels it covers.
    if (std::abs(x - y) <= kStretchSteps) return {std::max(x, y), std::max(x, y)};
    return {x, y};
}

SpriteAtlas::Steps SpriteAtlas::Limited(const Source& source, Steps steps) {
    if (!(source.largest > 0)) return steps;
    // The largest step whose side is within the limit; the same allowance as SizeStep's.
    const auto most = [&](float natural) {
        const int step =
            static_cast<int>(std::floor(std::log2(source.largest / natural) * kStepsPerOctave + 1e-3f));
        return std::clamp(step, kMinStep, kMaxStep);
    };
    const int x = most(source.naturalSize->x), y = most(source.naturalSize->y);
    // In proportion it stays so, within the longer side's limit.
    if (steps.x == steps.y) return {std::min({steps.x, x, y}), std::min({steps.x, x, y})};
    return {std::min(steps.x, x), std::min(steps.y, y)};
}

PixelSize SpriteAtlas::RasterSize(Vec2 natural, Steps steps) {
    return {std::clamp(static_cast<int>(std::ceil(natural.x * StepScale(steps.x))), 1, kMaxRasterSide),
            std::clamp(static_cast<int>(std::ceil(natural.y * StepScale(steps.y))), 1, kMaxRasterSide)};
}

std::optional<Image> SpriteAtlas::PaddedPicture(Source& source, Steps steps) {
    const int pad = options_.padding;
    if (source.kind == Source::Kind::Image) {
        const Image& image = *source.image;
        return Image::WithMargin(image.Pixels().data(), image.Width(), image.Height(), image.Pitch(), pad);
    }
    const PixelSize size = RasterSize(*source.naturalSize, steps);
    // Stretched to its size as a picture made a band a frame is: the bands' edges lie elsewhere,
    // and rows beside them may differ from that picture's by a level or two of a channel.
    if (const int bands = BandsSideBySide(size); bands > 1)
        return Image::RasterizeSvgInBands(source.svg, size.width, size.height, bands, pad);
    if (steps.x != steps.y) return Image::RasterizeSvgStretched(source.svg, size.width, size.height, pad);
    return Image::RasterizeSvg(source.svg, size.width, size.height, pad);
}

const SpriteAtlas::Entry* SpriteAtlas::Rasterize(SpriteId id, Steps steps, bool grey, uint64_t key) {
    std::optional<Image> picture = PictureFor(id, steps, grey);
    return picture ? Keep(*picture, key) : nullptr;
}

std::optional<Image> SpriteAtlas::PictureFor(SpriteId id, Steps steps, bool grey) {
    Source& source = *sources_[id];
    auto picture = PaddedPicture(source, steps);
    if (!picture || picture->Width() <= 2 * options_.padding || picture->Height() <= 2 * options_.padding) {
        source.Fail("rasterising it gave no picture");
        EntriesChanged();  // what is held of it is drawn no more
        return std::nullopt;
    }
    if (grey) picture->Grey();
    return picture;
}

const SpriteAtlas::Entry* SpriteAtlas::Keep(const Image& padded, uint64_t key) {
    std::optional<Spot> spot = Reserve(padded.Width(), padded.Height());
    if (!spot) return nullptr;
    if (!Send(spot->page, spot->at, padded.Pixels().data(), padded.Pitch())) {
        // A texture of its own with nothing placed on it goes at once (the next draw makes another).
        if (pages_[spot->page]->dedicated) ReleasePage(spot->page);
        return nullptr;
    }
    return KeepAt(*spot, key);
}

// A refused upload places nothing, so the next draw rasterises and sends the picture again; its
// room on a shared page stays taken until the page goes.
bool SpriteAtlas::Send(size_t page, PixelRect at, const uint8_t* rgba, int pitch) {
    return !failUploads && renderer_.UpdateTexture(pages_[page]->texture, at, rgba, pitch);
}

SpriteAtlas::Entry* SpriteAtlas::KeepAt(const Spot& spot, uint64_t key) {
    ++rasterCount_;
    const int pad = options_.padding;
    Entry entry;
    entry.page = spot.page;
    entry.rect = {spot.at.x + pad, spot.at.y + pad, spot.at.w - 2 * pad, spot.at.h - 2 * pad};
    entry.lastUsed = frame_;
    Page& page = *pages_[entry.page];
    page.lastUsed = frame_;
    float pw = static_cast<float>(page.packer.Width()), ph = static_cast<float>(page.packer.Height());
    entry.region = {page.texture,
                    entry.rect.x / pw,
                    entry.rect.y / ph,
                    (entry.rect.x + entry.rect.w) / pw,
                    (entry.rect.y + entry.rect.h) / ph,
                    static_cast<float>(entry.rect.w),
                    static_cast<float>(entry.rect.h)};
    EntriesChanged();
    return &entries_.insert_or_assign(key, entry).first->second;
}

std::optional<SpriteAtlas::Spot> SpriteAtlas::Reserve(int w, int h) {
    // Anything over half a page would crowd the rest out: it gets a texture to itself.
    const bool large = w > options_.pageSize / 2 || h > options_.pageSize / 2;
    return large ? ReserveAlone(w, h) : ReserveShared(w, h);
}

std::optional<SpriteAtlas::Spot> SpriteAtlas::ReserveAlone(int w, int h) {
    while (OverBudgetWith(PixelsOf(w, h))) {
        std::optional<size_t> victim = EvictOldestPage();
        if (!victim) break;  // all drawn this frame: the next frame gives back what it can
        ReleasePage(*victim);
    }
    // Filled by the picture: nothing to clear first.
    TextureId texture = renderer_.CreateUnwrittenTexture(w, h);
    if (!texture) return std::nullopt;
    const size_t page = AddPage(texture, w, h, /*dedicated=*/true);
    pages_[page]->packer.Insert(w, h);
    return Spot{page, {0, 0, w, h}};
}

std::optional<SpriteAtlas::Spot> SpriteAtlas::ReserveShared(int w, int h) {
    if (std::optional<Spot> spot = RoomOnSharedPage(w, h)) return spot;
    std::optional<size_t> page = FreshSharedPage(h);
    if (!page) return std::nullopt;
    auto at = pages_[*page]->packer.Insert(w, h);
    if (!at) return std::nullopt;
    return Spot{*page, *at};
}

std::optional<SpriteAtlas::Spot> SpriteAtlas::RoomOnSharedPage(int w, int h) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i] || pages_[i]->dedicated) continue;
        if (auto at = pages_[i]->packer.Insert(w, h)) return Spot{i, *at};
    }
    return std::nullopt;
}

// The first shared page is a whole page; one made beside it is the options' share of a page, or
// as many times that as a taller picture needs: most screens' pictures fit on the first, and a
// whole second page for the few that did not held its megabytes for them.
int SpriteAtlas::FreshSharedPageHeight(int h) const {
    const bool first =
        std::none_of(pages_.begin(), pages_.end(), [](const auto& page) { return page && !page->dedicated; });
    if (first || options_.laterPageShare <= 1) return options_.pageSize;
    int height = std::max(1, options_.pageSize / options_.laterPageShare);
    while (height < h && height < options_.pageSize) height *= 2;
    return std::min(height, options_.pageSize);
}

std::optional<size_t> SpriteAtlas::FreshSharedPage(int h) {
    const int height = FreshSharedPageHeight(h);
    while (OverBudgetWith(PixelsOf(options_.pageSize, height))) {
        std::optional<size_t> page = EvictOldestPage();
        if (!page) break;
        if (!pages_[*page]->dedicated && pages_[*page]->packer.Height() >= h) return page;
        // A large picture's texture is the wrong size for sharing, and a short page for this one.
        ReleasePage(*page);
    }
    // Only its entries, each inside its padding, are ever drawn: the page needs no clearing.
    TextureId texture = renderer_.CreateUnwrittenTexture(options_.pageSize, height);
    if (!texture) return std::nullopt;
    return AddPage(texture, options_.pageSize, height, /*dedicated=*/false);
}

long long SpriteAtlas::PixelsOf(int width, int height) { return static_cast<long long>(width) * height; }

// The budget is maxPages shared pages' worth of pixels, and a texture of its own counts by its
// size: counted as a whole page, a band or strip too long for sharing pushed a shared page out, and
// the pictures on it were rasterised again as soon as they were next drawn.
bool SpriteAtlas::OverBudgetWith(long long pixels) const {
    long long held = pixels;
    for (const auto& page : pages_)
        if (page) held += PixelsOf(page->packer.Width(), page->packer.Height());
    return held > options_.maxPages * PixelsOf(options_.pageSize, options_.pageSize);
}

size_t SpriteAtlas::AddPage(TextureId texture, int width, int height, bool dedicated) {
    auto page = std::make_unique<Page>(width, height);
    page->texture = texture;
    page->dedicated = dedicated;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i]) {
            pages_[i] = std::move(page);
            return i;
        }
    }
    pages_.push_back(std::move(page));
    return pages_.size() - 1;
}

void SpriteAtlas::ReleasePage(size_t page) {
    renderer_.DestroyTexture(pages_[page]->texture);
    pages_[page].reset();
}

// The page used longest ago, a page holding a picture made ahead of its first draw last: with
// nothing drawn from it yet, it would count as the oldest and go first, before that draw came.
std::optional<size_t> SpriteAtlas::EvictOldestPage() {
    const std::vector<bool> awaiting = AwaitingFirstDraw();
    auto age = [&](size_t page) { return std::pair(awaiting[page], pages_[page]->lastUsed); };
    std::optional<size_t> oldest;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i] || pages_[i]->lastUsed >= frame_) continue;  // drawn this frame: keep
        if (!oldest || age(i) < age(*oldest)) oldest = i;
    }
    if (oldest) EmptyPage(*oldest);
    return oldest;
}

std::vector<bool> SpriteAtlas::AwaitingFirstDraw() const {
    std::vector<bool> awaiting(pages_.size(), false);
    for (const auto& [key, entry] : entries_)
        if (entry.awaitingFirstDraw) awaiting[entry.page] = true;
    for (const Pending& pending : pending_)
        if (pending.awaitingFirstDraw && pending.spot) awaiting[pending.spot->page] = true;
    return awaiting;
}

// Entries go where there is room, so after a while every page holds a few that each frame draws,
// and none is ever the oldest: without this the atlas would keep every page it added. Between
// frames nothing drawn points at a page, so one goes: the first, by what the last frame drew from
// it (least first, then the one used longest ago; one holding a picture made ahead of its first
// draw last), whose drawn pictures would find room on the others. Were they to find none, the page would only
// come back in the next frame; when no page can go, the frame's pictures do need more than the budget.
void SpriteAtlas::GiveBackPage() {
    for (size_t page : PagesInTheOrderToGiveBack()) {
        if (HoldsPending(page) || !DrawnFitsElsewhere(page)) continue;
        EmptyPage(page);
        ReleasePage(page);
        return;
    }
    if (!warnedOverflow_)
        Log::Warn(
            "Sprite atlas: one frame draws more than its {} pages hold; keeping pages beyond the budget",
            options_.maxPages);
    warnedOverflow_ = true;
}

// The pages there are, least drawn by the last frame first, then the one used longest ago, those
// holding a picture made ahead of its first draw last.
std::vector<size_t> SpriteAtlas::PagesInTheOrderToGiveBack() const {
    const std::vector<long long> drawn = DrawnLastFrame();
    const std::vector<bool> awaiting = AwaitingFirstDraw();
    std::vector<size_t> candidates;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]) candidates.push_back(i);
    auto order = [&](size_t page) { return std::tuple(awaiting[page], drawn[page], pages_[page]->lastUsed); };
    std::sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) { return order(a) < order(b); });
    return candidates;
}

// Whether what the last frame drew from the page could be placed on the other shared pages as they
// stand, tried on copies of their packers. A large picture always gets a texture of its own.
bool SpriteAtlas::DrawnFitsElsewhere(size_t page) const {
    const int pad = 2 * options_.padding;
    std::vector<AtlasPacker> others;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] && i != page && !pages_[i]->dedicated) others.push_back(pages_[i]->packer);
    for (const auto& [key, entry] : entries_) {
        if (entry.page != page || entry.lastUsed != frame_) continue;
        if (pages_[page]->dedicated) return false;
        const bool placed = std::any_of(others.begin(), others.end(), [&](AtlasPacker& packer) {
            return packer.Insert(entry.rect.w + pad, entry.rect.h + pad).has_value();
        });
        if (!placed) return false;
    }
    return true;
}

// A page holding the room of a picture being made stays: it would start again on every frame.
bool SpriteAtlas::HoldsPending(size_t page) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Pending& p) { return p.spot && p.spot->page == page; });
}

// The area of each page that the frame now ending drew from, with the entries' padding.
std::vector<long long> SpriteAtlas::DrawnLastFrame() const {
    const int pad = 2 * options_.padding;
    std::vector<long long> drawn(pages_.size(), 0);
    for (const auto& [key, entry] : entries_)
        if (entry.lastUsed == frame_)
            drawn[entry.page] += static_cast<long long>(entry.rect.w + pad) * (entry.rect.h + pad);
    return drawn;
}

void SpriteAtlas::EmptyPage(size_t page) {
    // Its room is free again: a picture being made there starts again elsewhere.
    for (Pending& pending : pending_)
        if (pending.spot && pending.spot->page == page) pending.spot.reset(), pending.rowsDone = 0;
    std::erase_if(entries_, [&](const auto& entry) { return entry.second.page == page; });
    pages_[page]->packer.Clear();
    ++generation_;
    EntriesChanged();
}

// Not one being made a band a frame, nor one made ahead of a first draw still to come.
void SpriteAtlas::GiveBackUndrawnAlone() {
    const std::vector<bool> awaiting = AwaitingFirstDraw();
    for (size_t i = 0; i < pages_.size(); ++i) {
        const Page* page = pages_[i].get();
        if (!page || !page->dedicated || page->lastUsed >= frame_ || awaiting[i] || HoldsPending(i)) continue;
        EmptyPage(i);
        ReleasePage(i);
    }
}

void SpriteAtlas::Trim() {
    LetGoOffPages();
    GiveBackPagesWhere([&](const Page& page) { return page.lastUsed < frame_; });
}

void SpriteAtlas::StartPagesOver() {
    GiveBackPagesWhere([](const Page&) { return true; });
}

void SpriteAtlas::GiveBackPagesWhere(const std::function<bool(const Page&)>& leave) {
    for (const Pending& pending : pending_) LetGo(pending);
    pending_.clear();
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i] || !leave(*pages_[i])) continue;
        EmptyPage(i);
        ReleasePage(i);
    }
}

void SpriteAtlas::ForgetEntriesOf(SpriteId id) {
    // Their pixels stay on the page until it is emptied; nothing points at them any more.
    size_t before = entries_.size();
    std::erase_if(entries_, [&](const auto& entry) { return (entry.first >> 32) == id; });
    std::erase_if(offPages_, [&](const auto& ahead) { return (ahead.first >> 32) == id; });
    std::erase_if(offPageBands_, [&](const auto& ahead) { return (ahead.first >> 32) == id; });
    std::erase_if(pending_, [&](const Pending& pending) {
        if (pending.id != id) return false;
        LetGo(pending);
        return true;
    });
    if (entries_.size() != before) ++generation_, EntriesChanged();
}

}  // namespace engine
