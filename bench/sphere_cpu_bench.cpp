// DrawSphere(40, 40) computed into a GL that does nothing: the CPU side of one
// sphere, per vertex, beside the same calls with the values read from a table
// computed beforehand (what the calls alone cost).
#include "bench/results.h"
#include "samples/lighting/sphere.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t DIVISIONS = 40;
// Each of the 40 bands is a strip of 41 columns, two vertices a column.
constexpr std::int64_t VERTICES = std::int64_t{DIVISIONS} * (DIVISIONS + 1) * 2;

struct Vertex {
  GLfloat x, y, z;
};

// Positions in the order DrawSphere emits them (equal to it up to rounding; only
// the number of calls matters here).
std::vector<Vertex> Table() {
  std::vector<Vertex> table;
  for (int i = 0; i < DIVISIONS; ++i) {
    const double ys[2] = {(i + 1.0) / DIVISIONS * 2 - 1, static_cast<double>(i) / DIVISIONS * 2 - 1};
    for (int j = 0; j <= DIVISIONS; ++j) {
      const double angle = j * 6.283185307 / DIVISIONS;
      for (double y : ys) {
        const double r = std::sqrt(1 - y * y);
        table.push_back({static_cast<GLfloat>(std::cos(angle) * r), static_cast<GLfloat>(y),
                         static_cast<GLfloat>(std::sin(angle) * r)});
      }
    }
  }
  return table;
}

void BM_Compute(benchmark::State& state) {
  for (auto _ : state) DrawSphere(DIVISIONS, DIVISIONS);
  state.SetItemsProcessed(state.iterations() * VERTICES);
}

void BM_Replay(benchmark::State& state) {
  const std::vector<Vertex> table = Table();
  for (auto _ : state) {
    const Vertex* v = table.data();
    for (int i = 0; i < DIVISIONS; ++i) {
      glBegin(GL_QUAD_STRIP);
      for (int k = 0; k < 2 * (DIVISIONS + 1); ++k, ++v) {
        glNormal3f(v->x, v->y, v->z);
        glVertex3f(v->x, v->y, v->z);
      }
      glEnd();
    }
  }
  state.SetItemsProcessed(state.iterations() * VERTICES);
}

BENCHMARK(BM_Compute)->Name("sphere_cpu/DrawSphere");
BENCHMARK(BM_Replay)->Name("sphere_cpu/table");

}  // namespace

int main(int argc, char** argv) {
  Results results;
  if (!RunBenchmarks(argc, argv, results)) return 2;
  const double compute = results.Median("sphere_cpu/DrawSphere");
  const double replay = results.Median("sphere_cpu/table");
  if (compute <= 0 || replay <= 0) return 1;
  WriteRow("Sphere CPU: DrawSphere(40, 40) into a null GL vs the same calls from a table", Ratio(compute, replay),
           Duration(compute / VERTICES) + " a vertex, table " + Duration(replay / VERTICES) + " a vertex");
  return 0;
}
