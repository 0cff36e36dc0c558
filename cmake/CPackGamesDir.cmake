# Run by cpack on its staged install, before the Debian package is made: Debian keeps games'
# executables in /usr/games. The game still finds its assets, ../share/sorvella from there.
file(GLOB _stages LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(_stage ${_stages})
  if(EXISTS "${_stage}/usr/bin/sorvella")
    file(MAKE_DIRECTORY "${_stage}/usr/games")
    file(RENAME "${_stage}/usr/bin/sorvella" "${_stage}/usr/games/sorvella")
    file(GLOB _left "${_stage}/usr/bin/*")
    if(NOT _left)
      file(REMOVE_RECURSE "${_stage}/usr/bin")
    endif()
  endif()
endforeach()
