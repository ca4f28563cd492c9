#pragma once

#include <boost/signals2/connection.hpp>

#include "game/characters/monsters/FirstPersonMonsterController.h"
#include "game/characters/monsters/LocalAiMonsterController.h"

namespace tolvek
{

class LocalPlayerSpectrumEffects;
class Spectrum;

// The Spectrum's player: its forms by the transform key, traps and grabbing,
// attacks in physical form, and the views that follow the form.
class LocalPlayerSpectrumController : public FirstPersonMonsterController
{
public:
    static constexpr float TRAP_SHARE = 0.5f;

    LocalPlayerSpectrumController(boost::shared_ptr<Spectrum> spectrum, const MonsterPlayerServices& services,
                                  boost::shared_ptr<LocalPlayerSpectrumEffects> effects);
    ~LocalPlayerSpectrumController() override;

    // The ghost's energy runs with the player's input, so a paused game keeps
    // it; the physical form drains by no more than the world steps in one frame.
    bool update(float dt) override;
    void onPaused() override;
    void buttonPressed(int code, int device, unsigned char text) override;
    void buttonReleased(int code, int device) override;

    boost::shared_ptr<LocalPlayerSpectrumEffects> getEffects() const { return effects; }

protected:
    void writeAbilityState(CharacterStateInfo& state) const override;
    void deactivateKind() override;

private:
    void attack();
    void transform();

    boost::shared_ptr<Spectrum> spectrum;
    boost::shared_ptr<LocalPlayerSpectrumEffects> effects;
    bool slowWalkHeld = false;
    boost::signals2::scoped_connection ghostFormConnection;
    boost::signals2::scoped_connection physicalFormConnection;
    boost::signals2::scoped_connection energyFullConnection;
};

// The computer's Spectrum never changes form, but its energy fills.
class LocalAiSpectrumController : public LocalAiMonsterController
{
public:
    explicit LocalAiSpectrumController(boost::shared_ptr<Spectrum> spectrum);

protected:
    void advance(float elapsed) override;
    void writeAbilityState(CharacterStateInfo& state) const override;

private:
    boost::shared_ptr<Spectrum> spectrum;
};

} // namespace tolvek
