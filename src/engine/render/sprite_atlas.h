// Every sprite the game draws, rasterised on first use at about the size it is drawn and packed
// into shared atlas pages, so that a screen of sprites costs a handful of device calls. Grey
// versions are entries of their own. When the pages are full the page used longest ago is
// emptied (one holding a picture made ahead of its first draw last) and whatever it held is
// rasterised again when next drawn. A frame whose pictures lie on
// every page gets one beyond the budget, which the next frame gives back. A large picture that the
// world's cameras ask for is made a band of rows a frame, a nearby one standing in meanwhile.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/render/atlas_packer.h"
#include "engine/render/draw_types.h"
#include "engine/render/image.h"
#include "engine/values/ordered_map.h"

namespace engine {

class Renderer;

// 0 is "no sprite".
using SpriteId = uint32_t;

struct AtlasOptions {
    int pageSize = 2048;
    // The budget: this many pages' worth of pixels, a texture of its own counting by its size.
    int maxPages = 4;
    // Pixels around each entry, filled with its edge so filtering never reaches a neighbour.
    int padding = 2;
    // While deferring, a picture of more pixels than this is rasterised this many a frame.
    int rasterPixelsPerFrame = 32768;
    // A shared page made beside the first is this share of a page tall, or twice or four times
    // that for a taller picture: 1 makes every page whole.
    int laterPageShare = 1;
};

// The game's atlas: a second shared page for the few pictures that do not fit on the first is a
// quarter of a page (4 MB, where a whole one took 16).
inline constexpr AtlasOptions kGameAtlasOptions{.laterPageShare = 4};

class SpriteAtlas {
    struct Entry;

public:
    // What an Acquire answered from a picture held, for a caller that asks for the same sprite at
    // the same size frame after frame: it is answered again without the look-up while no entry has
    // come or gone since.
    class KeptRegion {
        friend class SpriteAtlas;
        uint64_t version_ = 0;  // the entries' version it was found at; 0: nothing kept
        SpriteId id_ = 0;
        float pixelWidth_ = 0, pixelHeight_ = 0;
        bool grey_ = false;
        Entry* entry_ = nullptr;
    };

    // Called with a name that nothing has added yet; it may add it (AddSvg, AddImage...).
    using Loader = std::function<void(std::string_view name, SpriteAtlas& atlas)>;

    explicit SpriteAtlas(Renderer& renderer, AtlasOptions options = {});
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Adding a name again replaces its picture (its entries go at once).
    SpriteId AddSvg(std::string_view name, std::string svg);
    // The file is read on first use.
    SpriteId AddSvgFile(std::string_view name, std::string path);
    // Bitmaps keep their own pixels: one entry at their own size.
    SpriteId AddImage(std::string_view name, Image image);
    SpriteId AddImageFile(std::string_view name, std::string path);
    void SetLoader(Loader loader) { loader_ = std::move(loader); }

    // The sprite of that name, asking the loader when it is new; 0 when there is none.
    SpriteId Find(std::string_view name);
    // The same, with the atlas's own copy of the name, which stays as long as the atlas does (a
    // name added again keeps it): what holds a path found here need not copy it.
    struct Found {
        SpriteId id = 0;
        std::string_view keptName;
    };
    Found FindKept(std::string_view name);
    std::string_view Name(SpriteId id) const;
    // Size in the picture's own units (an SVG's width and height, a bitmap's pixels).
    Vec2 NaturalSize(SpriteId id);
    // The nine-slice border that the sprite's author gave it (zero: none), in the same units.
    void SetSlice(SpriteId id, SliceBorder slice);
    SliceBorder Slice(SpriteId id) const;
    // The most pixels along either side that the sprite is rasterised at (0: no limit), for a
    // picture with nothing finer than that (a soft glow): drawn larger, that picture is stretched.
    void SetLargest(SpriteId id, float pixels);

    // Starts a frame: entries used from here on are safe from eviction until the next call. Pages
    // beyond the budget go first (GiveBackPage).
    void BeginFrame();
    // The sprite as at least pixelWidth x pixelHeight on screen (its proportions kept, unless it is
    // drawn more than twice as wide or tall as they give), grey or in colour. Nothing for an unknown id or a
    // picture that can't be read (logged once).
    std::optional<TextureRegion> Acquire(SpriteId id, float pixelWidth, float pixelHeight, bool grey = false);
    // The same, answered from `kept` when it still holds, and keeping what a held picture answered.
    std::optional<TextureRegion> Acquire(SpriteId id, float pixelWidth, float pixelHeight, bool grey,
                                         KeptRegion& kept);
    // Starts making the picture that an Acquire at that size would draw, before anything draws it,
    // so that it is whole at its first draw: a large one a band a frame from the pixels that the
    // drawn pictures leave, kept waiting however long those take while its room stands, a small one
    // at once. Nothing when it is held or being made. For a picture whose size is known some time
    // before the busy frames that first draw it.
    void Prepare(SpriteId id, float pixelWidth, float pixelHeight, bool grey = false);
    // What PrepareOffPages does with a picture made a band a frame.
    enum class Large {
        // Nothing: its first draw starts its bands.
        Skipped,
        // Its stand-in, which the first draw makes at once while nothing of the sprite is held, and
        // its bands as frames with nothing else to make cut them: from that draw on each band is
        // sent to its room in the frame that would have rasterised it, when cut there, so the
        // picture comes whole in the frame it did, the same to the byte. A whole picture's worth
        // of memory held: for one sure to come in a busy frame.
        WithBands,
    };
    // Rasterises the picture that an Acquire at that size would make and keeps it off the pages:
    // that Acquire places it where it would have placed one rasterised then, so the pages, and what
    // is drawn from them, stay as they would have been. For a small picture whose first draw falls
    // in a busy frame some time later, and perhaps never. Nothing when it is held or made already.
    void PrepareOffPages(SpriteId id, float pixelWidth, float pixelHeight, bool grey = false,
                         Large large = Large::Skipped);
    // Pictures and bands made by PrepareOffPages and not sent yet.
    size_t OffPageCount() const;
    // Lets go of the pictures made by PrepareOffPages and not drawn yet, when what they were made
    // for has gone: nothing else does until the system is short of memory (Trim).
    void LetGoOffPages() {
        offPages_.clear();
        offPageBands_.clear();
    }
    // Empties every page not used this frame and lets go of the pictures made off the pages (the
    // system is short of memory).
    void Trim();
    // Empties and gives back every page, drawn or not, keeping the pictures made off the pages: for
    // a change of scene. The new scene's pictures would otherwise go into the room the last one's
    // left, a few on every page, and keep them all held.
    void StartPagesOver();
    // As the next frame starts, gives back the pictures on textures of their own that the frame
    // before it did not draw: for a screen gone that left a large picture nothing else draws (the
    // loading screen's backdrop, made again behind it at each change of scene). The shared pages
    // stay as they are, and with them what is drawn from them.
    void GiveBackUndrawnAloneAtNextFrame() { giveBackUndrawnAlone_ = true; }

    // While set, a large picture not held yet is made over the next frames, rasterPixelsPerFrame
    // pixels at a time, and Acquire answers with the nearest size of the sprite that is held (or a
    // small one made at once) until it is whole, so that no frame pays for the whole picture. One
    // that would take more than 64 frames is still made at once; one not drawn waits for the pixels
    // the ones drawn leave, and is dropped after 64 frames. Graphics sets it for the cameras it draws
    // every frame; canvases, cameras drawn on demand and a frame with a screenshot pending get every
    // picture whole at once.
    void SetDeferring(bool deferring) { deferring_ = deferring; }
    // Pictures being made a band at a time.
    size_t PendingCount() const { return pending_.size(); }

    // Changes whenever entries go, so holders of a region know to ask again.
    uint64_t Generation() const { return generation_; }
    // Unique across the atlases of the process, never 0: sprite ids are the atlas's own, so what
    // holds one notes which atlas it came from.
    uint64_t Serial() const { return serial_; }
    size_t PageCount() const;
    size_t EntryCount() const { return entries_.size(); }
    // Pictures rasterised or uploaded since the start: a measure of cache misses.
    uint64_t RasterCount() const { return rasterCount_; }
    // The page's texture, for debugging views and tests.
    TextureId PageTexture(size_t page) const;

    // Rasterised sizes step by a quarter octave, so a sprite growing in a tween is drawn again
    // at most every 19 %, and one within a step reuses what is there.
    static int SizeStep(float scale);
    static float StepScale(int step);

    // For tests: every upload of a picture fails, as a device's can.
    bool failUploads = false;

private:
    struct Source;
    struct Page;
    struct Entry {
        size_t page = 0;
        PixelRect rect;  // without the padding
        uint64_t lastUsed = 0;
        TextureRegion region;
        bool awaitingFirstDraw = false;  // made ahead, not drawn yet
    };

    // A page and the place on it of a picture with its padding.
    struct Spot {
        size_t page = 0;
        PixelRect at;
    };

    // The size steps of a rasterisation along each side; the same for a picture kept in proportion.
    struct Steps {
        int x = 0, y = 0;
    };

    // A picture being rasterised a band of rows a frame, straight into its room.
    struct Pending {
        uint64_t key = 0;
        SpriteId id = 0;
        bool grey = false;
        PixelSize size;                  // without its padding
        std::optional<Spot> spot;        // its room, taken when it was first asked for
        int rowsDone = 0;                // made and sent
        uint64_t asked = 0;              // the last frame that drew it (through a stand-in)
        bool prepared = false;           // asked for ahead of its first draw
        bool awaitingFirstDraw = false;  // asked for ahead and not drawn since
    };

    static uint64_t Key(SpriteId id, Steps steps, bool grey);
    // The steps and key that an Acquire of the sprite at that size looks up.
    static std::pair<Steps, uint64_t> KeyFor(SpriteId id, const Source& source, float pixelWidth,
                                             float pixelHeight, bool grey);
    // Whether the picture under the key, or the one a step larger that an Acquire also takes, is
    // held, without counting it as drawn.
    bool Holds(SpriteId id, Steps steps, bool grey, uint64_t key) const;
    // A large picture that is made a band a frame rather than at once.
    bool MadeInBands(const Source& source, Steps steps) const;
    static Steps StepsFor(Vec2 natural, float pixelWidth, float pixelHeight);
    // The steps kept within the source's largest size.
    static Steps Limited(const Source& source, Steps steps);
    Entry* Lookup(uint64_t key);
    // The sprite as Acquire gives it; `held` tells the entry when one already held answered.
    std::optional<TextureRegion> AcquireNoting(SpriteId id, float pixelWidth, float pixelHeight, bool grey,
                                               Entry** held);
    void EntriesChanged();
    const Entry* Rasterize(SpriteId id, Steps steps, bool grey, uint64_t key);
    // The picture under the key, rasterised and grey if asked, its padding around it; none when it
    // can't be made (the source then reports it).
    std::optional<Image> PictureFor(SpriteId id, Steps steps, bool grey);
    // Places a finished picture and keeps it under the key.
    const Entry* Keep(const Image& padded, uint64_t key);
    bool Send(size_t page, PixelRect at, const uint8_t* rgba, int pitch);
    // The entry for a picture whose pixels are in their room.
    Entry* KeepAt(const Spot& spot, uint64_t key);
    // The size of an SVG's picture at the steps, without its padding.
    static PixelSize RasterSize(Vec2 natural, Steps steps);
    // The steps of deferring a large picture: started, and something to draw meanwhile.
    std::optional<TextureRegion> Defer(SpriteId id, Steps steps, bool grey, uint64_t key);
    const Entry* StandIn(SpriteId id, Steps steps, bool grey);
    // The steps of the stand-in made at once for a picture at `steps` of which nothing is held.
    Steps StandInSteps(SpriteId id, Steps steps) const;
    // Whether any size of the sprite is held, in colour or grey.
    bool HoldsAnySize(SpriteId id, bool grey) const;
    // Rasterises the next bands of the pictures being made, those the last frame drew first, each
    // group oldest first, and keeps those now whole.
    void MakePending(long long pixels);
    bool MakeBand(Pending& pending, int rows);
    void PrepareLargeOffPages(SpriteId id, Steps steps, bool grey, uint64_t key);
    void PrepareBandsOffPages(SpriteId id, Steps steps, bool grey, uint64_t key);
    std::optional<Image> TakeHeldBand(uint64_t key, int firstRow, int rows, int height);
    void LetGo(const Pending& pending);
    // What is left of the picture being made under the key, made now; none when there is none.
    const Entry* MakeWhole(uint64_t key);
    // The picture at the steps' size, its padding already around it.
    std::optional<Image> PaddedPicture(Source& source, Steps steps);
    // Room for a picture with its padding: on a texture of its own, or on a shared page with room,
    // or on one emptied or made for it.
    std::optional<Spot> Reserve(int w, int h);
    std::optional<Spot> ReserveAlone(int w, int h);
    std::optional<Spot> ReserveShared(int w, int h);
    std::optional<Spot> RoomOnSharedPage(int w, int h);
    // A shared page with room for a picture of that height (with its padding).
    std::optional<size_t> FreshSharedPage(int h);
    int FreshSharedPageHeight(int h) const;
    static long long PixelsOf(int width, int height);
    // Whether the pages with that many pixels more would hold more than the budget.
    bool OverBudgetWith(long long pixels) const;
    size_t AddPage(TextureId texture, int width, int height, bool dedicated);
    void ReleasePage(size_t page);
    std::optional<size_t> EvictOldestPage();
    // Each page's: whether it holds a picture made ahead that nothing has drawn yet.
    std::vector<bool> AwaitingFirstDraw() const;
    void GiveBackPage();
    void GiveBackUndrawnAlone();
    std::vector<size_t> PagesInTheOrderToGiveBack() const;
    bool DrawnFitsElsewhere(size_t page) const;
    bool HoldsPending(size_t page) const;
    std::vector<long long> DrawnLastFrame() const;
    void EmptyPage(size_t page);
    // Stops the pictures being made a band a frame, and empties and gives back the pages that
    // `leave` picks.
    void GiveBackPagesWhere(const std::function<bool(const Page&)>& leave);
    void ForgetEntriesOf(SpriteId id);

    Renderer& renderer_;
    AtlasOptions options_;
    Loader loader_;
    std::vector<std::unique_ptr<Source>> sources_;  // [0] unused
    // Searched by the name as it is given: widgets and renderers look theirs up every frame.
    std::unordered_map<std::string, SpriteId, StringHash, std::equal_to<>> byName_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<uint64_t, Entry> entries_;
    uint64_t frame_ = 1;
    uint64_t generation_ = 0;
    // Changes whenever an entry comes or goes, or a sprite is replaced or found broken: what an
    // Acquire answers may then differ. Unique across atlases.
    uint64_t entriesVersion_;
    uint64_t serial_;
    uint64_t rasterCount_ = 0;
    bool warnedOverflow_ = false;
    std::vector<Pending> pending_;
    // Made ahead by PrepareOffPages, by key, with their padding: placed at their first Acquire.
    std::unordered_map<uint64_t, Image> offPages_;
    // The bands of large pictures made ahead, each with its padding as MakeBand sends it.
    struct HeldBands {
        int rowsEach = 0;
        std::vector<Image> bands;  // one taken is left empty
    };
    std::unordered_map<uint64_t, HeldBands> offPageBands_;
    bool deferring_ = false;
    bool giveBackUndrawnAlone_ = false;
};

}  // namespace engine
