/*
 * Lays out, draws and hit-tests trees of scene objects that hang from canvases. Refresh sorts the
 * canvases into ordered_, then walks each tree from the root down, and drawing and hit-testing
 * later walk the same trees with the rects and transforms that walk left behind. Three screen
 * drawers share one painter: ordinary canvases, then ads, then canvases marked above the ads.
 * Input goes first to the back-key check and then to the router, which is handed this object to
 * ask what lies under a point.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/NoticeBoard.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Widget.h"

namespace dv {

namespace {
// The object's rect layout and UI elements, visited in component order.
template <class F>
void ForElements(SceneObject& object, F&& visit) {
  for (const auto& c : object.components())
    if (c->isActiveAndEnabled())
      if (auto* e = ComponentCast<UiElement>(c.get())) visit(*e);
}

// Takes the first layout in component order whether or not it is enabled, as LayoutNode does, so
// layout, drawing and hits agree on a node's frame.
RectLayout* LayoutOf(SceneObject& object) {
  for (const auto& c : object.components())
    if (auto* l = ComponentCast<RectLayout>(c.get())) return l;
  return nullptr;
}

// A node with a layout draws and hits in the layout's frame; a canvas keeps the frame it is given.
void OwnFrame(SceneObject& object, const UiRect*& rect, const Affine2*& world) {
  // Without a layout of its own, or on a canvas, the caller's pointers stay as they are and the
  // node shares its parent's frame.
  if (RectLayout* layout = LayoutOf(object); layout && !object.GetComponent<Canvas>()) {
    rect = &layout->rect();
    world = &layout->world();
  }
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  // Routing reads the input of the same frame: the input layer must sample first.
  engine.Extension<InputSystem>();
  RenderSystem& render = engine.Extension<RenderSystem>();
  render.AddScreenDrawer(this, kCanvasDrawOrder);
  // The nested drawers hold no state but this pointer, and need it before their first DrawScreen.
  adDrawer_.ui = this;
  render.AddScreenDrawer(&adDrawer_, kAdDrawOrder);
  aboveAdsDrawer_.ui = this;
  render.AddScreenDrawer(&aboveAdsDrawer_, kAboveAdsDrawOrder);
}

// The render system holds pointers to this object and to two of its members, so all three must be
// withdrawn before they die. If it is no longer found there is nothing to withdraw from.
UiSystem::~UiSystem() {
  if (RenderSystem* render = engine_.FindExtension<RenderSystem>()) {
    render->RemoveScreenDrawer(this);
    render->RemoveScreenDrawer(&adDrawer_);
    render->RemoveScreenDrawer(&aboveAdsDrawer_);
  }
}

// Adding a canvas twice keeps one entry. The order of adding matters, as it decides between equal
// sorting orders.
void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

Vector2 UiSystem::screenSize() const {
  const RenderSystem* render = engine_.FindExtension<RenderSystem>();
  return render ? render->screenSize() : Vector2{RenderSystem::kHeadlessWidth, RenderSystem::kHeadlessHeight};
}

const std::vector<Canvas*>& UiSystem::Ordered() {
  // Insertion sort: stable, and unlike std::stable_sort it needs no scratch buffer each frame.
  // Canvases above the ads come after all others.
  auto before = [](const Canvas* a, const Canvas* b) {
    // The ad flag outranks the sorting order: an above-ads canvas with order 0 still comes after
    // an ordinary one with order 9. Equal canvases compare false both ways, so the sort below
    // never swaps them.
    return a->aboveAds != b->aboveAds ? b->aboveAds : a->sortingOrder < b->sortingOrder;
  };
  ordered_.assign(canvases_.begin(), canvases_.end());
  for (size_t i = 1; i < ordered_.size(); ++i)
    for (size_t j = i; j > 0 && before(ordered_[j], ordered_[j - 1]); --j) std::swap(ordered_[j - 1], ordered_[j]);
  return ordered_;
}

// ---------------------------------------------------------------- layout

void UiSystem::Refresh() {
  Vector2 screen = screenSize();
  ads_.Fit(screen);
  for (Canvas* canvas : Ordered()) {
    canvas->Fit(screen);
    LayoutNode(canvas->object(), canvas->rect(), canvas->world(), 0);
  }
}

// Parents are laid out before children, since a child's rect is computed from its parent's rect,
// transform and revision. An inactive object ends the walk for its whole subtree.
void UiSystem::LayoutNode(SceneObject& object, const UiRect& parentRect, const Affine2& parentWorld,
                          uint32_t parentRevision) {
  if (!object.activeInHierarchy()) return;
  // One pass syncs the elements and finds the layout (a canvas keeps the frame it is given).
  RectLayout* layout = nullptr;
  bool canvas = false;
  for (const auto& c : object.components()) {
    Component* component = c.get();
    if (!layout) layout = ComponentCast<RectLayout>(component);
    if (!canvas) canvas = ComponentCast<Canvas>(component) != nullptr;
    if (!component->isActiveAndEnabled()) continue;
    // Sync runs before Compute below, so whatever it changes on this object is in place when the
    // rect is worked out.
    if (auto* e = ComponentCast<UiElement>(component)) engine_.Invoke(*e, "Sync", [&] { e->Sync(); });
  }
  const UiRect* rect = &parentRect;
  const Affine2* world = &parentWorld;
  uint32_t revision = parentRevision;
  if (layout && !canvas) {
    // From here on the children receive this layout's revision instead of the parent's; a node
    // without a layout passes its parent's through unchanged.
    layout->Compute(parentRect, parentWorld, parentRevision);
    rect = &layout->rect();
    world = &layout->world();
    revision = layout->revision();
  }
  // This needs a second visit to the components: the rect is known only after Compute, and the
  // children must not be laid out yet.
  ForElements(object, [&](UiElement& e) { engine_.Invoke(e, "BeforeChildLayout", [&] { e.BeforeChildLayout(*rect); }); });
  for (const auto& child : object.children()) LayoutNode(*child, *rect, *world, revision);
}

// ---------------------------------------------------------------- drawing

void UiSystem::DrawScreen(DrawContext& context) { DrawCanvases(context, false); }

void UiSystem::AboveAdsDrawer::DrawScreen(DrawContext& context) { ui->DrawCanvases(context, true); }

void UiSystem::DrawCanvases(DrawContext& context, bool aboveAds) {
  if (canvases_.empty()) return;
  // The first pass lays out for both.
  if (!aboveAds) Refresh();
  // When no canvas belongs to this pass, the painter is not started at all.
  bool any = false;
  for (Canvas* canvas : ordered_) any = any || canvas->aboveAds == aboveAds;
  if (!any) return;
  painter_.Begin(context);
  for (Canvas* canvas : ordered_)
    if (canvas->aboveAds == aboveAds) DrawNode(canvas->object(), canvas->rect(), canvas->world());
  painter_.End();
}

// A node's own widgets are drawn before its children, so children appear on top. The clip is
// pushed after those widgets and popped after the last child, so it limits the children only.
void UiSystem::DrawNode(SceneObject& object, const UiRect& parentRect, const Affine2& parentWorld) {
  if (!object.activeInHierarchy()) return;
  const UiRect* rect = &parentRect;
  const Affine2* world = &parentWorld;
  OwnFrame(object, rect, world);
  bool clips = false;
  ForElements(object, [&](UiElement& e) {
    if (Widget* w = e.AsWidget()) engine_.Invoke(e, "Draw", [&] { w->Draw(painter_, *rect, *world); });
    clips = clips || e.ClipsChildren();
  });
  if (clips) painter_.PushClip(*world, *rect);
  for (const auto& child : object.children()) DrawNode(*child, *rect, *world);
  if (clips) painter_.PopClip();
}

void UiSystem::AdDrawer::DrawScreen(DrawContext& context) {
  AdNetwork* network = ui->engine_.FindExtension<AdNetwork>();
  if (!network || (!network->showing() && network->visibleBanners().empty())) return;
  // Fitted here as well because the canvas pass returns before Refresh when there are no canvases,
  // while ads can still show.
  ui->ads_.Fit(ui->screenSize());
  ui->painter_.Begin(context);
  ui->ads_.Draw(ui->painter_, *network);
  ui->painter_.End();
}

// ---------------------------------------------------------------- hits

void UiSystem::HitNode(SceneObject& object, const UiRect& parentRect, const Affine2& parentWorld, Vector2 screen,
                       SceneObject*& hit) {
  if (!object.activeInHierarchy()) return;
  const UiRect* rect = &parentRect;
  const Affine2* world = &parentWorld;
  OwnFrame(object, rect, world);
  bool target = false, clips = false;
  ForElements(object, [&](UiElement& e) {
    Widget* w = e.AsWidget();
    target = target || (w && w->raycastTarget) || e.AsHandler();
    clips = clips || e.ClipsChildren();
  });
  if (!target && !clips && object.children().empty()) return;
  Affine2 inverse;
  // A transform that cannot be inverted contains no point, so such a node is never hit.
  bool inside = world->Invert(inverse) && rect->Contains(inverse.Apply(screen));
  // Children are visited later and overwrite this. A child outside its parent's rect can still be
  // hit, unless the parent clips.
  if (target && inside) hit = &object;
  if (clips && !inside) return;
  for (const auto& child : object.children()) HitNode(*child, *rect, *world, screen, hit);
}

PointerHandler* UiSystem::HandlerAt(Vector2 screen) { return HandlerAt(screen, false, nullptr); }

PointerHandler* UiSystem::HandlerAboveAdsAt(Vector2 screen, bool& covered) { return HandlerAt(screen, true, &covered); }

// Finds the topmost object hit, then climbs its parents to the first enabled handler, so a press
// on a picture inside a button reaches the button. The climb ends at the nearest canvas, after
// that object's own components are checked.
PointerHandler* UiSystem::HandlerAt(Vector2 screen, bool aboveAdsOnly, bool* covered) {
  SceneObject* hit = nullptr;
  for (Canvas* canvas : ordered_)
    if (!aboveAdsOnly || canvas->aboveAds) HitNode(canvas->object(), canvas->rect(), canvas->world(), screen, hit);
  // Set even when the climb finds no handler, so a plain widget still counts as covering the
  // point.
  if (covered) *covered = hit != nullptr;
  for (SceneObject* o = hit; o; o = o->parent()) {
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled())
        if (auto* e = ComponentCast<UiElement>(c.get()); e && e->AsHandler()) return e->AsHandler();
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

// Depth-first, parents before children. A matching name without an enabled handler does not end
// the search, which goes on into the children.
PointerHandler* UiSystem::FindNamed(SceneObject& object, std::string_view name) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.name() == name || object.Path() == name) {
    PointerHandler* found = nullptr;
    ForElements(object, [&](UiElement& e) {
      if (!found && e.AsHandler()) found = e.AsHandler();
    });
    if (found) return found;
  }
  for (const auto& child : object.children())
    if (PointerHandler* h = FindNamed(*child, name)) return h;
  return nullptr;
}

bool UiSystem::FindButtonPoint(std::string_view name, Vector2& screen) {
  // Brings ordered_ and the rects up to date before the search reads them.
  Refresh();
  if (name == NoticeBoard::kClickName) {
    NoticeBoard* notices = engine_.FindExtension<NoticeBoard>();
    return notices && notices->ClickPoint(screen);
  }
  if (name == AdOverlay::kCloseName) return ads_.ClosePoint(engine_.FindExtension<AdNetwork>(), screen);
  for (Canvas* canvas : ordered_)
    if (PointerHandler* h = FindNamed(canvas->object(), name)) {
      auto* layout = h->GetComponent<RectLayout>();
      // A handler without a layout has no rect of its own, so the centre of its canvas stands in.
      screen = layout ? layout->world().Apply(layout->rect().center()) : canvas->world().Apply(canvas->rect().center());
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- frame

void UiSystem::SampleInput() {
  InputSystem* input = engine_.FindExtension<InputSystem>();
  if (!input) return;
  AdNetwork* ads = engine_.FindExtension<AdNetwork>();
  // The back key (Escape) is the ad's while one covers the screen, as its presses are:
  // taken before any per-frame hook can read it.
  if (input->GetKeyDown(Key::Escape) && ads_.Back(ads)) input->TakeKey(Key::Escape);
  router_.Route(*this, *input, ads, engine_.FindExtension<NoticeBoard>());
}

void UiSystem::UpdateVisibility() {
  // Game code has run for this frame: bring the UI in line for drawing and for the next press.
  if (!canvases_.empty()) Refresh();
}

}  // namespace dv
