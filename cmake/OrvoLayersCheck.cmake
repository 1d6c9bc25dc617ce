# The include check of the layers (cmake/OrvoLayers.cmake): every "folder/..." a file of src/ or
# tests/ includes must be a folder its own may include, and the headless folders include no
# header of Qt Widgets. Run when the build is configured and as a test:
#   cmake -DORVO_LAYERS_ROOT=<source> -DORVO_LAYERS_DATA=<build>/OrvoLayersData.cmake -P OrvoLayersCheck.cmake

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()
include(${ORVO_LAYERS_DATA})

set(_erros)
foreach(_raiz src tests)
    file(GLOB_RECURSE _ficheiros RELATIVE ${ORVO_LAYERS_ROOT}
         ${ORVO_LAYERS_ROOT}/${_raiz}/*.h ${ORVO_LAYERS_ROOT}/${_raiz}/*.cpp)
    foreach(_f ${_ficheiros})
        # src/<folder>/... or tests/<folder>/...
        string(REGEX MATCH "^${_raiz}/([^/]+)/" _ "${_f}")
        set(_pasta "${CMAKE_MATCH_1}")
        if(NOT _pasta OR NOT _pasta IN_LIST ORVO_LAYER_FOLDERS)
            continue()
        endif()
        if(_raiz STREQUAL "src")
            set(_pode ${ORVO_LAYER_SRC_${_pasta}})
        else()
            set(_pode ${ORVO_LAYER_TESTS_${_pasta}})
        endif()
        set(_sem_widgets OFF)
        if(_raiz STREQUAL "src" AND NOT ORVO_LAYER_WIDGETS_${_pasta})
            set(_sem_widgets ON)
        endif()
        file(STRINGS ${ORVO_LAYERS_ROOT}/${_f} _linhas REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(_l ${_linhas})
            if(_l MATCHES "#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/")
                set(_incluida "${CMAKE_MATCH_1}")
                if(_incluida IN_LIST ORVO_LAYER_FOLDERS AND NOT _incluida IN_LIST _pode)
                    list(APPEND _erros "${_f}: ${_l} (${_pasta} may not include ${_incluida})")
                endif()
            elseif(_sem_widgets AND _l MATCHES "#[ \t]*include[ \t]*<(QtWidgets/)?([^>/]+)>")
                if(CMAKE_MATCH_1 OR CMAKE_MATCH_2 IN_LIST ORVO_QT_WIDGETS_HEADERS)
                    list(APPEND _erros "${_f}: ${_l} (${_pasta} is headless: no Qt Widgets)")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(_erros)
    list(JOIN _erros "\n  " _texto)
    message(FATAL_ERROR "Includes across the layers:\n  ${_texto}\n"
                        "A folder includes only the folders of its own layer and those of the "
                        "libraries its library links (cmake/OrvoLayers.cmake).")
endif()
