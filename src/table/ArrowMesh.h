#pragma once

#include "platform/Math.h"
#include "platform/Node.h"

namespace chess {

// The geometry of the hint arrow: a shaft and a triangular head whose tip touches `end`.
struct ArrowMesh {
    static void CreateArrowMesh(platform::Mesh& mesh, platform::Vec2 start, platform::Vec2 end,
                                float lineWidth, float headSize, bool flatHead);
};

}  // namespace chess
