/*
 * Compares the chosen hero with the one last handled on each update, and dresses the figure
 * through the shop's static Dress only when the two differ, which spares rebuilding the skin every
 * frame.
 */
#include "screens/MenuHeroFigure.h"

#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "platform/anim/SkeletonWidget.h"
#include "platform/engine/Reflection.h"
#include "screens/SkinShopManager.h"

void MenuHeroFigure::OnUpdate() {
  int hero = DataParam::currentHero;
  if (hero == worn_) return;
  worn_ = hero;
  DataController* data = DataController::instance.Get();
  dv::SkeletonWidget* widget = figure.Get();
  if (!data || !widget || hero < 0 || hero >= static_cast<int>(data->heroData.infos.size())) return;
  SkinShopManager::Dress(*widget, data->heroData.infos[static_cast<size_t>(hero)].nameSkin);
}

DV_COMPONENT(MenuHeroFigure) { type.Field("figure", &MenuHeroFigure::figure); }
