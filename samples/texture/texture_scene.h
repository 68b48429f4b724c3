// kestova4: a tumbling, translucent, textured tetrahedron on grey.
#pragma once

#include "host/form1.h"
#include "samples/texture/texture.h"

#include <memory>

// A fresh definition. The state lives as long as the definition and every form made
// from it; a test passes its own to reach the picture and the texture.
SampleDefinition TextureSample(const std::shared_ptr<TextureState>& state = std::make_shared<TextureState>());
