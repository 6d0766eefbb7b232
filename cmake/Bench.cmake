# Benchmarks: one executable, not run by the test suite (see README).
file(GLOB_RECURSE velmora_bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(velmora_bench_sources)
  find_package(benchmark REQUIRED)
  add_executable(velmora_bench EXCLUDE_FROM_ALL ${velmora_bench_sources})
  target_link_libraries(velmora_bench PRIVATE velmora::all benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(velmora_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
