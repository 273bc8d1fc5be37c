// Requests to end the program from outside it: SIGINT, SIGTERM and SIGHUP
// (Ctrl-C, kill, a closed terminal). Instead of ending the process at once,
// they reach one handler on a thread of their own, so the program can shut
// down in order.
#pragma once

namespace platform {

// Holds the signals back from the calling thread and from every thread it
// creates afterwards; call first thing at program entry. Until
// watch_end_requests runs, they wait.
void hold_end_requests();
// Starts the thread that takes them: the first calls the handler, the later
// ones are dropped, as the shutdown it asked for is under way. False when
// that thread cannot be had, with errno saying why.
bool watch_end_requests(void (*handler)());

}  // namespace platform
