# velmora_encipher: the tool that enciphers resources with the game's cipher (tools/). It shares
# the cipher's source with the game, so the two cannot disagree.
add_executable(velmora_encipher ${CMAKE_SOURCE_DIR}/tools/velmora_encipher.cpp
  ${CMAKE_SOURCE_DIR}/src/resources/KZCipher.cpp)
target_include_directories(velmora_encipher PRIVATE ${CMAKE_SOURCE_DIR}/src)

# Tests make their enciphered fixtures with the tool itself.
function(velmora_encipher_hook_tests)
  if(TARGET velmora_test_support)
    add_dependencies(velmora_test_support velmora_encipher)
    target_compile_definitions(velmora_test_support PUBLIC VELMORA_ENCIPHER="$<TARGET_FILE:velmora_encipher>")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL velmora_encipher_hook_tests)
