#pragma once
#include "foundation/kel.h"
