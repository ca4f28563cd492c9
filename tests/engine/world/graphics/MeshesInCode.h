#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSubMesh.h>

// A renderer root without a window or a render system: buffers live in
// system memory, so meshes can be made and read back in code.
class HeadlessOgre
{
public:
    HeadlessOgre()
    {
        logManager = new Ogre::LogManager();
        logManager->createLog("headless.log", true, false, true);
        root = new Ogre::Root("", "", "");
        bufferManager = new Ogre::DefaultHardwareBufferManager();
        // Entities need the default material; the renderer would make it at start.
        Ogre::MaterialManager::getSingleton().initialise();
        sceneManager = root->createSceneManager();
    }

    ~HeadlessOgre()
    {
        // Meshes release their buffers through the buffer manager, so it goes last.
        delete root;
        delete bufferManager;
        delete logManager;
    }

    Ogre::LogManager* logManager;
    Ogre::Root* root;
    Ogre::DefaultHardwareBufferManager* bufferManager;
    Ogre::SceneManager* sceneManager;
};

struct Part
{
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
    bool wideIndices = false;
    bool sharedVertices = false;
};

// Vertices carry a normal before the position, so the position is read at its
// offset inside the vertex, not at the vertex's start.
inline Ogre::VertexData* vertexData(const std::vector<float>& positions)
{
    const std::size_t count = positions.size() / 3;
    std::vector<float> interleaved;
    for (std::size_t i = 0; i < count; ++i)
    {
        interleaved.insert(interleaved.end(), {0, 1, 0});
        interleaved.insert(interleaved.end(), positions.begin() + 3 * i, positions.begin() + 3 * i + 3);
    }
    Ogre::VertexData* data = new Ogre::VertexData();
    data->vertexCount = count;
    data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    data->vertexDeclaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        24, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    buffer->writeData(0, interleaved.size() * sizeof(float), interleaved.data(), true);
    data->vertexBufferBinding->setBinding(0, buffer);
    return data;
}

inline void setIndices(Ogre::SubMesh& submesh, const Part& part)
{
    const std::size_t count = part.indices.size();
    Ogre::HardwareIndexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        part.wideIndices ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT, count,
        Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    if (part.wideIndices)
    {
        buffer->writeData(0, count * 4, part.indices.data(), true);
    }
    else
    {
        std::vector<std::uint16_t> narrow(part.indices.begin(), part.indices.end());
        buffer->writeData(0, count * 2, narrow.data(), true);
    }
    submesh.indexData->indexBuffer = buffer;
    submesh.indexData->indexCount = count;
}

// A mesh of the given parts; parts that share vertices use sharedPositions.
inline Ogre::MeshPtr makeMesh(const std::string& name, const std::vector<Part>& parts,
                              const std::vector<float>& sharedPositions = {})
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    if (!sharedPositions.empty())
        mesh->sharedVertexData = vertexData(sharedPositions);
    for (const Part& part : parts)
    {
        Ogre::SubMesh* submesh = mesh->createSubMesh();
        submesh->useSharedVertices = part.sharedVertices;
        if (!part.sharedVertices)
            submesh->vertexData = vertexData(part.positions);
        setIndices(*submesh, part);
    }
    mesh->_setBounds(Ogre::AxisAlignedBox(-10, -10, -10, 10, 10, 10));
    mesh->load();
    return mesh;
}
