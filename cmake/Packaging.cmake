# The Debian package: `scripts/package` (or `cpack -G DEB` in the build folder) makes
# pald-trainer_<version>_<arch>.deb from what `cmake --install` installs under /usr.

# What every Debian package carries in /usr/share/doc/<package>/: the copyright and the
# changelog, compressed as Debian wants (no name or time stamp inside).
set(pald_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/pald-trainer)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
find_program(PALD_GZIP gzip)
if(PALD_GZIP)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                       COMMAND ${PALD_GZIP} -9nf -k ${PROJECT_BINARY_DIR}/packaging/changelog
                       DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
                       COMMENT "Compressing the package changelog"
                       VERBATIM)
    add_custom_target(pald_package_changelog ALL
                      DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${pald_doc_dir})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${pald_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pald-trainer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvan Software")
set(CPACK_PACKAGE_CONTACT "Orvan Software <pald-trainer@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for copying Morse code by ear")
# The long description; CPack puts the summary above it and indents every line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pald Morse Trainer teaches Morse code (CW) by the incremental-character
method: each lesson adds one character once the ones before it are copied
well, always sent at full character speed. Besides random groups it plays
English, German and Spanish words, amateur radio abbreviations, sample
contacts (QSOs) and text files, under signal conditions such as fading,
noise and interfering stations. Sessions can be recorded as WAV or MP3,
copies graded and progress charted; from the command line it renders a
whole session to a sound file and grades a copy.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pald-trainer.example.org/")
# The libraries the program links come from dpkg-shlibdeps. Qt loads its plug-ins at run time,
# so they are named here: the SQLite driver of the progress record. (Debian ships the platform
# plug-ins that open windows, xcb and offscreen, in libqt6gui6, which the program links.) LAME
# is loaded only when present, for MP3 recording. eSpeak NG is loaded only when a course is
# spoken (`render --spoken`), so the program runs without it; without it there are no spoken
# courses, which are one of its features, hence recommended (its package brings the voices).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libmp3lame0, libespeak-ng1")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Only what the program installs: never the tests or other tools of the build.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
