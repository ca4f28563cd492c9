#include <string>

#include <gtest/gtest.h>
#include <Ogre.h>

#include "DeferredFixture.h"

namespace
{

using deferred_shading::DeferredShadingSystem;

class DeferredRenderTest : public fixtures::DeferredFixture
{
protected:
    // A wide floor seen from above, a point light over its left part and a
    // spotlight on its right part; the middle and the far corners stay dark.
    void buildLitFloor()
    {
        scene->setAmbientLight(Ogre::ColourValue(0.02f, 0.02f, 0.02f));
        Ogre::SceneNode* floor = scene->getRootSceneNode()->createChildSceneNode();
        floor->attachObject(scene->createEntity("floor", "cube.mesh"));
        floor->setScale(12, 0.1f, 8);

        Ogre::Light* point = scene->createLight("point");
        point->setType(Ogre::Light::LT_POINT);
        point->setDiffuseColour(1, 1, 1);
        point->setAttenuation(4, 1, 0, 0.2f);
        scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(-6, 1.5f, 0))->attachObject(point);

        Ogre::Light* spot = scene->createLight("spot");
        spot->setType(Ogre::Light::LT_SPOTLIGHT);
        spot->setDiffuseColour(1, 1, 1);
        spot->setAttenuation(10, 1, 0, 0);
        spot->setSpotlightRange(Ogre::Degree(20), Ogre::Degree(40));
        Ogre::SceneNode* spotNode = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(6, 4, 0));
        spotNode->attachObject(spot);
        spot->setDirection(Ogre::Vector3::NEGATIVE_UNIT_Y);

        Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 14, 0.01f));
        eye->attachObject(camera);
        eye->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    }

    Ogre::Image render(const std::string& name)
    {
        graphics->renderOneFrame();
        const std::string file = setup.file(name + ".png");
        harness::writeWindowToPng(graphics->getRenderWindow(), file);
        return harness::loadPng(file);
    }

    // Mean brightness of a square around a point given in fractions of the picture.
    static float brightness(const Ogre::Image& image, float fx, float fy)
    {
        const int cx = int(fx * image.getWidth());
        const int cy = int(fy * image.getHeight());
        float sum = 0;
        int count = 0;
        for (int y = cy - 5; y <= cy + 5; ++y)
        {
            for (int x = cx - 5; x <= cx + 5; ++x)
            {
                const Ogre::ColourValue colour = image.getColourAt(x, y, 0);
                sum += (colour.r + colour.g + colour.b) / 3;
                ++count;
            }
        }
        return sum / count;
    }
};

} // namespace

TEST_F(DeferredRenderTest, WhereTheLightsFallTheFloorIsBrighterThanInTheDark)
{
    buildLitFloor();
    const Ogre::Image image = render("lit");
    const Ogre::Vector3 pointOnScreen = camera->getProjectionMatrix() * (camera->getViewMatrix() * Ogre::Vector3(-6, 0.1f, 0));
    const Ogre::Vector3 spotOnScreen = camera->getProjectionMatrix() * (camera->getViewMatrix() * Ogre::Vector3(6, 0.1f, 0));
    const float underPoint = brightness(image, (pointOnScreen.x + 1) / 2, (1 - pointOnScreen.y) / 2);
    const float underSpot = brightness(image, (spotOnScreen.x + 1) / 2, (1 - spotOnScreen.y) / 2);
    const float between = brightness(image, 0.5f, 0.5f);
    EXPECT_GT(underPoint, between + 0.2f) << underPoint << " " << between;
    EXPECT_GT(underSpot, between + 0.2f) << underSpot << " " << between;
    EXPECT_LT(between, 0.25f);
}
