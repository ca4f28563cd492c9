// The monster players' views as drawn: the Blind sees a heard survivor through
// a wall, and each of the Statue's modes tints the picture its own way. The
// pictures stay beside the test program for a look.

#include <string>

#include <OgreCompositorInstance.h>

#include "engine/media/deferred_shading/DeferredFixture.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "game/characters/statue/CloneFigure.h"

namespace
{

// Builds a deferred-shading scene with a grey-lit floor and a camera eight units back at height
// one, looking along -z at the origin, so a box placed at (0, 1, 0) lands in the middle of the
// picture. Each test adds boxes, enables a compositor by name, renders one frame to a PNG, reads
// it back and compares the colour channels of the averaged centre pixels.
class MonsterViewsPictureTest : public fixtures::DeferredFixture
{
protected:
    void SetUp() override
    {
        DeferredFixture::SetUp();
        // All three ambient channels are equal, so any tint measured later does not come from the
        // light.
        scene->setAmbientLight(Ogre::ColourValue(0.6f, 0.6f, 0.6f));
        addBox("floor", Ogre::Vector3(0, -0.5f, 0), Ogre::Vector3(20, 0.1f, 20));
        Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 1, 8));
        eye->attachObject(camera);
        eye->lookAt(Ogre::Vector3(0, 1, 0), Ogre::Node::TS_WORLD);
    }

    // Returns the entity so a test can swap its material after placing it.
    Ogre::Entity* addBox(const std::string& name, const Ogre::Vector3& place, const Ogre::Vector3& scale)
    {
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(place);
        Ogre::Entity* entity = scene->createEntity(name, "cube.mesh");
        node->attachObject(entity);
        node->setScale(scale);
        return entity;
    }

    // The frame is written to disk before it is loaded back, so the assertions read exactly the
    // pixels the saved picture shows.
    Ogre::Image render(const std::string& name)
    {
        graphics->renderOneFrame();
        harness::writeWindowToPng(graphics->getRenderWindow(), name);
        return harness::loadPng(name);
    }

    // Averages a 9 by 9 block centred on a point given as fractions of the image size: on an 800
    // by 600 picture, (0.5, 0.5) covers columns 396..404 and rows 296..304, and count ends at 81.
    static Ogre::ColourValue mean(const Ogre::Image& image, float fx, float fy)
    {
        const int cx = int(fx * image.getWidth());
        const int cy = int(fy * image.getHeight());
        Ogre::ColourValue sum(0, 0, 0, 0);
        int count = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x, ++count)
                sum += image.getColourAt(x, y, 0);
        return sum / float(count);
    }
};

TEST_F(MonsterViewsPictureTest, TheBlindSeesAHeardSurvivorBehindAWall)
{
    // The wall at z = 3 stands between the camera at z = 8 and the survivor at the origin, so the
    // centre pixels show the wall unless the survivor's material draws through it.
    addBox("wall", Ogre::Vector3(0, 1, 3), Ogre::Vector3(3, 3, 0.2f));
    Ogre::Entity* survivor = addBox("survivor", Ogre::Vector3(0, 1, 0), Ogre::Vector3(0.5f, 1.5f, 0.5f));
    Ogre::CompositorInstance* view = graphics->getPostProcessingSystem()->addCompositor("BlindView");
    view->setEnabled(true);

    const Ogre::ColourValue hidden = mean(render("blind_view_unheard.png"), 0.5f, 0.5f);
    survivor->setMaterialName(tolvek::CloneFigure::THROUGH_WALLS_MATERIAL);
    const Ogre::ColourValue heard = mean(render("blind_view_heard.png"), 0.5f, 0.5f);
    EXPECT_GT(heard.r, hidden.r + 0.2f);
    EXPECT_GT(heard.r, heard.b);
}

struct ModeViewCase
{
    // Used as the compositor name, the picture's file name and the test name's suffix.
    const char* name;
    // The channel the view favours: 0 red, 1 green.
    int channel;
};

class ModeViewPictureTest : public MonsterViewsPictureTest, public ::testing::WithParamInterface<ModeViewCase>
{
};

TEST_P(ModeViewPictureTest, EachModeTintsThePicture)
{
    addBox("block", Ogre::Vector3(0, 1, 0), Ogre::Vector3(2, 2, 2));
    Ogre::CompositorInstance* view = graphics->getPostProcessingSystem()->addCompositor(GetParam().name);
    view->setEnabled(true);
    const Ogre::ColourValue colour = mean(render(std::string(GetParam().name) + ".png"), 0.5f, 0.5f);
    const float favoured = GetParam().channel == 0 ? colour.r : colour.g;
    // Streaming the colour prints its averaged values when the check fails.
    EXPECT_GT(favoured, colour.b + 0.05f) << colour;
}

// The Trapper view must favour green, and the Seeker and Destroyer views red.
INSTANTIATE_TEST_SUITE_P(Modes, ModeViewPictureTest,
                         ::testing::Values(ModeViewCase{"TrapperView", 1}, ModeViewCase{"SeekerView", 0},
                                           ModeViewCase{"DestroyerView", 0}),
                         [](const ::testing::TestParamInfo<ModeViewCase>& info) { return info.param.name; });

} // namespace
