# Builds the Debian packages of the build tree with CPack and reads them back
# with dpkg-deb, as Debian splits a program from its development files:
#   tolmerand_<version>_<arch>.deb         the program, its manual page and
#                                          documents, nothing else;
#   libtolmerand-dev_<version>_<arch>.deb  the library in Debian's multiarch
#                                          folder (as `CXX -print-multiarch`
#                                          names it), its headers, CMake and
#                                          pkg-config files, documents;
# no file in both, no dependency of the -dev package on the program, and
# descriptions that name what the program does. Fails on the first
# difference.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=<project> -DWORK_DIR=... -DCXX=... -DCPACK=cpack
#         -DVERSION=3.0.0 -DCONFIG=Release -DSTATIC_PROGRAM=ON|OFF -DPYTHON=ON|OFF
#         -P check_deb.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${cmd}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_equal actual expected what)
  if(NOT actual STREQUAL expected)
    string(REPLACE ";" "\n  " a "${actual}")
    string(REPLACE ";" "\n  " e "${expected}")
    message(FATAL_ERROR "${what}: got\n  ${a}\nexpected\n  ${e}")
  endif()
endfunction()

# The files (not the folders) of a package, sorted, without the leading "./".
function(package_files deb result)
  run(dpkg-deb --contents ${deb})
  string(REGEX MATCHALL "\\./[^\n]*[^/\n]\n" lines "${out}")
  set(files "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\\./(.*)\n$" "\\1" path "${line}")
    list(APPEND files "${path}")
  endforeach()
  list(SORT files)
  set(${result} "${files}" PARENT_SCOPE)
endfunction()

function(package_field deb field result)
  execute_process(COMMAND dpkg-deb --field ${deb} ${field}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
run(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
run(dpkg --print-architecture)
string(STRIP "${out}" arch)
set(program_deb ${WORK_DIR}/tolmerand_${VERSION}_${arch}.deb)
set(dev_deb ${WORK_DIR}/libtolmerand-dev_${VERSION}_${arch}.deb)
file(GLOB debs RELATIVE ${WORK_DIR} ${WORK_DIR}/*.deb)
list(SORT debs)
# The Python module, where it is built, is a third package, python3-tolmerand.
set(want_debs libtolmerand-dev_${VERSION}_${arch}.deb tolmerand_${VERSION}_${arch}.deb)
if(PYTHON)
  list(APPEND want_debs python3-tolmerand_${VERSION}_${arch}.deb)
endif()
list(SORT want_debs)
expect_equal("${debs}" "${want_debs}" "packages written")

# Debian's multiarch folder, as the compiler names it.
run(${CXX} -print-multiarch)
string(STRIP "${out}" multiarch)
if(multiarch STREQUAL "")
  message(FATAL_ERROR "${CXX} names no multiarch triplet")
endif()
set(libdir usr/lib/${multiarch})

# The program's package.
set(want
  usr/bin/tolmerand
  usr/share/doc/tolmerand/README.md
  usr/share/doc/tolmerand/changelog.gz
  usr/share/doc/tolmerand/copyright
  usr/share/man/man1/tolmerand.1.gz)
if(STATIC_PROGRAM)
  list(APPEND want usr/share/lintian/overrides/tolmerand)
endif()
# The guides the README links to, with their pictures and sample files.
file(GLOB_RECURSE guides RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/doc/*.md ${SOURCE_DIR}/doc/*.png ${SOURCE_DIR}/doc/examples/*)
foreach(guide ${guides})
  list(APPEND want usr/share/doc/tolmerand/${guide})
endforeach()
list(SORT want)
package_files(${program_deb} program_files)
expect_equal("${program_files}" "${want}" "files of tolmerand")

# The development package: every public header of the source tree.
string(TOLOWER "${CONFIG}" config)
if(config STREQUAL "")
  set(config noconfig)
endif()
set(want
  ${libdir}/libtolmerand.a
  ${libdir}/cmake/Tolmerand/TolmerandConfig.cmake
  ${libdir}/cmake/Tolmerand/TolmerandConfigVersion.cmake
  ${libdir}/cmake/Tolmerand/TolmerandTargets.cmake
  ${libdir}/cmake/Tolmerand/TolmerandTargets-${config}.cmake
  ${libdir}/pkgconfig/tolmerand.pc
  usr/share/doc/libtolmerand-dev/changelog.gz
  usr/share/doc/libtolmerand-dev/copyright
  usr/share/doc/libtolmerand-dev/examples/CMakeLists.txt
  usr/share/doc/libtolmerand-dev/examples/epoch_tour.cpp)
foreach(dir gdata functions pgminc)
  file(GLOB headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${dir}/*.h)
  foreach(h IN LISTS headers)
    list(APPEND want usr/include/tolmerand/${h})
  endforeach()
endforeach()
list(SORT want)
package_files(${dev_deb} dev_files)
expect_equal("${dev_files}" "${want}" "files of libtolmerand-dev")

# The pkg-config file of the package points into the multiarch folder.
file(MAKE_DIRECTORY ${WORK_DIR}/dev)
run(dpkg-deb --extract ${dev_deb} ${WORK_DIR}/dev)
file(STRINGS ${WORK_DIR}/dev/${libdir}/pkgconfig/tolmerand.pc pc REGEX "^(prefix|libdir)=")
expect_equal("${pc}" "prefix=/usr;libdir=\${prefix}/lib/${multiarch}" "tolmerand.pc")

# Control fields.
foreach(check
    "tolmerand|Package|tolmerand"
    "tolmerand|Section|science"
    "tolmerand|Architecture|${arch}"
    "libtolmerand-dev|Package|libtolmerand-dev"
    "libtolmerand-dev|Section|libdevel"
    "libtolmerand-dev|Architecture|${arch}"
    "libtolmerand-dev|Depends|")
  string(REPLACE "|" ";" check "${check}")
  list(GET check 0 package)
  list(GET check 1 field)
  list(GET check 2 value)  # empty: no such field
  if(package STREQUAL "tolmerand")
    package_field(${program_deb} ${field} got)
  else()
    package_field(${dev_deb} ${field} got)
  endif()
  expect_equal("${got}" "${value}" "${package}: ${field}")
endforeach()

# The descriptions: a summary line of each package's own, and the program's
# text names what it reads and writes today.
package_field(${program_deb} Description program_description)
package_field(${dev_deb} Description dev_description)
string(REGEX MATCH "^[^\n]*" program_summary "${program_description}")
string(REGEX MATCH "^[^\n]*" dev_summary "${dev_description}")
if(program_summary STREQUAL dev_summary)
  message(FATAL_ERROR "both packages have the summary '${program_summary}'")
endif()
if(NOT dev_summary MATCHES "\\(development files\\)$")
  message(FATAL_ERROR "libtolmerand-dev: summary '${dev_summary}'")
endif()
string(REGEX REPLACE "\n \\.?" " " program_text "${program_description}")
foreach(phrase "time of day" "UTC" "TAI" "Galileo" "BeiDou" "GLONASS" "JSON" "CSV"
               "batch mode" "calendar mode" "Modified or plain Julian Date" "Unix time"
               "leap-seconds.list" "manual page")
  string(FIND "${program_text}" "${phrase}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the description of tolmerand does not say '${phrase}':\n${program_description}")
  endif()
endforeach()
