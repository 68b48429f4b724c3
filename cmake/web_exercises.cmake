# The guides' exercises in the browser's site: each guide's "Change it" exercise
# applied to a copy of its scene (the same edit text the tests apply) and built as
# a program of its own, NAME-exerciseN (with its twin NAME-exerciseN-lines for the
# stepper and the check), which a page fetches only when one chooses to run it.
# make_site.py lists them under each program with their diffs.
include(${PROJECT_SOURCE_DIR}/cmake/guide_exercises.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/scene_variants.cmake)

set(KESTOVA_WEB_EXERCISES)
foreach(program ${KESTOVA_PROGRAMS})
  set(dir ${PROJECT_BINARY_DIR}/exercises/${program})
  kestova_guide_exercises(${PROJECT_SOURCE_DIR}/${KESTOVA_${program}_guide} ${dir} ids)
  foreach(n ${ids})
    set(target ${program}-exercise${n})
    kestova_scene_variant(${target} ${program} ${EXERCISE_${n}_FILE} ${dir}/${n}/edit.cmake ${dir}/${n}
      "${KESTOVA_${program}_guide}, exercise ${n}")
    set_target_properties(${target} ${target}-lines PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    list(APPEND KESTOVA_WEB_EXERCISES ${target} ${target}-lines)
  endforeach()
endforeach()
