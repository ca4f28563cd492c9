/*
 * Chooses the Statue's music and sounds from its mode and from whether the view is the Statue
 * player's own eyes. initialise must run first to fetch the view and state components. Each state,
 * view or destroyer-ended message re-evaluates the music, a transform start plays the snarl, and
 * stopping the entity stops every loop.
 */
#include "game/characters/statue/StatueMusicsAndSoundsComponent.h"

#include "game/characters/SoundCalls.h"

#include "engine/core/entities/Entity.h"
#include "engine/media/audio/Sound.h"
#include "game/characters/statue/PovComponent.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueStateComponent.h"

namespace tolvek
{


StatueMusicsAndSoundsComponent::StatueMusicsAndSoundsComponent(StatueSoundSet sounds) : sounds(sounds)
{
    required.push_back(typeid(PovComponent));
    required.push_back(typeid(StatueStateComponent));
}

void StatueMusicsAndSoundsComponent::initialise()
{
    pov = getEntity()->getComponent<PovComponent>();
    state = getEntity()->getComponent<StatueStateComponent>();
}

void StatueMusicsAndSoundsComponent::uninitialise()
{
    stopSound(sounds.statueMusic);
    stopSound(sounds.killModeMusic);
    stopSound(sounds.survivorKillMusic);
    stopSound(sounds.near);
}

void StatueMusicsAndSoundsComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (messageAs<StartTransformMessage>(message))
        playSound(sounds.snarl);
    else if (messageAs<StateChangedMessage>(message) || messageAs<PovChangedMessage>(message) ||
             messageAs<DestroyerEndedMessage>(message))
        refreshMusic();
}

void StatueMusicsAndSoundsComponent::refreshMusic()
{
    // Any view other than OWN_EYES counts as another player's.
    const bool ownPlayer = pov->getPov() == PovComponent::OWN_EYES;
    switch (state->getMode())
    {
    case TRAPPER:
        stopSound(sounds.killModeMusic);
        stopSound(sounds.survivorKillMusic);
        if (ownPlayer)
            playSound(sounds.statueMusic);
        else
            stopSound(sounds.statueMusic);
        break;
    case SEEKER:
        // Nothing is stopped here, so music left playing from trapper mode goes on.
        if (!ownPlayer)
            playSound(sounds.near);
        break;
    case DESTROYER:
        stopSound(sounds.statueMusic);
        if (ownPlayer)
        {
            stopSound(sounds.survivorKillMusic);
            playSound(sounds.killModeMusic);
        }
        else
        {
            stopSound(sounds.killModeMusic);
            playSound(sounds.survivorKillMusic);
            // Others hear the survivor kill music instead, and the near loop ends.
            stopSound(sounds.near);
        }
        break;
    default:
        break;
    }
}

} // namespace tolvek
