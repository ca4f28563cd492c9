/*
 * Holds the parts of one statue clone, which talk to each other only through entity messages.
 * CloneLifeComponent turns damage into a life update, or into a start-vanishing message once life
 * reaches zero. FadeToBlackLogic maps each life update to a brightness. VanishLogic fades the
 * alpha over its seconds and then posts a death message, and CloneEventsNotifierComponent turns
 * all three kinds of message into signals. Every visual change goes through CloneObjectComponent,
 * which passes brightness and alpha together to the figure.
 */
#include "game/characters/statue/CloneParts.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "engine/core/entities/Entity.h"
#include "game/characters/statue/CloneFigure.h"
#include "game/characters/statue/CloneMessages.h"
#include "game/characters/statue/StatueMessages.h"

namespace tolvek
{

namespace
{

// e - 1, so that ln(1 + E_MINUS_ONE r) runs from 0 to 1 as r does.
const float E_MINUS_ONE = 1.7182817f;

int nextSerial()
{
    // One count for the whole run: material names never repeat.
    static int serial = 0;
    // Post-increment, so the first clone gets serial 0 and the next gets 1.
    return serial++;
}

} // namespace

CloneObjectComponent::CloneObjectComponent(boost::shared_ptr<CloneFigure> figure) : figure(figure), serial(nextSerial())
{
    figure->ownMaterials(serial);
    figure->rise(RISE_SECONDS);
}

void CloneObjectComponent::uninitialise()
{
    figure->destroy();
}

void CloneObjectComponent::setBrightness(float value)
{
    brightness = value;
    // Both setters pass on the stored value of the other, so a change in alpha keeps the current
    // darkness and a change in brightness keeps the current alpha.
    figure->setDiffuse(brightness, alpha);
}

void CloneObjectComponent::setAlpha(float value)
{
    alpha = value;
    figure->setDiffuse(brightness, alpha);
}

void CloneLifeComponent::damage(float amount)
{
    // A clone at or below zero ignores further damage, so only the hit that crosses zero sends the
    // start-vanishing message. Without an entity, life still drops but no message is sent.
    if (life <= 0)
        return;
    life -= amount;
    auto entity = getEntity();
    if (!entity)
        return;
    if (life <= 0)
        entity->addMessage(boost::make_shared<CloneStartVanishingMessage>());
    else
        entity->addMessage(boost::make_shared<CloneNotifyLifeUpdated>(life, maximumLife));
}

void CloneLifeComponent::setLife(float value)
{
    life = value;
    if (auto entity = getEntity())
        entity->addMessage(boost::make_shared<CloneNotifyLifeUpdated>(life, maximumLife));
}

FadeToBlackLogic::FadeToBlackLogic()
{
    required.push_back(typeid(CloneObjectComponent));
}

void FadeToBlackLogic::initialise()
{
    object = getEntity()->getComponent<CloneObjectComponent>();
}

void FadeToBlackLogic::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (auto updated = messageAs<CloneNotifyLifeUpdated>(message))
        object->setBrightness(brightnessFor(updated->life, updated->maximumLife));
}

float FadeToBlackLogic::brightnessFor(float life, float maximumLife)
{
    // Full life gives 2 ln(e) - 1 = 1 and zero life gives -1. At 5 of 10, ln(1.859) ≈ 0.62, so
    // brightness ≈ 0.24.
    return 2.0f * std::log(1.0f + E_MINUS_ONE * life / maximumLife) - 1.0f;
}

VanishLogic::VanishLogic()
{
    required.push_back(typeid(CloneObjectComponent));
}

void VanishLogic::initialise()
{
    object = getEntity()->getComponent<CloneObjectComponent>();
}

void VanishLogic::update(float dt)
{
    if (!vanishing)
        return;
    remaining -= dt;
    // A long frame must not push the logarithm below its domain.
    object->setAlpha(std::log(1.0f + E_MINUS_ONE * std::max(remaining, 0.0f) / total));
    if (remaining <= 0)
    {
        vanishing = false;
        getEntity()->addMessage(boost::make_shared<CloneDeathMessage>());
    }
}

void VanishLogic::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (!messageAs<CloneStartVanishingMessage>(message))
        return;
    vanishing = true;
    remaining = SECONDS;
    total = SECONDS;
}

void CloneEventsNotifierComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (messageAs<CloneDeathMessage>(message))
        cloneDied();
    else if (messageAs<CloneStartVanishingMessage>(message))
        vanishingStarted();
    else if (auto updated = messageAs<CloneNotifyLifeUpdated>(message))
        lifeChanged(updated->life);
}

CloneViewComponent::CloneViewComponent(bool highlight) : highlight(highlight)
{
    required.push_back(typeid(CloneObjectComponent));
}

void CloneViewComponent::initialise()
{
    object = getEntity()->getComponent<CloneObjectComponent>();
}

void CloneViewComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    // A copy made without highlight ignores both highlight messages, so its materials never
    // switch.
    if (!highlight)
        return;
    if (messageAs<EnableCloneHighlight>(message))
        showThroughWalls();
    else if (messageAs<DisableCloneHighlight>(message))
        object->getFigure()->restoreMaterials();
}

void CloneViewComponent::showThroughWalls()
{
    object->getFigure()->showThroughWalls();
}

} // namespace tolvek
