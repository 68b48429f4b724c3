// kestova1: 2D drawing.
#include "samples/draw2d/draw2d_scene.h"

int main() { return RunSample(Draw2DSample()); }
