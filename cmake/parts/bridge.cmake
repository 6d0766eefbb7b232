# The bridge's tests talk to the Java test host too: compile it before they run.
function(velmora_java_for_bridge_tests)
  if(TARGET test_wj_utils AND TARGET velmora_java)
    add_dependencies(test_wj_utils velmora_java)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL velmora_java_for_bridge_tests)
