# Shared compile settings and the helpers that make one static library per folder.

add_library(kbo_options INTERFACE)
target_compile_options(kbo_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wshadow
                                             -Woverloaded-virtual -Wnon-virtual-dtor)
if(KBO_WERROR)
  target_compile_options(kbo_options INTERFACE -Werror)
endif()
# In a unity batch every source but the batch file counts as a header to g++,
# which then warns of each test fixture in an anonymous namespace.
if(KBO_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(kbo_options INTERFACE -Wno-subobject-linkage)
endif()
# g++ 12 takes the object model's destroying operator delete (TObject) for a
# plain deallocation, and warns of every delete of an object as a mismatch;
# clang checks these, and the sanitized build catches a real one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(kbo_options INTERFACE -Wno-mismatched-new-delete -Wno-free-nonheap-object)
endif()
# lld links the large test programs several times faster than the default linker.
find_program(KBO_LLD ld.lld)
if(KBO_LLD)
  target_link_options(kbo_options INTERFACE -fuse-ld=lld)
endif()
# The test builds keep line tables only: enough for every stack trace a test or
# a sanitizer prints, at a fraction of the compile and link time of full
# debug information.
option(KBO_LINE_TABLES "Debug information: line tables only" OFF)
if(KBO_LINE_TABLES)
  target_compile_options(kbo_options INTERFACE -g1)
endif()
if(KBO_SANITIZE)
  target_compile_options(kbo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(kbo_options INTERFACE -fsanitize=address,undefined)
endif()
if(KBO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KBO_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  # Everything carries libFuzzer's coverage hooks; only the targets link its main.
  target_compile_options(kbo_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(kbo_options INTERFACE -fsanitize=address,undefined)
endif()

# The rank of each layer folder, lowest first; the folders of one rank stand
# side by side (scripts/check-layers.py holds the same order).
set(rank 0)
foreach(group platform script model pages engine|preview|barcode designer designtools editors app)
  string(REPLACE "|" ";" folders ${group})
  foreach(folder IN LISTS folders)
    set(KBO_LAYER_RANK_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# kbo_add_library(NAME [DEPS ...]): a static library from every source of the
# current folder. Headers are included by their path from the top, as
# "platform/values/kboVariant.h", but a library's include path holds only its
# own folder (through a link in build/include/NAME) and, by what it links, the
# folders of the layers below: a header of a layer above is not found.
function(kbo_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  # A library links only the libraries of layers below its own.
  string(REGEX REPLACE "/.*" "" layer ${folder})
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^kbo_(.+)$" AND DEFINED KBO_LAYER_RANK_${CMAKE_MATCH_1})
      if(NOT KBO_LAYER_RANK_${CMAKE_MATCH_1} LESS KBO_LAYER_RANK_${layer})
        message(FATAL_ERROR "${name} (${folder}/) must not link ${dep}, a layer above or beside it")
      endif()
    endif()
  endforeach()
  set(include_dir ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(link_parent ${include_dir}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_dir}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${include_dir})
  # Every conversion between bytes and text is spelled out where it happens.
  target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  target_link_libraries(${name} PUBLIC kbo_options ${ARG_DEPS})
  # Dialogs are Designer forms kept in resources/forms; a source includes the
  # generated "ui_NAME.h" of resources/forms/NAME.ui.
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTOUIC_SEARCH_PATHS
                                                                 ${PROJECT_SOURCE_DIR}/resources/forms)
  # A dialog's header may include its form's class: the generated headers are
  # seen by whatever links the library.
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
endfunction()

# Tests, benchmarks and fuzz targets may include anything, their own helpers too.
function(kbo_sees_everything target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
