# The Debian package (`make package`, or `cpack -G DEB` in a build folder):
# what `cmake --install` installs, under /usr. Depends come from the libraries
# themselves (dpkg-shlibdeps: Qt 6, libemf2svg, libwmf) and, for what is
# loaded at run time, from the list below: the Qt SQL drivers of the three
# data source providers, the TIFF picture plugin and the fonts the designer's
# texts are drawn in. The package registers the designer in the system's
# registry file through its own registration, and removes it again.
set(CPACK_PACKAGE_NAME kxdesigner)
set(CPACK_PACKAGE_VENDOR "KX report designer developers")
set(CPACK_PACKAGE_CONTACT "KX report designer developers <kxdesigner@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Visual report designer component for Qt 6 host applications")
set(CPACK_PACKAGE_DESCRIPTION "The designer of printable band reports as a component that a host \
application embeds, with the report engine stand-in, its viewers, the demo host kxhost, the public \
headers and the CMake and pkg-config files to build a host against it.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, libqt6sql6-psql, libqt6sql6-odbc, qt6-image-formats-plugins, fonts-wqy-microhei, fonts-dejavu-core")

set(KX_SYSTEM_REGISTRY_FILE /etc/xdg/kxdesigner/registry.ini)
set(KX_PACKAGED_REGSVR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kxregsvr)
foreach(script IN ITEMS postinst prerm postrm)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/${script}.in ${PROJECT_BINARY_DIR}/debian/${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/${script})
endforeach()
# The dynamic linker's cache learns the new libraries.
file(WRITE ${PROJECT_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
