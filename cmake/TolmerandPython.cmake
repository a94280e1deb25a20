# The Python of the module (python/): a Python 3 interpreter that imports
# numpy and has its C headers (Python.h), for the compiler's pointer size
# (none for a -m32 build on a 64-bit system), and pybind11's CMake package
# (Debian: pybind11-dev, python3-dev, python3-numpy).
#
# The interpreter is Python3_EXECUTABLE when it is given
# (-DPython3_EXECUTABLE=/path/to/python3); otherwise the first `python3` on
# PATH that has both, then /usr/bin/python3: an interpreter without numpy
# earlier on PATH (a pyenv or a virtual environment) is passed over, the same
# way on every configure of the same machine. The choice is cached.
#
# Sets TOLMERAND_PYTHON_FOUND, and on success Python3_EXECUTABLE,
# Python3_VERSION_MAJOR/MINOR and the targets of FindPython3 and pybind11.

set(TOLMERAND_PYTHON_FOUND OFF)

# True in `var` when `python` runs, imports numpy, has Python.h and the
# compiler's pointer size.
function(tolmerand_python_usable python var)
  execute_process(
    COMMAND "${python}" -c "import os, struct, sysconfig, numpy; \
assert os.path.isfile(os.path.join(sysconfig.get_paths()['include'], 'Python.h')); \
assert struct.calcsize('P') == ${CMAKE_SIZEOF_VOID_P}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
  if(status EQUAL 0)
    set(${var} ON PARENT_SCOPE)
  else()
    set(${var} OFF PARENT_SCOPE)
  endif()
endfunction()

if(NOT Python3_EXECUTABLE)
  set(candidates "")
  if(CMAKE_HOST_UNIX)
    string(REPLACE ":" ";" path_dirs "$ENV{PATH}")
  else()
    set(path_dirs "$ENV{PATH}")
  endif()
  foreach(dir IN LISTS path_dirs)
    if(dir AND EXISTS "${dir}/python3" AND NOT IS_DIRECTORY "${dir}/python3")
      list(APPEND candidates "${dir}/python3")
    endif()
  endforeach()
  list(APPEND candidates /usr/bin/python3)
  list(REMOVE_DUPLICATES candidates)
  foreach(candidate IN LISTS candidates)
    tolmerand_python_usable("${candidate}" usable)
    if(usable)
      set(Python3_EXECUTABLE "${candidate}" CACHE FILEPATH
        "The Python 3 interpreter of the module (one that imports numpy)")
      break()
    endif()
  endforeach()
endif()

if(Python3_EXECUTABLE)
  tolmerand_python_usable("${Python3_EXECUTABLE}" usable)
endif()
if(Python3_EXECUTABLE AND usable)
  find_package(Python3 3.8 QUIET COMPONENTS Interpreter Development.Module NumPy)
  if(Python3_FOUND)
    find_package(pybind11 2.6 CONFIG QUIET)
    if(pybind11_FOUND)
      set(TOLMERAND_PYTHON_FOUND ON)
    endif()
  endif()
endif()
