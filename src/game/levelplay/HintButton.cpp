/*
 * Works out which step of the level's stored solution the player has still to make and holds a
 * hand sprite over it for a few seconds. The solution is read on the first press that finds a
 * level, and turned into a list of moves. Progress isn't recorded: each query compares the moves
 * with the pins and ropes as they now stand, so moves the player made unaided count too. A press
 * shows the first unmade move at once while free hints last, and otherwise queues a rewarded video
 * whose reward shows it. The frame update then pulses the hand and hides it when time runs out or
 * the move is made.
 */
#include "game/levelplay/HintButton.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/MainThreadQueue.h"
#include "game/levelplay/GameManager.h"
#include "game/levelplay/MapLevelManager.h"
#include "game/puzzle/RopeNode.h"
#include "game/puzzle/StickBarrier.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

namespace {
// A cut counts as made once no link of a rope is left this close to where it was shown.
constexpr float kRopeReach = 0.45f;
// A tap counts as made once the pin nearest to it (within this) has moved.
constexpr float kTapReach = 0.8f;

StickBarrier* FindPin(MapLevelManager& map, const std::string& name) {
  std::vector<StickBarrier*> pins;
  map.object().GetComponentsInChildren(pins, true);
  for (StickBarrier* p : pins)
    if (p->object().name() == name) return p;
  return nullptr;
}

// The middle of the collider's bounds while it is in the physics world, else the object's own
// position, which need not be the middle of what is seen.
dv::Vector2 CentreOf(const dv::SceneObject& o) {
  if (auto* c = o.GetComponent<dv::Collider>(); c && c->inWorld()) return (c->boundsMin() + c->boundsMax()) * 0.5f;
  return o.transform().position().xy();
}

bool Moved(const StickBarrier& pin) { return pin.beginMove || pin.moveBack || !pin.object().activeInHierarchy(); }
}  // namespace

DV_COMPONENT(HintButton) {
  type.Field("hand", &HintButton::hand)
      .Field("noVideo", &HintButton::noVideo)
      .Field("freeBadge", &HintButton::freeBadge)
      .Field("videoBadge", &HintButton::videoBadge)
      .Field("showSeconds", &HintButton::showSeconds)
      .Field("freeHints", &HintButton::freeHints)
      .Method("ShowHint", &HintButton::ShowHint)
      .Method("CloseNoVideo", &HintButton::CloseNoVideo);
}

void HintButton::OnStart() {
  // The resting scale is kept before any pulse touches it, since every pulse is computed from it.
  if (dv::SceneObject* h = hand.Get()) {
    handScale_ = h->transform().localScale();
    h->SetActive(false);
  }
  ShowBadges();
}

void HintButton::LoadScript() {
  if (loaded_) return;
  GameManager* game = GameManager::Instance.Get();
  if (!game || game->levelPath.empty()) return;
  // Set before reading, so a missing or malformed script is tried and logged once. The return
  // above leaves it unset, so a press made before the level is placed can load later.
  loaded_ = true;
  std::string path = game->levelPath;
  // For example "levels/7.json" becomes "levels/7" and then "levels/7.win.json".
  if (path.size() > 5 && path.ends_with(".json")) path.resize(path.size() - 5);
  path += ".win.json";
  dv::AssetLibrary& assets = object().engine()->assets();
  std::string file = assets.Exists(path) ? assets.root() + "/" + path : path, text, problem;
  if (!dv::FileReader::Read(file, text, problem)) {
    dv::Log::Warning("hint: the level has no winning script to show (" + problem + ")");
    return;
  }
  // With exceptions off, malformed text gives a discarded value, which is not an array and so ends
  // in the warning below.
  nlohmann::json steps = nlohmann::json::parse(text, nullptr, false);
  if (!steps.is_array()) {
    dv::Log::Warning("hint: " + path + " is not a list of steps; no hint is shown");
    return;
  }
  auto point = [](const nlohmann::json& p) {
    return p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()
               ? dv::Vector2{p[0].get<float>(), p[1].get<float>()}
               : dv::Vector2{};
  };
  for (const auto& step : steps) {
    if (!step.is_object()) continue;
    if (step.contains("pull") && step["pull"].is_string()) {
      moves_.push_back({Move::Kind::Pull, step["pull"].get<std::string>(), {}});
    } else if (step.contains("swipe") && step["swipe"].is_array() && step["swipe"].size() == 2) {
      // A cut is kept as the middle of its swipe: from (0, 2) to (4, 2) it is (2, 2).
      moves_.push_back({Move::Kind::Cut, "", (point(step["swipe"][0]) + point(step["swipe"][1])) * 0.5f});
    } else if (step.contains("tap")) {
      moves_.push_back({Move::Kind::Tap, "", point(step["tap"])});
    }
  }
}

bool HintButton::Made(const Move& move) const {
  GameManager* game = GameManager::Instance.Get();
  MapLevelManager* map = game ? game->mapLevel.Get() : nullptr;
  // Without a map every move counts as made, so NextMove gives -1 and no hint is spent.
  if (!map) return true;
  if (move.kind == Move::Kind::Pull) {
    StickBarrier* pin = FindPin(*map, move.pin);
    return !pin || Moved(*pin);
  }
  if (move.kind == Move::Kind::Cut) {
    std::vector<RopeNode*> links;
    map->object().GetComponentsInChildren(links, false);
    for (RopeNode* link : links)
      if (dv::Vector2::Distance(link->object().transform().position().xy(), move.at) < kRopeReach) return false;
    return true;
  }
  std::vector<StickBarrier*> pins;
  map->object().GetComponentsInChildren(pins, true);
  StickBarrier* nearest = nullptr;
  // Starting at the reach also makes it the limit: with pins at 0.5 and 0.3 the second wins, while
  // one at 0.8 or more is never chosen. With none chosen the tap counts as made.
  float best = kTapReach;
  for (StickBarrier* p : pins)
    if (float d = dv::Vector2::Distance(CentreOf(p->object()), move.at); d < best) best = d, nearest = p;
  return !nearest || Moved(*nearest);
}

// Scans from the start each time, so moves made out of order are passed over.
int HintButton::NextMove() const {
  for (size_t i = 0; i < moves_.size(); ++i)
    if (!Made(moves_[i])) return static_cast<int>(i);
  return -1;
}

bool HintButton::PointOf(const Move& move, dv::Vector2& at) const {
  if (move.kind != Move::Kind::Pull) {
    at = move.at;
    return true;
  }
  GameManager* game = GameManager::Instance.Get();
  MapLevelManager* map = game ? game->mapLevel.Get() : nullptr;
  StickBarrier* pin = map ? FindPin(*map, move.pin) : nullptr;
  if (!pin) return false;
  at = CentreOf(pin->object());
  return true;
}

void HintButton::ShowHint() {
  LoadScript();
  int next = NextMove();
  if (next < 0) return;  // nothing left to show: the hint costs nothing
  if (hintsGiven_ < freeHints) {
    // Counted before Show, which refreshes the badges from this count: with freeHints at 1, the
    // first hint already switches the button to the video badge.
    ++hintsGiven_;
    Show(next);
    return;
  }
  // Later hints are paid with a video, on the main thread as the ad facade expects.
  MainThreadQueue* queue = MainThreadQueue::wkr.Get();
  if (!queue) return;
  // The job and the reward run later, when this component may be gone, so each looks it up again
  // through the reference.
  dv::Ref<HintButton> self(this);
  queue->AddJob([self] {
    HintButton* hint = self.Get();
    AdsManager* ads = AdsManager::Instance();
    if (!hint) return;
    if (!ads || !ads->IsRewardLoaded()) {
      if (dv::SceneObject* card = hint->noVideo.Get()) card->SetActive(true);
      return;
    }
    ads->ShowReward([self] {
      HintButton* h = self.Get();
      if (!h) return;
      // Chosen afresh, because the level may have changed since the press.
      int move = h->NextMove();
      if (move < 0) return;
      ++h->hintsGiven_;
      h->Show(move);
    });
  });
}

void HintButton::CloseNoVideo() {
  if (dv::SceneObject* card = noVideo.Get()) card->SetActive(false);
}

// The index must come from NextMove, as it is not checked against the list here.
void HintButton::Show(int move) {
  dv::SceneObject* h = hand.Get();
  dv::Vector2 at;
  if (!h || !PointOf(moves_[move], at)) return;
  h->transform().SetPosition({at.x, at.y, 0});
  h->SetActive(true);
  showing_ = move;
  shownFor_ = 0;
  ShowBadges();
}

void HintButton::Hide() {
  if (dv::SceneObject* h = hand.Get()) h->SetActive(false);
  showing_ = -1;
}

void HintButton::ShowBadges() {
  bool free = hintsGiven_ < freeHints;
  if (dv::SceneObject* b = freeBadge.Get()) b->SetActive(free);
  if (dv::SceneObject* b = videoBadge.Get()) b->SetActive(!free);
}

void HintButton::OnUpdate() {
  if (showing_ < 0) return;
  dv::SceneObject* h = hand.Get();
  // Unscaled time, so the hint still runs out while the pause overlay holds game time at 0.
  shownFor_ += dv::Time::unscaledDeltaTime();
  if (!h || shownFor_ > showSeconds || Made(moves_[showing_])) {
    Hide();
    return;
  }
  // A pulse the eye catches: the hand grows and shrinks twice a second.
  float pulse = 1.0f + 0.12f * std::sin(shownFor_ * 4.0f * 3.14159265f);
  // Scaled from the resting size, so pulses don't build up: 0.125 seconds in, the sine is 1 and
  // the hand is at 1.12 times its size.
  h->transform().SetLocalScale({handScale_.x * pulse, handScale_.y * pulse, handScale_.z});
}
