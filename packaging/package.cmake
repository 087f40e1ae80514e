# The Debian package, and the two files of share/doc/pixora that every install carries for it:
# the copyright file and the change log. make package configures a build for /usr and runs
# cpack -G DEB there, which gives pixora_<version>_<arch>.deb.

# ==== [SECTION] Change log

set(PIXORA_MAINTAINER "Pixora Pro developers <pixora@users.noreply.github.com>"
    CACHE STRING "The package's maintainer, as Debian's control file and change log name them")

# The release date as a change log writes it: "Fri, 25 Dec 2026 00:00:00 +0000".
if(NOT PIXORA_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([01][0-9])-([0-3][0-9])$")
  message(FATAL_ERROR "PIXORA_RELEASE_DATE is not YYYY-MM-DD: ${PIXORA_RELEASE_DATE}")
endif()
set(year ${CMAKE_MATCH_1})
set(month ${CMAKE_MATCH_2})
set(dd ${CMAKE_MATCH_3})
string(REGEX REPLACE "^0" "" month "${month}")
string(REGEX REPLACE "^0" "" day "${dd}")
# The weekday by Sakamoto's rule: the year counts from March, so January and February belong
# to the year before.
set(y ${year})
if(month LESS 3)
  math(EXPR y "${y} - 1")
endif()
math(EXPR m "${month} - 1")
set(shifts 0 3 2 5 0 3 5 1 4 6 2 4)
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET shifts ${m} shift)
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${shift} + ${day}) % 7")
list(GET weekdays ${weekday} weekday)
list(GET months ${m} monthname)
set(PIXORA_RELEASE_DATE_RFC2822 "${weekday}, ${dd} ${monthname} ${year} 00:00:00 +0000")

# A native package's change log is share/doc/pixora/changelog.gz, compressed without a name or
# a time stamp so that every build gives the same bytes.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(pixora-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ==== [SECTION] CPack

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixora)
set(CPACK_PACKAGE_VENDOR "Pixora Pro developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint program for small 256-colour pictures")
set(CPACK_PACKAGE_DESCRIPTION
"Pixora Pro is a mouse-driven paint program for icons, sprites and tiles of up
to 255x255 pixels in 256 colours. It draws its whole user interface, in
Swedish, in its own 640x480 screen: twelve image windows edited through a
magnified view, a palette editor, flip, rotate and colour functions, projects
packed into container files, BMP and PNG import and export, and export as C,
Pascal or assembler source.

The package also holds pxconv, which converts and inspects the program's files
from the command line.")
# The program's directories are built into it, so the package installs where the build was
# configured to (make package: /usr).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PIXORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
