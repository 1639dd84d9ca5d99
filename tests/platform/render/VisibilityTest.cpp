/*
 * Moves boxes and cameras about and checks when a renderer counts as visible and which hooks its
 * object hears. Visibility is settled during a frame by comparing the renderer's bounds with the
 * camera's view, so a test makes a change, steps a frame and then reads the recorded calls. Hooks
 * report changes only: the state a renderer starts with is taken silently.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/engine/Reflection.h"

namespace dv::test {
namespace {

// The members depend on their order: the engine must exist before the camera and the box, and the
// box before the probe on its object.
struct Visibility : ::testing::Test {
  TestEngine t;
  Camera* camera = AddCamera(t.engine, 5);  // view: x +-2.8125, y +-5
  ShapeRenderer* box = AddBox(t.engine, "Pin", {0, 0}, {1, 0.2f}, {1, 1, 1, 1});
  VisibilityProbe* probe = box->object().AddComponent<VisibilityProbe>();
};

TEST_F(Visibility, StartsVisibleInsideTheViewWithoutAHook) {
  t.Frames(3);
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(Visibility, ObjectMovingOutAndBack) {
  t.Frames(1);
  // The box is 1 wide, so its left edge is at 2.7, inside the view's 2.8125.
  box->object().transform().SetPosition({3.2f, 0, 0});  // still overlapping the edge
  t.Frames(1);
  EXPECT_TRUE(probe->calls.empty());
  box->object().transform().SetPosition({3.4f, 0, 0});  // left edge 2.9: out
  t.Frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"invisible"}));
  EXPECT_FALSE(box->isVisible());
  t.Frames(5);
  EXPECT_EQ(probe->calls.size(), 1u);  // once per change
  // The box is 0.2 high, so its lower edge at 4.85 is back under the top of the view at 5; its
  // centre need not pass the edge by much.
  box->object().transform().SetPosition({0, 4.95f, 0});
  t.Frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"invisible", "visible"}));
}

TEST_F(Visibility, CameraMovingAway) {
  t.Frames(1);
  // The view now spans y from 15 to 25, while the box stays at 0.
  camera->transform().SetPosition({0, 20, -10});
  t.Frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"invisible"}));
  // Half the height is now 25, so the view reaches from 20 - 25 = -5 up to 45 and holds the box
  // again.
  camera->orthographicSize = 25;  // zooming out brings it back
  t.Frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"invisible", "visible"}));
}

TEST_F(Visibility, StartsInvisibleOutsideAndOnlyItsOwnObjectHears) {
  ShapeRenderer* far = AddBox(t.engine, "Far", {0, -30}, {1, 1}, {1, 1, 1, 1});
  auto* farProbe = far->object().AddComponent<VisibilityProbe>();
  SceneObject* child = far->object().CreateChild("Child");
  auto* childProbe = child->AddComponent<VisibilityProbe>();
  t.Frames(2);
  EXPECT_FALSE(far->isVisible());
  // Starting outside is not a change, so there is no hook for it.
  EXPECT_TRUE(farProbe->calls.empty());
  far->object().transform().SetPosition({0, 0, 0});
  t.Frames(1);
  EXPECT_EQ(farProbe->calls, (std::vector<std::string>{"visible"}));
  EXPECT_TRUE(childProbe->calls.empty());  // the child has no renderer of its own
}

TEST_F(Visibility, InactiveRenderersAreLeftAlone) {
  t.Frames(1);
  box->object().SetActive(false);
  // The view moves away from the box, but an inactive renderer isn't told.
  camera->transform().SetPosition({0, 50, -10});
  t.Frames(2);
  EXPECT_TRUE(probe->calls.empty());
  // Reactivated out of view: it starts invisible again, without a hook.
  box->object().SetActive(true);
  t.Frames(2);
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_FALSE(box->isVisible());
}

TEST_F(Visibility, WithoutAListenerIsVisibleAnswersForNowAndALateListenerHearsFromThen) {
  ShapeRenderer* quiet = AddBox(t.engine, "Quiet", {0, 0}, {1, 1}, {1, 1, 1, 1});
  t.Frames(1);
  EXPECT_TRUE(quiet->isVisible());
  quiet->object().transform().SetPosition({10, 0, 0});
  // With nobody listening, the answer is worked out when asked instead of waiting for a frame.
  EXPECT_FALSE(quiet->isVisible());  // no frame needed
  auto* late = quiet->object().AddComponent<VisibilityProbe>();
  t.Frames(2);
  EXPECT_TRUE(late->calls.empty());  // it starts from where the renderer is
  // Coming back is the first change since the probe was added, so it hears "visible" without an
  // earlier "invisible".
  quiet->object().transform().SetPosition({0, 0, 0});
  t.Frames(1);
  EXPECT_EQ(late->calls, (std::vector<std::string>{"visible"}));
}

// Switches its own object off from within the hook, changing the scene while the renderers are
// being gone through.
struct Retirer : Component {
  void OnBecameInvisible() override { object().SetActive(false); }
};

TEST_F(Visibility, AHookMayDeactivateItsObject) {
  box->object().AddComponent<Retirer>();
  t.Frames(1);
  box->object().transform().SetPosition({10, 0, 0});
  t.Frames(1);
  EXPECT_FALSE(box->object().activeSelf());
  // The probe on the same object still hears the change exactly once.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"invisible"}));
  // Further frames must get by with the object that went inactive in the middle of a step.
  t.Frames(2);
}

}  // namespace
}  // namespace dv::test
