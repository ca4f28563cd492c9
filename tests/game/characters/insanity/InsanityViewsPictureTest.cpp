// The hallucinations' views as drawn over a lit, coloured scene. The pictures
// stay beside the test program for a look.

#include <string>

#include <OgreCompositorInstance.h>

#include "engine/media/deferred_shading/DeferredFixture.h"
#include "engine/media/graphics/PostProcessingSystem.h"

namespace
{

// Renders one scene twice, once plainly and once through a named compositor, saves each picture as
// a PNG and reads it back for colour checks.
class InsanityViewsPictureTest : public fixtures::DeferredFixture
{
protected:
    void SetUp() override
    {
        DeferredFixture::SetUp();
        // The orange ambient light gives the plain scene more red than blue, which the
        // black-and-white test asserts before anything else.
        scene->setAmbientLight(Ogre::ColourValue(0.9f, 0.5f, 0.2f));
        Ogre::SceneNode* block = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 1, 0));
        block->attachObject(scene->createEntity("block", "cube.mesh"));
        // A wide, flat block 8 units in front of the camera, which looks straight at it.
        block->setScale(Ogre::Vector3(30, 30, 1));
        Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 1, 8));
        eye->attachObject(camera);
        eye->lookAt(Ogre::Vector3(0, 1, 0), Ogre::Node::TS_WORLD);
    }

    Ogre::Image render(const std::string& name)
    {
        graphics->renderOneFrame();
        harness::writeWindowToPng(graphics->getRenderWindow(), name);
        // The picture checked is the one read back from the saved file.
        return harness::loadPng(name);
    }

    static Ogre::ColourValue mean(const Ogre::Image& image, float fx, float fy)
    {
        // A 5-pixel margin keeps the 9 by 9 window inside the image: fx 0 centres on pixel 5 and
        // covers pixels 1 to 9, while fx 1 centres on width - 5 and reaches width - 1.
        const int cx = int(fx * (image.getWidth() - 10)) + 5;
        const int cy = int(fy * (image.getHeight() - 10)) + 5;
        Ogre::ColourValue sum(0, 0, 0, 0);
        int count = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x, ++count)
                sum += image.getColourAt(x, y, 0);
        // count ends at 81, one for each sampled pixel.
        return sum / float(count);
    }

    // The scene drawn plainly, then through the view.
    void drawBoth(const std::string& name, Ogre::Image& plain, Ogre::Image& viewed)
    {
        // The plain picture must be drawn first, because the compositor stays enabled once it is
        // added.
        plain = render(name + "_plain.png");
        graphics->getPostProcessingSystem()->addCompositor(name)->setEnabled(true);
        viewed = render(name + ".png");
    }
};

TEST_F(InsanityViewsPictureTest, TheMonsterInSightClosesInOnTheEdges)
{
    Ogre::Image plain, viewed;
    drawBoth("MonsterInFovView", plain, viewed);
    const Ogre::ColourValue corner = mean(viewed, 0, 0), before = mean(plain, 0, 0);
    // The corners must lose more than 0.2 of their green and turn reddish, while the centre stays
    // within 0.05 of the plain picture.
    EXPECT_LT(corner.g, before.g - 0.2f) << corner;
    EXPECT_GT(corner.r, corner.g) << corner;
    EXPECT_NEAR(mean(plain, 0.5f, 0.5f).g, mean(viewed, 0.5f, 0.5f).g, 0.05f);
}

TEST_F(InsanityViewsPictureTest, TheWorldTurnsBlackAndWhite)
{
    Ogre::Image plain, viewed;
    drawBoth("BlackAndWhiteView", plain, viewed);
    const Ogre::ColourValue before = mean(plain, 0.5f, 0.5f), after = mean(viewed, 0.5f, 0.5f);
    ASSERT_GT(before.r, before.b + 0.2f) << "the scene has colour";
    EXPECT_NEAR(after.r, after.g, 0.02f) << after;
    EXPECT_NEAR(after.g, after.b, 0.02f) << after;
    EXPECT_GT(after.r, 0.1f);
}

TEST_F(InsanityViewsPictureTest, APossessedFaceFlashesOverTheDarkenedView)
{
    Ogre::Image plain, viewed;
    drawBoth("PossessedCharView0", plain, viewed);
    const Ogre::ColourValue cheek = mean(viewed, 0.35f, 0.5f), corner = mean(viewed, 0, 0);
    EXPECT_GT(cheek.g, 0.6f) << cheek;
    // The corner must fall below 60% of its plain green while the face at the cheek stays bright.
    EXPECT_LT(corner.g, mean(plain, 0, 0).g * 0.6f) << corner;
}

} // namespace
