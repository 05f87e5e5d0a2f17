/*
 * Checks how objects die and what handles to them see afterwards. Destroy only marks an object and
 * FlushDestroyed carries it out, while DestroyImmediate does so on the spot; from then on a Ref
 * tests false and throws MissingObject when read. The tests share the process-wide object
 * bookkeeping, so they destroy what they create.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/object/type_name.h"

namespace engine {
namespace {

struct Thing : Object {
    int value = 5;
};

TEST(Ref, StaysAliveUntilTheEndOfFrameThenDies) {
    auto* thing = new Thing();
    Ref<Thing> ref = thing;
    thing->Destroy();
    thing->Destroy();  // twice is harmless
    EXPECT_TRUE(ref);
    EXPECT_TRUE(thing->IsDestroyPending());
    EXPECT_EQ(ref->value, 5);

    // The object is still readable up to this call, which stands for the end of the frame.
    Object::FlushDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_THROW((void)ref->value, MissingObject);
    EXPECT_THROW((void)*ref, MissingObject);
}

TEST(Ref, ADeadHandleNamesItsTypeAsTheSourceWritesIt) {
    auto* thing = new Thing();
    Ref<Thing> ref = thing;
    thing->DestroyImmediate();
    try {
        (void)ref->value;
        // Reached only if the read above did not throw.
        FAIL() << "a dead handle let its object be read";
    } catch (const MissingObject& missing) {
        EXPECT_STREQ(missing.what(),
                     "The engine::(anonymous namespace)::Thing this handle names was destroyed");
    }
}

template <class T>
struct Holder {
    struct Inner {};
};

// Starts from typeid names, whose form is the compiler's own. Shortening must not cut at the last
// "::" blindly: in Holder<engine::(anonymous namespace)::Thing> that one lies inside the template
// argument, and the result would be "Thing>".
TEST(TypeName, AShortNameDropsTheQualificationButNotATemplatesArguments) {
    struct Case {
        const char* typeInfoName;
        const char* readable;
        const char* shortName;
    };
    const Case cases[] = {
        {typeid(Thing).name(), "engine::(anonymous namespace)::Thing", "Thing"},
        {typeid(std::out_of_range).name(), "std::out_of_range", "out_of_range"},
        {typeid(Holder<Thing>::Inner).name(),
         "engine::(anonymous namespace)::Holder<engine::(anonymous namespace)::Thing>::Inner", "Inner"},
        {typeid(Holder<Thing>).name(),
         "engine::(anonymous namespace)::Holder<engine::(anonymous namespace)::Thing>",
         "Holder<engine::(anonymous namespace)::Thing>"},
        {typeid(int).name(), "int", "int"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadableTypeName(c.typeInfoName), c.readable);
        EXPECT_EQ(ShortTypeName(c.typeInfoName), c.shortName);
    }
}

TEST(Ref, DefaultAndNullHandlesAreDead) {
    Ref<Thing> none;
    Ref<Thing> null = nullptr;
    EXPECT_FALSE(none);
    EXPECT_FALSE(null);
    EXPECT_THROW((void)none->value, MissingObject);
}

TEST(Ref, AReusedSlotDoesNotReviveAnOldHandle) {
    auto* first = new Thing();
    Ref<Thing> old = first;
    first->DestroyImmediate();
    auto* second = new Thing();  // likely takes the freed slot
    // Must hold whether or not the slot was reused. If it was, the handle needs more than the slot
    // to tell the two objects apart.
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<Thing>(second));
    EXPECT_NE(old, Ref<Thing>(second));
    second->DestroyImmediate();
}

TEST(Ref, ConvertsToABaseAndCastsBack) {
    auto* thing = new Thing();
    Ref<Object> base = Ref<Thing>(thing);
    EXPECT_EQ(base.As<Thing>().Get(), thing);
    thing->DestroyImmediate();
    EXPECT_FALSE(base.As<Thing>());
}

TEST(ObjectPin, KeepsTheMemoryReadableAfterDestruction) {
    // Compared as a difference, because objects from elsewhere may be alive too.
    std::size_t before = Object::LiveCount();
    auto* thing = new Thing();
    {
        ObjectPin pin(thing);
        thing->DestroyImmediate();
        EXPECT_TRUE(thing->IsDestroyed());
        EXPECT_EQ(thing->value, 5);  // would be a use after free under ASan without the pin
        // A pinned object still counts as live although it is destroyed. The count drops when the
        // pin leaves its block.
        EXPECT_EQ(Object::LiveCount(), before + 1);
    }
    EXPECT_EQ(Object::LiveCount(), before);
}

TEST(Object, DestructionsRequestedDuringTheFlushRunInTheSameFlush) {
    struct Chain : Object {
        Object* next = nullptr;
        void OnDestroyed() override {
            // Asks for b's destruction while the flush is already running on a. One FlushDestroyed
            // has to take in such late requests, leaving none pending.
            if (next) next->Destroy();
            Object::OnDestroyed();
        }
    };
    auto* a = new Chain();
    auto* b = new Chain();
    a->next = b;
    Ref<Chain> rb = b;
    a->Destroy();
    Object::FlushDestroyed();
    EXPECT_FALSE(rb);
    EXPECT_EQ(Object::PendingDestroyCount(), 0u);
}

TEST(Object, SpawnVersionTellsPooledLivesApart) {
    auto* pooled = new Thing();
    uint32_t first = pooled->SpawnVersion();
    // Marks a new life without destroying the object, so handles stay valid and the version is
    // what tells the lives apart.
    pooled->NextSpawnVersion();
    EXPECT_NE(pooled->SpawnVersion(), first);
    EXPECT_TRUE(Ref<Thing>(pooled));  // a pooled object is never destroyed between lives
    pooled->DestroyImmediate();
}

}  // namespace
}  // namespace engine
