#pragma once
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"

namespace dv {

// `drovanel author`: designers' commands over authoring files.
class AuthorCommand {
 public:
  AuthorCommand(AuthorOptions options, std::string assetsRoot)
      : options_(std::move(options)), assetsRoot_(std::move(assetsRoot)) {}
  int Run(std::ostream& out, std::ostream& err);

 private:
  // verify: every file loads; its errors are printed one per line.
  int Verify(std::ostream& out, std::ostream& err);
  // A level no order of its moves wins fails; one most orders win, or one move wins, is warned of.
  bool JudgeByItsOrders(const std::string& file, const std::string& name, std::ostream& err);
  // solve: plays every order of each level's pins and ropes and prints what wins.
  int Solve(std::ostream& out, std::ostream& err);
  // sound: renders a clip to a WAV file, to hear it outside the game.
  int Sound(std::ostream& out, std::ostream& err);
  // fill-keys: lists every active key pin of each level map, once per map (loadListStick).
  int FillKeys(std::ostream& out, std::ostream& err);
  // fill: makes the units of each spawner once (loadObjectChild).
  int FillSpawners(std::ostream& out, std::ostream& err);
  // save-start / save-end: record a pin's position as its start or end, then put it at its start.
  int SavePinPosition(std::ostream& out, std::ostream& err);
  // gather-castle: lists each castle popup's piece images from its BG, once (load).
  int GatherCastle(std::ostream& out, std::ostream& err);

  AuthorOptions options_;
  std::string assetsRoot_;
};

}  // namespace dv
