// kestova2: fixed axes and a cube with six coloured faces turning under depth testing.
#pragma once

#include "host/form1.h"

const SampleDefinition& Cube3DSample();
