// kestova4: texturing with a key colour and translucent blending.
#include "samples/texture/texture_scene.h"

int main() { return RunSample(TextureSample()); }
