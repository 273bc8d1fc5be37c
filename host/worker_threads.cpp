#include "host/worker_threads.h"

#include "platform/console.h"
#include "host/monitor.h"
#include "host/rti.h"
#include "machine/dmac.h"
#include "machine/mc68k.h"
#include "platform/threads.h"

std::atomic<int32_t> start_counter;

int thread_main(void*) {
    switch (start_counter.fetch_add(1)) {
    case 0:
        console.print("RTI,");
        rti.run();
        return 0;
    case 1:
        console.print("Create MC68K thread\n");
        // The run loop waits on its own: it gets the stop request too.
        platform::set_stop_handler([] { mc68k.request_stop(); });
        mc68k.run();
        return 0;
    case 2:
        console.print("Create Monitor thread\n");
        // A DMA transfer that one of its writes started ends at the stop too.
        platform::set_stop_handler([] { dmac.stop_transfers(); });
        monitor.run();
        return 0;
    default:
        console.print("Invalid Create thread\n");
        request_shutdown();
        return 1;
    }
}
