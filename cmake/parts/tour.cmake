# The tour is an autoplay script kept in src/main/tour.txt; velmora carries it compiled in, so
# `velmora --tour` plays it from anywhere. Editing the script re-runs the configure step.
set(velmora_tour_script ${CMAKE_SOURCE_DIR}/src/main/tour.txt)
file(READ ${velmora_tour_script} VELMORA_TOUR_TEXT)
if(VELMORA_TOUR_TEXT MATCHES "\\)velmora_tour\"")
  message(FATAL_ERROR "src/main/tour.txt must not contain the text )velmora_tour\"")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/TourScript.cpp.in ${CMAKE_BINARY_DIR}/generated/TourScript.cpp @ONLY)
target_sources(velmora_shell PRIVATE ${CMAKE_BINARY_DIR}/generated/TourScript.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${velmora_tour_script})
