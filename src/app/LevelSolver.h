#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine/Vector.h"

namespace dv {

// Searches a level headless for the ways the player can win it: every order of its
// moves (each pin pulled, each rope cut, each at most once, any number of them),
// played at a few fixed paces after the start, each run to its outcome, in parallel
// over the machine's cores (one forked process per run, so no run sees another).
class LevelSolver {
 public:
  struct Move {
    std::string name;  // the pin's or rope's object name
    bool rope = false;
    Vector2 cutFrom, cutTo;  // a rope's cut: a swipe across its middle
    Vector2 at;              // where it is at the start (a pin's place, a rope's middle)
  };
  struct Order {
    std::vector<int> moves;  // indices into moves()
    bool won = false;
    double pace = 0;      // the pace it won at (the fastest win), or 0
    double outcomeAt = 0;  // when it was won
  };
  struct Options {
    double firstAt = 1.5;  // the first move, after the level's start
    std::vector<double> paces{1.5, 3.0, 5.0};
    double afterLast = 15;  // seconds a run goes on after its last move
    int workers = 0;        // 0: one per core
  };

  LevelSolver(std::string assetsRoot, Options options) : assetsRoot_(std::move(assetsRoot)), options_(options) {}
  // Plays every order; false (with the reason) when the level cannot be read or played.
  bool Solve(const std::string& levelFile, std::string& problem);

  const std::vector<Move>& moves() const { return moves_; }
  const std::vector<Order>& orders() const { return orders_; }
  int wins() const;
  double winShare() const { return orders_.empty() ? 0 : static_cast<double>(wins()) / orders_.size(); }
  // An order of one move wins.
  bool singleMoveWins() const;
  // The winning order with the fewest moves (then the earliest win), or null.
  const Order* Shortest() const;
  // The script that plays an order (the level's .win.json format).
  std::string Script(const Order& order, double pace) const;
  std::string Describe(const Order& order) const;
  // The moves a script makes, in its order (a pull by the pin's name, a swipe or tap by the
  // rope or pin nearest to it); false with the reason when a step names no move of the level.
  bool MovesOf(const std::string& scriptText, std::vector<int>& moves, std::string& problem) const;
  // The order that makes exactly these moves, or null.
  const Order* Find(const std::vector<int>& moves) const;

 private:
  bool FindMoves(const std::string& levelFile, std::string& problem);
  struct Run {
    int order;
    double pace;
  };
  // The outcome of each run, in the order given ("win", "lose", "none", or "error: ...").
  std::vector<std::pair<std::string, double>> Play(const std::string& levelFile, const std::vector<Run>& runs);
  std::pair<std::string, double> PlayOne(const std::string& levelFile, const std::string& folder, const Run& run);

  std::string assetsRoot_;
  Options options_;
  std::vector<Move> moves_;
  std::vector<Order> orders_;
};

}  // namespace dv
