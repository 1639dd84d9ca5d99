/*
 * Checks that each castle panel found in a scene has what its build steps need: rising prices,
 * enough distinct piece images, a draw clip with enough flips and a builder animation with the
 * hammer event. CheckPanel works through all of these even after a failure, so one run can report
 * several problems. Fault prints each one and makes the final result false.
 */
#include "app/CastleContentCheck.h"

#include <ostream>
#include <set>

#include "persistence/DataController.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/SkeletonWidget.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ImageWidget.h"
#include "screens/CastlePanel.h"

namespace dv {

bool CastleContentCheck::Check(const std::vector<std::unique_ptr<SceneObject>>& roots) {
  for (const auto& root : roots) {
    std::vector<CastlePanel*> panels;
    root->GetComponentsInChildren(panels, true);
    for (const CastlePanel* panel : panels) CheckPanel(*panel);
  }
  return ok_;
}

void CastleContentCheck::Fault(const CastlePanel& panel, const std::string& text) {
  err_ << name_ << ": " << panel.object().Path() << ": " << text << "\n";
  ok_ = false;
}

void CastleContentCheck::CheckPanel(const CastlePanel& panel) {
  constexpr int kPieces = DataController::kCastlePieces;
  const std::vector<int>& prices = panel.prices;
  if (static_cast<int>(prices.size()) < kPieces)
    Fault(panel, "the price list has " + std::to_string(prices.size()) + " steps; every build step 0.." +
                     std::to_string(kPieces - 1) + " needs one");
  // Prices must be positive and strictly rising. The loop stops at the first break: 100, 250, 250,
  // 200 names price 2 and says nothing of price 3.
  for (size_t i = 0; i < prices.size(); ++i)
    if (prices[i] <= 0 || (i > 0 && prices[i] <= prices[i - 1])) {
      Fault(panel,
            "price " + std::to_string(i) + " (" + std::to_string(prices[i]) + ") does not rise above the one before");
      break;
    }

  std::set<const ImageWidget*> seen;
  int pieces = 0;
  const SceneObject* bg = panel.BG.Get();
  for (size_t i = 0; i < panel.castle.size(); ++i) {
    const ImageWidget* image = panel.castle[i].Get();
    // An empty slot gets no fault of its own; it only leaves the piece count lower.
    if (!image) continue;
    // A repeated image is reported and not counted, so slots A, B, A and an empty one give 2
    // pieces and a fault for piece 2.
    if (!seen.insert(image).second) Fault(panel, "piece " + std::to_string(i) + " repeats an image listed before");
    else ++pieces;
    // Only a direct child passes, not a deeper descendant. Without a BG the test is skipped.
    if (bg && image->object().parent() != bg) Fault(panel, "piece " + std::to_string(i) + " is not a child of BG");
  }
  if (pieces < kPieces)
    Fault(panel, "the castle has " + std::to_string(pieces) + " piece images; it is drawn from " +
                     std::to_string(kPieces));
  if (!panel.load) Fault(panel, "the castle pieces were never gathered (load is false)");

  // The draw records its piece only at an end event that follows the last flip.
  const PanelAnimator* anim = panel.AnimPanel.Get();
  const PanelClip* clip = nullptr;
  // If several states share the default name, the last one decides, even when it has no clip.
  if (anim)
    for (const PanelState& state : anim->states)
      if (state.name == anim->defaultState) clip = state.clip.Get();
  if (!clip) {
    Fault(panel, "the draw animation has no clip it plays when enabled");
  } else {
    int flips = 0;
    bool ends = false;
    // Counts in list order up to the first end event: flip, flip, end, flip gives 2.
    for (const PanelClip::Event& e : clip->events) {
      if (e.method == "EventChangeImage") ++flips;
      if (e.method == "EventDisableAnimCastle") {
        ends = true;
        break;
      }
    }
    if (!ends || flips < CastlePanel::kFlips)
      Fault(panel, "the draw animation flips " + std::to_string(flips) + " times before its end event" +
                       (ends ? "" : " (it has none)") + "; it needs " + std::to_string(CastlePanel::kFlips));
  }

  const SkeletonWidget* builder = panel.sk.Get();
  const SkeletonData* data = builder ? builder->skeletonDataAsset.Get() : nullptr;
  // A missing widget, data asset or animation leaves this null and ends in the same fault as an
  // animation without the event.
  const Animation* hammer = data ? data->FindAnimation(builder->AnimationName) : nullptr;
  bool strikes = false;
  if (hammer)
    for (const EventKey& e : hammer->events) strikes |= e.name == CastlePanel::kHammerEvent;
  if (!strikes) Fault(panel, "the builder's animation carries no \"" + CastlePanel::kHammerEvent + "\" event");
}

}  // namespace dv
