# Shared compile settings and the helpers that make one static library per folder.

add_library(kbo_options INTERFACE)
target_compile_options(kbo_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(KBO_WERROR)
  target_compile_options(kbo_options INTERFACE -Werror)
endif()
if(KBO_SANITIZE)
  target_compile_options(kbo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(kbo_options INTERFACE -fsanitize=address,undefined)
endif()

# kbo_add_library(NAME [DEPS ...]): a static library from every source of the
# current folder; the folder's parent is on the include path, so headers are
# included as "platform/values/kboVariant.h".
function(kbo_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC kbo_options ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()
