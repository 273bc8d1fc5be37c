// The machine's side of start-up and shutdown, called by the main window.
#pragma once

// Opens the console, loads the machine, starts the thread that takes end
// requests from outside (a signal: from the end of the start on, it shuts
// down as the monitor's q does, even while a message box is open) and then
// the three worker threads, 100 ms apart, the monitor last. False when a
// thread cannot be created: a line on standard error names it and says why,
// the workers already started have ended, the monitor has run no command,
// and the shutdown will not save the SRAM.
bool start_machine();
// Ends the monitor, CPU and RTI threads in that order, 50 ms apart, saves the
// SRAM and releases the console; only the first call does anything, and
// none after a start that failed.
void shut_down_machine();
// Ends one worker thread (by creation order) and waits until it has ended.
void end_worker(int index);
// Ends the workers still running, monitor first; no SRAM save.
void end_remaining_workers();
