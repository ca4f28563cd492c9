/*
 * Tests the graphics window handler, which build() creates together with a particle handler, using
 * the fixture's settings, renderer options, deferred shading system and scene. Tests pick list
 * items with choose() or click checkboxes. They then check what the widgets show, which
 * compositors enabled() reports, the first shadow texture's size, the default texture filtering,
 * the renderer's options and the settings file. watch->writes() counts file writes since its
 * previous call. A standalone test checks the anisotropy that anisotropyOnDevice allows for each
 * device name.
 */
#include <string>

#include <OgreMaterialManager.h>

#include "game/ui/GraphicsWindowHandler.h"
#include "game/ui/ParticleFxHandler.h"
#include "game/ui/UiFixture.h"

namespace
{

using Compositor = deferred_shading::DeferredShadingSystem;

class GraphicsWindowTest : public fixtures::UiFixture
{
protected:
    void build()
    {
        // The particle handler is made first because the graphics handler takes it.
        particles.reset(new tolvek::ParticleFxHandler(scene, settings));
        handler.reset(new tolvek::GraphicsWindowHandler(graphicsLayout, gammaLayout, graphics->getOptions(), deferred,
                                                        scene, particles, settings));
    }

    MyGUI::ComboBox* combobox(const std::string& name) const
    {
        return graphicsLayout->findWidget(name)->castType<MyGUI::ComboBox>();
    }
    MyGUI::Button* checkbox(const std::string& name) const
    {
        return graphicsLayout->findWidget(name)->castType<MyGUI::Button>();
    }
    std::string selected(const std::string& name) const
    {
        MyGUI::ComboBox* box = combobox(name);
        // ITEM_NONE reads as "none", so tests can tell a stored value that has no list item.
        return box->getIndexSelected() == MyGUI::ITEM_NONE ? "none" : box->getItemNameAt(box->getIndexSelected());
    }
    // The list moves to the item and then accepts it, as a click in the list does.
    void choose(const std::string& name, const std::string& item)
    {
        MyGUI::ComboBox* box = combobox(name);
        const size_t index = box->findItemIndexWith(item);
        // A failed ASSERT here returns only from choose; the calling test records the failure and
        // goes on.
        ASSERT_NE(index, MyGUI::ITEM_NONE) << item;
        box->setIndexSelected(index);
        box->eventComboChangePosition.m_event(box, index);
        box->eventComboAccept.m_event(box, index);
    }
    // Only the first shadow texture configuration is read.
    unsigned shadowSize() const { return scene->getShadowTextureConfigList().at(0).width; }

    boost::shared_ptr<gui::GuiLayout> graphicsLayout;
    boost::shared_ptr<gui::GuiLayout> gammaLayout;
    boost::shared_ptr<tolvek::ParticleFxHandler> particles;
    boost::shared_ptr<tolvek::GraphicsWindowHandler> handler;

    void SetUp() override
    {
        UiFixture::SetUp();
        graphicsLayout = load("Graphics.layout");
        gammaLayout = load("Gamma.layout");
    }
    void TearDown() override
    {
        handler.reset();
        UiFixture::TearDown();
    }
};

TEST_F(GraphicsWindowTest, TheDefaultsAreAppliedAndShownWithoutWritingTheFile)
{
    build();
    EXPECT_EQ(selected("ShadowQualityCombobox"), "Medium");
    EXPECT_EQ(selected("FxaaCombobox"), "Medium");
    EXPECT_EQ(selected("AnisotropicFilteringCombobox"), "4");
    // The default "Medium" shadow quality corresponds to 1024-pixel shadow textures.
    EXPECT_EQ(shadowSize(), 1024u);
    EXPECT_TRUE(checkbox("DepthOfFieldCheckbox")->getStateSelected());
    for (const char* name :
         {"AmbientOcclusionCheckbox", "VolumetricFogCheckbox", "FilmGrainCheckbox", "ParticleFxCheckbox"})
        EXPECT_FALSE(checkbox(name)->getStateSelected()) << name;
    EXPECT_TRUE(enabled(Compositor::DOF));
    EXPECT_FALSE(enabled(Compositor::SSAO));
    EXPECT_FALSE(enabled(Compositor::FILM_GRAIN));
    EXPECT_TRUE(enabled(Compositor::FXAA));
    // Shown as chosen; the software renderer the tests draw with filters trilinearly.
    EXPECT_EQ(Ogre::MaterialManager::getSingleton().getDefaultTextureFiltering(Ogre::FT_MIN), Ogre::FO_LINEAR);
    EXPECT_EQ(watch->writes(), 0);
}

// The renderer pads its mode texts ("1366 x  768"); the list reads them with
// single blanks, and the mode in use is the one shown chosen.
TEST_F(GraphicsWindowTest, DisplayModesReadWithSingleBlanks)
{
    build();
    MyGUI::ComboBox* box = combobox("ResolutionsCombobox");
    ASSERT_GT(box->getItemCount(), 0u);
    for (size_t item = 0; item < box->getItemCount(); ++item)
        EXPECT_EQ(box->getItemNameAt(item).asUTF8().find("  "), std::string::npos) << box->getItemNameAt(item);
    const std::string inUse = graphics->getOptions()->getOption(graphics::GraphicsOptions::VIDEO_MODE);
    std::string shown = inUse;
    // Double blanks are removed one at a time, so "1366 x  768" becomes "1366 x 768".
    while (shown.find("  ") != std::string::npos)
        shown.erase(shown.find("  "), 1);
    EXPECT_EQ(selected("ResolutionsCombobox"), shown);
    choose("ResolutionsCombobox", shown);
    // Choosing the single-blank text must hand the renderer back its own padded text, unchanged.
    EXPECT_EQ(graphics->getOptions()->getOption(graphics::GraphicsOptions::VIDEO_MODE), inUse);
}

TEST_F(GraphicsWindowTest, UnlistedStoredValuesAreAppliedButShowNoChoice)
{
    // The settings file refuses these at load; a record set in code can hold them.
    settings->shadowSize = 300;
    settings->fxaaLevel = 7;
    build();
    EXPECT_EQ(shadowSize(), 300u);
    EXPECT_EQ(selected("ShadowQualityCombobox"), "none");
    // An FXAA level of 7 still enables the FXAA compositor, though no list item shows it.
    EXPECT_TRUE(enabled(Compositor::FXAA));
    EXPECT_EQ(selected("FxaaCombobox"), "none");
}

TEST_F(GraphicsWindowTest, EveryChoiceIsStoredWrittenOnceAndApplied)
{
    build();
    struct Case
    {
        std::string combobox;
        std::string item;
        bool fxaaEnabled;
        fixtures::GoldenSettings file;
    };
    fixtures::GoldenSettings off;
    off.fxaaLevel = 0;
    fixtures::GoldenSettings veryHigh;
    veryHigh.fxaaLevel = 5;
    // The file after each choice equals the golden settings with only fxaaLevel changed: "Off"
    // stores 0 and turns FXAA off, and "Very High" stores 5.
    for (const Case& step : {Case{"FxaaCombobox", "Off", false, off}, Case{"FxaaCombobox", "Very High", true, veryHigh}})
    {
        choose(step.combobox, step.item);
        EXPECT_EQ(watch->writes(), 1) << step.item;
        EXPECT_EQ(enabled(Compositor::FXAA), step.fxaaEnabled) << step.item;
        EXPECT_EQ(settingsFile(), step.file.bytes()) << step.item;
    }

    choose("ShadowQualityCombobox", "Very High");
    // "Very High" shadow quality stores and applies 4096.
    EXPECT_EQ(settings->shadowSize, 4096);
    EXPECT_EQ(shadowSize(), 4096u);
    EXPECT_EQ(watch->writes(), 1);

    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    choose("AnisotropicFilteringCombobox", "0");
    // "0" gives linear filtering for both mipmaps and minification.
    EXPECT_EQ(materials.getDefaultTextureFiltering(Ogre::FT_MIP), Ogre::FO_LINEAR);
    EXPECT_EQ(materials.getDefaultTextureFiltering(Ogre::FT_MIN), Ogre::FO_LINEAR);
    // The software renderer the tests draw with keeps trilinear filtering whatever is chosen.
    choose("AnisotropicFilteringCombobox", "16");
    EXPECT_EQ(materials.getDefaultTextureFiltering(Ogre::FT_MIN), Ogre::FO_LINEAR);
    EXPECT_EQ(materials.getDefaultTextureFiltering(Ogre::FT_MIP), Ogre::FO_LINEAR);
    EXPECT_EQ(settings->anisotropy, 16);
    EXPECT_EQ(selected("AnisotropicFilteringCombobox"), "16");
    // Two writes, one for each anisotropy choice since the last check.
    EXPECT_EQ(watch->writes(), 2);

    // Choosing what is already in force writes nothing.
    choose("AnisotropicFilteringCombobox", "16");
    EXPECT_EQ(watch->writes(), 0);
}

// Mesa's software renderer walks every texel under a pixel when it filters
// anisotropically; a graphics card filters the player's choice.
TEST(GraphicsWindowFiltering, TheSoftwareRendererFiltersTrilinearlyWhateverTheChoice)
{
    const struct
    {
        const char* device;
        std::int32_t chosen;
        std::int32_t used;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 0},
                 {"llvmpipe (LLVM 15.0.6, 256 bits)", 16, 0},
                 {"llvmpipe (LLVM 15.0.6, 256 bits)", 0, 0},
                 {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", 4, 4},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 16, 16},
                 {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", 0, 0},
                 {"", 8, 8}};
    // The three llvmpipe rows give 0 whatever is chosen. Every other device name, including an
    // empty one, keeps the chosen value.
    for (const auto& entry : cases)
        EXPECT_EQ(tolvek::anisotropyOnDevice(entry.chosen, entry.device), entry.used)
            << entry.device << " " << entry.chosen;
}

TEST_F(GraphicsWindowTest, TheEffectBoxesSwitchTheirCompositorsAndWriteOnce)
{
    build();
    graphicsLayout->show();
    // Film grain is off by default, so one click turns it on and writes a file that differs from
    // the golden one only in filmGrain.
    click(checkbox("FilmGrainCheckbox"));
    EXPECT_TRUE(enabled(Compositor::FILM_GRAIN));
    EXPECT_EQ(watch->writes(), 1);
    fixtures::GoldenSettings filmGrain;
    filmGrain.filmGrain = true;
    EXPECT_EQ(settingsFile(), filmGrain.bytes());

    // Depth of field is on by default, so the click turns it off in both the compositor and the
    // settings.
    click(checkbox("DepthOfFieldCheckbox"));
    EXPECT_FALSE(enabled(Compositor::DOF));
    EXPECT_FALSE(settings->depthOfField);
    click(checkbox("ParticleFxCheckbox"));
    EXPECT_TRUE(settings->particleEffects);
    EXPECT_FALSE(scene->hasParticleSystem("Dust")); // no survivor in the menus
    // Two writes: one from the depth-of-field click and one from the particle click.
    EXPECT_EQ(watch->writes(), 2);
}

TEST_F(GraphicsWindowTest, DisplayChoicesGoToTheRendererNotTheSettingsFile)
{
    build();
    graphicsLayout->show();
    const bool fullScreen = checkbox("FullscreenCheckbox")->getStateSelected();
    EXPECT_FALSE(fullScreen);
    // Toggling vsync changes the renderer's "Yes"/"No" option so that it matches the box, and
    // writes nothing to the settings file.
    click(checkbox("VSyncCheckbox"));
    const std::string vsync = graphics->getOptions()->getOption(graphics::GraphicsOptions::VSYNC);
    EXPECT_EQ(vsync, checkbox("VSyncCheckbox")->getStateSelected() ? "Yes" : "No");
    EXPECT_EQ(watch->writes(), 0);
    // The fixture's setup directory still holds setup.cfg after the display change.
    EXPECT_TRUE(boost::filesystem::exists(setup.file("setup.cfg")));
}

} // namespace
