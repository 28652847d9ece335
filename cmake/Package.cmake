# The Debian package (scripts/package runs `cpack -G DEB` in a Release tree): the installed layout of
# data/CMakeLists.txt under /usr. Its version is the software version of config.xml, the one the window
# shows, so that the package and the program never disagree.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/config.xml)
file(STRINGS ${PROJECT_SOURCE_DIR}/data/config.xml software_line REGEX "<software ")
if(software_line MATCHES "version=\"([0-9][0-9A-Za-z.+~]*)\"")
  set(CPACK_PACKAGE_VERSION ${CMAKE_MATCH_1})
else()
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
endif()

set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "Vell Gaming")
set(CPACK_PACKAGE_CONTACT "Vell Gaming <support@vell-gaming.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for Vell gaming mice")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Whatever the packager's umask, the folders of the package are the usual 0755.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vell-gaming.example/")
# The synopsis is the summary above; cpack indents these lines and turns the empty one into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vell Mouse finds a Vell gaming mouse on its USB cable, its 2.4 GHz receiver
or Bluetooth and changes what the mouse keeps in its own memory: DPI stages,
report rate, response time, lift-off distance, lighting, the function of
every button and up to 32 macros, kept per profile.

A udev rule gives the user at the seat access to the supported mice only.")
# The dependencies are those of the shared libraries the program and liborv.so use; liborv.so itself is
# the package's own, in the program folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VANTREL_SYSTEM_FONT_LINKS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-open-sans)
endif()
# The update downloads are https: without the certificate authorities libcurl refuses every server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ca-certificates)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/desktop/postinst
    ${PROJECT_SOURCE_DIR}/data/desktop/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
