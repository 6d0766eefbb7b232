# One libFuzzer executable per fuzz/<name>.cpp, each defining LLVMFuzzerTestOneInput.
file(GLOB velmora_fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
foreach(src IN LISTS velmora_fuzz_sources)
  get_filename_component(name ${src} NAME_WE)
  add_executable(fuzz_${name} ${src} $<TARGET_OBJECTS:velmora_sanitizer_defaults>)
  target_link_libraries(fuzz_${name} PRIVATE velmora::all)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
