/*
 * Takes a snapshot of the running game as ordered JSON after a frame and prints it when it differs
 * from the last one printed. AfterFrame gathers the fields, dumps them to text and compares that
 * with last_, then prints them with the time in front. last_ and lastAt_ change only when a line
 * goes out, so they describe the last printed line, not the last frame examined.
 */
#include "app/StateLine.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ObjectLocator.h"
#include "game/levelplay/GameManager.h"
#include "game/levelplay/PausePanel.h"
#include "game/puzzle/StickBarrier.h"
#include "persistence/Utils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SdlWindowBackend.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

namespace dv {

namespace {
constexpr double kMinInterval = 0.1;  // seconds between lines while things keep moving

nlohmann::ordered_json Point(Vector2 p) { return {std::lround(p.x), std::lround(p.y)}; }
}  // namespace

void StateLine::AfterFrame(Engine& engine, const SdlWindowBackend& window) {
  double now = engine.clock().unscaledTime();
  // lastAt_ starts at -1, so the first call is not held back. A change inside the interval is not
  // lost: last_ still holds the old text, so a later call finds the difference, unless the state
  // has gone back by then.
  if (lastAt_ >= 0 && now - lastAt_ < kMinInterval) return;
  nlohmann::ordered_json s;
  s["scene"] = engine.scenes().activeScene();
  s["level"] = Utils::LEVEL_INDEX;
  s["coins"] = Utils::currentCoin;
  s["music"] = Utils::isMusicOn;
  std::string panel, state;
  if (GameManager* game = GameManager::Instance.Get()) {
    state = FieldTypeOf<GameManager::GAMESTATE>().Write(&game->gameState).get<std::string>();
    ImageWidget* outcome = game->gPanelWin.Get();
    // One panel serves both outcomes, so its picture decides; with no loseSp, an open panel counts
    // as a win.
    if (outcome && outcome->object().activeInHierarchy())
      panel = game->loseSp && outcome->sprite.art() == game->loseSp.art() ? "lose" : "win";
  }
  s["panel"] = panel;
  s["state"] = state;  // the level's game state (BEGIN, PLAYING, WIN, LOSE), or empty outside play
  PausePanel* pause = engine.FindComponent<PausePanel>(false);
  s["paused"] = pause && pause->paused();
  s["fullscreen"] = window.fullscreen();

  // Buttons a click at their centre reaches now: covered or hidden ones are left out.
  UiSystem& ui = engine.Extension<UiSystem>();
  nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
  std::vector<ButtonWidget*> found;
  for (const auto& root : engine.roots()) root->GetComponentsInChildren<ButtonWidget>(found);
  for (ButtonWidget* b : found) {
    auto* layout = b->GetComponent<RectLayout>();
    if (!layout || !b->isActiveAndEnabled()) continue;
    Vector2 centre = layout->world().Apply(layout->rect().center());
    // Names are the keys: of two reachable buttons with one name, the later one found stays.
    if (ui.HandlerAt(centre) == b) buttons[b->object().name()] = Point(window.FromField(centre));
  }
  s["buttons"] = std::move(buttons);
  nlohmann::ordered_json pins = nlohmann::ordered_json::object();
  std::vector<StickBarrier*> sticks;
  for (const auto& root : engine.roots()) root->GetComponentsInChildren<StickBarrier>(sticks);
  for (StickBarrier* pin : sticks) {
    Vector2 at;
    if (LocateObjectCentre(engine, pin->object().Path(), at)) pins[pin->object().name()] = Point(window.FromField(at));
  }
  s["pins"] = std::move(pins);

  std::string line = s.dump();
  if (line == last_) return;
  last_ = line;
  lastAt_ = now;
  // The time is left out of the comparison, or nearly every frame would count as a change. It is
  // rounded to milliseconds: 12.34567 gives 12.346.
  nlohmann::ordered_json out = {{"t", std::round(now * 1000) / 1000}};
  out.update(s);
  out_ << out.dump() << std::endl;
}

}  // namespace dv
