# What `cmake --install` puts under the prefix: the libraries with their
# SONAME links, the public headers of include/kx, the demo host and the
# registration tool, the sample report, a CMake package (KX::designer,
# KX::engine, KX::platform and the two libraries behind them) and a
# pkg-config file. Everything finds its neighbours relative to itself, so the
# tree can be moved.
include(CMakePackageConfigHelpers)

set(KX_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KXDesigner)
file(RELATIVE_PATH KX_LIB_TO_PREFIX /${CMAKE_INSTALL_LIBDIR} /)
file(RELATIVE_PATH KX_BIN_TO_LIB /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})

set(KX_INSTALLED_LIBRARIES)
foreach(library IN ITEMS kxplatform kxengine kxtoolkit kxviewer kxdesigner)
  if(TARGET ${library})
    string(REGEX REPLACE "^kx" "" name ${library})
    set_target_properties(${library} PROPERTIES EXPORT_NAME ${name} INSTALL_RPATH "$ORIGIN")
    list(APPEND KX_INSTALLED_LIBRARIES ${library})
  endif()
endforeach()

install(TARGETS ${KX_INSTALLED_LIBRARIES} EXPORT KXDesignerTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/kx DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")

foreach(program IN ITEMS kxhost kxregsvr)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/${KX_BIN_TO_LIB}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET samples)
  install(FILES ${PROJECT_BINARY_DIR}/samples/sample.kxf ${PROJECT_BINARY_DIR}/samples/orders.db
          DESTINATION ${CMAKE_INSTALL_DATADIR}/kxdesigner/samples)
endif()

install(EXPORT KXDesignerTargets NAMESPACE KX:: DESTINATION ${KX_PACKAGE_DIR})
configure_package_config_file(cmake/KXDesignerConfig.cmake.in ${PROJECT_BINARY_DIR}/KXDesignerConfig.cmake
  INSTALL_DESTINATION ${KX_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KXDesignerConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KXDesignerConfig.cmake ${PROJECT_BINARY_DIR}/KXDesignerConfigVersion.cmake
  DESTINATION ${KX_PACKAGE_DIR})

configure_file(cmake/kxdesigner.pc.in ${PROJECT_BINARY_DIR}/kxdesigner.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kxdesigner.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
