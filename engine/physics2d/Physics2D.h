#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics2d/PhysicsTypes2D.h"

namespace engine {

// Settings and queries of the 2D physics world of the running engine. Without a physics
// driver the settings keep their defaults and queries find nothing. Collider pointers in
// results are valid during the calling function only.
class Physics2D {
  public:
    // The original platform's gravity, in world units (not metres) per second squared. Bodies
    // get their fall from their gravity scales: a level block's factor 100 gives 981 units/s^2,
    // a loose pickup's scale 400 about 3,900.
    static constexpr float kDefaultGravityY = -9.81f;
    // Every layer but layer 2 ("ignore raycast" by convention).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = -1;
    // Casts without a distance reach this far (world units).
    static constexpr float kMaxCastDistance = 5.8e6f;

    // Settings.
    // Return the gravity in world units per second squared.
    static Vector2 gravity();
    // Set the gravity; non-finite values are refused and logged.
    static void SetGravity(Vector2 gravity);
    // Whether casts and overlaps report trigger colliders (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Make two layers collide or not (both directions).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Return the mask of the layers a layer collides with.
    static int GetLayerCollisionMask(int layer);
    // Set the whole matrix: rows[a] bit b set when layers a and b collide. Two layers
    // collide only when both rows say so.
    static void SetLayerCollisionMatrix(const std::array<std::uint32_t, 32>& rows);

    // Casts. A collider holding the start point is not reported; a zero-length cast hits
    // nothing.
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = kDefaultRaycastLayers);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = kMaxCastDistance,
                                int layerMask = kDefaultRaycastLayers);
    // Return every hit along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = kMaxCastDistance,
                                                int layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end,
                                                 int layerMask = kDefaultRaycastLayers);
    // Write the nearest hits into results; return how many were written.
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance = kMaxCastDistance,
                               int layerMask = kDefaultRaycastLayers);

    // Overlaps (exact shape tests; touching counts).
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                    int layerMask = kDefaultRaycastLayers);
    static int OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> results,
                                    int layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius,
                                     int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     int layerMask = kDefaultRaycastLayers);
    static int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                     int layerMask = kDefaultRaycastLayers);
    // A box of the full size turned by angle degrees about its centre.
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle,
                                  int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int layerMask = kDefaultRaycastLayers);
    static int OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle,
                                  std::span<Collider2D*> results,
                                  int layerMask = kDefaultRaycastLayers);

    // Contacts.
    // Write the points where the collider touches others into results (normals towards the
    // collider); return how many were written.
    static int GetContacts(const Collider2D& collider, const ContactFilter2D& filter,
                           std::span<ContactPoint2D> results);
    // Write the colliders touching the collider into results; return how many were written.
    static int GetContacts(const Collider2D& collider, const ContactFilter2D& filter,
                           std::span<Collider2D*> results);
};

}  // namespace engine
