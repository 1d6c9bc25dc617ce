# The layers of the program, checked when the build is configured and by the test "layers".
#
# Every folder of src/ has a rank; a library holds the folders of one rank. A library links only
# libraries of lower ranks, and a folder includes only its own library's folders and those of the
# libraries its library links (all of lower ranks). Static libraries accept cycles and every
# target sees all of src/, so nothing else would stop a window from reaching the main window or
# the store from reaching a window. The folders up to the headless subsystems never include Qt
# Widgets nor link it. A test folder (tests/<folder>/...) links and includes nothing above its
# folder's rank; tests/support and tests/tools are shared by all.
#
# Included once, after the libraries and tests are defined.

set(ORVO_LAYERS
    # rank folders : library
    "0 platform : orvo_platform"
    "1 db : orvo_db"
    "2 model : orvo_model"
    "3 store : orvo_store"
    "4 optim : orvo_optim"
    "5 session : OrvoLink"
    "6 assign : orvo_assign"
    "6 reports : orvo_reports"
    "6 interchange : orvo_interchange"
    "6 meetings : orvo_meetings"
    "6 formscore : orvo_formscore"
    "7 controls framework : orvo_framework"
    "8 timetable forms termsetup pickers panes optimui assignui reportsui interchangeui meetingsui : orvo_windows"
    "9 app : orvo_app")
# The highest rank that never includes or links Qt Widgets.
set(ORVO_LAYER_HEADLESS 6)

set(_pastas)
set(_libs)
foreach(_linha ${ORVO_LAYERS})
    string(REGEX MATCH "^([0-9]+) (.*) : (.*)$" _ "${_linha}")
    set(_rank ${CMAKE_MATCH_1})
    set(_lib ${CMAKE_MATCH_3})
    string(REPLACE " " ";" _ps "${CMAKE_MATCH_2}")
    list(APPEND _libs ${_lib})
    set(_rank_lib_${_lib} ${_rank})
    foreach(_p ${_ps})
        list(APPEND _pastas ${_p})
        set(_rank_${_p} ${_rank})
        set(_lib_${_p} ${_lib})
    endforeach()
endforeach()

# The project's own targets a target links, directly and through them.
function(_orvo_alcance target out)
    set(_visto)
    set(_fila ${target})
    while(_fila)
        list(POP_FRONT _fila _t)
        if(NOT TARGET ${_t})
            continue()
        endif()
        get_target_property(_importado ${_t} IMPORTED)
        if(_importado)
            continue()
        endif()
        get_target_property(_ligadas ${_t} LINK_LIBRARIES)
        if(NOT _ligadas)
            continue()
        endif()
        foreach(_l ${_ligadas})
            if(TARGET ${_l} AND NOT _l IN_LIST _visto)
                list(APPEND _visto ${_l})
                list(APPEND _fila ${_l})
            endif()
        endforeach()
    endwhile()
    set(${out} ${_visto} PARENT_SCOPE)
endfunction()

set(_erros)

# Libraries: each links nothing of its rank or above; the headless ones no Qt Widgets.
foreach(_lib ${_libs})
    if(NOT TARGET ${_lib})
        continue()
    endif()
    _orvo_alcance(${_lib} _alcance)
    foreach(_l ${_alcance})
        if(DEFINED _rank_lib_${_l} AND NOT _rank_lib_${_l} LESS _rank_lib_${_lib})
            list(APPEND _erros "${_lib} links ${_l}, a library of its rank or above")
        endif()
        if(_l STREQUAL "Qt6::Widgets" AND NOT _rank_lib_${_lib} GREATER ORVO_LAYER_HEADLESS)
            list(APPEND _erros "${_lib} links Qt Widgets")
        endif()
    endforeach()
endforeach()

# Tests: nothing above their folder's rank.
get_property(_testes GLOBAL PROPERTY ORVO_TEST_FOLDERS)
foreach(_entrada ${_testes})
    string(REPLACE "|" ";" _entrada "${_entrada}")
    list(GET _entrada 0 _teste)
    list(GET _entrada 1 _pasta)
    if(NOT DEFINED _rank_${_pasta})
        continue()
    endif()
    _orvo_alcance(${_teste} _alcance)
    foreach(_l ${_alcance})
        if(DEFINED _rank_lib_${_l} AND _rank_lib_${_l} GREATER _rank_${_pasta})
            list(APPEND _erros "${_teste} (tests/${_pasta}) links ${_l}, a library above its layer")
        endif()
    endforeach()
endforeach()

# What each folder may include, for the include check: its library's folders of its rank or
# below, and the folders of the libraries that library links. A folder whose library is not made
# (no sources yet) goes by rank alone.
set(_dados "# Made when the build is configured (cmake/OrvoLayers.cmake).\n")
string(APPEND _dados "set(ORVO_LAYER_FOLDERS ${_pastas})\n")
foreach(_p ${_pastas})
    set(_alcance)
    if(TARGET ${_lib_${_p}})
        _orvo_alcance(${_lib_${_p}} _alcance)
    endif()
    set(_pode)
    set(_testes_podem)
    foreach(_q ${_pastas})
        if(_rank_${_q} GREATER _rank_${_p})
            continue()
        endif()
        list(APPEND _testes_podem ${_q})
        if(_lib_${_q} STREQUAL _lib_${_p} OR _lib_${_q} IN_LIST _alcance
           OR NOT TARGET ${_lib_${_q}} OR NOT TARGET ${_lib_${_p}})
            list(APPEND _pode ${_q})
        endif()
    endforeach()
    string(APPEND _dados "set(ORVO_LAYER_SRC_${_p} ${_pode})\n")
    string(APPEND _dados "set(ORVO_LAYER_TESTS_${_p} ${_testes_podem})\n")
    if(_rank_${_p} GREATER ORVO_LAYER_HEADLESS)
        string(APPEND _dados "set(ORVO_LAYER_WIDGETS_${_p} ON)\n")
    endif()
endforeach()

# The headers of Qt Widgets, by name.
get_target_property(_qt_incs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
set(_qt_headers)
foreach(_d ${_qt_incs})
    if(_d MATCHES "QtWidgets/?$")
        file(GLOB _hs RELATIVE ${_d} ${_d}/*)
        list(APPEND _qt_headers ${_hs})
    endif()
endforeach()
if(NOT _qt_headers)
    list(APPEND _erros "the headers of Qt Widgets were not found")
endif()
string(APPEND _dados "set(ORVO_QT_WIDGETS_HEADERS ${_qt_headers})\n")
set(ORVO_LAYERS_DATA ${CMAKE_BINARY_DIR}/OrvoLayersData.cmake)
file(CONFIGURE OUTPUT ${ORVO_LAYERS_DATA} CONTENT "${_dados}")

if(_erros)
    list(JOIN _erros "\n  " _texto)
    message(FATAL_ERROR "Layers:\n  ${_texto}")
endif()

# The includes, now and by the test.
set(ORVO_LAYERS_ROOT ${CMAKE_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/OrvoLayersCheck.cmake)
if(ORVO_BUILD_TESTS)
    add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DORVO_LAYERS_ROOT=${CMAKE_SOURCE_DIR}
                                 -DORVO_LAYERS_DATA=${ORVO_LAYERS_DATA} -P
                                 ${CMAKE_CURRENT_LIST_DIR}/OrvoLayersCheck.cmake)
endif()
