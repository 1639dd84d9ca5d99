/*
 * Runs the castle popup, from paying for a piece to showing it built. BtnFindObj checks the price
 * and draws a piece, EventChangeImg counts down the picture flips, and EventDisableAnim has
 * UnlockCastle charge and record the build. CloseANimPanel then sends the builder to the piece,
 * and delayActive reveals it after the hammering. randomCastle carries the drawn piece through all
 * these steps, while findout stays true from the draw until it is recorded. Images in `castle` and
 * entries in the saved list share the same index.
 */
#include "screens/CastlePanel.h"

#include <string>

#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "persistence/Utils.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/anim/SkeletonWidget.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextWidget.h"
#include "screens/MenuController.h"

namespace {

// The two overloads let Show and Shown take either a plain object or the builder's widget; an
// empty reference gives null, which both treat as nothing to do or not shown.
dv::SceneObject* ObjectOf(const dv::Ref<dv::SceneObject>& object) { return object.Get(); }
dv::SceneObject* ObjectOf(const dv::Ref<dv::SkeletonWidget>& widget) {
  return widget ? &widget.Get()->object() : nullptr;
}

template <class T>
void Show(const dv::Ref<T>& ref, bool shown) {
  if (dv::SceneObject* o = ObjectOf(ref)) o->SetActive(shown);
}

template <class T>
bool Shown(const dv::Ref<T>& ref) {
  dv::SceneObject* o = ObjectOf(ref);
  // activeSelf is the object's own switch, so the answer does not depend on whether the popup
  // around it is active.
  return o && o->activeSelf();
}

std::vector<SaveCastle>* Pieces() {
  DataController* data = DataController::instance.Get();
  return data ? &data->saveCastle : nullptr;
}

// Puts `target`'s pivot on the centre of `piece`, whatever parents they have: the
// builder and the smoke live beside the pieces, not among them. A piece that is not
// built yet is hidden and has no laid-out rect, so its centre comes from its layout
// inputs over its parent's rect.
void MoveOnto(dv::SceneObject& target, const dv::SceneObject& piece) {
  auto* to = target.GetComponent<dv::RectLayout>();
  auto* from = piece.GetComponent<dv::RectLayout>();
  dv::SceneObject* fromParent = piece.parent();
  dv::SceneObject* toParent = target.parent();
  auto* fromParentLayout = fromParent ? fromParent->GetComponent<dv::RectLayout>() : nullptr;
  auto* toParentLayout = toParent ? toParent->GetComponent<dv::RectLayout>() : nullptr;
  // Both objects and both parents need a layout; if one is missing the target stays where it is.
  if (!to || !from || !fromParentLayout || !toParentLayout) return;

  const dv::UiRect& pr = fromParentLayout->rect();
  dv::Vector2 ps = pr.size();
  // lo and hi are the anchor points inside the parent's rect. With a parent spanning 0 to 100 and
  // both anchors at 0.5, both are 50.
  dv::Vector2 lo{pr.min.x + from->anchorMin.x * ps.x, pr.min.y + from->anchorMin.y * ps.y};
  dv::Vector2 hi{pr.min.x + from->anchorMax.x * ps.x, pr.min.y + from->anchorMax.y * ps.y};
  dv::Vector2 size = hi - lo + from->sizeDelta;
  dv::Vector2 at{lo.x + (hi.x - lo.x) * from->pivot.x + from->anchoredPosition.x,
                 lo.y + (hi.y - lo.y) * from->pivot.y + from->anchoredPosition.y};
  // Steps from the pivot to the middle. Continuing the example with pivot 0, anchoredPosition 10
  // and sizeDelta 20, the pivot is at 60 and the centre at 70.
  dv::Vector2 centre{at.x + (0.5f - from->pivot.x) * size.x, at.y + (0.5f - from->pivot.y) * size.y};

  dv::Affine2 toLocal;
  // A parent map that cannot be inverted, such as one scaled to zero, gives no local position, so
  // nothing moves.
  if (!toParentLayout->world().Invert(toLocal)) return;
  // The centre goes out through the piece's parent map and back in through the target's parent
  // map, which is what lets the two parents differ.
  dv::Vector2 there = toLocal.Apply(fromParentLayout->world().Apply(centre));
  const dv::UiRect& tr = toParentLayout->rect();
  dv::Vector2 ts = tr.size();
  dv::Vector2 tlo{tr.min.x + to->anchorMin.x * ts.x, tr.min.y + to->anchorMin.y * ts.y};
  dv::Vector2 thi{tr.min.x + to->anchorMax.x * ts.x, tr.min.y + to->anchorMax.y * ts.y};
  // anchoredPosition is measured from the anchor point, so that point is subtracted: a goal of 70
  // with anchors at 50 gives 20.
  to->anchoredPosition = {there.x - (tlo.x + (thi.x - tlo.x) * to->pivot.x),
                          there.y - (tlo.y + (thi.y - tlo.y) * to->pivot.y)};
}

}  // namespace

// Images with no matching entry in the save are hidden like unbuilt ones.
void CastlePanel::DisplayBegin() {
  if (dv::SkeletonWidget* builder = sk.Get()) builder->Initialize(true);
  if (std::vector<SaveCastle>* pieces = Pieces()) {
    for (size_t i = 0; i < castle.size(); ++i)
      if (dv::ImageWidget* image = castle[i].Get())
        image->object().SetActive(i < pieces->size() && (*pieces)[i].unlock);
  }
  RefreshTexts();
}

void CastlePanel::OnEnable() {
  // Clearing the remembered balance makes RefreshCoins write the label again even if the coins
  // have not changed.
  shownCoin_ = -1;
  RefreshCoins();
  RefreshTexts();
  // A popup opened on a finished castle offers nothing to build.
  bool building =
      findout || Shown(sk) || Shown(effectsmokehouse) || (AnimPanel && AnimPanel->object().activeSelf());
  if (!building) RefreshBuildButton(true);
  Listen(true);
}

void CastlePanel::OnDisable() { Listen(false); }

void CastlePanel::OnUpdate() {
  // Coins can change outside this panel, so the balance is polled each frame; RefreshCoins touches
  // the text only when it differs.
  RefreshCoins();
  RefreshBuildButton(false);
}

void CastlePanel::Listen(bool on) {
  dv::SkeletonWidget* builder = sk.Get();
  // The old listener is removed before another is added, so repeated calls do not make one strike
  // fire twice. An id of 0 means none is registered.
  if (listener_ && builder && builder->valid()) builder->state().RemoveListener(listener_);
  listener_ = 0;
  if (!on || !builder) return;
  if (!builder->valid()) builder->Initialize(false);
  // Without a usable skeleton no listener is added: builds still run, but strikes raise no dust.
  if (!builder->valid()) return;
  // The callback holds a Ref and checks it, so an event arriving after the panel is gone does
  // nothing.
  dv::Ref<CastlePanel> self(*this);
  listener_ = builder->state().AddEventListener([self](dv::TrackEntry& entry, const dv::EventKey& e) {
    if (CastlePanel* panel = self.Get()) panel->Event(entry, e);
  });
}

int CastlePanel::UnbuiltPieces() const {
  const std::vector<SaveCastle>* pieces = Pieces();
  if (!pieces) return 0;
  int n = 0;
  for (const SaveCastle& p : *pieces) n += !p.unlock;
  return n;
}

// UnbuiltPieces also gives 0 when there is no save, so the save is checked first to tell that case
// from a finished castle.
bool CastlePanel::Complete() const { return Pieces() && UnbuiltPieces() == 0; }

// Prices go by build step, not by piece: the third build costs prices[2] whichever piece is drawn.
// `price` is left untouched on false.
bool CastlePanel::NextPrice(int& price) const {
  int step = DataParam::currentLevelCastle;
  if (step < 0 || step >= static_cast<int>(prices.size())) return false;
  price = prices[static_cast<size_t>(step)];
  return true;
}

void CastlePanel::RefreshCoins() {
  if (Utils::currentCoin == shownCoin_) return;
  shownCoin_ = Utils::currentCoin;
  if (dv::TextWidget* text = coinText.Get()) text->text = std::to_string(shownCoin_);
}

void CastlePanel::RefreshBuildButton(bool idle) {
  bool complete = UnbuiltPieces() == 0;
  if (complete) Show(btnBuy, false);
  if (!idle) return;
  // Between builds only: the last piece's own draw and hammering come first.
  if (!complete) Show(btnBuy, true);
  Show(completeLabel, complete);
}

void CastlePanel::RefreshTexts() {
  int price = 0;
  // The condition runs before either branch, so NextPrice has filled `price` by the time it is
  // turned into text.
  if (dv::TextWidget* text = priceText.Get()) text->text = NextPrice(price) ? std::to_string(price) : std::string();
  if (dv::TextWidget* text = progressText.Get()) {
    const std::vector<SaveCastle>* pieces = Pieces();
    int total = pieces ? static_cast<int>(pieces->size()) : 0;
    // With 12 pieces and 5 unbuilt this reads "7 / 12 BUILT".
    text->text = std::to_string(total - UnbuiltPieces()) + " / " + std::to_string(total) + " BUILT";
  }
}

// Needs a castle save, since Pieces() is dereferenced unchecked; BtnFindObj has already returned
// when there is none.
int CastlePanel::DrawPiece() const {
  const std::vector<SaveCastle>& pieces = *Pieces();
  int count = static_cast<int>(pieces.size());
  if (DataParam::currentLevelCastle == 0 && kFirstPiece < count && !pieces[kFirstPiece].unlock) return kFirstPiece;
  // Uniform over the pieces still missing: the same odds as drawing again on a built one,
  // and it always ends.
  int k = dv::Random::Range(0, UnbuiltPieces());
  // k drops only on unbuilt pieces, because the && skips the decrement for built ones. With pieces
  // 2, 5 and 7 missing and k at 1, piece 2 takes k to 0 and piece 5 is returned.
  for (int i = 0; i < count; ++i)
    if (!pieces[static_cast<size_t>(i)].unlock && k-- == 0) return i;
  return -1;
}

void CastlePanel::BtnFindObj() {
  // A press is ignored while the builder or the smoke is still showing for the previous piece.
  if (Shown(sk) || Shown(effectsmokehouse)) return;
  // A finished castle has nothing left to draw.
  if (!findout && UnbuiltPieces() == 0) {
    RefreshBuildButton(false);
    return;
  }
  int price = 0;
  if (!NextPrice(price)) {
    if (!warnedPrices_)
      dv::Log::Warning(Path() + ": no price for castle step " + std::to_string(DataParam::currentLevelCastle) +
                       " in a list of " + std::to_string(prices.size()) + "; nothing is built");
    warnedPrices_ = true;
    return;
  }
  MenuController* menu = MenuController::instance.Get();
  // The balance is only checked here; UnlockCastle takes the coins once the draw has landed.
  if (Utils::currentCoin < price) {
    if (menu) menu->RewadPanelOpenClose();
    return;
  }
  // A draw still open is kept, so another press cannot pick a different piece.
  if (!findout) {
    randomCastle = DrawPiece();
    if (randomCastle < 0) return;
    findout = true;
    countChangeImg = kFlips;
    AnimPlay();
  }
  if (menu) menu->SoundClickButton();
  Show(btnBuy, false);
  Show(btnClose, false);
}

void CastlePanel::ShowPicture(int piece) {
  dv::ImageWidget* display = displayImg.Get();
  if (!display || piece < 0 || piece >= static_cast<int>(castle.size())) return;
  if (dv::ImageWidget* image = castle[static_cast<size_t>(piece)].Get()) display->sprite = image->sprite;
}

void CastlePanel::ShowRandomPicture() {
  if (!castle.empty()) ShowPicture(dv::Random::Range(0, static_cast<int>(castle.size())));
}

void CastlePanel::AnimPlay() {
  ShowRandomPicture();
  if (dv::PanelAnimator* anim = AnimPanel.Get()) {
    anim->object().SetActive(true);
    // EventDisableAnim switches the animator off at the end of each draw, so it must be enabled
    // again for the next one.
    anim->SetEnabled(true);
  }
}

void CastlePanel::EventChangeImg() {
  if (countChangeImg == 0) return;
  --countChangeImg;
  ShowRandomPicture();
  // The last flip replaces its random picture with the drawn piece. Starting from 10, nine calls
  // leave a random picture and the tenth takes the count to 0 and shows the result.
  if (countChangeImg == 0) ShowPicture(randomCastle);
}

void CastlePanel::EventDisableAnim() {
  // An end event that comes before the flips have run out is ignored.
  if (countChangeImg != 0) return;
  // Only a draw that is still open is recorded: a stray end event changes nothing.
  if (!findout) return;
  UnlockCastle();
  Show(btnCloseAnimPanel, true);
  Show(effectTake, true);
  if (dv::PanelAnimator* anim = AnimPanel.Get()) anim->SetEnabled(false);
  if (dv::ImageWidget* display = displayImg.Get())
    if (auto* layout = display->object().GetComponent<dv::RectLayout>()) layout->anchoredPosition.x = 0;
}

void CastlePanel::UnlockCastle() {
  std::vector<SaveCastle>* pieces = Pieces();
  int price = 0;
  // Everything is checked before anything changes, so a refused build neither takes coins nor
  // marks a piece. The price is read before the step goes up, so it belongs to this build.
  if (!pieces || randomCastle < 0 || randomCastle >= static_cast<int>(pieces->size()) || !NextPrice(price)) return;
  (*pieces)[static_cast<size_t>(randomCastle)].unlock = true;
  // Closing the draw here makes a repeated end event stop in EventDisableAnim instead of charging
  // again.
  findout = false;
  Utils::currentCoin -= price;
  RefreshCoins();
  int last = static_cast<int>(pieces->size()) - 1;
  // The step stops at the last index: with 12 pieces, 10 becomes 11 and 11 stays 11.
  DataParam::currentLevelCastle = DataParam::currentLevelCastle + 1 < last ? DataParam::currentLevelCastle + 1 : last;
  RefreshTexts();
  DataController::SaveProgress();
}

void CastlePanel::CloseANimPanel() {
  dv::PanelAnimator* anim = AnimPanel.Get();
  // An enabled animator means the flips are still running; EventDisableAnim disables it once the
  // draw is over.
  if (anim && anim->enabled()) return;
  Show(btnCloseAnimPanel, false);
  if (anim) anim->object().SetActive(false);
  Show(effectTake, false);
  dv::SceneObject* piece = nullptr;
  if (randomCastle >= 0 && randomCastle < static_cast<int>(castle.size()))
    if (dv::ImageWidget* image = castle[static_cast<size_t>(randomCastle)].Get()) piece = &image->object();
  if (dv::SkeletonWidget* builder = sk.Get()) {
    // The builder is placed before it is shown, so it does not appear at the previous piece first.
    if (piece) MoveOnto(builder->object(), *piece);
    builder->object().SetActive(true);
  }
  StartRoutine(delayActive());
}

void CastlePanel::Event(dv::TrackEntry&, const dv::EventKey& e) {
  // Other events of the builder's animation are ignored; only the hammer strike raises dust.
  if (e.name != kHammerEvent) return;
  dv::SceneObject* dust = effectsmokebua.Get();
  if (!dust) return;
  // Each strike raises its own puff: a dust cloud still showing starts over.
  if (!dust->activeSelf()) dust->SetActive(true);
  else if (auto* anim = dust->GetComponent<dv::PanelAnimator>(); anim && !anim->defaultState.empty())
    anim->Play(anim->defaultState);
}

dv::Routine CastlePanel::delayActive() {
  co_await dv::Wait(kHammerSeconds);
  // Until this point the visible builder makes BtnFindObj refuse presses, so randomCastle still
  // names the piece being hammered.
  Show(sk, false);
  dv::SceneObject* piece = nullptr;
  if (randomCastle >= 0 && randomCastle < static_cast<int>(castle.size()))
    if (dv::ImageWidget* image = castle[static_cast<size_t>(randomCastle)].Get()) piece = &image->object();
  if (dv::SceneObject* smoke = effectsmokehouse.Get()) {
    if (piece) MoveOnto(*smoke, *piece);
    smoke->SetActive(true);
  }
  Show(effectsmokebua, false);
  // The piece was marked as built back in UnlockCastle; its image appears only now, together with
  // the smoke.
  if (piece) piece->SetActive(true);
  // The build is over, so this brings back the build button, or the complete label after the last
  // piece.
  RefreshBuildButton(true);
  Show(btnClose, true);
}

void CastlePanel::CloseMe() {
  // The popup stays open while the builder or smoke shows. During the draw itself, BtnFindObj has
  // hidden the close button, and delayActive shows it again.
  if (Shown(sk) || Shown(effectsmokehouse)) return;
  object().SetActive(false);
}

// randomCastle and findout are not registered, so the state of an open draw is not exposed to
// reflection, though countChangeImg is.
DV_COMPONENT(CastlePanel) {
  type.Field("prices", &CastlePanel::prices);
  type.Field("castle", &CastlePanel::castle);
  type.Field("BG", &CastlePanel::BG);
  type.Field("btnCloseAnimPanel", &CastlePanel::btnCloseAnimPanel);
  type.Field("effectTake", &CastlePanel::effectTake);
  type.Field("btnBuy", &CastlePanel::btnBuy);
  type.Field("effectsmokehouse", &CastlePanel::effectsmokehouse);
  type.Field("effectsmokebua", &CastlePanel::effectsmokebua);
  type.Field("btnClose", &CastlePanel::btnClose);
  type.Field("sk", &CastlePanel::sk);
  type.Field("load", &CastlePanel::load);
  type.Field("priceText", &CastlePanel::priceText);
  type.Field("coinText", &CastlePanel::coinText);
  type.Field("displayImg", &CastlePanel::displayImg);
  type.Field("countChangeImg", &CastlePanel::countChangeImg);
  type.Field("AnimPanel", &CastlePanel::AnimPanel);
  type.Field("completeLabel", &CastlePanel::completeLabel);
  type.Field("progressText", &CastlePanel::progressText);
  type.Method("DisplayBegin", &CastlePanel::DisplayBegin);
  type.Method("BtnFindObj", &CastlePanel::BtnFindObj);
  type.Method("CloseANimPanel", &CastlePanel::CloseANimPanel);
  type.Method("CloseMe", &CastlePanel::CloseMe);
  type.Method("EventChangeImg", &CastlePanel::EventChangeImg);
  type.Method("EventDisableAnim", &CastlePanel::EventDisableAnim);
}
