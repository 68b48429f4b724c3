// kestova2: a rotating cube under depth testing.
#include "samples/cube3d/cube3d_scene.h"

int main() { return RunSample(Cube3DSample()); }
