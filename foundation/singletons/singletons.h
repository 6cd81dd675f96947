#pragma once
// Services found or created by type, and the message bus.

#include "foundation/singletons/initializable.h"
#include "foundation/singletons/kel_singleton_component_base.h"
#include "foundation/singletons/kel_singleton_custom_asset_base.h"
#include "foundation/singletons/message_bus.h"
#include "foundation/singletons/singleton.h"
#include "foundation/singletons/singleton_component_base.h"
#include "foundation/singletons/type_name.h"
