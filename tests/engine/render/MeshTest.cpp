/*
 * Fills a mesh with four corners, then checks that refused buffers leave it unchanged and that
 * clearing empties it. The vertices must be set first, since indices, colours and UVs are checked
 * against their count.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

TEST(MeshTest, BuffersAreAssignedInOrderAndCheckedAgainstTheVertices) {
    Mesh mesh;
    const std::vector<Vector3> corners = {{0, 0, 0}, {0, 2, 0}, {3, 2, 0}, {3, 0, -1}};
    mesh.SetVertices(corners);
    mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    mesh.SetColors(std::vector<Color>(4, Color::red));
    mesh.SetUVs(std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.vertices()[2].u, 1.0f);
    EXPECT_EQ(mesh.vertices()[3].color.r, 255);
    EXPECT_EQ(mesh.vertices()[3].color.g, 0);
    // Each axis is taken by itself, so the minimum (0, 0, -1) need not be a corner.
    EXPECT_EQ(mesh.bounds().min(), Vector3(0, 0, -1));
    EXPECT_EQ(mesh.bounds().max(), Vector3(3, 2, 0));

    const std::uint32_t version = mesh.version();
    // Four vertices allow the indices 0 to 3. The next call fails for another reason: two indices
    // make no whole triangle.
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 4}),
                 ArgumentOutOfRangeException);
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1}), ArgumentException);
    EXPECT_THROW(mesh.SetColors(std::vector<Color>(3, Color::red)), ArgumentException);
    EXPECT_THROW(mesh.SetUVs(std::vector<Vector2>(5)), ArgumentException);
    EXPECT_EQ(mesh.triangles().size(), 6u) << "a refused buffer changes nothing";
    EXPECT_EQ(mesh.version(), version);

    mesh.MarkDynamic();
    // Clearing empties the buffers but keeps the dynamic mark.
    mesh.Clear();
    EXPECT_TRUE(mesh.isDynamic());
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_GT(mesh.version(), version) << "the device uploads it again";
}

}  // namespace
}  // namespace engine
