# The Debian packages the engine stands on, as imported targets.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OGRE REQUIRED IMPORTED_TARGET OGRE)
# OgreBites' pkg-config file asks for SDL2, which we do not use: take the library alone.
find_library(OGRE_BITES OgreBites REQUIRED)
pkg_get_variable(OGRE_PLUGIN_FOLDER OGRE plugindir)
pkg_check_modules(MYGUI REQUIRED IMPORTED_TARGET MYGUI)
find_library(MYGUI_OGRE_PLATFORM MyGUI.OgrePlatform REQUIRED)
pkg_check_modules(OIS REQUIRED IMPORTED_TARGET OIS)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SFML_AUDIO REQUIRED IMPORTED_TARGET sfml-audio)
pkg_check_modules(SPEEX REQUIRED IMPORTED_TARGET speex speexdsp)
pkg_check_modules(MINIUPNPC REQUIRED IMPORTED_TARGET miniupnpc)
find_package(X11 REQUIRED)
# The game-data build writes the loading pictures as JPEG (OGRE's codec writes PNG only).
find_package(JPEG REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
