/*
 * Checks how records whose members are listed with FIELDS turn into JSON text and back. The first
 * tests fill a record or read one from text, then compare whole output or single members, so key
 * order, number form and error wording are all fixed here. Reading lays a document over a value
 * that already exists: what the text lacks stays as it was. Later tests set members by name from
 * text, then share one object between AnyRecord holders and write it again and again into one
 * Json, whose earlier contents must not show in the new text.
 */
#include <gtest/gtest.h>

#include "engine/records/record_json.h"

using namespace engine;

namespace {

// The values are 0, 1, 2 and 40. The gap matters: tests use 3, 77 and 999 as values that have no
// name.
CB_ENUM(ECurrencyType, int, Gold, Gem, Stamina, MarineKit = 40)

struct WaveDataSO {
    // Tests build this record by position, as in WaveDataSO{9, {1, 2}, 1.5f}, so reordering the
    // members changes what those tests mean.
    int waveID = 0;
    std::vector<int> enemyIDs;
    float spawnDelays = 0;
    FIELDS(waveID, enemyIDs, spawnDelays)
};

struct StageRecord {
    int stageId = 0;
    // One byte wide, so 255 survives a round trip while 300 must be refused as out of range.
    uint8_t stars = 0;
    bool perfect = false;
    FIELDS(stageId, stars, perfect)
};

struct Progress {
    int64_t lastPlayed = 0;  // a packed date
    std::string nickname = "guest";
    std::vector<StageRecord> stages;
    // Writes its keys by name and in the order they were inserted, not by enum value.
    OrderedMap<ECurrencyType, int> wallet;
    std::optional<int> bestWave;
    // A plain enum member is written as its number and the EnumByName below as its name; reading
    // takes a name or a number for either.
    ECurrencyType favourite = ECurrencyType::Gold;
    EnumByName<ECurrencyType> shown = ECurrencyType::Gem;
    std::shared_ptr<WaveDataSO> wave;
    // JSON_NAMES below gives the member first and its JSON key second, so both writing and reading
    // use luckyEntrance.
    int luckyDungeonEntrance = 0;
    FIELDS(lastPlayed, nickname, stages, wallet, bestWave, favourite, shown, wave, luckyDungeonEntrance)
    JSON_NAMES(luckyDungeonEntrance = luckyEntrance)
};

}  // namespace

TEST(RecordJson, WritesFieldsInDeclarationOrder) {
    Progress p;
    p.lastPlayed = DateTime::Make(2025, 1, 2).ToBinary();
    p.stages = {{101, 3, true}};
    // Stamina (2) goes in before Gold (0), so output sorted by value would fail the comparison.
    p.wallet[ECurrencyType::Stamina] = 20;
    p.wallet[ECurrencyType::Gold] = 1000;
    p.favourite = ECurrencyType::MarineKit;
    p.luckyDungeonEntrance = 2;
    EXPECT_EQ(
        WriteJsonText(p),
        R"({"lastPlayed":5250399746427387904,"nickname":"guest","stages":[{"stageId":101,"stars":3,"perfect":true}],)"
        R"("wallet":{"Stamina":20,"Gold":1000},"bestWave":null,"favourite":40,"shown":"Gem","wave":null,"luckyEntrance":2})");
}

TEST(RecordJson, ReadsLeniently) {
    // Keys and enum names here differ in case from the declared ones, numbers arrive as texts, 1
    // stands for true, and unknown keys, even nested ones, are skipped without an error.
    Progress p = ReadJsonText<Progress>(R"({
        "LASTPLAYED": "5250399746427387904",
        "stages": [{"stageid": 7, "stars": "2", "perfect": 1, "unknown": {"deep": [1]}}],
        "wallet": {"gem": 10, "3": 5},
        "bestWave": 12.0,
        "favourite": "marinekit",
        "shown": 2,
        "wave": {"waveID": 4, "enemyIDs": null, "spawnDelays": "0.5"},
        "luckyEntrance": 3,
        "extra": "ignored"
    })");
    EXPECT_EQ(p.lastPlayed, 5250399746427387904);  // a numeric text, exact past 2^53
    EXPECT_EQ(p.nickname, "guest");                // absent keeps the default
    ASSERT_EQ(p.stages.size(), 1u);
    EXPECT_EQ(p.stages[0].stageId, 7);
    EXPECT_EQ(p.stages[0].stars, 2);
    EXPECT_TRUE(p.stages[0].perfect);
    EXPECT_EQ(p.wallet.GetOr(ECurrencyType::Gem, 0), 10);
    EXPECT_EQ(p.wallet.GetOr(static_cast<ECurrencyType>(3), 0), 5);  // an undeclared value survives
    EXPECT_EQ(p.bestWave, 12);
    EXPECT_EQ(p.favourite, ECurrencyType::MarineKit);
    EXPECT_EQ(p.shown, ECurrencyType::Stamina);
    ASSERT_TRUE(p.wave);
    EXPECT_EQ(p.wave->waveID, 4);
    EXPECT_TRUE(p.wave->enemyIDs.empty());  // null reads as an empty list
    EXPECT_EQ(p.wave->spawnDelays, 0.5f);
    EXPECT_EQ(p.luckyDungeonEntrance, 3);
}

namespace {
// A record is declared at namespace or class scope: its field list is a template.
struct Loadout {
    std::array<int, 3> slots{7, 8, 9};
    FIELDS(slots)
};
}  // namespace

TEST(RecordJson, FixedSlotsKeepWhatTheDocumentLacks) {
    // One element replaces slot 0 only; slots 1 and 2 keep their defaults 8 and 9.
    Loadout l = ReadJsonText<Loadout>(R"({"slots": [1]})");
    EXPECT_EQ(l.slots, (std::array<int, 3>{1, 8, 9}));
    SetFieldFromText(l, "slots", "[4, 5, 6]");
    EXPECT_EQ(l.slots, (std::array<int, 3>{4, 5, 6}));
    // A fourth element has no slot and is dropped without an error.
    EXPECT_EQ(WriteJsonText(ReadJsonText<Loadout>(R"({"slots": [1, 2, 3, 4]})")), R"({"slots":[1,2,3]})");
}

TEST(RecordJson, ReadingIntoAValueKeepsWhatTheDocumentLacks) {
    WaveDataSO wave{9, {1, 2}, 1.5f};
    FromJson(Json::Parse(R"({"spawnDelays": 2})"), wave);
    EXPECT_EQ(wave.waveID, 9);
    EXPECT_EQ(wave.enemyIDs, (std::vector<int>{1, 2}));
    EXPECT_EQ(wave.spawnDelays, 2.0f);
    // Integers from doubles round halves to even, as the rules of the game do.
    EXPECT_EQ(ReadJsonText<WaveDataSO>(R"({"waveID": 2.5})").waveID, 2);
    // Both halves are needed: cutting off would give 2 and 3, rounding up 3 and 4; only halves to
    // even gives 2 and 4.
    EXPECT_EQ(ReadJsonText<WaveDataSO>(R"({"waveID": 3.5})").waveID, 4);
}

TEST(RecordJson, ErrorsNameTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message starts with the path to the value: member names joined by points, array
    // positions counted from 0 in brackets, and map keys as if they were members.
    Case cases[] = {
        {R"({"stages": [{}, {"stars": "many"}]})",
         "stages[1].stars: expected a whole number, found text \"many\""},
        {R"({"stages": [{"stars": 300}]})", "stages[0].stars: number 300 is out of range for this field"},
        {R"({"favourite": "Diamond"})",
         "favourite: expected a member of ECurrencyType, found text \"Diamond\""},
        {R"({"wallet": {"Diamond": 1}})",
         "wallet.Diamond: the key \"Diamond\" is not a member of ECurrencyType"},
        {R"({"stages": {"a": 1}})", "stages: expected an array, found object"},
        {R"({"nickname": [1]})", "nickname: expected text, found array"},
        {R"({"wave": 5})", "wave: expected an object, found number"},
    };
    for (const Case& c : cases) {
        try {
            ReadJsonText<Progress>(c.text);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const RecordError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Text that is not well-formed JSON surfaces as the parser's JsonError, with no record field
    // involved.
    EXPECT_THROW(ReadJsonText<Progress>("{\"stages\": [}"), JsonError);
}

TEST(RecordJson, RoundTripsEveryFieldKind) {
    Progress p;
    p.lastPlayed = -1;
    p.nickname = "Ä \"quoted\"";
    p.stages = {{1, 1, false}, {2, 255, true}};
    // A key without a name must still come back as the same value, here with a negative amount.
    p.wallet[static_cast<ECurrencyType>(999)] = -7;
    // A zero that is present must stay apart from an empty optional, which is written as null.
    p.bestWave = 0;
    p.shown = static_cast<ECurrencyType>(77);  // no name: written as its number
    p.wave = std::make_shared<WaveDataSO>(WaveDataSO{1, {5, 6}, 0.1f});
    Progress back = ReadJsonText<Progress>(WriteJsonText(p));
    // Comparing texts covers the whole record, but something lost in the first write would be
    // missing from both, so two members are also compared directly below.
    EXPECT_EQ(WriteJsonText(back), WriteJsonText(p));
    EXPECT_EQ(back.shown, static_cast<ECurrencyType>(77));
    EXPECT_EQ(back.wave->spawnDelays, 0.1f);
}

namespace {
struct Widget {
    float speed = 1;
    bool visible = true;
    ECurrencyType currency = ECurrencyType::Gold;
    Color tint;
    Vec2 offset;
    std::vector<int> steps;
    std::string label;
    int* notData = nullptr;  // a field with no JSON form still has a name
    FIELDS(speed, visible, currency, tint, offset, steps, label, notData)
};
}  // namespace

TEST(RecordJson, FieldsByNameForTemplates) {
    Widget w;
    SetFieldFromText(w, "speed", "2.5");
    SetFieldFromText(w, "visible", "false");
    SetFieldFromText(w, "currency", "Stamina");
    SetFieldFromText(w, "tint", "#ff000080");
    SetFieldFromText(w, "offset", "10,-20");
    SetFieldFromText(w, "steps", "[1, 2, 3]");
    // The member's type decides how the text is read: "42" stays text here, though it looks like a
    // number.
    SetFieldFromText(w, "label", "42");
    EXPECT_EQ(w.speed, 2.5f);
    EXPECT_FALSE(w.visible);
    EXPECT_EQ(w.currency, ECurrencyType::Stamina);
    EXPECT_EQ(w.tint.A8(), 0x80);
    EXPECT_EQ(w.offset, (Vec2{10, -20}));
    EXPECT_EQ(w.steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w.label, "42");
    EXPECT_THROW(SetFieldFromText(w, "sped", "1"), RecordError);
    // The name is found, but a pointer to int has no JSON form to read into, so this throws just
    // as the misspelt name does.
    EXPECT_THROW(SetFieldFromText(w, "notData", "1"), RecordError);
    // Broken JSON is a RecordError on this path, whereas ReadJsonText lets the JsonError through.
    EXPECT_THROW(SetFieldFromText(w, "steps", "[1,"), RecordError);
    EXPECT_EQ(GetFieldJson(w, "tint").AsString(), "#ff000080");
    EXPECT_EQ(GetFieldJson(w, "steps").Dump(), "[1,2,3]");

    const RecordInfo& info = InfoOf<Widget>();
    EXPECT_EQ(info.Fields().size(), 8u);
    EXPECT_EQ(info.Find("currency")->kind, FieldKind::Enum);
    EXPECT_EQ(info.Find("currency")->enumNames->Count(), 4u);
    EXPECT_EQ(info.Find("steps")->kind, FieldKind::List);
    std::vector<std::string_view> names;
    // The lambda is generic because each member arrives with its own type; the order is that of
    // FIELDS.
    ForEachField(w, [&](std::string_view name, auto&) { names.push_back(name); });
    EXPECT_EQ(names.front(), "speed");
    EXPECT_EQ(names.back(), "notData");
}

TEST(AnyRecord, HoldersShareOneObject) {
    auto wave = std::make_shared<WaveDataSO>();
    AnyRecord queued = ShareRecord(wave);
    AnyRecord cached = queued;
    wave->waveID = 5;  // the feature changes the record after it was queued
    EXPECT_EQ(queued.Dump(), R"({"waveID":5,"enemyIDs":[],"spawnDelays":0.0})");
    // Reading through one holder changes the object they all share, so wave sees 6 without being
    // touched itself.
    cached.Read(Json::Parse(R"({"waveID": 6})"));
    EXPECT_EQ(wave->waveID, 6);
    EXPECT_EQ(queued.As<WaveDataSO>(), wave);
    // Asking for a type other than the one held gives null rather than a cast.
    EXPECT_EQ(queued.As<StageRecord>(), nullptr);
    EXPECT_TRUE(queued.SameRecord(cached));
    EXPECT_TRUE(AnyRecord().ToJson().IsNull());
}

namespace {
// Two fields under one JSON name write one member, the later's value.
struct OneNameTwice {
    int first = 1;
    int second = 2;
    FIELDS(first, second)
    JSON_NAMES(second = first)
};

// Builds records that differ in the parts that shape a document: array length, keys and their
// order, and null or present members. An odd number of stages sets bestWave and an even one leaves
// it null: 3 gives 3, 4 gives null.
Progress ProgressOfShape(int stages, std::vector<ECurrencyType> wallet, bool withWave, std::string nickname) {
    Progress p;
    p.nickname = std::move(nickname);
    for (int i = 0; i < stages; ++i) p.stages.push_back({100 + i, static_cast<uint8_t>(i % 4), i % 2 == 0});
    // The right side is evaluated before the key is inserted, so the amounts run 5, 15, 25 in the
    // order of the list.
    for (ECurrencyType kind : wallet) p.wallet[kind] = 10 * static_cast<int>(p.wallet.size()) + 5;
    if (withWave) p.wave = std::make_shared<WaveDataSO>(WaveDataSO{stages, {1, 2, stages}, 0.5f});
    p.bestWave = stages % 2 ? std::optional<int>(stages) : std::nullopt;
    p.shown = wallet.empty() ? ECurrencyType::Gem : wallet.front();
    return p;
}
}  // namespace

TEST(AnyRecord, AWriteOverAnEarlierDocumentGivesTheTextOfAFreshOne) {
    using enum ECurrencyType;
    const std::string longName = "a nickname longer than a string's own room";
    const std::vector<Progress> states = {
        ProgressOfShape(3, {Gold, Gem}, true, longName),
        ProgressOfShape(3, {Gold, Gem}, true, "short"),           // the same shape, a shorter text
        ProgressOfShape(5, {Gem, Gold}, false, longName + "!"),   // more stages, keys turned round
        ProgressOfShape(1, {Gem, Gold, Stamina}, true, ""),       // fewer stages, a key more
        ProgressOfShape(0, {}, false, longName),
        ProgressOfShape(4, {MarineKit}, true, "guest"),
    };
    // Holds the document of the previous state at each write, so a stage, key or piece of text
    // left over would show against WriteJsonText, which starts fresh.
    Json room;
    for (const Progress& state : states) {
        auto record = std::make_shared<Progress>(state);
        EXPECT_EQ(ShareRecord(record).Dump(room), WriteJsonText(state));
    }
    // A record of another type, and one whose two fields write one member, in the same room.
    EXPECT_EQ(ShareRecord(WaveDataSO{7, {1}, 2}).Dump(room), R"({"waveID":7,"enemyIDs":[1],"spawnDelays":2.0})");
    // The first pass writes over a WaveDataSO document, the second over its own; the shared member
    // must come out once, as 2, both times.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ShareRecord(OneNameTwice{}).Dump(room), R"({"first":2})");
    EXPECT_EQ(AnyRecord().Dump(room), "null");
}

TEST(AnyRecord, AWriteOfTheSameShapeKeepsTheDocumentsRoom) {
    auto record = std::make_shared<Progress>(ProgressOfShape(3, {ECurrencyType::Gold}, true, "first name, a long one"));
    const AnyRecord shared = ShareRecord(record);
    Json room;
    shared.Dump(room);
    // These addresses are taken after the first write; finding them unchanged after the second
    // shows that the array and the text were filled in place.
    const Json* stages = room["stages"].AsArray().data();
    const char* nickname = room["nickname"].AsString().data();
    // At 20 characters it fits the room of the earlier 22, so the text has no need to move.
    record->nickname = "second name, as long";
    record->stages[1].stars = 3;
    EXPECT_EQ(shared.Dump(room), WriteJsonText(*record));
    EXPECT_EQ(room["stages"].AsArray().data(), stages);
    EXPECT_EQ(room["nickname"].AsString().data(), nickname);
}
