# Tests mirror src/: every folder under tests/ (but support/ and fixtures/) with .cpp files
# becomes one executable named after its path, e.g. tests/engine/io -> test_engine_io.
# Label by root folder: tests/engine -> engine, tests/e2e -> e2e, everything else -> game.
# Files named *GLTest.cpp go into a separate <name>_gl executable labelled gl.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE velmora_support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(velmora_test_support STATIC ${velmora_support_sources})
target_include_directories(velmora_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(velmora_test_support PUBLIC velmora_shell velmora::all GTest::gtest GTest::gmock)
target_compile_definitions(velmora_test_support PUBLIC
  VELMORA_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
  VELMORA_BUILD_DIR="${CMAKE_BINARY_DIR}")

file(GLOB_RECURSE velmora_test_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
set(velmora_test_dirs "")
foreach(file IN LISTS velmora_test_files)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${file})
  get_filename_component(dir ${rel} DIRECTORY)
  if(dir STREQUAL "" OR dir MATCHES "^(support|fixtures)(/|$)")
    continue()
  endif()
  list(APPEND velmora_test_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES velmora_test_dirs)

function(velmora_add_test_executable name label sources)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE velmora_test_support GTest::gtest_main)
  if(TARGET velmora_sanitizer_defaults)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:velmora_sanitizer_defaults>)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label}
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

foreach(dir IN LISTS velmora_test_dirs)
  file(GLOB dir_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  set(plain "")
  set(gl "")
  foreach(f IN LISTS dir_files)
    if(f MATCHES "GLTest\\.cpp$")
      list(APPEND gl ${f})
    else()
      list(APPEND plain ${f})
    endif()
  endforeach()
  string(REPLACE "/" "_" name "test_${dir}")
  string(REGEX MATCH "^[^/]+" root "${dir}")
  if(root STREQUAL "engine")
    set(label engine)
  elseif(root STREQUAL "e2e")
    set(label e2e)
  else()
    set(label game)
  endif()
  if(plain)
    velmora_add_test_executable(${name} ${label} "${plain}")
  endif()
  if(gl)
    velmora_add_test_executable(${name}_gl gl "${gl}")
  endif()
endforeach()
