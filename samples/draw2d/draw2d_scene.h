// kestova1: a white cross and a turning triangle with red, green and blue corners.
#pragma once

#include "host/form1.h"

// A fresh definition; the scene keeps no state of its own.
SampleDefinition Draw2DSample();
