/*
 * Keeps the Statue's music and sounds in step with its mode and with whose view the player has. It
 * needs the entity's point-of-view and state components, which initialise fetches once. A
 * transform start plays the snarl. A state, point-of-view or destroyer-end message re-picks the
 * music from the current mode. uninitialise stops the three musics and the near sound; the snarl
 * is not stopped.
 */
#include "game/characters/StatueMusicsAndSoundsComponent.h"

#include "engine/core/entities/Entity.h"
#include "engine/media/audio/Sound.h"
#include "game/characters/PovComponent.h"
#include "game/characters/StatueMessages.h"
#include "game/characters/StatueStateComponent.h"

namespace tolvek
{

namespace
{

void play(const boost::shared_ptr<audio::Sound>& sound)
{
    if (sound)
        sound->play();
}

void stop(const boost::shared_ptr<audio::Sound>& sound)
{
    if (sound)
        sound->stop();
}

} // namespace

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
    stop(sounds.statueMusic);
    stop(sounds.killModeMusic);
    stop(sounds.survivorKillMusic);
    stop(sounds.near);
}

void StatueMusicsAndSoundsComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (messageAs<StartTransformMessage>(message))
        play(sounds.snarl);
    else if (messageAs<StateChangedMessage>(message) || messageAs<PovChangedMessage>(message) ||
             messageAs<DestroyerEndedMessage>(message))
        refreshMusic();
}

void StatueMusicsAndSoundsComponent::refreshMusic()
{
    // ownPlayer is true only for the Statue's own eyes; each mode picks different tracks for that
    // view and for any other.
    const bool ownPlayer = pov->getPov() == PovComponent::OWN_EYES;
    switch (state->getMode())
    {
    // Trapper mode stops both kill musics, then plays the statue music only for the Statue's own
    // eyes and stops it for any other view.
    case TRAPPER:
        stop(sounds.killModeMusic);
        stop(sounds.survivorKillMusic);
        if (ownPlayer)
            play(sounds.statueMusic);
        else
            stop(sounds.statueMusic);
        break;
    // Seeker mode only starts the near sound for other views; any track started in another mode is
    // left playing.
    case SEEKER:
        if (!ownPlayer)
            play(sounds.near);
        break;
    // Destroyer mode always stops the statue music; its own eyes hear the kill-mode music, while
    // other views hear the survivor kill music with the near sound stopped.
    case DESTROYER:
        stop(sounds.statueMusic);
        if (ownPlayer)
        {
            stop(sounds.survivorKillMusic);
            play(sounds.killModeMusic);
        }
        else
        {
            stop(sounds.killModeMusic);
            play(sounds.survivorKillMusic);
            stop(sounds.near);
        }
        break;
    // Any other mode leaves every sound as it is.
    default:
        break;
    }
}

} // namespace tolvek
