// The scene of kestova4: a tumbling, translucent, textured tetrahedron on grey.
#pragma once

#include "host/form1.h"

// A fresh definition with state of its own: make one for each window.
SampleDefinition TextureSample();
