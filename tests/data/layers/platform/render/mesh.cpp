#include "platform/render/mesh.h"

#include "platform/ui/canvas.h"
