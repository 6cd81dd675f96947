#pragma once

#include "platform/right/right.h"
