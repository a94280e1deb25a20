# Installs the built project into a fresh prefix, then uses it as an adopter
# would: runs the installed program, builds tests/consumer with
# find_package(Tolmerand), and compiles the same source with the flags of
# pkg-config, both as C++17. Checks that the installed archive and headers
# hold the library only: no header of the converter or of the library's
# internals, no symbol of the converter. Then installs each component alone,
# as its Debian package does: the development files build the consumer
# without the program (no Tolmerand::tolmerand), the program runs without
# them. Fails on the first step that goes wrong.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=...
#         -DCXX=... -DLIBDIR=lib [-DEXTRA_FLAGS=...] [-DPKG_CONFIG=...]
#         [-DNM=...] [-DLIBRARY=libtolmerand.a] -P run_consumer.cmake

function(run)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${cmd}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_output actual expected what)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}: got\n[${actual}]\nexpected\n[${expected}]")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(f
    bin/tolmerand
    include/tolmerand/gdata/mjd.h
    include/tolmerand/gdata/TimeConverse.h
    include/tolmerand/functions/FunConst.h
    include/tolmerand/pgminc/ProgramError.h
    ${LIBDIR}/cmake/Tolmerand/TolmerandConfig.cmake
    ${LIBDIR}/cmake/Tolmerand/TolmerandConfigVersion.cmake
    ${LIBDIR}/pkgconfig/tolmerand.pc
    share/man/man1/tolmerand.1.gz
    share/doc/tolmerand/copyright)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The library alone: the converter's headers and the internal detail/
# folders stay out of the prefix, and so does the converter's code.
if(EXISTS ${prefix}/include/tolmerand/Tolmerand)
  message(FATAL_ERROR "the converter's headers are installed: include/tolmerand/Tolmerand")
endif()
file(GLOB_RECURSE detail_dirs LIST_DIRECTORIES true ${prefix}/include/tolmerand/*/detail)
if(detail_dirs)
  message(FATAL_ERROR "internal headers are installed: ${detail_dirs}")
endif()
if(NM AND LIBRARY AND LIBRARY MATCHES "\\.a$")
  run(${NM} -C ${prefix}/${LIBDIR}/${LIBRARY})
  string(REGEX MATCHALL "[^\n]*Tolmerand::[^\n]*" converter_symbols "${out}")
  if(converter_symbols)
    message(FATAL_ERROR "the installed library holds the converter:\n${converter_symbols}")
  endif()
endif()

# The installed program.
run(${prefix}/bin/tolmerand 1 2018 6 15)
set(report "1  2018-06-15\n2  2018-166\n3  2018.4534247\n4  58284\n5  2005 5\n")
expect_output("${out}" "${report}" "installed tolmerand")

# A CMake consumer.
set(consumer_line " 2018-06-15 58284 2005 5 18\n")
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
if(NOT out MATCHES "Tolmerand program found: TRUE")
  message(FATAL_ERROR "the CMake package does not find the installed program:\n${out}")
endif()
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer)
expect_output("${out}" "${consumer_line}" "CMake consumer")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build --target print_tolmerand_path)
if(NOT out MATCHES "${prefix}/bin/tolmerand")
  message(FATAL_ERROR "Tolmerand::tolmerand does not point into the prefix:\n${out}")
endif()

# A pkg-config consumer.
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
  run(${PKG_CONFIG} --cflags --libs tolmerand)
  string(STRIP "${out}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(extra UNIX_COMMAND "${EXTRA_FLAGS}")
  run(${CXX} -std=c++17 ${extra} ${SOURCE_DIR}/main.cpp ${flags} -o ${WORK_DIR}/consumer-pc)
  run(${WORK_DIR}/consumer-pc)
  expect_output("${out}" "${consumer_line}" "pkg-config consumer")
endif()

# The development files alone (libtolmerand-dev): the consumer builds, and
# the package finds no program, which it does not require.
set(dev_prefix ${WORK_DIR}/dev-prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${dev_prefix} --component dev)
foreach(f bin share/man)
  if(EXISTS ${dev_prefix}/${f})
    message(FATAL_ERROR "the dev component installs ${f}")
  endif()
endforeach()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build-dev -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_PREFIX_PATH=${dev_prefix}
    "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
if(NOT out MATCHES "Tolmerand program found: FALSE")
  message(FATAL_ERROR "the CMake package finds a program that is not installed:\n${out}")
endif()
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build-dev)
run(${WORK_DIR}/build-dev/consumer)
expect_output("${out}" "${consumer_line}" "CMake consumer of the dev component")

# The program alone (tolmerand): the program and its manual page, no
# development file.
set(program_prefix ${WORK_DIR}/program-prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${program_prefix} --component program)
foreach(f include ${LIBDIR})
  if(EXISTS ${program_prefix}/${f})
    message(FATAL_ERROR "the program component installs ${f}")
  endif()
endforeach()
if(NOT EXISTS ${program_prefix}/share/man/man1/tolmerand.1.gz)
  message(FATAL_ERROR "the program component installs no manual page")
endif()
run(${program_prefix}/bin/tolmerand 1 2018 6 15)
expect_output("${out}" "${report}" "tolmerand of the program component")
