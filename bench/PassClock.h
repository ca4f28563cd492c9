#pragma once

#include <dlfcn.h>

#include <ctime>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <Ogre.h>

#include "engine/media/deferred_shading/DeferredLight.h"

namespace bench
{

// Charges the work of each draw to its pass: before every draw and every
// target switch it waits for the GL to finish what was asked so far, and the
// processor time the process (the rasteriser's threads included) spent since
// the last wait goes to what was asked then. Processor time, not the clock:
// other programs on a busy machine then change it little. The waits
// themselves slow the frame; the shares are what this measures.
class PassClock : public Ogre::RenderObjectListener, public Ogre::RenderTargetListener
{
public:
    PassClock() : finish(reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "glFinish"))) {}

    // The targets there are now: watch after a first frame made the chain's.
    void watch(Ogre::SceneManager* scene)
    {
        scene->addRenderObjectListener(this);
        forEachTarget([this](Ogre::RenderTarget& target) { target.addListener(this); });
    }

    void unwatch(Ogre::SceneManager* scene)
    {
        scene->removeRenderObjectListener(this);
        forEachTarget([this](Ogre::RenderTarget& target) { target.removeListener(this); });
    }

    void startFrame() { charge("frame start"); }
    void endFrame() { charge(""); }

    // Milliseconds a frame for each pass, and how often a frame the shadow
    // texture was drawn.
    void report(benchmark::State& state) const
    {
        for (const auto& pass : spent)
            state.counters[pass.first] = benchmark::Counter(pass.second, benchmark::Counter::kAvgIterations);
        state.counters["shadow renders"] = benchmark::Counter(shadowRenders, benchmark::Counter::kAvgIterations);
    }

    void notifyRenderSingleObject(Ogre::Renderable* renderable, const Ogre::Pass* pass,
                                  const Ogre::AutoParamDataSource*, const Ogre::LightList*, bool) override
    {
        charge(label(renderable, pass));
    }

    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override
    {
        const bool shadow = event.source->getName().find("ShadowTexture") != std::string::npos;
        shadowRenders += shadow;
        charge(shadow ? "shadow texture" : "clears and switches");
    }

private:
    template <class Call>
    static void forEachTarget(Call call)
    {
        Ogre::RenderSystem::RenderTargetIterator targets =
            Ogre::Root::getSingleton().getRenderSystem()->getRenderTargetIterator();
        while (targets.hasMoreElements())
            call(*targets.getNext());
    }

    static std::string label(Ogre::Renderable* renderable, const Ogre::Pass* pass)
    {
        const Ogre::Technique* technique = pass->getParent();
        const std::string& material = technique->getParent()->getName();
        if (technique->getSchemeName() == "GBuffer")
            return "G-buffer";
        if (auto* light = dynamic_cast<deferred_shading::DeferredLight*>(renderable))
        {
            static const char* const TYPES[] = {"point", "directional", "spot"};
            Ogre::Light* parent = light->getParentLight();
            return "light " + std::string(TYPES[parent->getType()]) + " " + parent->getName();
        }
        // The compositors draw copies of their quads' materials, named after them.
        const std::string::size_type quad = material.find("DeferredShading/");
        if (quad != std::string::npos)
            return material.substr(quad + 16);
        if (material == "AmbientLight" || material == "VolumetricFog")
            return material;
        if (material == "ShadowCaster")
            return "shadow texture";
        return "forward";
    }

    void charge(const std::string& next)
    {
        finish();
        timespec now;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        if (!current.empty())
            spent[current] += (now.tv_sec - since.tv_sec) * 1e3 + (now.tv_nsec - since.tv_nsec) * 1e-6;
        current = next;
        since = now;
    }

    void (*finish)();
    std::map<std::string, double> spent;
    std::string current;
    timespec since{};
    int shadowRenders = 0;
};

} // namespace bench
