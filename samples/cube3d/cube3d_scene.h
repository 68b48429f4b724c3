// kestova2: fixed axes and a cube with six coloured faces turning under depth testing.
#pragma once

#include "host/form1.h"

// A fresh definition; the scene keeps no state of its own.
SampleDefinition Cube3DSample();
