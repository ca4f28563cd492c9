#pragma once

#include <cstdint>
#include <vector>

namespace utils
{

// Positions and triangle indices copied from a render mesh, for mesh collision
// shapes. Physics points straight into these arrays, so they never move once
// a shape is built on them.
struct TriangleMesh
{
    // Three per triangle, indexing vertices.
    std::vector<std::int32_t> indices;
    // Three per vertex: x, y, z.
    std::vector<float> vertices;
};

} // namespace utils
