# Run by CPack in its staging tree, after the install rules and before the
# .deb is made: what Debian's packaging tools would do to the installed files.
#   - strip the binaries (the package carries no debugging symbols);
#   - compress the man pages (gzip -9n: no name or time stamp inside);
#   - add the Debian changelog that every non-native package carries;
#   - add lintian's overrides (dist/lintian-overrides, each with its reason).
# CPACK_PROJECT_CONFIG_FILE (written by dist/CMakeLists.txt) gives the
# version, date and maintainer.

set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

foreach(binary IN ITEMS games/ostravel games/ostravel-validate games/ostravel-editor
                        lib/games/ostravel/ostravel)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${staging}/${binary}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB man_pages "${staging}/share/man/man6/*.6")
foreach(page IN LISTS man_pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# "Mon, 14 Dec 2026 00:00:00 +0000" from the release date.
execute_process(COMMAND date -u -R -d "${OSTRAVEL_RELEASE_DATE}"
                OUTPUT_VARIABLE changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(changelog "${staging}/share/doc/ostravel/changelog.Debian")
file(WRITE "${changelog}"
     "ostravel (${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium\n"
     "\n"
     "  * Ostravel ${CPACK_PACKAGE_VERSION}, packaged with CPack from the game's sources.\n"
     "\n"
     " -- ${OSTRAVEL_PACKAGE_MAINTAINER}  ${changelog_date}\n")
execute_process(COMMAND gzip -9nf "${changelog}" COMMAND_ERROR_IS_FATAL ANY)

file(MAKE_DIRECTORY "${staging}/share/lintian/overrides")
file(COPY_FILE "${OSTRAVEL_LINTIAN_OVERRIDES}" "${staging}/share/lintian/overrides/ostravel")
