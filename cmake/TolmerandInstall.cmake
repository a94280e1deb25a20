# Install rules, the exported CMake package, the pkg-config file and the
# Debian package (CPack).
#
#   cmake --install build --prefix /usr/local
#   cd build && cpack -G DEB
#
# Layout under the prefix:
#   bin/tolmerand
#   lib/libtolmerand.a                      (or .so with BUILD_SHARED_LIBS=ON)
#   include/tolmerand/{gdata,functions,pgminc}/*.h   (not their detail/ folders)
#   lib/cmake/Tolmerand/                     find_package(Tolmerand): Tolmerand::lib
#   lib/pkgconfig/tolmerand.pc
#   share/man/man1/tolmerand.1.gz
#   share/doc/tolmerand/                     README.md, copyright, changelog.gz, examples/
#   share/lintian/overrides/tolmerand        (with the static program)
#   lib/python3.X/dist-packages/tolmerand/   the Python module (component python;
#                                            lib/python3/dist-packages under /usr)
include(CMakePackageConfigHelpers)

# Everything installed here is the component `tolmerand` (the Debian package
# tolmerand); the Python module installs the component `python`
# (python/CMakeLists.txt, the package python3-tolmerand).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME tolmerand)

set(TOLMERAND_INCLUDE_SUBDIR ${CMAKE_INSTALL_INCLUDEDIR}/tolmerand)
set(TOLMERAND_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tolmerand)

install(TARGETS tolmerand tolmerand_lib
  EXPORT TolmerandTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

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
    endif()")
endif()

# The headers include each other as "gdata/mjd.h": keep the folders. The
# detail/ folders hold the library's internals, and the converter's own
# headers (Tolmerand/) belong to the program: neither is installed.
foreach(dir gdata functions pgminc)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}
    DESTINATION ${TOLMERAND_INCLUDE_SUBDIR}
    FILES_MATCHING PATTERN "*.h"
    PATTERN "detail" EXCLUDE)
endforeach()

install(EXPORT TolmerandTargets
  NAMESPACE Tolmerand::
  DESTINATION ${TOLMERAND_CMAKE_DIR})
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/TolmerandConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TolmerandConfig.cmake
  INSTALL_DESTINATION ${TOLMERAND_CMAKE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/TolmerandConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/TolmerandConfig.cmake
  ${PROJECT_BINARY_DIR}/TolmerandConfigVersion.cmake
  DESTINATION ${TOLMERAND_CMAKE_DIR})

# pkg-config: the prefix is the one installed into, which is known only at
# install time (cmake --install --prefix, or /usr inside the Debian package).
set(TOLMERAND_PC_PREFIX "@TOLMERAND_PC_PREFIX@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/tolmerand.pc.in
  ${PROJECT_BINARY_DIR}/tolmerand.pc.in @ONLY)
install(CODE "
  set(TOLMERAND_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(${PROJECT_BINARY_DIR}/tolmerand.pc.in
    ${PROJECT_BINARY_DIR}/pkgconfig/tolmerand.pc @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/tolmerand.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The package's maintainer (Debian's Maintainer field, the changelog).
set(TOLMERAND_MAINTAINER "Tolmerand project developers <developers@tolmerand.example>"
  CACHE STRING "Name and mail address of the package maintainer")

# The manual page and the changelog are installed compressed, as Debian has
# them (gzip -9n: no name, no time stamp, so the package is reproducible).
# Both are compressed when CMake configures; a change of the manual page
# configures again.
find_program(TOLMERAND_GZIP gzip)
set(TOLMERAND_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tolmerand)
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
install(FILES ${TOLMERAND_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES
  ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/doc/copyright
  ${TOLMERAND_CHANGELOG}
  DESTINATION ${TOLMERAND_DOC_DIR})
# The program is linked statically on purpose (CMakeLists.txt): say so to
# lintian, which reports a static program as an error.
if(TOLMERAND_STATIC_EXE_ACTIVE)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
    RENAME tolmerand)
endif()
install(FILES
  ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt
  ${PROJECT_SOURCE_DIR}/examples/epoch_tour.cpp
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tolmerand/examples)

# Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME tolmerand)
set(CPACK_PACKAGE_VENDOR "Tolmerand project developers")
set(CPACK_PACKAGE_CONTACT "${TOLMERAND_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "GNSS epoch converter: calendar date, day of year, decimal year, MJD, GPS week")
set(CPACK_PACKAGE_DESCRIPTION "\
Tolmerand converts one GNSS epoch between the calendar date, the year and
day of year, the decimal year, the Modified Julian Date and the GPS week and
day of week. The package holds the command-line program, its manual page and
the C++ library of epoch values (GPSws, mjd, ymdhms) with its headers, CMake
package and pkg-config file.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# One package per component: tolmerand_<version>_<arch>.deb, and
# python3-tolmerand_<version>_<arch>.deb where the Python module is built.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_TOLMERAND_PACKAGE_NAME tolmerand)
set(CPACK_DEBIAN_TOLMERAND_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")  # after the summary
if(TOLMERAND_PYTHON)
  include(${CMAKE_CURRENT_LIST_DIR}/TolmerandPythonPackage.cmake)
endif()
include(CPack)
