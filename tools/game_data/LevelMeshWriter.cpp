/*
 * Turns a stage layout's grid into a single level mesh. It has a floor section, a wall section
 * and, unless the ceiling is "none", a ceiling section. forOpenCells visits every non-wall cell
 * with its corner in world units, with the column along x and the row along z. quad appends four
 * vertices and one quad to whichever section is open at that moment, so every quad call must fall
 * between beginSection and end. The mesh is exported to the given file and then dropped from the
 * mesh manager.
 */
#include "tools/game_data/LevelMeshWriter.h"

#include "tools/game_data/Generation.h"

#include <Ogre.h>

namespace game_data
{

namespace
{

// Open-sky levels are bounded by lower hedges.
const float OPEN_SKY_WALL_HEIGHT = 2.5f;

// A quad from a corner along two edges; its normal is edgeA x edgeB. Texture
// coordinates repeat once per cell.
void quad(Ogre::ManualObject& mesh, const Ogre::Vector3& corner, const Ogre::Vector3& edgeA,
          const Ogre::Vector3& edgeB)
{
    const Ogre::Vector3 normal = edgeA.crossProduct(edgeB).normalisedCopy();
    const Ogre::uint32 first = static_cast<Ogre::uint32>(mesh.getCurrentVertexCount());
    const Ogre::Vector3 corners[4] = {corner, corner + edgeA, corner + edgeA + edgeB, corner + edgeB};
    // u runs along edgeA and v along edgeB in world lengths. Dividing by CELL_SIZE makes the
    // texture repeat once per cell, whatever the edge length.
    const float u[4] = {0, edgeA.length(), edgeA.length(), 0};
    const float v[4] = {0, 0, edgeB.length(), edgeB.length()};
    for (int index = 0; index < 4; ++index)
    {
        mesh.position(corners[index]);
        mesh.normal(normal);
        mesh.textureCoord(u[index] / CELL_SIZE, v[index] / CELL_SIZE);
    }
    // The corners go corner, +A, +A+B, +B, so the front face is the side that edgeA × edgeB points
    // to.
    mesh.quad(first, first + 1, first + 2, first + 3);
}

void beginSection(Ogre::ManualObject& mesh, const std::string& surface)
{
    const std::string material = "surface_" + surface;
    // The material is created empty when missing, so the exported mesh keeps the surface's
    // material name, and a later section or level reuses it.
    if (!Ogre::MaterialManager::getSingleton().resourceExists(material, GROUP))
        Ogre::MaterialManager::getSingleton().create(material, GROUP);
    mesh.begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST, GROUP);
}

template <typename Visit> void forOpenCells(const StageLayout& layout, Visit visit)
{
    for (int row = 0; row < int(layout.rows.size()); ++row)
        for (int column = 0; column < int(layout.rows[row].size()); ++column)
            if (!isWall(layout, row, column))
                visit(row, column, Ogre::Vector3(column * CELL_SIZE, 0, row * CELL_SIZE));
}

} // namespace

void writeLevelMesh(const StageLayout& layout, const std::string& file)
{
    // An open sky still gets walls, but only 2.5 high, and no ceiling section.
    const bool openSky = layout.ceiling == "none";
    const float height = openSky ? OPEN_SKY_WALL_HEIGHT : layout.height;
    const float size = CELL_SIZE;
    Ogre::ManualObject mesh("level");
    mesh.setUseIdentityProjection(false);

    beginSection(mesh, layout.floor);
    forOpenCells(layout, [&](int, int, const Ogre::Vector3& corner) {
        quad(mesh, corner, Ogre::Vector3(0, 0, size), Ogre::Vector3(size, 0, 0)); // facing up
    });
    mesh.end();

    beginSection(mesh, layout.wall);
    forOpenCells(layout, [&](int row, int column, const Ogre::Vector3& corner) {
        const Ogre::Vector3 up(0, height, 0);
        // Each face looks into the open cell.
        if (isWall(layout, row - 1, column))
            quad(mesh, corner, Ogre::Vector3(size, 0, 0), up);
        if (isWall(layout, row + 1, column))
            quad(mesh, corner + Ogre::Vector3(size, 0, size), Ogre::Vector3(-size, 0, 0), up);
        if (isWall(layout, row, column - 1))
            quad(mesh, corner + Ogre::Vector3(0, 0, size), Ogre::Vector3(0, 0, -size), up);
        if (isWall(layout, row, column + 1))
            quad(mesh, corner + Ogre::Vector3(size, 0, 0), Ogre::Vector3(0, 0, size), up);
    });
    mesh.end();

    if (!openSky)
    {
        beginSection(mesh, layout.ceiling);
        // Starting at the top and running x then z gives a normal of x × z = -y, so the ceiling
        // faces down into the room.
        forOpenCells(layout, [&](int, int, const Ogre::Vector3& corner) {
            quad(mesh, corner + Ogre::Vector3(0, height, 0), Ogre::Vector3(size, 0, 0),
                 Ogre::Vector3(0, 0, size)); // facing down
        });
        mesh.end();
    }

    // Every level mesh is named "<name>_level" in GROUP, which matches the name the level's object
    // entry uses.
    Ogre::MeshPtr built = mesh.convertToMesh(layout.name + "_level", GROUP);
    Ogre::MeshSerializer().exportMesh(built.get(), file);
    // The mesh is removed after export, so the next layout, or a second run with the same name,
    // can be converted without a name clash.
    Ogre::MeshManager::getSingleton().remove(built);
}

} // namespace game_data
