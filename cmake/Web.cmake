# The web build: `emcmake cmake -S . -B build-web` (scripts/web-build.sh does it all) compiles
# the engine and the game to WebAssembly with threads and links velmora.js + velmora.wasm, the
# content pack and the fonts as preloaded data (velmora.data), beside the page velmora.html.
# The C libraries come from scripts/web-deps.sh's cache; the content pack is the one a native
# build generated (it needs the native generator).
set(VELMORA_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web-deps/prefix" CACHE PATH
  "The libraries built for the web by scripts/web-deps.sh")
set(VELMORA_WEB_CONTENT "${CMAKE_SOURCE_DIR}/build-release/content" CACHE PATH
  "The content pack a native build generated")
if(NOT EXISTS "${VELMORA_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "no web libraries in ${VELMORA_WEB_DEPS}: run scripts/web-deps.sh")
endif()

include(${CMAKE_SOURCE_DIR}/cmake/Libraries.cmake)

set(VELMORA_SYSTEM_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set(VELMORA_KOREAN_FONT "/usr/share/fonts/truetype/nanum/NanumGothic.ttf")

# Every object shares the threads' memory.
add_compile_options(-pthread)
add_link_options(-pthread)

add_library(velmora_web_libraries INTERFACE)
target_include_directories(velmora_web_libraries SYSTEM INTERFACE
  ${VELMORA_WEB_DEPS}/include ${VELMORA_WEB_DEPS}/include/freetype2)
foreach(library spng turbojpeg freetype tinyxml2 plist sqlite3 box2d sndfile z)
  target_link_libraries(velmora_web_libraries INTERFACE ${VELMORA_WEB_DEPS}/lib/lib${library}.a)
endforeach()
target_compile_definitions(velmora_web_libraries INTERFACE SPNG_STATIC)

# The engine without what only a desktop has (SDL's window and mixer, EGL's off-screen
# surface, the Java VM), with the browser's canvas, input and audio in their place.
file(GLOB_RECURSE velmora_engine_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/engine/*.cpp ${CMAKE_SOURCE_DIR}/src/engine/*.c)
list(FILTER velmora_engine_sources EXCLUDE REGEX
  "/src/engine/(platform/(WindowView|HeadlessContext|HeadlessView)|audio/DeviceAudioBackend|host/(JavaRuntime|JniHost))\\.cpp$")
velmora_add_engine_library("${velmora_engine_sources}")
target_link_libraries(velmora_engine PUBLIC velmora_web_libraries)

velmora_add_game_library()

file(GLOB velmora_web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp)
add_executable(velmora ${velmora_web_sources})
# Each scene registers itself from a static object nothing else refers to.
target_link_libraries(velmora PRIVATE -Wl,--whole-archive velmora_game -Wl,--no-whole-archive velmora_engine)
set_target_properties(velmora PROPERTIES SUFFIX ".js")
target_link_options(velmora PRIVATE
  # The layout preloader's two workers, the texture cache's loaders and a spare: workers
  # made before main() runs, since the page cannot wait for one while the game waits for it.
  -sPTHREAD_POOL_SIZE=12
  -sINITIAL_MEMORY=268435456 -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2147483648
  -Wno-pthreads-mem-growth
  # WebGL 1 is OpenGL ES 2; FULL_ES2 lets the renderer draw lines and points from memory.
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sFULL_ES2=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']"
  -sENVIRONMENT=web,worker
  # SHELL: keeps the repeated option, which CMake would fold into one.
  "SHELL:--preload-file ${VELMORA_WEB_CONTENT}@/content/"
  "SHELL:--preload-file ${VELMORA_SYSTEM_FONT}@${VELMORA_SYSTEM_FONT}"
  "SHELL:--preload-file ${VELMORA_KOREAN_FONT}@${VELMORA_KOREAN_FONT}")
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS "${VELMORA_WEB_CONTENT}/.velmora-content")
# The page around the canvas.
add_custom_command(TARGET velmora POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/web/velmora.html $<TARGET_FILE_DIR:velmora>/velmora.html
  VERBATIM)
