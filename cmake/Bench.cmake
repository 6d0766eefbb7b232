# Benchmarks: one executable, not run by the test suite (see README).
file(GLOB_RECURSE velmora_bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(velmora_bench_sources)
  find_package(benchmark REQUIRED)
  add_executable(velmora_bench EXCLUDE_FROM_ALL ${velmora_bench_sources})
  target_link_libraries(velmora_bench PRIVATE velmora::all benchmark::benchmark)
  target_include_directories(velmora_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(TARGET velmora_content)
    target_link_libraries(velmora_bench PRIVATE velmora_content)
  endif()
endif()
if(TARGET velmora_bench AND TARGET velmora)
  # The startup benchmark runs the game binary itself.
  add_dependencies(velmora_bench velmora)
  # The tour benchmarks play the game through the shell in a child of velmora_bench.
  target_link_libraries(velmora_bench PRIVATE velmora_shell)
  target_compile_definitions(velmora_bench PRIVATE VELMORA_BINARY="$<TARGET_FILE:velmora>")
endif()
