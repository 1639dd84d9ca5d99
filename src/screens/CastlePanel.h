#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace dv {
class ImageWidget;
class PanelAnimator;
class SkeletonWidget;
class TextWidget;
class TrackEntry;
struct EventKey;
}  // namespace dv

// The castle popup: the player builds the castle one piece at a time with coins.
// A build draws an unbuilt piece (the first is always piece 10), flips through piece
// pictures until it lands on it, charges the step's price, and then the builder
// hammers the piece into place. Once every piece stands there is nothing to build.
class CastlePanel : public dv::Component {
 public:
  // The very first build always gives this piece.
  static constexpr int kFirstPiece = 10;
  static constexpr int kFlips = 10;
  static constexpr double kHammerSeconds = 3;
  static inline const std::string kHammerEvent = "Bua dap";

  std::vector<int> prices;
  std::vector<dv::Ref<dv::ImageWidget>> castle;
  dv::Ref<dv::SceneObject> BG;
  dv::Ref<dv::SceneObject> btnCloseAnimPanel;
  dv::Ref<dv::SceneObject> effectTake;
  dv::Ref<dv::SceneObject> btnBuy;
  dv::Ref<dv::SceneObject> effectsmokehouse;
  dv::Ref<dv::SceneObject> effectsmokebua;
  dv::Ref<dv::SceneObject> btnClose;
  dv::Ref<dv::SkeletonWidget> sk;
  bool load = false;
  dv::Ref<dv::TextWidget> priceText;
  dv::Ref<dv::TextWidget> coinText;
  dv::Ref<dv::ImageWidget> displayImg;
  int countChangeImg = 0;
  dv::Ref<dv::PanelAnimator> AnimPanel;
  // Shown instead of the build button once every piece is built.
  dv::Ref<dv::SceneObject> completeLabel;
  // "built / total", kept in step with the pieces.
  dv::Ref<dv::TextWidget> progressText;

  void DisplayBegin();
  void BtnFindObj();
  void AnimPlay();
  void EventChangeImg();
  void EventDisableAnim();
  void UnlockCastle();
  void CloseANimPanel();
  void CloseMe();
  void Event(dv::TrackEntry& entry, const dv::EventKey& e);

  // Pieces not yet built; 0 when there is no castle save to build on.
  int UnbuiltPieces() const;
  // Every piece of a castle save is built.
  bool Complete() const;
  int drawnPiece() const { return randomCastle; }
  bool pieceDrawn() const { return findout; }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  dv::Routine delayActive();
  // The price of the next build, or false when the list has no entry for it.
  bool NextPrice(int& price) const;
  int DrawPiece() const;
  void ShowRandomPicture();
  void ShowPicture(int piece);
  void RefreshCoins();
  // Per frame it only hides; `idle` (no build under way) also shows what fits.
  void RefreshBuildButton(bool idle);
  void RefreshTexts();
  void Listen(bool on);

  int randomCastle = 0;
  bool findout = false;
  int shownCoin_ = -1;
  int listener_ = 0;
  bool warnedPrices_ = false;
};
