#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/network/network/Packet.h"
#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"
#include "game/protocol/PlayerInfo.h"

namespace tolvek
{

class GameSettings;

// The players of the session: the five rows (the row index is the player id,
// 0 the host), the survivors who died in this game, the monster kind and the
// lives left (-1 when not counted). The host changes it and sends it whole;
// the others take every received copy into their rows. Main thread only.
class PlayersState : public network::Sendable
{
public:
    static constexpr int LABEL = 1;
    static constexpr int ROWS = 5;
    // A uniform number in [min, max].
    typedef std::function<int(int min, int max)> RandomSource;
    // Shows one row, given its index (the player id): the lobby's rows.
    typedef std::function<void(int row, const PlayerInfo& player)> RowDisplay;

    PlayersState();

    static boost::shared_ptr<PlayersState> getInstance();

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& players& deadSurvivors& monsterType& livesLeft;
    }

    void addPlayer(boost::shared_ptr<PlayerInfo> player);
    // Empty when there is no row at that index.
    boost::shared_ptr<PlayerInfo> getPlayer(int index) const;
    // Every row free again, the dead forgotten, no monster; the lives stay.
    void resetPlayers();

    bool hasMonsterPlayer() const;
    // These throw when nobody plays the monster: ask hasMonsterPlayer first.
    boost::shared_ptr<PlayerInfo> getMonsterPlayer() const;
    unsigned getMonsterPlayerIndex() const;
    // Throws when nobody plays that character: ask isCharacterTaken first.
    boost::shared_ptr<PlayerInfo> getPlayerByCharacterType(CharacterType type) const;
    int countHumanPlayers() const;
    bool isDeadSurvivor(CharacterType type) const;
    // True when a row plays it; any monster kind counts as taken once a row plays one.
    bool isCharacterTaken(CharacterType type) const;

    // The host's start of a game: who plays the monster and the random
    // survivors, then where each one spawns.
    void resolveRandomCharacters(const GameSettings& settings);
    void resolveRandomCharacters();
    void assignSpawnSlots();
    // A player who joins a running game.
    void chooseCharacterForJoiner(boost::shared_ptr<PlayerInfo> joiner);
    void assignSpawnSlotForJoiner(boost::shared_ptr<PlayerInfo> joiner);

    // Takes a list that came from the host: the rows keep their identity and
    // take its names, characters and slots; addresses are emptied. Changes
    // nothing and returns false unless both hold five rows.
    bool copyRows(const PlayersState& received);
    // Rebuilds a message 1 into a fresh list, then copies it as above.
    bool receive(const network::Packet& packet);

    // Where the draws come from; the operating system's source unless a test sets one.
    void setRandomSource(RandomSource source);

    // Who shows the rows: the lobby sets itself here and empties it as it goes.
    void setRowDisplay(RowDisplay display);
    // After every change to a row, so the lobby shows it; nothing for a row not in this list.
    void refreshRow(const PlayerInfo& row) const;

    std::vector<boost::shared_ptr<PlayerInfo>> players;
    std::vector<CharacterType> deadSurvivors;
    CharacterType monsterType = NO_CHARACTER;
    std::int32_t livesLeft = -1;

private:
    // An index in [0, count - 1]; a single choice draws nothing.
    int draw(std::size_t count);
    [[noreturn]] void throwNotFound(const std::string& what) const;
    void showRow(std::size_t index) const;

    RandomSource random;
    RowDisplay display;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::PlayersState, boost::serialization::track_never)
