/*
 * Defines the RTI object, whose empty loop yields until stoppable_sleep returns false.
 */
#include "host/rti.h"

#include "platform/threads.h"

RTI rti;

void RTI::run() {
    while (platform::stoppable_sleep(0)) {
    }
}
