// A sample with no scene of its own: host tests set the steps they script on it.
#pragma once

#include "host/form1.h"

inline SampleDefinition BareSample() {
  SampleDefinition d;
  d.Name = "kestova-test";
  d.Caption = "test";
  d.ClientArea = {0, 0, 1500, 1500};
  d.Border = platform::BorderStyle::Sizable;
  d.HandlesResize = true;
  d.Picture1Rect = {0, 0, 1500, 1500};
  return d;
}
