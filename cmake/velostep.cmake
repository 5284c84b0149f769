# velostep_library(NAME name [RECURSE] [DEPS targets...])
# A static library from every .cpp file of the calling folder (and its sub-folders with RECURSE).
function(velostep_library)
  cmake_parse_arguments(ARG "RECURSE" "NAME" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  # Program entry points belong to executables, not to the folder's library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  else()
    # A folder whose code has not come yet: headers only.
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# velostep_tests(NAME name DEPS targets... [SERIAL regex])
# One GoogleTest executable from every .cpp file of the calling folder. Suites whose name ends
# in Gl, Tools or Slow carry the ctest labels gl, tools and slow. Tests whose name matches the
# SERIAL regex run alone: they time real processes, windows or audio against the wall clock, which
# a machine busy with the other tests would disturb.
function(velostep_tests)
  cmake_parse_arguments(ARG "" "NAME;SERIAL" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/leak_check_options.cpp)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${ARG_NAME} PRIVATE
    VELOSTEP_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared"
    VELOSTEP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELOSTEP_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 120 TEST_LIST ${ARG_NAME}_plain
    TEST_FILTER "-*Gl.*:*Gl/*:*Tools.*:*Tools/*:*Slow.*:*Slow/*")
  set(lists ${ARG_NAME}_plain)
  foreach(label gl tools slow)
    string(SUBSTRING ${label} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${label} 1 -1 rest)
    set(suffix "${first}${rest}")
    gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 120 TEST_LIST ${ARG_NAME}_${label}
      TEST_FILTER "*${suffix}.*:*${suffix}/*"
      PROPERTIES LABELS ${label})
    list(APPEND lists ${ARG_NAME}_${label})
  endforeach()

  # The headless environment for every discovered test. Set after discovery, from a script of our
  # own: discovery would split a list-valued ENVIRONMENT property into separate properties.
  set(env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;MESA_GL_VERSION_OVERRIDE=2.1")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_environment.cmake)
  set(serial "")
  if(ARG_SERIAL)
    set(serial "    if(test MATCHES \"${ARG_SERIAL}\")\n      set_tests_properties(\"\${test}\" PROPERTIES RUN_SERIAL TRUE)\n    endif()\n")
  endif()
  file(WRITE ${script} "foreach(list ${lists})\n  foreach(test IN LISTS \${list})\n    set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${env}\")\n${serial}  endforeach()\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
