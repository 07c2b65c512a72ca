# The hostile prepared reports, made from the samples at build time (some are
# tens of megabytes) into KBO_HOSTILE_KBV by the target kbo_hostile_kbv; the
# preview tests and the hostile walk open each, and the kbv fuzz target
# starts from them. The same target makes the deeply nested vector pictures
# that the vector picture fuzz target starts from, into KBO_NESTED_PICTURES.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KBO_HOSTILE_KBV ${PROJECT_BINARY_DIR}/kbv-hostile)
set(KBO_NESTED_PICTURES ${PROJECT_BINARY_DIR}/nested-pictures)
file(GLOB kbv_samples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/data/kbv/*.kbv)
add_custom_command(OUTPUT ${KBO_HOSTILE_KBV}.stamp
                   COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/make-hostile-kbv.py
                           ${PROJECT_SOURCE_DIR}/tests/data/kbv ${KBO_HOSTILE_KBV}
                   COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/nested_picture.py ${KBO_NESTED_PICTURES}
                   COMMAND ${CMAKE_COMMAND} -E touch ${KBO_HOSTILE_KBV}.stamp
                   DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-hostile-kbv.py
                           ${PROJECT_SOURCE_DIR}/scripts/nested_picture.py
                           ${PROJECT_SOURCE_DIR}/scripts/raster_bombs.py ${kbv_samples}
                   COMMENT "Making the hostile prepared reports and nested pictures")
add_custom_target(kbo_hostile_kbv DEPENDS ${KBO_HOSTILE_KBV}.stamp)
