#include "platform/render/render_fixture.h"
#include "platform/ui/canvas.h"
