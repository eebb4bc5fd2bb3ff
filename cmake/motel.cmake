# motel_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test program per behaviour group; every test sees the private database
# and runs with the offscreen platform.
function(motel_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;APART" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE motel_testsupport Qt6::Test ${T_LIBS})
  # Tests reach into windows through their generated ui_*.h, which live with the
  # library that owns the .ui form.
  set_target_properties(${name} PROPERTIES AUTOUIC OFF)
  foreach(lib motel_common ${T_LIBS})
    if(TARGET ${lib})
      get_target_property(_bin ${lib} BINARY_DIR)
      target_include_directories(${name} PRIVATE ${_bin}/${lib}_autogen/include)
    endif()
  endforeach()
  if(T_APART)
    # APART <part> <function>...: those test functions run as the test
    # <name>_<part> and the others as <name>, two programs that ctest runs side by
    # side. The others are listed by the program itself when it starts, so a
    # function added later is never left out.
    list(POP_FRONT T_APART part)
    string(JOIN "|" apart ${T_APART})
    add_test(NAME ${name} COMMAND sh -c
      "f=$(\"$0\" -functions) || exit 1; exec \"$0\" $(printf '%s\\n' \"$f\" | sed -n 's/()$//p' | grep -vxE '${apart}')"
      $<TARGET_FILE:${name}>)
    add_test(NAME ${name}_${part} COMMAND ${name} ${T_APART})
    set(tests ${name} ${name}_${part})
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(tests ${name})
  endif()
  foreach(t ${tests})
    set_tests_properties(${t} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MOTEL_TEST_DB_CONFIG=${MOTEL_TEST_DB_CONFIG};MOTEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      TIMEOUT 300)
    motel_test_runtime(${t})
  endforeach()
endfunction()

# motel_test_runtime(<test>): a runtime folder of the test's own, so a copy of a
# program that the user runs never takes the test's single-instance lock.
function(motel_test_runtime name)
  set(dir "${PROJECT_BINARY_DIR}/runtime/${name}")
  file(MAKE_DIRECTORY "${dir}")
  file(CHMOD "${dir}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "XDG_RUNTIME_DIR=${dir}")
  motel_sanitizer_environment(${name})
endfunction()

# motel_version(<target> <a.b.c.d>): the program's file version, which main()
# hands to QCoreApplication::setApplicationVersion (VersaoPrograma reads it).
function(motel_version target version)
  target_compile_definitions(${target} PRIVATE MOTEL_FILE_VERSION="${version}")
endfunction()

include(GNUInstallDirs)
# motel_install(<target> NAME <name> GENERIC <generic name> COMMENT <comment>):
# installs the program and its desktop entry, the place Linux has for the
# product's name, maker and description.
function(motel_install target)
  cmake_parse_arguments(D "" "NAME;GENERIC;COMMENT" "" ${ARGN})
  set(DESKTOP_NAME "${D_NAME}")
  set(DESKTOP_GENERIC "${D_GENERIC}")
  set(DESKTOP_COMMENT "${D_COMMENT}")
  set(DESKTOP_EXEC "${target}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.desktop.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.desktop @ONLY)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/semwidgets.cmake)
