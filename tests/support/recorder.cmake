# The recording GL and the recorder of frames built on it. Included by this folder's
# CMakeLists.txt, by the Wine and browser runners (tests/windows/runner.cmake,
# tests/web/runner.cmake), and by the top-level one when the tests are left out but
# the benchmarks are built: the start-up bench replays what the recorder prints.

# A recording GL: trace tests link it in place of libGL.
add_library(kestova_gl_trace STATIC ${CMAKE_CURRENT_LIST_DIR}/gl_trace.cpp)
kestova_warnings(kestova_gl_trace)
target_include_directories(kestova_gl_trace PUBLIC ${PROJECT_SOURCE_DIR})

# Scripted pixel-format and context calls, in place of the GLX layer.
add_library(kestova_fake_wgl STATIC ${CMAKE_CURRENT_LIST_DIR}/fake_wgl.cpp)
kestova_warnings(kestova_fake_wgl)
target_link_libraries(kestova_fake_wgl PUBLIC kestova_gl_trace kestova_platform)

# The GL calls of every program's load and first 120 frames, as text: the Windows
# and browser builds' tests compare their own with this one's. In tests/support/ however it is
# included, where those tests look for it.
add_executable(kestova_record_frames ${CMAKE_CURRENT_LIST_DIR}/record_frames.cpp)
kestova_warnings(kestova_record_frames)
target_link_libraries(kestova_record_frames PRIVATE kestova_programs ${KESTOVA_SCENES} kestova_fake_wgl kestova_gl_trace)
set_target_properties(kestova_record_frames PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/support)
