#pragma once

// The peer program's items stage: a loaded stage whose rows, survivors, items,
// doors and trap stand where the items runs expect them, as the game's rules
// see them while they judge a packet. Host or client alike.
//
// Rows: 0 plays survivor 0 (it holds the key), 1 survivor 1, 2 survivor 2,
// 3 the Spectrum; survivor 3 is dead. Objects: 100 a key beside survivor 1,
// 101 a key 5 units beyond survivor 1's reach, 103 a key beside survivor 2,
// 200 a door beside survivor 0, 201 a door beside survivor 1, 300 a trap
// beside the Spectrum; body 50 lies beside survivor 1.
//
// Commands:
//   items                      puts the stage in play here
//   digest                     "digest" and each game message that reached
//                              this copy's game, as <label>x<count>
//   drops <label>              "drops <label> <count>": dropped before the game
//   forge <label> [variant]    sends the host what an honest survivor 1 never
//                              sends: 33, 19 far|taken|other, 24 holder|dead|self,
//                              28, 30, 31, 48, 20, 25, 29, 34
//   forge 34 to <udp port>     sends a death straight to another copy
//   ask 19|24|21               a client's honest pick of key 100, grab of door
//                              201 and looting of body 50, for its own survivor
//   tell 20|25|22 <survivor>   the host's results of those to every client
//
// On a loaded stage with the game's own systems ("items <far key mask> <taken
// key mask> <other's item mask> <door mask>" after "stage"), the same
// forgeries name that stage's objects instead: the key nearest to survivor 1
// of each key mask, the nearest item of the third mask, the nearest door of
// the fourth (the key-holder's door and survivor 1's alike) and the nearest
// trap. The stage's own rules and facts stay.

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "game/session/TolvekClient.h"

namespace items_mode
{

// The objects the forgeries and honest asks name, and where they stand.
struct Targets
{
    int nearKey = 100;
    int farKey = 101;
    int takenKey = 102;
    int otherItem = 103;
    int holderDoor = 200;
    int ownDoor = 201;
    int trap = 300;
    int body = 50;
    std::function<algebra::Vector3d(int)> position;
};

class ItemsMode
{
public:
    // On the items stage, whose facts it puts in place of the client's.
    explicit ItemsMode(boost::shared_ptr<tolvek_network::TolvekClient> client);
    // On a stage of the game's own, with its objects.
    ItemsMode(boost::shared_ptr<tolvek_network::TolvekClient> client, const Targets& targets);

    // Whether the command is one of this mode's, once it is on.
    static bool handles(const std::string& command);
    void run(const std::string& command);

private:
    void forge(std::istringstream& words);
    void ask(std::istringstream& words);
    void tell(std::istringstream& words);
    void sayDigest() const;
    void sayDrops(int label) const;

    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<std::map<int, int>> reached;
    Targets targets;
};

} // namespace items_mode
