# The Debian package python3-tolmerand: the component `python` (the package
# tolmerand with its compiled module, python/CMakeLists.txt) under
# /usr/lib/python3/dist-packages, for the Python it was built for. Included by
# TolmerandInstall.cmake before CPack when the module is built.
set(TOLMERAND_PY_VERSION ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR})
math(EXPR TOLMERAND_PY_NEXT "${Python3_VERSION_MINOR} + 1")
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-tolmerand)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
  "python3 (>= ${TOLMERAND_PY_VERSION}), python3 (<< ${Python3_VERSION_MAJOR}.${TOLMERAND_PY_NEXT}), python3-numpy")
set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-pandas, python3-dask, python3-distributed")
# CPack (3.25) puts the project's summary before a component's description.
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "\
This package holds Tolmerand's Python 3 module: `import tolmerand` converts
numpy arrays of GNSS epochs in compiled loops of the Tolmerand library: GPS,
Galileo and BeiDou weeks, UTC with its leap seconds (23:59:60), TAI, GLONASS
time, MJD, JD, Unix time, numpy datetime64 and the epochs of RINEX and IGS
file names, named as the tolmerand program's JSON keys; pandas DataFrames
where pandas is installed, and the same functions on Dask or Spark partitions.")
# Debian's policy: every package carries its copyright and changelog.
install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright ${TOLMERAND_CHANGELOG}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/python3-tolmerand COMPONENT python)
