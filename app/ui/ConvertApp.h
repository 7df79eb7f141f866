// The program: one running copy per user, then the main window until it
// is closed.
#pragma once

class UiServices;

class CConvertApp {
public:
    explicit CConvertApp(UiServices &services);

    // Runs the main window modally. Returns false at once, without a
    // window or a message, when another copy is already running; false
    // too when the window has been closed (the program then ends).
    bool InitInstance();

private:
    UiServices &m_services;
};
