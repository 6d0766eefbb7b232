# The engine and game libraries, one recipe for the desktop (cmake/Sources.cmake) and the web
# build (cmake/Web.cmake): they differ only in which engine sources and C libraries they take.
set(VELMORA_GAME_DIRS app scenes config sound wj model ui resources)

function(velmora_add_engine_library sources)
  add_library(velmora_engine STATIC ${sources})
  target_include_directories(velmora_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(velmora_engine PUBLIC
    VELMORA_SYSTEM_FONT="${VELMORA_SYSTEM_FONT}"
    VELMORA_KOREAN_FONT="${VELMORA_KOREAN_FONT}"
    VELMORA_VERSION="${PROJECT_VERSION}")
endfunction()

# Sources are picked up by folder, so adding a file never needs a change here.
function(velmora_add_game_library)
  set(sources "")
  foreach(dir IN LISTS VELMORA_GAME_DIRS)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(velmora_game STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp ${sources})
  target_link_libraries(velmora_game PUBLIC velmora_engine)
endfunction()
