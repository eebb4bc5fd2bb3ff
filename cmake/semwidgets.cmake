# motel_sem_widgets(<target>): the target may not include a Qt Widgets header.
# Not linking Qt6::Widgets is not enough: Qt's root include folder comes with
# Qt6::Core, so <QtWidgets/QWidget> would still be found. A folder of stubs,
# one per Qt Widgets header under every spelling that reaches it, goes first in
# the target's include path and stops the build with #error. Any other way in
# (a full path, another module such as QtPrintSupport) reaches Qt's
# <QtWidgets/qtwidgetsglobal.h>, which is stubbed too.
# The test sem_widgets compiles each spelling with each target's own settings
# and expects every file to stop at a stub. Configuring fails when such a
# target links Qt Widgets, directly or through another library (a window
# library such as motel_common), under any spelling of the link: its code would
# still reach a window at link time.

set(MOTEL_SEM_WIDGETS_MSG "this library is built without Qt Widgets")

function(_motel_sem_widgets_stubs out)
  set(root "${PROJECT_BINARY_DIR}/sem_widgets")
  set(${out} "${root}" PARENT_SCOPE)
  get_target_property(qtinc Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  set(widgets "")
  foreach(d ${qtinc})
    if(d MATCHES "/QtWidgets$")
      set(widgets "${d}")
    endif()
  endforeach()
  if(NOT widgets)
    message(FATAL_ERROR "Qt Widgets include folder not found")
  endif()
  get_filename_component(qtroot "${widgets}" DIRECTORY)
  set_property(GLOBAL PROPERTY MOTEL_QT_WIDGETS_DIR "${widgets}")
  # The same folder as reached from the compiler's own search path
  # (<qt6/QtWidgets/QWidget> on Debian).
  set(prefixes "")
  foreach(d ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    string(FIND "${qtroot}/" "${d}/" at)
    if(at EQUAL 0)
      file(RELATIVE_PATH rel "${d}" "${qtroot}")
      list(APPEND prefixes "${rel}/")
    endif()
  endforeach()
  file(GLOB_RECURSE headers RELATIVE "${widgets}" "${widgets}/*")
  file(GLOB others LIST_DIRECTORIES true "${qtroot}/Qt*")
  list(REMOVE_ITEM others "${widgets}")
  foreach(h ${headers})
    set(CONTENT "#error \"<QtWidgets/${h}>: ${MOTEL_SEM_WIDGETS_MSG}: windows belong in the program's window library\"\n")
    foreach(p "" ${prefixes})
      file(CONFIGURE OUTPUT "${root}/prefixed/${p}QtWidgets/${h}" CONTENT "${CONTENT}")
    endforeach()
    # <QWidget>, <qwidget.h>: only names no other Qt module has (QtGui's
    # <QAction> stays reachable).
    set(shared FALSE)
    foreach(o ${others})
      if(EXISTS "${o}/${h}")
        set(shared TRUE)
      endif()
    endforeach()
    if(NOT shared)
      file(CONFIGURE OUTPUT "${root}/flat/${h}" CONTENT "${CONTENT}")
    endif()
  endforeach()
  set(CONTENT "#error \"<QtWidgets>: ${MOTEL_SEM_WIDGETS_MSG}: windows belong in the program's window library\"\n")
  file(CONFIGURE OUTPUT "${root}/flat/QtWidgets" CONTENT "${CONTENT}")
  set_property(GLOBAL PROPERTY MOTEL_SEM_WIDGETS_PREFIXES "${prefixes}")
endfunction()

function(motel_sem_widgets target)
  get_property(root GLOBAL PROPERTY MOTEL_SEM_WIDGETS_ROOT)
  if(NOT root)
    _motel_sem_widgets_stubs(root)
    set_property(GLOBAL PROPERTY MOTEL_SEM_WIDGETS_ROOT "${root}")
    # One test for every guarded target, run once all of them are known: a
    # single build of the check files, as two builds must not share the folder.
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _motel_sem_widgets_teste)
  endif()
  target_include_directories(${target} BEFORE PRIVATE "${root}/flat" "${root}/prefixed")
  set_property(GLOBAL APPEND PROPERTY MOTEL_SEM_WIDGETS_ALVOS ${target})
  # The check copies the target's settings once its folder has set them all (a
  # deferred call reads its arguments when it runs, hence the EVAL).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _motel_sem_widgets_prova [[${target}]])")
endfunction()

# A library of one file per spelling, built only by the test, with the
# target's include path, definitions, options and libraries.
function(_motel_sem_widgets_prova target)
  get_property(root GLOBAL PROPERTY MOTEL_SEM_WIDGETS_ROOT)
  get_property(widgets GLOBAL PROPERTY MOTEL_QT_WIDGETS_DIR)
  get_property(prefixes GLOBAL PROPERTY MOTEL_SEM_WIDGETS_PREFIXES)
  set(spellings "<QWidget>" "<qwidget.h>" "<QtWidgets/QWidget>" "<QtWidgets/qwidget.h>"
      "<QtWidgets>" "<QtWidgets/QtWidgets>" "\"${widgets}/qwidget.h\"" "<QtPrintSupport/QPrintDialog>")
  foreach(p ${prefixes})
    list(APPEND spellings "<${p}QtWidgets/QWidget>")
  endforeach()
  set(sources "")
  set(n 0)
  foreach(s ${spellings})
    math(EXPR n "${n} + 1")
    set(f "${root}/prova/${target}/prova_${n}.cpp")
    file(CONFIGURE OUTPUT "${f}" CONTENT "#include ${s}\n")
    list(APPEND sources "${f}")
  endforeach()
  set(prova ${target}_sem_widgets)
  add_library(${prova} OBJECT EXCLUDE_FROM_ALL ${sources})
  set_target_properties(${prova} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  foreach(prop INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
    get_target_property(v ${target} ${prop})
    if(v)
      set_property(TARGET ${prova} PROPERTY ${prop} "${v}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY MOTEL_SEM_WIDGETS_PROVAS ${prova})
  set_property(GLOBAL APPEND PROPERTY MOTEL_SEM_WIDGETS_FONTES ${sources})
endfunction()

# The libraries that one link item names, whatever its spelling: a target or
# alias; inside a generator expression of any nesting ($<BUILD_INTERFACE:x>,
# $<LINK_ONLY:x>, $<$<CONFIG:Debug>:x>, $<LINK_LIBRARY:WHOLE_ARCHIVE,x>) every
# word, whatever its condition; a library file (.../libx.a) or -lx by its name.
# Words that name no library (BUILD_INTERFACE, Debug, the ::@ fences of links
# made from another folder) lead nowhere.
function(_motel_sem_widgets_nomes item out)
  string(REPLACE "::" "@@" palavras "${item}")
  string(REGEX REPLACE "\\$<|>|:|," ";" palavras "${palavras}")
  set(nomes "")
  foreach(p ${palavras})
    string(REPLACE "@@" "::" p "${p}")
    if(p MATCHES "^-l(.+)$")
      set(p "${CMAKE_MATCH_1}")
    elseif(p MATCHES "(^|/)lib([^/]+)\\.(a|so)(\\.[0-9.]+)?$")
      set(p "${CMAKE_MATCH_2}")
    endif()
    if(p)
      list(APPEND nomes "${p}")
    endif()
  endforeach()
  set(${out} "${nomes}" PARENT_SCOPE)
endfunction()
# The chain of links by which `target` reaches Qt Widgets ("a -> b -> Qt6::Widgets"),
# the shortest one; empty when it does not. Read once every target is known.
function(_motel_sem_widgets_ligacao target out)
  set(fila "${target}")
  set(vistos "${target}")
  string(MAKE_C_IDENTIFIER "${target}" id)
  set(cadeia_${id} "${target}")
  while(fila)
    list(POP_FRONT fila atual)
    string(MAKE_C_IDENTIFIER "${atual}" id)
    set(cadeia "${cadeia_${id}}")
    get_target_property(real ${atual} ALIASED_TARGET)
    if(NOT real)
      set(real ${atual})
    endif()
    get_target_property(importado ${real} IMPORTED)
    set(props INTERFACE_LINK_LIBRARIES)
    if(NOT importado)
      list(APPEND props LINK_LIBRARIES)
    endif()
    set(libs "")
    foreach(prop ${props})
      get_target_property(v ${real} ${prop})
      if(v)
        list(APPEND libs ${v})
      endif()
    endforeach()
    set(nomes "")
    foreach(item ${libs})
      _motel_sem_widgets_nomes("${item}" n)
      list(APPEND nomes ${n})
    endforeach()
    foreach(lib ${nomes})
      if(lib MATCHES "^(Qt6?::Widgets|Qt6Widgets)$")
        set(${out} "${cadeia} -> ${lib}" PARENT_SCOPE)
        return()
      endif()
      if(TARGET "${lib}" AND NOT "${lib}" IN_LIST vistos)
        list(APPEND vistos "${lib}")
        list(APPEND fila "${lib}")
        string(MAKE_C_IDENTIFIER "${lib}" id)
        set(cadeia_${id} "${cadeia} -> ${lib}")
      endif()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(_motel_sem_widgets_teste)
  get_property(root GLOBAL PROPERTY MOTEL_SEM_WIDGETS_ROOT)
  get_property(provas GLOBAL PROPERTY MOTEL_SEM_WIDGETS_PROVAS)
  get_property(fontes GLOBAL PROPERTY MOTEL_SEM_WIDGETS_FONTES)
  string(REPLACE ";" "," provas "${provas}")
  string(REPLACE ";" "\n" lista "${fontes}")
  file(CONFIGURE OUTPUT "${root}/provas.txt" CONTENT "${lista}\n")
  # A guarded library that links a library with windows does not configure:
  # its code would reach a window at link time.
  get_property(alvos GLOBAL PROPERTY MOTEL_SEM_WIDGETS_ALVOS)
  set(ligacoes "")
  foreach(alvo ${alvos})
    _motel_sem_widgets_ligacao(${alvo} cadeia)
    if(cadeia)
      string(APPEND ligacoes "  ${cadeia}\n")
    endif()
  endforeach()
  if(ligacoes)
    message(FATAL_ERROR "A library built without Qt Widgets links a library with windows:\n${ligacoes}"
      "Windows belong in the program's window library, which links the rules, not the other way round.")
  endif()
  add_test(NAME sem_widgets
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} "-DTARGETS=${provas}"
            -DLIST=${root}/provas.txt "-DMSG=${MOTEL_SEM_WIDGETS_MSG}"
            -P ${PROJECT_SOURCE_DIR}/cmake/semwidgets_check.cmake)
  motel_test_runtime(sem_widgets)
endfunction()

# motel_rules_library(<target> <sources>... [LIBS <libs>...]): a program's rules,
# built without windows on the core libraries; the program's window library
# links it.
function(motel_rules_library target)
  cmake_parse_arguments(R "" "" "LIBS" ${ARGN})
  add_library(${target} STATIC ${R_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES AUTOUIC OFF)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC motel_common_core motel_platform_core Qt6::Core ${R_LIBS})
  motel_sem_widgets(${target})
endfunction()
