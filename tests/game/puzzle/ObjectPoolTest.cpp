/*
 * Checks the object pools that a manager builds when its object wakes: their sizes, the names of
 * their copies, which copy is handed out, growth when all are in use, and the clearing of the
 * pools together. Each test starts from a fresh PoolScene and reaches the pools through its
 * manager. A copy counts as free while it is inactive, so the tests steer a pool just by switching
 * copies on and off.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "game/puzzle/ObjectPooler.h"
#include "game/puzzle/ObjectPoolerManager.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv::test {
namespace {

// Only effectWaterFirePrefab gets a template, so the arrow pool has to take the path without one.
struct PoolScene {
  TestEngine t;
  ObjectPoolerManager* manager = nullptr;
  PoolScene() {
    const auto& roots = t.engine.templates().LoadText("effect.json", R"({ "objects": [ { "name": "Spark" } ] })");
    SceneObject* o = t.engine.CreateObject("Pools");
    o->SetActive(false);  // fields first, then the creation step
    manager = o->AddComponent<ObjectPoolerManager>();
    manager->effectWaterFirePrefab = Template(roots.front().get());
    o->SetActive(true);
  }
};

TEST(ObjectPoolTest, ManagersMakeTheirPoolsOnceWithTheirSizes) {
  PoolScene s;
  ASSERT_EQ(ObjectPoolerManager::Instance.Get(), s.manager);
  EXPECT_EQ(s.manager->AllPool.size(), 3u);
  EXPECT_EQ(s.manager->effectWaterFirePooler->PooledObjects.size(), 30u);
  EXPECT_EQ(s.manager->effectDestroyPooler->PooledObjects.size(), 30u);
  EXPECT_EQ(s.manager->arrowPooler->PooledObjects.size(), 5u);
  EXPECT_EQ(s.manager->effectWaterFirePooler->PooledObjects[0]->name(), "Spark");
  // Without a template a pool makes placeholders named after itself.
  EXPECT_EQ(s.manager->arrowPooler->PooledObjects[0]->name(), "arrowPooler PooledObject");
  EXPECT_TRUE(s.manager->object().keepAlive());

  // A second manager in a later scene removes itself; the first keeps serving.
  SceneObject* second = s.t.engine.CreateObject("MorePools");
  second->AddComponent<ObjectPoolerManager>();
  // The second object goes away with a frame, so the lookup by name has to wait for it.
  s.t.Frames(1);
  EXPECT_EQ(s.t.engine.FindObject("MorePools"), nullptr);
  EXPECT_EQ(ObjectPoolerManager::Instance.Get(), s.manager);
}

TEST(ObjectPoolTest, PoolsHandOutTheFirstFreeCopyAndGrowByOne) {
  PoolScene s;
  ObjectPooler& pool = *s.manager->effectWaterFirePooler;
  SceneObject* first = pool.GetPooledObject();
  EXPECT_EQ(pool.GetPooledObject(), first);  // not activated yet: still free
  // With copies 2 and 7 as the only free ones, the search must give the lower index.
  for (auto& copy : pool.PooledObjects) copy->SetActive(true);
  pool.PooledObjects[2]->SetActive(false);
  pool.PooledObjects[7]->SetActive(false);
  EXPECT_EQ(pool.GetPooledObject(), pool.PooledObjects[2].Get());
  pool.PooledObjects[2]->SetActive(true);
  pool.PooledObjects[7]->SetActive(true);
  SceneObject* extra = pool.GetPooledObject();  // all 30 in use: the 31st is made
  EXPECT_EQ(pool.PooledObjects.size(), 31u);
  EXPECT_EQ(extra, pool.PooledObjects[30].Get());
  EXPECT_FALSE(extra->activeSelf());
  EXPECT_TRUE(pool.CheckPoolerObjectActive());

  // Puts a second pool in use too, so the clear is seen to reach more than one.
  s.manager->arrowPooler->GetPooledObject()->SetActive(true);
  s.manager->ClearAllPool();
  EXPECT_FALSE(pool.CheckPoolerObjectActive());
  EXPECT_FALSE(s.manager->arrowPooler->CheckPoolerObjectActive());
  EXPECT_EQ(pool.PooledObjects.size(), 31u);  // sizes are kept
}

}  // namespace
}  // namespace dv::test
