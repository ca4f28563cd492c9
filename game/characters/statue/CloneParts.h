#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"
#include "engine/core/entities/Component.h"

namespace tolvek
{

class CloneFigure;

// Where a clone was placed and which frame of the poses it holds.
class CloneDataComponent : public entities::Component
{
public:
    CloneDataComponent(const algebra::Vector3d& position, const algebra::Quaternion& orientation, float pose)
        : position(position), orientation(orientation), pose(pose)
    {
    }

    algebra::Vector3d position;
    algebra::Quaternion orientation;
    float pose;
};

// How long the clone has stood; the oldest goes first over the limit.
class LifetimeComponent : public entities::Component
{
public:
    void update(float dt) override { age += dt; }
    float getAge() const { return age; }

private:
    float age = 0;
};

// Owns the clone's figure and the colour of its own materials.
class CloneObjectComponent : public entities::Component
{
public:
    static constexpr float RISE_SECONDS = 3.0f;

    // Takes the next serial of the run for the figure's material copies.
    explicit CloneObjectComponent(boost::shared_ptr<CloneFigure> figure);

    void uninitialise() override;

    void setBrightness(float value);
    void setAlpha(float value);
    float getBrightness() const { return brightness; }
    float getAlpha() const { return alpha; }
    int getSerial() const { return serial; }
    boost::shared_ptr<CloneFigure> getFigure() const { return figure; }

private:
    boost::shared_ptr<CloneFigure> figure;
    int serial;
    float brightness = 1;
    float alpha = 1;
};

// A clone's life, worn down by the survivors' lights.
class CloneLifeComponent : public entities::Component
{
public:
    static constexpr float MAXIMUM_LIFE = 10.0f;

    void damage(float amount);
    void setLife(float value);
    float getLife() const { return life; }

private:
    float maximumLife = MAXIMUM_LIFE;
    float life = MAXIMUM_LIFE;
};

// Darkens the figure as its life falls: full life 1, none -1.
class FadeToBlackLogic : public entities::Component
{
public:
    FadeToBlackLogic();
    void initialise() override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;
    static float brightnessFor(float life, float maximumLife);

private:
    boost::shared_ptr<CloneObjectComponent> object;
};

// Fades the figure out over one second, then reports the clone dead.
class VanishLogic : public entities::Component
{
public:
    static constexpr float SECONDS = 1.0f;

    VanishLogic();
    void initialise() override;
    void update(float dt) override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;
    bool isVanishing() const { return vanishing; }

private:
    boost::shared_ptr<CloneObjectComponent> object;
    float remaining = 0;
    float total = 0;
    bool vanishing = false;
};

// Turns the clone's life, vanishing and death into signals for its owner.
class CloneEventsNotifierComponent : public entities::Component
{
public:
    typedef boost::signals2::signal<void()> Signal;
    typedef boost::signals2::signal<void(float)> LifeSignal;

    void handleMessage(boost::shared_ptr<entities::Message> message) override;

    Signal cloneDied;
    Signal vanishingStarted;
    LifeSignal lifeChanged;
};

// On the Statue player's copy, a clone a survivor sees shows through walls.
class CloneViewComponent : public entities::Component
{
public:
    explicit CloneViewComponent(bool highlight);
    void initialise() override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;
    void setHighlight(bool value) { highlight = value; }
    bool isHighlighted() const { return highlight; }
    void showThroughWalls();

private:
    boost::shared_ptr<CloneObjectComponent> object;
    bool highlight;
};

} // namespace tolvek
