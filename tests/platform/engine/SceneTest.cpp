#include <gtest/gtest.h>

#include "TestComponents.h"
#include "TestSupport.h"
#include "platform/engine/SceneManager.h"

namespace dv::test {
namespace {

std::vector<std::string> RootNames(const Engine& e) {
  std::vector<std::string> names;
  for (const auto& r : e.roots()) names.push_back(r->name());
  return names;
}

TEST(SceneTest, ALoadCompletesNextFrameKeepsKeepAliveObjectsAndDestroysTheRest) {
  TestEngine t;
  HookLog().clear();
  ASSERT_TRUE(t.engine.scenes().LoadScene("First"));
  EXPECT_TRUE(t.engine.roots().empty());  // asynchronous
  t.Frames(1);
  EXPECT_EQ(RootNames(t.engine), (std::vector<std::string>{"Keeper", "Level"}));
  EXPECT_EQ(t.engine.scenes().activeScene(), "First");
  Ref<SceneObject> pin = t.engine.FindObject("Level/Pin");
  ASSERT_TRUE(pin);

  HookLog().clear();
  ASSERT_TRUE(SceneManager::Load("Second"));
  t.Frames(1);
  EXPECT_FALSE(pin);
  EXPECT_EQ(RootNames(t.engine), (std::vector<std::string>{"Keeper", "Menu", "Title"}));
  auto& log = HookLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "pin1.OnDestroy"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "keeper.OnDestroy"), log.end());
  // References between the scene's roots point at the new copies.
  auto* linker = t.engine.FindObject("Menu")->GetComponent<Linker>();
  EXPECT_EQ(linker->target.Get(), t.engine.FindObject("Title"));

  // Loading the first scene again brings a fresh Level, and Keeper stays single.
  ASSERT_TRUE(t.engine.scenes().LoadScene("First"));
  t.Frames(1);
  EXPECT_EQ(RootNames(t.engine), (std::vector<std::string>{"Keeper", "Keeper", "Level"}));
}

TEST(SceneTest, AnUnknownOrBrokenSceneIsRefusedWithItsName) {
  TestEngine t;
  LogCapture log;
  EXPECT_FALSE(t.engine.scenes().LoadScene("Nowhere"));
  EXPECT_TRUE(log.Contains(LogType::Error, "scene \"Nowhere\" not found"));
  EXPECT_FALSE(t.engine.scenes().LoadScene("../templates/unit"));
  EXPECT_FALSE(t.engine.scenes().loadPending());
}

// Leaves an object behind when destroyed, as a careless effect would; with `chain`
// what it leaves does the same.
struct Litterer : Component {
  bool chain = false;
  void OnDestroy() override {
    SceneObject* litter = object().engine()->CreateObject("Litter");
    if (chain) litter->AddComponent<Litterer>()->chain = true;
  }
};

TEST(SceneTest, ObjectsMadeByDestroyHooksDuringALoadAreDestroyedToo) {
  for (bool chain : {false, true}) {
    TestEngine t;
    LogCapture log;
    t.engine.CreateObject("Effect")->AddComponent<Litterer>()->chain = chain;
    ASSERT_TRUE(t.engine.scenes().LoadScene("Second"));
    t.Frames(1);
    std::vector<std::string> names = RootNames(t.engine);
    if (!chain) {
      EXPECT_EQ(names, (std::vector<std::string>{"Menu", "Title"}));
      EXPECT_EQ(log.Count(LogType::Warning), 0);
    } else {
      // Endless litter is cut off with a line, and the scene still loads (and the
      // engine still shuts down).
      EXPECT_TRUE(log.Contains(LogType::Warning, "destroy hooks")) << chain;
      EXPECT_NE(std::find(names.begin(), names.end(), "Menu"), names.end());
      EXPECT_LE(std::count(names.begin(), names.end(), "Litter"), 1);
    }
  }
}

TEST(SceneTest, AnObjectMovedLastAmongItsSiblingsKeepsItsParentAndTheOthersOrder) {
  TestEngine t;
  SceneObject* canvas = t.engine.CreateObject("Canvas");
  for (const char* name : {"A", "B", "C"}) t.engine.CreateObject(name, canvas);
  t.engine.CreateObject("Other");
  auto names = [](const SceneObject& parent) {
    std::vector<std::string> out;
    for (const auto& c : parent.children()) out.push_back(c->name());
    return out;
  };
  canvas->Find("A")->SetAsLastSibling();
  EXPECT_EQ(names(*canvas), (std::vector<std::string>{"B", "C", "A"}));
  canvas->Find("A")->SetAsLastSibling();  // already last
  EXPECT_EQ(names(*canvas), (std::vector<std::string>{"B", "C", "A"}));
  canvas->SetAsLastSibling();  // a root among the roots
  EXPECT_EQ(RootNames(t.engine), (std::vector<std::string>{"Other", "Canvas"}));
}

}  // namespace
}  // namespace dv::test
