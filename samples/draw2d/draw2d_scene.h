// kestova1: a white cross and a turning triangle with red, green and blue corners.
#pragma once

#include "host/form1.h"

const SampleDefinition& Draw2DSample();
