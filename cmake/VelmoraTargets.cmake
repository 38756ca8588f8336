# Every source folder is globbed, so adding a file to a subsystem needs no edit here.

set(VELMORA_WARNINGS -Wall -Wextra)

function(velmora_sources out) # folders under src/
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp
             ${PROJECT_SOURCE_DIR}/src/${dir}/*.h
             ${PROJECT_SOURCE_DIR}/src/${dir}/*.ui
             ${PROJECT_SOURCE_DIR}/src/${dir}/*.qrc)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

function(velmora_qt_target target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
    # A window's header includes its generated form class, so users of the header need the generated folder too.
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
endfunction()
