// The periodic timers: the interface, the real thread-driven service and the hand-fired test double.
#pragma once

#include "platform/manual_timer_service.h"
#include "platform/thread_timer_service.h"
#include "platform/timer_service.h"
