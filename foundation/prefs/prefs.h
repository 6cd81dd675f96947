#pragma once
// Typed preferences, stored records and the text cipher.

#include "foundation/prefs/date_time.h"
#include "foundation/prefs/encrypt_util.h"
#include "foundation/prefs/kel_enum_ext.h"
#include "foundation/prefs/kel_prefs.h"
#include "foundation/prefs/save_format.h"
#include "foundation/prefs/time_span.h"
