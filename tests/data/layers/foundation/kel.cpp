#include "foundation/kel.h"
#include "framework/pav.h"
