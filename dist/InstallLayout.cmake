# Where `cmake --install` puts each file, relative to the prefix: Debian's
# layout for games. The launcher finds the game and its data from its own
# directory through the relative paths worked out here (and the editor,
# installed beside it, the shipped bitmaps), so an installed tree can be
# moved anywhere.
include(GNUInstallDirs)

set(OSTRAVEL_INSTALL_GAMESDIR "games" CACHE STRING
    "Launcher and validator, relative to the prefix")
set(OSTRAVEL_INSTALL_LIBEXECDIR "lib/games/ostravel" CACHE STRING
    "The game program, relative to the prefix")
set(OSTRAVEL_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/ostravel" CACHE STRING
    "The game's bitmaps and level files, relative to the prefix")

foreach(dir GAMESDIR LIBEXECDIR DATADIR)
  if(IS_ABSOLUTE "${OSTRAVEL_INSTALL_${dir}}")
    message(FATAL_ERROR "OSTRAVEL_INSTALL_${dir} must be relative to the prefix")
  endif()
endforeach()

file(RELATIVE_PATH OSTRAVEL_GAME_FROM_LAUNCHER "/prefix/${OSTRAVEL_INSTALL_GAMESDIR}"
     "/prefix/${OSTRAVEL_INSTALL_LIBEXECDIR}/ostravel")
file(RELATIVE_PATH OSTRAVEL_DATA_FROM_LAUNCHER "/prefix/${OSTRAVEL_INSTALL_GAMESDIR}"
     "/prefix/${OSTRAVEL_INSTALL_DATADIR}")

# The date of this version, for the metainfo, the man pages and the
# package's changelog.
set(OSTRAVEL_RELEASE_DATE "2026-12-14")
