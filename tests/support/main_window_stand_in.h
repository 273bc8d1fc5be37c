// A stand-in for the program's main window, for tests of the threads and the
// monitor that send it the destroy message: while it lives, main_window is a
// window of the creating thread that counts the destroy messages it gets.
#pragma once

class MainWindowStandIn {
public:
    MainWindowStandIn();
    ~MainWindowStandIn();
    MainWindowStandIn(const MainWindowStandIn&) = delete;
    MainWindowStandIn& operator=(const MainWindowStandIn&) = delete;

    int destroys_seen() const;
};
