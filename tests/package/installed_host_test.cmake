# Installs the build tree into a fresh prefix, moves the prefix elsewhere (an
# installation is relocatable), registers the designer through the installed
# registration tool, then configures, builds and runs a small host project
# against the prefix with find_package: one host linking KX::designer, one
# creating the designer from the module the registry file names.
#   BUILD, PROJECT, WORK, GENERATOR, CXX, FLAGS, LAUNCHER
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "${line}\nexited with ${rc}:\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()


file(REMOVE_RECURSE ${WORK})
set(stage ${WORK}/stage)
set(prefix ${WORK}/moved/prefix)
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${stage})
file(MAKE_DIRECTORY ${WORK}/moved)
file(RENAME ${stage} ${prefix})

# What a host sees: the public headers only, versioned libraries.
file(GLOB_RECURSE headers RELATIVE ${prefix}/include ${prefix}/include/*)
list(FILTER headers EXCLUDE REGEX "^kx/")
if(headers OR NOT EXISTS ${prefix}/include/kx/designer.h)
  message(FATAL_ERROR "include/ holds ${headers} beside include/kx, or no include/kx/designer.h")
endif()
foreach(library IN ITEMS kxplatform kxengine kxtoolkit kxviewer kxdesigner)
  file(READ_SYMLINK ${prefix}/lib/lib${library}.so link)
  if(NOT link STREQUAL "lib${library}.so.5" OR NOT EXISTS ${prefix}/lib/lib${library}.so.5)
    message(FATAL_ERROR "lib${library}.so links to ${link}, not to an installed lib${library}.so.5")
  endif()
endforeach()

# The pkg-config file names the moved prefix.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
run(pkg-config --cflags --libs kxdesigner)
string(REGEX MATCH "-I([^ ]*/include)" include "${output}")
file(REAL_PATH "${CMAKE_MATCH_1}" include)
string(REGEX MATCH "-L([^ ]*/lib)" libdir "${output}")
file(REAL_PATH "${CMAKE_MATCH_1}" libdir)
if(NOT include STREQUAL "${prefix}/include" OR NOT libdir STREQUAL "${prefix}/lib" OR NOT output MATCHES "-lkxdesigner")
  message(FATAL_ERROR "pkg-config gives ${output}")
endif()

# The module's own registration names the installed library.
set(ENV{KX_REGISTRY_FILE} ${WORK}/registry.ini)
run(${prefix}/bin/kxregsvr)
file(STRINGS ${WORK}/registry.ini modules REGEX "InprocServer32=")
list(LENGTH modules count)
list(FILTER modules EXCLUDE REGEX "InprocServer32=${prefix}/lib/libkxdesigner\\.so\\.5$")
if(NOT count EQUAL 2 OR modules)
  message(FATAL_ERROR "the registry file names other modules: ${modules}")
endif()

set(configure ${CMAKE_COMMAND} -S ${PROJECT} -B ${WORK}/host -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Debug
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
if(LAUNCHER)
  list(APPEND configure -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run(${configure})
run(${CMAKE_COMMAND} --build ${WORK}/host)

set(report ${prefix}/share/kxdesigner/samples/sample.kxf)
foreach(app IN ITEMS app app_by_registry)
  run(${WORK}/host/${app} ${report} ${WORK}/${app}.png)
  execute_process(COMMAND ${prefix}/bin/kxhost --check-image ${WORK}/${app}.png RESULT_VARIABLE blank)
  if(NOT blank EQUAL 0)
    message(FATAL_ERROR "${app} wrote a blank picture, or none")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK}/moved)
