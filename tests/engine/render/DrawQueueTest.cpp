#include "engine/render/DrawQueue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineTest.h"
#include "support/RecordingDevice.h"

namespace engine {
namespace {

struct CullCase {
    const char* what;
    Vector3 centre;
    Vector3 size;
    bool seen;
};

// A view of 200 x 100 units, near 0.3, far 1000.
void ExpectCulling(const Matrix4x4& view, const std::vector<CullCase>& cases) {
    DrawQueue queue;
    queue.Reset(view, 100.0f, 50.0f, 0.3f, 1000.0f);
    for (const CullCase& c : cases)
        EXPECT_EQ(queue.Sees(Bounds(c.centre, c.size)), c.seen) << c.what;
}

TEST(DrawQueueCullingTest, AMovedViewSeesTheBoxesInsideItsRanges) {
    // The camera at (10, 0, -10) sees x in -90..110, y in -50..50, z in -9.7..990.
    ExpectCulling(Matrix4x4::Translate({-10.0f, 0.0f, 10.0f}),
                  {
                      {"centre", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true},
                      {"past the right edge", {115.0f, 0.0f, 0.0f}, {8.0f, 8.0f, 0.0f}, false},
                      {"over the right edge", {112.0f, 0.0f, 0.0f}, {8.0f, 8.0f, 0.0f}, true},
                      {"over the left edge", {-93.0f, 0.0f, 0.0f}, {8.0f, 8.0f, 0.0f}, true},
                      {"below", {0.0f, -53.0f, 0.0f}, {4.0f, 4.0f, 0.0f}, false},
                      {"above", {0.0f, 53.0f, 0.0f}, {4.0f, 4.0f, 0.0f}, false},
                      {"behind the near plane", {0.0f, 0.0f, -12.0f}, {2.0f, 2.0f, 2.0f}, false},
                      {"past the far plane", {0.0f, 0.0f, 995.0f}, {4.0f, 4.0f, 4.0f}, false},
                      {"across the near plane", {0.0f, 0.0f, -10.0f}, {2.0f, 2.0f, 2.0f}, true},
                  });
}

TEST(DrawQueueCullingTest, AMirroredViewTurnsItsRangesAround) {
    // x and z negated after the move: x still -90..110, z now -1010..-10.3.
    ExpectCulling(
        Matrix4x4::Scale({-1.0f, 1.0f, -1.0f}) * Matrix4x4::Translate({-10.0f, 0.0f, 10.0f}),
        {
            {"in front", {0.0f, 0.0f, -20.0f}, {2.0f, 2.0f, 2.0f}, true},
            {"behind", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, false},
            {"past the right edge", {115.0f, 0.0f, -20.0f}, {8.0f, 8.0f, 0.0f}, false},
            {"past the left edge", {-95.0f, 0.0f, -20.0f}, {8.0f, 8.0f, 0.0f}, false},
        });
}

TEST(DrawQueueCullingTest, ATurnedViewSeesOnlyAlongItsStrip) {
    // Turned 45 degrees about z: the 200 x 100 view is a diagonal strip; both boxes lie in the
    // world box around it, only one in the strip.
    Matrix4x4 view = Matrix4x4::identity;
    const float c = 0.70710678f;
    view(0, 0) = c;
    view(0, 1) = c;
    view(1, 0) = -c;
    view(1, 1) = c;
    ExpectCulling(view, {
                            {"along the strip", {60.0f, 60.0f, 5.0f}, {2.0f, 2.0f, 0.0f}, true},
                            {"across it", {60.0f, -60.0f, 5.0f}, {2.0f, 2.0f, 0.0f}, false},
                        });
}

class DrawQueueOrderTest : public EngineTest {
  protected:
    SpriteRenderer* MakeRenderer() {
        return GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    }
    // Queue the renderers' quads (one each unless given) at their depths; return the quads'
    // first vertices drawn.
    std::vector<std::uint32_t> Frame(const std::vector<SpriteRenderer*>& renderers,
                                     const std::vector<float>& depths,
                                     const std::vector<int>& quads = {}) {
        queue_.Reset(Matrix4x4::identity, 100.0f, 100.0f, -1000.0f, 1000.0f);
        for (std::size_t i = 0; i < renderers.size(); ++i)
            queue_.AddQuads(*renderers[i], nullptr, nullptr, depths[i],
                            quads.empty() ? 1 : quads[i]);
        queue_.Submit(device_);
        return device_.TakeQuadsDrawn();
    }

    DrawQueue queue_;
    RecordingDevice device_;
};

TEST_F(DrawQueueOrderTest, FramesAfterTheFirstDrawInTheirOwnOrder) {
    SpriteRenderer* a = MakeRenderer();
    SpriteRenderer* b = MakeRenderer();
    SpriteRenderer* c = MakeRenderer();
    using Quads = std::vector<std::uint32_t>;
    // Farther first: c (depth 3), a (2), b (1).
    EXPECT_EQ(Frame({a, b, c}, {2.0f, 1.0f, 3.0f}), (Quads{8, 0, 4}));
    EXPECT_EQ(Frame({a, b, c}, {2.0f, 1.0f, 3.0f}), (Quads{8, 0, 4}));
    // a raised above the others by its sorting order, depths unchanged.
    a->SetSortingOrder(1);
    EXPECT_EQ(Frame({a, b, c}, {2.0f, 1.0f, 3.0f}), (Quads{8, 4, 0}));
    // b moves behind c.
    EXPECT_EQ(Frame({a, b, c}, {2.0f, 4.0f, 3.0f}), (Quads{4, 8, 0}));
    // One fewer (b culled): c now sits at vertex 4.
    EXPECT_EQ(Frame({a, c}, {2.0f, 3.0f}), (Quads{4, 0}));
    // Same count and order as the frame before last but a different layout.
    a->SetSortingOrder(0);
    EXPECT_EQ(Frame({b, c}, {4.0f, 3.0f}), (Quads{0, 4}));
    EXPECT_EQ(Frame({a, c}, {2.0f, 3.0f}), (Quads{4, 0}));
    // Same order and count, but a draws two quads now.
    EXPECT_EQ(Frame({a, c}, {2.0f, 3.0f}, {2, 1}), (Quads{8, 0, 4}));
}

}  // namespace
}  // namespace engine
