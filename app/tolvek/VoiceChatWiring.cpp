/*
 * Builds the run's voice chat handler and hooks it up. The Spectrum's form is read through a weak
 * link to the character handler, two attenuators shape how voices fade, and the stage signals
 * reach the handler through a weak pointer. The core and the client then take it as an event
 * handler, an input handler and an observer. The returned pointer and those registrations keep it
 * alive; the stage slots do not.
 */
#include "app/tolvek/VoiceChatWiring.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/media/audio/DefaultSoundAttenuator.h"
#include "engine/world/core/BarrierSoundAttenuator.h"
#include "engine/world/core/Core.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/spectrum/Spectrum.h"
#include "game/rules/StageHandler.h"
#include "game/session/TolvekClient.h"
#include "game/session/TolvekSave.h"
#include "game/session/VoiceChatCharacters.h"
#include "game/session/VoiceChatHandler.h"

namespace tolvek
{

namespace
{

// The Spectrum in play speaks and hears only in its physical form.
class SpectrumForm : public VoiceChatCharacters
{
public:
    explicit SpectrumForm(boost::weak_ptr<const CharacterHandler> characters) : characters(characters) {}

    // This is false when the character handler is gone, no monster is in play, or the monster is
    // not a Spectrum. Only a Spectrum is asked for its ghost's form.
    bool spectrumInPhysicalForm() const override
    {
        const boost::shared_ptr<const CharacterHandler> held = characters.lock();
        // Casting a null pointer gives null, so a missing handler falls through to false.
        const auto spectrum = boost::dynamic_pointer_cast<const Spectrum>(held ? held->getMonster() : nullptr);
        return spectrum && spectrum->getGhost().isPhysical();
    }

private:
    boost::weak_ptr<const CharacterHandler> characters;
};

} // namespace

boost::shared_ptr<VoiceChatHandler> createVoiceChat(const GameSystemsParts& parts, const GameSystems& systems)
{
    const boost::shared_ptr<VoiceChatHandler> voiceChat = boost::make_shared<VoiceChatHandler>(
        systems.state.facts, boost::make_shared<SpectrumForm>(systems.state.characterHandler),
        parts.settings->controls, parts.client);
    // The attenuators go in this order: the default fall-off first, then the one that tests for
    // barriers with the core's collision tester.
    voiceChat->addAttenuator(boost::make_shared<audio::DefaultSoundAttenuator>(2.0f, 100.0f, 0.1f));
    voiceChat->addAttenuator(
        boost::make_shared<core::BarrierSoundAttenuator>(parts.core->getCollisionTester(), 0.5f));
    // The stage slots hold the handler weakly, so a stage load or unload after it is gone does
    // nothing.
    const boost::weak_ptr<VoiceChatHandler> weak = voiceChat;
    parts.stageHandler->connectStageLoaded([weak](boost::shared_ptr<Stage>) {
        if (const auto held = weak.lock())
            held->onStageLoaded();
    });
    parts.stageHandler->connectStageUnloaded([weak] {
        if (const auto held = weak.lock())
            held->onStageUnloaded();
    });
    parts.core->addEventHandler(voiceChat, core::Core::DEFAULT);
    parts.core->addInputHandler(voiceChat, core::Core::DEFAULT);
    parts.client->addObserver(voiceChat, observer_place::VOICE_CHAT_HANDLER);
    return voiceChat;
}

} // namespace tolvek
