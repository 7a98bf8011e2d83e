#pragma once
// What the session commands and the run controller need of the main window.

class ISmMainWindow {
public:
    virtual ~ISmMainWindow() = default;
    virtual void LoadControls() = 0;         // the whole session into the controls
    virtual void StoreControls() = 0;        // all controls into the session
    virtual void UpdateControlStates() = 0;  // enable and disable controls by the current choices
    virtual void CommitActiveEdit() = 0;     // the focused field validates and stores its text
    virtual void LbSoilNoClick() = 0;        // store all controls, then apply the selected soil
};

// Lets the user interface breathe while the control centre waits for another process.
class IEventPump {
public:
    virtual ~IEventPump() = default;
    // Processes pending events; may block for at most about maxMs milliseconds.
    virtual void ProcessEvents(int maxMs) = 0;
};
