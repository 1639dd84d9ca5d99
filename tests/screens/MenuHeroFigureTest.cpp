#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "persistence/DataParam.h"
#include "platform/anim/SkeletonWidget.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/PreferenceStore.h"
#include "screens/MenuController.h"
#include "screens/MenuHeroFigure.h"

namespace {

// The art every slot of the figure shows, in slot order.
std::string Worn(dv::SkeletonWidget& figure) {
  std::string art;
  for (const auto& slot : figure.skeleton().slots()) art += (slot.attachment ? slot.attachment->art : "-") + ";";
  return art;
}

TEST(MenuHeroFigureTest, TheMenusHeroWearsTheChosenHeroAndChangesWithIt) {
  auto store = dv::PreferenceStore::OpenInMemory();
  dv::Engine engine{dv::EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  bool once = MenuController::Once;
  MenuController::Once = true;
  DataParam::currentHero = 0;
  ASSERT_TRUE(engine.scenes().LoadScene("MainMenu"));
  engine.Frame(dv::test::kFrame);
  MenuController::Once = once;
  dv::SceneObject* hero = engine.FindObject("Canvas/Menu/HeroStage/Hero");
  ASSERT_NE(hero, nullptr);
  MenuHeroFigure* figure = hero->GetComponent<MenuHeroFigure>();
  ASSERT_NE(figure, nullptr);
  std::string rookie = Worn(*figure->figure);

  DataParam::currentHero = 1;
  engine.Frame(dv::test::kFrame);
  std::string ranger = Worn(*figure->figure);
  EXPECT_NE(ranger, rookie);
  DataParam::currentHero = 0;
  engine.Frame(dv::test::kFrame);
  EXPECT_EQ(Worn(*figure->figure), rookie);
}

}  // namespace
