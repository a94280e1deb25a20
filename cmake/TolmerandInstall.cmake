# Install rules, the exported CMake package, the pkg-config file and the
# Debian packages (CPack).
#
#   cmake --install build --prefix /usr/local
#   cd build && cpack -G DEB
#
# Two components, which are the two Debian packages, as Debian splits a
# program from its library's development files:
#   program -> tolmerand         bin/tolmerand
#                                share/man/man1/tolmerand.1.gz
#                                share/doc/tolmerand/        README.md, copyright, changelog.gz, doc/ (the guides)
#                                share/lintian/overrides/tolmerand   (with the static program)
#   dev     -> libtolmerand-dev  LIBDIR/libtolmerand.a      (or .so with BUILD_SHARED_LIBS=ON)
#                                include/tolmerand/{gdata,functions,pgminc}/*.h   (not detail/)
#                                LIBDIR/cmake/Tolmerand/     find_package(Tolmerand): Tolmerand::lib
#                                LIBDIR/pkgconfig/tolmerand.pc
#                                share/doc/libtolmerand-dev/ copyright, changelog.gz, examples/
# LIBDIR is lib, or Debian's multiarch folder lib/<triplet> on Debian
# (CMakeLists.txt). cmake --install installs both; --component takes one.
# Where the Python module is built, a third component, python, is the package
# python3-tolmerand (cmake/TolmerandPythonPackage.cmake).
# Neither package needs the other: the program is linked statically, and the
# CMake package makes the imported target Tolmerand::tolmerand only where the
# program is installed in the same prefix.
include(CMakePackageConfigHelpers)

set(TOLMERAND_INCLUDE_SUBDIR ${CMAKE_INSTALL_INCLUDEDIR}/tolmerand)
set(TOLMERAND_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tolmerand)

install(TARGETS tolmerand
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS tolmerand_lib
  EXPORT TolmerandTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)

# The archive leaves with machine code only, not as fat LTO objects: GCC's
# intermediate code is readable only by the very GCC version that wrote it
# (another version, or clang, cannot use it), Debian strips it from static
# libraries as well, and a user's build need not use LTO at all. So the
# library is written to be fast without it (what must inline lives in the
# headers), and the tests, examples and benchmarks link the build tree's
# archive with -fno-lto: they run the machine code installed here, and the
# published figures are those a user gets.
if(TOLMERAND_LTO_ACTIVE AND NOT BUILD_SHARED_LIBS AND CMAKE_OBJCOPY)
  install(CODE "
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.gnu.lto_*
                            --remove-section=.gnu.debuglto_*
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:tolmerand_lib>\"
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"could not strip the LTO sections of the library\")
    endif()"
    COMPONENT dev)
endif()

# The headers include each other as "gdata/mjd.h": keep the folders. The
# detail/ folders hold the library's internals, and the converter's own
# headers (Tolmerand/) belong to the program: neither is installed.
foreach(dir gdata functions pgminc)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}
    DESTINATION ${TOLMERAND_INCLUDE_SUBDIR}
    COMPONENT dev
    FILES_MATCHING PATTERN "*.h"
    PATTERN "detail" EXCLUDE)
endforeach()

install(EXPORT TolmerandTargets
  NAMESPACE Tolmerand::
  DESTINATION ${TOLMERAND_CMAKE_DIR}
  COMPONENT dev)
# The program, which the CMake package names without requiring it.
set(TOLMERAND_PROGRAM ${CMAKE_INSTALL_BINDIR}/tolmerand)
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/TolmerandConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TolmerandConfig.cmake
  INSTALL_DESTINATION ${TOLMERAND_CMAKE_DIR}
  PATH_VARS TOLMERAND_PROGRAM)
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/TolmerandConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/TolmerandConfig.cmake
  ${PROJECT_BINARY_DIR}/TolmerandConfigVersion.cmake
  DESTINATION ${TOLMERAND_CMAKE_DIR}
  COMPONENT dev)

# pkg-config: the prefix is the one installed into, which is known only at
# install time (cmake --install --prefix, or /usr inside the Debian package).
set(TOLMERAND_PC_PREFIX "@TOLMERAND_PC_PREFIX@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/tolmerand.pc.in
  ${PROJECT_BINARY_DIR}/tolmerand.pc.in @ONLY)
install(CODE "
  set(TOLMERAND_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(${PROJECT_BINARY_DIR}/tolmerand.pc.in
    ${PROJECT_BINARY_DIR}/pkgconfig/tolmerand.pc @ONLY)"
  COMPONENT dev)
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/tolmerand.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT dev)

# The package's maintainer (Debian's Maintainer field, the changelog).
set(TOLMERAND_MAINTAINER "Tolmerand project developers <developers@tolmerand.example>"
  CACHE STRING "Name and mail address of the package maintainer")

# The manual page and the changelog are installed compressed, as Debian has
# them (gzip -9n: no name, no time stamp, so the package is reproducible).
# Both are compressed when CMake configures; a change of the manual page
# configures again.
find_program(TOLMERAND_GZIP gzip)
set(TOLMERAND_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tolmerand)
set(TOLMERAND_DEV_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/libtolmerand-dev)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/doc/tolmerand.1 ${PROJECT_BINARY_DIR}/doc/tolmerand.1 COPYONLY)
set(TOLMERAND_MAN_PAGE ${PROJECT_BINARY_DIR}/doc/tolmerand.1)
set(TOLMERAND_CHANGELOG ${PROJECT_BINARY_DIR}/doc/changelog)
if(TOLMERAND_GZIP)
  foreach(doc tolmerand.1 changelog)
    execute_process(COMMAND ${TOLMERAND_GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/doc/${doc}
      OUTPUT_FILE ${PROJECT_BINARY_DIR}/doc/${doc}.gz
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip ${doc} failed")
    endif()
  endforeach()
  set(TOLMERAND_MAN_PAGE ${PROJECT_BINARY_DIR}/doc/tolmerand.1.gz)
  set(TOLMERAND_CHANGELOG ${PROJECT_BINARY_DIR}/doc/changelog.gz)
endif()
install(FILES ${TOLMERAND_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
# Each package has its folder of documents with the copyright and the
# changelog; the README goes with the program, the example with the library.
install(FILES
  ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/doc/copyright
  ${TOLMERAND_CHANGELOG}
  DESTINATION ${TOLMERAND_DOC_DIR}
  COMPONENT program)
# The guides the README links to, with the pictures and sample files they
# show, in the same folder below it, so that its links hold where installed.
file(GLOB TOLMERAND_GUIDE_FILES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/doc/*.md ${PROJECT_SOURCE_DIR}/doc/*.png)
install(FILES ${TOLMERAND_GUIDE_FILES} DESTINATION ${TOLMERAND_DOC_DIR}/doc COMPONENT program)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/examples DESTINATION ${TOLMERAND_DOC_DIR}/doc
  COMPONENT program)
install(FILES
  ${PROJECT_SOURCE_DIR}/doc/copyright
  ${TOLMERAND_CHANGELOG}
  DESTINATION ${TOLMERAND_DEV_DOC_DIR}
  COMPONENT dev)
install(FILES
  ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt
  ${PROJECT_SOURCE_DIR}/examples/epoch_tour.cpp
  DESTINATION ${TOLMERAND_DEV_DOC_DIR}/examples
  COMPONENT dev)
# The program is linked statically on purpose (CMakeLists.txt): say so to
# lintian, which reports a static program as an error.
if(TOLMERAND_STATIC_EXE_ACTIVE)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
    RENAME tolmerand
    COMPONENT program)
endif()

# Debian packages: cpack -G DEB in the build folder writes
# tolmerand_<version>_<arch>.deb and libtolmerand-dev_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME tolmerand)
set(CPACK_PACKAGE_VENDOR "Tolmerand project developers")
set(CPACK_PACKAGE_CONTACT "${TOLMERAND_MAINTAINER}")
# Each package has a summary line of its own (the first line of its
# description below); an empty common summary keeps CPack from putting the
# project's before both.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tolmerand)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "\
GNSS epoch converter: dates, MJD, GPS/Galileo/BeiDou weeks, UTC, TAI, GLONASS
Tolmerand converts a GNSS epoch, with its time of day, from any of its
usual forms: a calendar date, a year and day of year, a decimal year, a
Modified or plain Julian Date, Unix time, or a GPS, Galileo or BeiDou week
and second of week. It shows the epoch in all of them and on the time
scales GPS time, UTC (leap seconds from its own table or from a
leap-seconds.list file), TAI and GLONASS time, with the GPS week rollovers,
GLONASS day numbers and the day and file-name epochs of RINEX and the IGS.
.
Output is a text report, JSON or CSV. A batch mode converts one epoch per
line of a file or a stream; a calendar mode prints the GNSS calendar of a
month or a year. The classic five-line report of the type codes 1 to 5 and
the interactive dialogue are kept as they were.
.
This package holds the program and its manual page.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtolmerand-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "\
GNSS epoch library: dates, MJD, GPS weeks, time scales (development files)
The C++ library behind the tolmerand converter: the epoch values GPSws, mjd
and ymdhms with their checks, arithmetic and text input; the epoch layouts
of GNSS file formats (RINEX, SP3, SINEX); the conversions between them;
the time scales GPS, UTC, TAI, Galileo, BeiDou and GLONASS time with their
week numberings; GPS-UTC leap seconds and a reader of the leap-seconds.list
format. It allocates nothing on the heap; its headers ask C++17 of a user.
.
This package holds the static library, its headers, the CMake package
(find_package(Tolmerand), target Tolmerand::lib) and the pkg-config file
tolmerand.")
if(TOLMERAND_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python)
  include(${CMAKE_CURRENT_LIST_DIR}/TolmerandPythonPackage.cmake)
endif()
include(CPack)
