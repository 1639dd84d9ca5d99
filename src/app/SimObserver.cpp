/*
 * Turns the changes in a running game into report events by polling: AfterFrame compares what the
 * game holds now with what was remembered at the last call, and appends an event where they
 * differ. Panels are looked at first, then the game state, then the pins, key pins and ropes of
 * the current level. When the level object changes, Watch remembers its condition afresh, and
 * later changes are measured from there.
 */
#include "app/SimObserver.h"

#include <cmath>

#include "game/levelplay/GameManager.h"
#include "game/puzzle/RopeNode.h"
#include "game/puzzle/StickBarrier.h"
#include "platform/engine/Engine.h"
#include "platform/ui/ImageWidget.h"

namespace dv {

void SimObserver::Add(Engine& engine, const char* type, const std::string& name) {
  double t = std::round(engine.clock().time() * 1000.0) / 1000.0;
  events_.push_back({{"t", t}, {"type", type}, {"name", name}});
}

void SimObserver::Watch(Engine& engine) {
  pins_.clear();
  ropes_.clear();
  GameManager* game = GameManager::Instance.Get();
  MapLevelManager* map = game ? game->mapLevel.Get() : nullptr;
  map_ = map;
  keysLeft_ = map ? map->lstAllStick.size() : 0;
  if (!map) return;
  std::vector<StickBarrier*> pins;
  map->object().GetComponentsInChildren(pins, true);
  // The present state is the baseline: a pin already moving or hidden when the level is first seen
  // yields no event.
  for (StickBarrier* p : pins) pins_.push_back({p, p->beginMove, p->object().activeSelf()});
  std::vector<RopeNode*> nodes;
  map->object().GetComponentsInChildren(nodes, true);
  for (RopeNode* n : nodes) {
    SceneObject* parent = n->gRopeParent.Get();
    bool known = false;
    // Links of one rope share a parent, so five links under one parent become one entry and give
    // one rope_cut.
    for (const Rope& r : ropes_) known |= r.parent == parent;
    if (parent && !known) ropes_.push_back({parent, false});
  }
}

void SimObserver::Panel(Engine& engine, const char* kind) {
  double t = std::round(engine.clock().time() * 1000.0) / 1000.0;
  events_.push_back({{"t", t}, {"type", "panel"}, {"kind", kind}});
  anyPanel_ = true;
  // The first win or lose stands; a no-video panel sets anyPanel_ but leaves the outcome open for
  // a later panel.
  if (outcome_ == "none" && std::string(kind) != "novideo") {
    outcome_ = kind;
    outcomeAt_ = t;
  }
}

// The outcome panel tells its look by the loss sprite; the no-video panel is reported too.
void SimObserver::WatchPanels(Engine& engine) {
  GameManager* game = GameManager::Instance.Get();
  // A new GameManager starts with both panels taken as closed, so one already open in it is still
  // reported.
  if (game != game_) {
    game_ = game;
    outcomePanel_ = noVideoPanel_ = false;
  }
  if (!game) return;
  ImageWidget* panel = game->gPanelWin.Get();
  bool open = panel && panel->object().activeInHierarchy();
  if (open && !outcomePanel_) {
    bool loss = game->loseSp && panel->sprite.art() == game->loseSp.art();
    Panel(engine, loss ? "lose" : "win");
  }
  outcomePanel_ = open;
  SceneObject* noVideo = game->NoAds.Get();
  bool noVideoOpen = noVideo && noVideo->activeInHierarchy();
  if (noVideoOpen && !noVideoPanel_) Panel(engine, "novideo");
  noVideoPanel_ = noVideoOpen;
}

void SimObserver::AfterFrame(Engine& engine) {
  WatchPanels(engine);
  GameManager* game = GameManager::Instance.Get();
  // state_ outlives a GameManager: a new one in the same state as the last adds no event.
  if (game && static_cast<int>(game->gameState) != state_) {
    state_ = static_cast<int>(game->gameState);
    double t = std::round(engine.clock().time() * 1000.0) / 1000.0;
    events_.push_back({{"t", t}, {"type", "state"}, {"state", FieldTypeOf<GameManager::GAMESTATE>().Write(&game->gameState)}});
  }
  const void* map = game ? static_cast<const void*>(game->mapLevel.Get()) : nullptr;
  // This comes before the loops below, so they do not compare the new level with the old one's
  // pins and ropes.
  if (map != map_) Watch(engine);
  for (Pin& p : pins_) {
    StickBarrier* pin = p.pin.Get();
    if (!pin) continue;
    if (pin->beginMove && !p.moving) Add(engine, "pin_started", pin->object().name());
    p.moving = pin->beginMove;
    bool active = pin->object().activeSelf();
    if (p.active && !active) Add(engine, "pin_retired", pin->object().name());
    p.active = active;
  }
  // The last key pin gone: from here the hero may walk.
  if (auto* level = game ? game->mapLevel.Get() : nullptr) {
    size_t left = level->lstAllStick.size();
    // Counts of 2, 1, 0 give one event, at 0; a level that starts with no key pins gives none.
    if (keysLeft_ > 0 && left == 0) Add(engine, "keys_gone", level->object().name());
    keysLeft_ = left;
  }
  for (Rope& r : ropes_) {
    SceneObject* parent = r.parent.Get();
    if (!parent || r.cut) continue;
    // A cut rope has every link hidden.
    bool anyActive = false;
    // Each link's own flag is read, so hiding only the parent is not taken for a cut.
    for (const auto& child : parent->children()) anyActive |= child->activeSelf();
    if (!anyActive) {
      r.cut = true;
      Add(engine, "rope_cut", parent->name());
    }
  }
}

}  // namespace dv
