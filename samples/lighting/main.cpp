// kestova3: lighting and materials.
#include "samples/lighting/lighting_scene.h"

int main() { return RunSample(LightingSample()); }
