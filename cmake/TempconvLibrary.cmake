# tempconv_library(<target> SOURCES <files...> [DEPENDS <targets...>])
#
# One static library per source folder. Its headers are included by their
# path below src/ ("streams/handle/Handle.h"), and a library sees only its own
# folder and the folders of the libraries it names in DEPENDS (and theirs):
# the build exposes each folder under an include root of its own, a link to
# the folder at <build>/include/<target>/<path below src>. An include that
# runs against the arrows of DEPENDS therefore fails to compile.
#
# The folder is the calling CMakeLists.txt's; a header-only folder passes no
# SOURCES and becomes an INTERFACE library.
function(tempconv_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
  file(RELATIVE_PATH folder ${TEMPCONV_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder STREQUAL "")
    # The top folder: its headers are included by their bare names, and what
    # sees them is above every other layer anyway.
    set(root ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  if(arg_SOURCES)
    add_library(${target} STATIC ${arg_SOURCES})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${arg_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${arg_DEPENDS})
  endif()
endfunction()
