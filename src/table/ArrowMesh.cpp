/*
 * Builds an arrow from seven vertices and five triangles, two for the shaft and three for the
 * head.
 */
#include "table/ArrowMesh.h"

namespace chess {

void ArrowMesh::CreateArrowMesh(platform::Mesh& mesh, platform::Vec2 start, platform::Vec2 end,
                                float lineWidth, float headSize, bool flatHead) {
    using platform::Vec2;
    const Vec2 delta = end - start;
    const float d = delta.Length();
    // Coinciding ends give a zero direction instead of a division by zero, and the arrow shrinks
    // to a point.
    const Vec2 dir = d > 0.00001f ? delta / d : Vec2{0.0f, 0.0f};
    const Vec2 perp{dir.y, -dir.x};
    // A lineWidth and headSize of 0.1 give a head 0.3 long and 0.3 wide.
    const float length = 2.0f * lineWidth + headSize;
    const Vec2 base = end - dir * length;
    const float k = flatHead ? 0.0f : 0.35f;
    mesh.vertices = {
        start - perp * (lineWidth / 2),
        start + perp * (lineWidth / 2),
        base - perp * (lineWidth / 2),
        base + perp * (lineWidth / 2),
        end,
        base - dir * (k * length) - perp * (length / 2),
        base - dir * (k * length) + perp * (length / 2),
    };
    mesh.indices = {0, 2, 1, 1, 2, 3, 2, 5, 4, 2, 4, 3, 3, 4, 6};
}

}  // namespace chess
