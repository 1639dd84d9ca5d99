/*
 * Checks on the shipped menu that the hero figure follows the chosen hero while the menu is open.
 * The figure's look is reduced to one string, which is compared as the static
 * DataParam::currentHero changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShippedMenu.h"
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
  // An empty slot still adds "-;", so the same art in a different slot gives a different string.
  for (const auto& slot : figure.skeleton().slots()) art += (slot.attachment ? slot.attachment->art : "-") + ";";
  return art;
}

TEST(MenuHeroFigureTest, TheMenusHeroWearsTheChosenHeroAndChangesWithIt) {
  dv::test::ShippedMenu m;
  DataParam::currentHero = 0;
  m.Load();
  dv::SceneObject* hero = m.engine.FindObject("Canvas/Menu/HeroStage/Hero");
  ASSERT_NE(hero, nullptr);
  MenuHeroFigure* figure = hero->GetComponent<MenuHeroFigure>();
  ASSERT_NE(figure, nullptr);
  std::string rookie = Worn(*figure->figure);

  DataParam::currentHero = 1;
  m.Frames(1);
  std::string ranger = Worn(*figure->figure);
  EXPECT_NE(ranger, rookie);
  DataParam::currentHero = 0;
  m.Frames(1);
  EXPECT_EQ(Worn(*figure->figure), rookie);
}

}  // namespace
