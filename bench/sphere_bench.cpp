// kestova3's own DrawFrame (four spheres with their materials and light) with the
// sphere geometry taken three ways in one run: the scene's DrawSphere, freeglut's
// glutSolidSphere, and a display list of DrawSphere's geometry (the limit for it).
// This file defines DrawSphere, which the scene calls; the scene's own tessellation
// is compiled into this program a second time under the name SceneDrawSphere.
#include "bench/results.h"
#include "harness/live_window.h"
#include "samples/lighting/lighting_scene.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glut.h>

#include <cstdint>
#include <cstdio>

void SceneDrawSphere(std::int32_t div1, std::int32_t div2);

namespace {

enum class Geometry { Scene, Glut, List };
Geometry g_geometry = Geometry::Scene;
GLuint g_sphere_list = 0;  // DrawSphere(40, 40) compiled once on kestova3's context
Form1* g_form = nullptr;

void BM_Floor(benchmark::State& state) {
  for (auto _ : state) PresentFloor(*g_form);
}

// The four spheres cover about half of the picture; most of that is lit.
constexpr double LEAST_LIT_SHARE = 0.3;

void BM_Spheres(benchmark::State& state, Geometry how) {
  g_geometry = how;
  PresentFrame(*g_form);
  if (LitShare(*g_form) < LEAST_LIT_SHARE) {
    state.SkipWithError("the spheres were not drawn");
  } else {
    for (auto _ : state) PresentFrame(*g_form);
  }
  g_geometry = Geometry::Scene;
}

}  // namespace

void DrawSphere(std::int32_t div1, std::int32_t div2) {
  switch (g_geometry) {
    case Geometry::Scene: SceneDrawSphere(div1, div2); break;
    case Geometry::Glut: glutSolidSphere(1.0, div1, div2); break;
    case Geometry::List: glCallList(g_sphere_list); break;
  }
}

int main(int argc, char** argv) {
  if (!OpenLiveDisplay("kestova_bench")) return 1;
  // freeglut refuses every call before glutInit.
  int glut_argc = 1;
  char glut_name[] = "kestova_bench_spheres";
  char* glut_argv[] = {glut_name, nullptr};
  glutInit(&glut_argc, glut_argv);

  LiveWindow live(LightingSample());
  g_form = live.form();
  if (!g_form) {
    std::fprintf(stderr, "kestova_bench_spheres: OpenGL did not come up for kestova3\n");
    return 1;
  }
  g_sphere_list = glGenLists(1);
  glNewList(g_sphere_list, GL_COMPILE);
  SceneDrawSphere(40, 40);
  glEndList();

  // Wall time: llvmpipe rasterizes on threads of its own.
  benchmark::RegisterBenchmark("spheres/floor", BM_Floor)->Unit(benchmark::kMicrosecond)->UseRealTime();
  benchmark::RegisterBenchmark("spheres/DrawSphere", BM_Spheres, Geometry::Scene)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("spheres/glutSolidSphere", BM_Spheres, Geometry::Glut)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("spheres/display_list", BM_Spheres, Geometry::List)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();

  Results results;
  if (!RunBenchmarks(argc, argv, results)) return 2;
  const double scene = results.Median("spheres/DrawSphere");
  const double glut = results.Median("spheres/glutSolidSphere");
  const double list = results.Median("spheres/display_list");
  const double floor = results.Median("spheres/floor");
  if (scene <= 0 || glut <= 0 || list <= 0) return 1;
  WriteRow("Spheres: kestova3 frame by DrawSphere vs by glutSolidSphere", Ratio(scene, glut),
           "DrawSphere " + Duration(scene) + ", glutSolidSphere " + Duration(glut));
  WriteRow("Spheres: kestova3 frame by DrawSphere vs by display list", Ratio(scene, list),
           "DrawSphere " + Duration(scene) + ", display list " + Duration(list) + " (clear and swap " +
               Duration(floor) + ")");
  return 0;
}
