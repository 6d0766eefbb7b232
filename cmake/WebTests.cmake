# The web version in headless Chromium (label web). The first test builds it into <build>/web/
# with scripts/web-build.sh (the libraries' cache makes later builds quick); all three skip
# with a message when emscripten or Chromium is missing (scripts/install-deps.sh --web).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  set(velmora_web_test ${CMAKE_SOURCE_DIR}/tests/web/web_game_test.py)
  add_test(NAME web_build COMMAND ${Python3_EXECUTABLE} ${velmora_web_test} build ${CMAKE_BINARY_DIR})
  set_tests_properties(web_build PROPERTIES FIXTURES_SETUP velmora_web TIMEOUT 1800)
  foreach(part tour store)
    add_test(NAME web_${part} COMMAND ${Python3_EXECUTABLE} ${velmora_web_test} ${part} ${CMAKE_BINARY_DIR}
             ${CMAKE_BINARY_DIR}/web-tests/${part})
    set_tests_properties(web_${part} PROPERTIES FIXTURES_REQUIRED velmora_web TIMEOUT 300)
  endforeach()
  # One at a time and alone: the web link and the browser take much memory, and the timed
  # screens of the tour want the machine's cores.
  set_tests_properties(web_build web_tour web_store PROPERTIES LABELS web SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
endif()
