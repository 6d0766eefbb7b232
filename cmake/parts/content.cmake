# The demo content pack: content/ is a generator program that draws, speaks and writes the whole
# resource tree into <build>/content/. It runs as a build step, again only when the generator
# itself changes, and its output is the same byte for byte on every run.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(VELMORA_ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)
find_library(VELMORA_LAME mp3lame REQUIRED)
find_path(VELMORA_LAME_INCLUDE lame/lame.h REQUIRED)

file(GLOB velmora_content_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.cpp)
# The PNG writer is a library of its own: the tests write segmented pictures with it.
list(REMOVE_ITEM velmora_content_sources ${CMAKE_SOURCE_DIR}/content/PngWriter.cpp)
add_library(velmora_png_writer STATIC ${CMAKE_SOURCE_DIR}/content/PngWriter.cpp)
target_include_directories(velmora_png_writer PUBLIC ${CMAKE_SOURCE_DIR}/content)
target_link_libraries(velmora_png_writer PUBLIC PkgConfig::ZLIB)
add_executable(velmora_content_gen ${velmora_content_sources})
target_include_directories(velmora_content_gen PRIVATE ${VELMORA_LAME_INCLUDE})
target_include_directories(velmora_content_gen SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
target_link_libraries(velmora_content_gen PRIVATE velmora_png_writer PkgConfig::VELMORA_CAIRO
                      PkgConfig::VELMORA_ESPEAK ${VELMORA_LAME} m)
target_compile_definitions(velmora_content_gen PRIVATE
  VELMORA_CONTENT_FONT="${VELMORA_SYSTEM_FONT}")
# A build tool, not part of the game: sanitized builds leave it plain, because fontconfig's
# process-wide caches (never freed) would fail the build under the leak checker.
if(VELMORA_SANITIZE OR VELMORA_FUZZ)
  target_compile_options(velmora_png_writer PRIVATE -fno-sanitize=all)
  target_compile_options(velmora_content_gen PRIVATE -fno-sanitize=all)
  target_link_options(velmora_content_gen PRIVATE -fno-sanitize=all)
endif()

set(VELMORA_CONTENT_DIR ${CMAKE_BINARY_DIR}/content)
# The generator writes this marker last, so a pack that was removed or cut short is made again.
set(velmora_content_stamp ${VELMORA_CONTENT_DIR}/.velmora-content)
add_custom_command(
  OUTPUT ${velmora_content_stamp}
  COMMAND velmora_content_gen ${VELMORA_CONTENT_DIR}
  DEPENDS velmora_content_gen
  COMMENT "Generating the content pack into ${VELMORA_CONTENT_DIR}"
  VERBATIM)
add_custom_target(velmora_content_pack ALL DEPENDS ${velmora_content_stamp})

# Where the pack lies, for the executable's default --resources and for the tests.
add_library(velmora_content INTERFACE)
target_compile_definitions(velmora_content INTERFACE VELMORA_CONTENT_DIR="${VELMORA_CONTENT_DIR}/"
  VELMORA_CONTENT_GENERATOR="$<TARGET_FILE:velmora_content_gen>")
add_dependencies(velmora_content velmora_content_pack)

add_dependencies(velmora velmora_content_pack)
target_link_libraries(velmora PRIVATE velmora_content)
# The shell library reads the default resource folder from VELMORA_CONTENT_DIR.
target_link_libraries(velmora_shell PUBLIC velmora_content)

# The test targets are declared after the parts; hook them up once the whole folder is read.
function(velmora_content_hook_tests)
  if(TARGET velmora_test_support)
    add_dependencies(velmora_test_support velmora_content_pack)
    # The tests write segmented pictures with the generator's writer.
    target_link_libraries(velmora_test_support PUBLIC velmora_content velmora_png_writer)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL velmora_content_hook_tests)
