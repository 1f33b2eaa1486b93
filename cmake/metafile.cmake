# Metafile pictures: libemf2svg turns enhanced metafiles into SVG, libwmf
# handles Windows metafiles; Qt's SVG renderer draws the result.
find_library(KX_EMF2SVG_LIB emf2svg REQUIRED)
find_path(KX_EMF2SVG_INCLUDE emf2svg.h REQUIRED)
execute_process(COMMAND libwmf-config --cflags OUTPUT_VARIABLE KX_WMF_CFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND libwmf-config --libs OUTPUT_VARIABLE KX_WMF_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(KX_WMF_CFLAGS)
separate_arguments(KX_WMF_LIBS)
target_include_directories(kxplatform SYSTEM PRIVATE ${KX_EMF2SVG_INCLUDE})
target_compile_options(kxplatform PRIVATE ${KX_WMF_CFLAGS})
target_link_libraries(kxplatform PRIVATE ${KX_EMF2SVG_LIB} ${KX_WMF_LIBS})
