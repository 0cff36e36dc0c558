# Read by cpack when it builds the Debian package: the runtime dependencies of the executable, as
# dpkg-shlibdeps finds them from the libraries it links, beside the ones named in Install.cmake.
# (CPack's own SHLIBDEPS walks every installed file through a CMake list, which breaks on asset
# names with brackets, such as the language buttons' pictures.)
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_SORVELLA_SHLIBDEPS_DONE)
  set(_dir ${CPACK_SORVELLA_BINARY_DIR}/shlibdeps)
  file(MAKE_DIRECTORY ${_dir}/debian)
  file(TOUCH ${_dir}/debian/control)
  execute_process(COMMAND dpkg-shlibdeps -O ${CPACK_SORVELLA_EXECUTABLE}
                  WORKING_DIRECTORY ${_dir}
                  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${_err}")
  endif()
  string(REGEX REPLACE "^shlibs:Depends=" "" _libs "${_out}")
  string(STRIP "${_libs}" _libs)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_libs}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
  set(CPACK_SORVELLA_SHLIBDEPS_DONE TRUE)
endif()
