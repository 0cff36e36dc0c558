# What `cmake --install` puts where (any prefix: the installed executable finds its assets in
# ../share/sorvella beside its bin folder), and the Debian package `make package` builds with CPack.
# The asset generator and the tests are build-only: nothing of them is installed.
include(GNUInstallDirs)

set(SORVELLA_APP_ID com.sorvella.Sorvella)
set(SORVELLA_RELEASE_DATE 2027-01-02)
set(_data ${CMAKE_SOURCE_DIR}/hosts/desktop/data)
configure_file(${_data}/${SORVELLA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${SORVELLA_APP_ID}.metainfo.xml @ONLY)

if(TARGET sorvella)
  install(TARGETS sorvella RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The generated assets, without the generator's review sheets.
install(DIRECTORY ${SORVELLA_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sorvella
        PATTERN review EXCLUDE)
install(FILES ${_data}/${SORVELLA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${SORVELLA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${SORVELLA_ASSET_DIR}/icons/sorvella-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${SORVELLA_APP_ID}.png)
endforeach()
install(FILES ${_data}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian wants its packages' change logs compressed.
set(_changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND gzip -n -9 -c ${_data}/changelog > ${_changelog}
  DEPENDS ${_data}/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${_changelog})
install(FILES ${_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvella)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Sorvella studio")
set(CPACK_PACKAGE_CONTACT "The Sorvella studio <games@sorvella.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "princess care and dress-up game for young children")
set(CPACK_PACKAGE_DESCRIPTION "Sorvella is a care-and-dress-up game for children aged 3 to 8. A
princess is taken through the activities of a resort: a bath, a beach spa
that leads on to a dance party, a swimming pool, a makeover and a dress-up.
It is played with one finger (the mouse) and needs no reading.")
set(CPACK_PACKAGE_FILE_NAME sorvella_${PROJECT_VERSION}_amd64)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The runtime dependencies come from the libraries the executable links (dpkg-shlibdeps, run by
# cmake/CPackDepends.cmake when cpack runs); the GL driver it draws with and FFmpeg, which it
# opens only while an m4a sound is read, are named here.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/CPackDepends.cmake)
set(CPACK_SORVELLA_BINARY_DIR ${CMAKE_BINARY_DIR})
if(TARGET sorvella)
  set(CPACK_SORVELLA_EXECUTABLE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/sorvella)
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl-mesa0, libgl1-mesa-dri, libavformat59, libavcodec59, libavutil57, libswresample4")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/CPackGamesDir.cmake)
set(CPACK_STRIP_FILES ON)
include(CPack)
