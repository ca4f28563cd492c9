/*
 * Holds one character's action objects, one shared pointer per standard action. Several fields
 * share a type and differ only in the clip names and speed given when they are built.
 */
#pragma once

#include <boost/shared_ptr.hpp>

namespace generic_character
{

class Crouch;
class Fall;
class Idle;
class Jump;
class Land;
class Move;
class Stand;

// The standard actions of one character.
struct CharacterActions
{
    virtual ~CharacterActions() = default;

    boost::shared_ptr<Idle> idle;
    // This is the same Idle type as idle, built with the crouched clip name.
    boost::shared_ptr<Idle> crouchedIdle;
    boost::shared_ptr<Move> move;
    boost::shared_ptr<Move> crouchedMove;
    boost::shared_ptr<Move> fastMove;
    boost::shared_ptr<Move> crouchedFastMove;
    boost::shared_ptr<Jump> jump;
    boost::shared_ptr<Fall> fall;
    boost::shared_ptr<Land> land;
    boost::shared_ptr<Crouch> crouch;
    boost::shared_ptr<Stand> stand;
};

} // namespace generic_character
