# Sources are picked up by folder (cmake/Libraries.cmake), so adding a file never needs a change here.
include(${CMAKE_SOURCE_DIR}/cmake/Libraries.cmake)

file(GLOB_RECURSE velmora_engine_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/engine/*.cpp ${CMAKE_SOURCE_DIR}/src/engine/*.c)
# The browser's canvas, input and audio belong to the web build only (cmake/Web.cmake).
list(FILTER velmora_engine_sources EXCLUDE REGEX "/src/engine/[a-z]+/web/")
velmora_add_engine_library("${velmora_engine_sources}")
target_link_libraries(velmora_engine PUBLIC
  Threads::Threads ${CMAKE_DL_LIBS}
  PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EGL PkgConfig::GLESV2
  PkgConfig::SPNG PkgConfig::TURBOJPEG PkgConfig::FREETYPE PkgConfig::TINYXML2
  PkgConfig::PLIST PkgConfig::SQLITE3 PkgConfig::ZLIB PkgConfig::SNDFILE
  box2d::box2d)
target_include_directories(velmora_engine SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})
if(JNI_FOUND)
  # libjvm is opened at run time from the JDK's folder; only the headers are needed here.
  target_include_directories(velmora_engine SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
  target_compile_definitions(velmora_engine PUBLIC VELMORA_HAVE_JNI=1)
endif()

velmora_add_game_library()

# Whole: each scene registers itself from a static object of its own file that nothing else
# refers to, so a plain static link would leave the scenes out.
add_library(velmora_all INTERFACE)
target_link_libraries(velmora_all INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,velmora_game>" velmora_engine)
add_library(velmora::all ALIAS velmora_all)

# The desktop shell is a library too, so tests can drive its command line and autoplay.
file(GLOB velmora_main_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/main/*.cpp)
list(REMOVE_ITEM velmora_main_sources ${CMAKE_SOURCE_DIR}/src/main/main.cpp)
add_library(velmora_shell STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp ${velmora_main_sources})
target_link_libraries(velmora_shell PUBLIC velmora::all)
add_executable(velmora ${CMAKE_SOURCE_DIR}/src/main/main.cpp)
target_link_libraries(velmora PRIVATE velmora_shell)
# A sanitized game behaves as its tests do (end-to-end tests run it), suppressions included.
if(TARGET velmora_sanitizer_defaults)
  target_sources(velmora PRIVATE
    $<TARGET_OBJECTS:velmora_sanitizer_defaults> $<TARGET_OBJECTS:velmora_gl_driver_kept>)
endif()
