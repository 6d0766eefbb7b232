# The Java side of the JNI transport: java/ is compiled with the JDK's javac into
# <build>/java/classes, the folder the VM's class path points at by default (beside the
# executables). Without a JDK nothing is built and the JNI tests skip.
set(VELMORA_JAVA_CLASSES ${CMAKE_BINARY_DIR}/java/classes)

# The same JDK the VM is loaded from at run time: JAVA_HOME when it holds one, otherwise
# the javac on PATH.
set(velmora_javac "")
if(DEFINED ENV{JAVA_HOME} AND EXISTS "$ENV{JAVA_HOME}/bin/javac" AND EXISTS "$ENV{JAVA_HOME}/lib/server/libjvm.so")
  set(velmora_javac "$ENV{JAVA_HOME}/bin/javac")
else()
  find_program(VELMORA_JAVAC javac)
  if(VELMORA_JAVAC)
    file(REAL_PATH "${VELMORA_JAVAC}" velmora_javac)
  endif()
endif()

# The shared JNI lookup misses a headless JDK outside /usr/lib/jvm/default-java (no AWT):
# take the headers from the JDK found above instead.
if(NOT JNI_FOUND AND velmora_javac)
  get_filename_component(velmora_jdk_bin "${velmora_javac}" DIRECTORY)
  get_filename_component(velmora_jdk_home "${velmora_jdk_bin}" DIRECTORY)
  if(EXISTS "${velmora_jdk_home}/include/jni.h" AND EXISTS "${velmora_jdk_home}/include/linux/jni_md.h")
    target_include_directories(velmora_engine SYSTEM PUBLIC
      "${velmora_jdk_home}/include" "${velmora_jdk_home}/include/linux")
    target_compile_definitions(velmora_engine PUBLIC VELMORA_HAVE_JNI=1)
    set(JNI_FOUND TRUE)
  endif()
endif()

if(JNI_FOUND AND velmora_javac)
  file(GLOB_RECURSE velmora_java_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/java/*.java)
  set(velmora_java_stamp ${CMAKE_BINARY_DIR}/java/classes.stamp)
  add_custom_command(
    OUTPUT ${velmora_java_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELMORA_JAVA_CLASSES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_JAVA_CLASSES}
    COMMAND ${velmora_javac} -encoding UTF-8 -nowarn -d ${VELMORA_JAVA_CLASSES} ${velmora_java_sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${velmora_java_stamp}
    DEPENDS ${velmora_java_sources}
    COMMENT "Compiling the Java host"
    VERBATIM)
  add_custom_target(velmora_java ALL DEPENDS ${velmora_java_stamp})
  add_dependencies(velmora velmora_java)

  # The host tests are declared later (cmake/Tests.cmake); hook them up once they exist.
  function(velmora_java_for_tests)
    if(TARGET test_engine_host)
      add_dependencies(test_engine_host velmora_java)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL velmora_java_for_tests)
  message(STATUS "Java host: compiled with ${velmora_javac}")
else()
  message(STATUS "Java host: no JDK, the JNI transport's tests will skip")
endif()
