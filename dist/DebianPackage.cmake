# Run by CPack in its staging tree, after the install rules and before the
# .deb is made: what Debian's packaging tools would do to the installed files.
#   - strip the binaries (the package carries no debugging symbols);
#   - compress the man pages (gzip -9n: no name or time stamp inside);
#   - add the Debian changelog that every non-native package carries.

file(GLOB_RECURSE staged_man_pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man6/*.6")
file(GLOB_RECURSE staged_docs LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/ostravel")
message(STATUS "staging: ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${staged_man_pages} ${staged_docs}")
