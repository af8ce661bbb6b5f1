/*
 * Covers a last-in, first-out store of reusable objects and the static registry that finds such
 * stores by name. A pool refuses an object it already holds or has no room for, and returns null
 * when the entry it takes off is dead or of the wrong type. The registry answers in order of
 * registration, which the last test changes by removing a pool and registering it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "framework/pool/base_pool.h"
#include "framework/pool/pool_manager.h"
#include "support/engine_fixture.h"

using Zeph::BasePool;
using Zeph::PoolManager;

namespace {

class PoolTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The base setup comes first, because the pool is created in its world.
        EngineFixture::SetUp();
        pool = world().CreateObject("Pool")->AddComponent<BasePool>();
    }
    std::vector<eng::SceneObject*> Objects(int n) {
        std::vector<eng::SceneObject*> out;
        for (int i = 0; i < n; ++i) out.push_back(world().CreateObject("o" + std::to_string(i)));
        return out;
    }
    BasePool* pool = nullptr;
};

} // namespace

TEST_F(PoolTest, RefusesDuplicatesAndPushesBeyondTheLimit) {
    // One object more than a pool takes without an explicit limit.
    auto objs = Objects(31);
    EXPECT_TRUE(pool->PushObject(objs[0]));
    EXPECT_FALSE(pool->PushObject(objs[0]));
    EXPECT_EQ(pool->Count(), 1);
    // The pool already holds objs[0], so objs[1] to objs[29] bring it to 30 and objs[30] finds no
    // room.
    pool->PushObjects(objs); // the duplicate and the 31st are refused, the rest taken
    EXPECT_EQ(pool->Count(), 30);
    EXPECT_FALSE(pool->PushObject(objs[30]));
    EXPECT_EQ(pool->PopObject<eng::SceneObject>(), objs[29]);
}

TEST_F(PoolTest, PopsLastInFirstOutAndDropsWhatItCannotHandOut) {
    EXPECT_EQ(pool->PopObject<eng::SceneObject>(), nullptr);
    auto objs = Objects(3);
    pool->PushObjects(objs);
    pool->PushObject(objs[0]->transform());
    // The newest is a transform, not a scene object: dropped, nothing handed out.
    EXPECT_EQ(pool->PopObject<eng::SceneObject>(), nullptr);
    // The failed pop used up the transform's entry, so the three scene objects are left.
    EXPECT_EQ(pool->Count(), 3);
    // Destroyed while held: the entry comes back empty and the caller makes a new one.
    eng::Destroy(objs[2]);
    // A dead entry is consumed too, which is why the next pop reaches objs[1] instead of giving
    // null again.
    EXPECT_EQ(pool->PopObject<eng::SceneObject>(), nullptr);
    EXPECT_EQ(pool->PopObject<eng::SceneObject>(), objs[1]);
    // The requested type may be a base class of what is held.
    EXPECT_EQ(pool->PopObject<eng::Object>(), objs[0]);
    EXPECT_EQ(pool->Count(), 0);
}

TEST_F(PoolTest, ShrinkingTheLimitKeepsTheOldest) {
    struct Case {
        int held, limit, kept;
    };
    // With 20 held and a limit of 10, the ten newest go and objs[9] becomes the top. A negative
    // limit is reported back as given but holds nothing, just like zero.
    for (Case c : {Case{20, 10, 10}, Case{5, 10, 5}, Case{3, 0, 0}, Case{3, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.held << " held, limit " << c.limit);
        // Without this, the nine objects left over from the first case after its pop would be
        // counted in the second.
        pool->Clear();
        pool->Setup("Pool");
        auto objs = Objects(c.held);
        pool->PushObjects(objs);
        pool->SetLimit(c.limit);
        EXPECT_EQ(pool->Count(), c.kept);
        EXPECT_EQ(pool->Limit(), c.limit);
        // With nothing kept there is no top entry, and the index c.kept - 1 would be out of range.
        if (c.kept) {
            EXPECT_EQ(pool->PopObject<eng::SceneObject>(), objs[size_t(c.kept - 1)]);
        }
    }
    // Growing it keeps everything.
    pool->Clear();
    pool->Setup("Pool", 2);
    pool->PushObjects(Objects(2));
    pool->SetLimit(5);
    EXPECT_EQ(pool->Count(), 2);
}

TEST_F(PoolTest, DescribesItselfWithItsObjectsTexts) {
    EXPECT_EQ(pool->ToString(), "[Count : 0, List : []");
    auto objs = Objects(2);
    pool->PushObjects(objs);
    // A pool can hold a component, even itself. Its text carries the type after the object's name,
    // whereas a scene object gives its name alone.
    pool->PushObject(pool);
    EXPECT_EQ(pool->ToString(), "[Count : 3, List : [o0, o1, Pool (BasePool)]");
}

TEST_F(PoolTest, GetPoolReturnsTheFirstRegisteredLivePoolOfThatName) {
    pool->Setup("Sounds");
    BasePool* second = world().CreateObject("Second")->AddComponent<BasePool>();
    second->Setup("Sounds");
    EXPECT_EQ(PoolManager::GetPool("Sounds"), pool);
    EXPECT_EQ(PoolManager::GetPool("sounds"), nullptr); // case-sensitive
    EXPECT_EQ(PoolManager::GetPool("Absent"), nullptr);

    // Removing the first pool uncovers the second one, which has the same name.
    PoolManager::UnRegisterPool(pool);
    EXPECT_EQ(PoolManager::GetPool("Sounds"), second);
    PoolManager::RegisterPool(pool); // now registered after the second one
    EXPECT_EQ(PoolManager::GetPool("Sounds"), second);
    eng::Destroy(second->sceneObject()); // a destroyed pool is never handed out
    // The lookup passes over the destroyed pool and goes on to the next one of that name.
    EXPECT_EQ(PoolManager::GetPool("Sounds"), pool);
}
