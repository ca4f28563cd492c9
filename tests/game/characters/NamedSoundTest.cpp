// A named sound is fetched checked: the sound system's shared one, or an error
// that names the file.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/media/audio/Sound.h"
#include "game/characters/MonsterFixture.h"
#include "game/characters/NamedSound.h"

using fixtures::MonsterFixture;

TEST_F(MonsterFixture, ANamedSoundIsTheSystemsSharedOneOrAnErrorNamingIt)
{
    const boost::shared_ptr<audio::Sound> found =
        tolvek::namedSound(*engine, "berserk_teleport.ogg", core::Core::DEFAULT, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(engine->getSound("berserk_teleport.ogg", core::Core::DEFAULT), found);

    try
    {
        tolvek::namedSound(*engine, "no_such_sound.ogg", core::Core::DEFAULT, true);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string::npos, std::string(error.what()).find("\"no_such_sound.ogg\"")) << error.what();
    }
}
