#pragma once

#include <functional>

// The progress bar of the main window (status-bar pane 2) as workers see it: one callback,
// installed by the UI, that takes a percentage from 1 to 100. It is called on the worker's
// thread and must not block: the UI queues the value for its own thread and only ever raises
// its bar. Without one installed a value goes nowhere.
class CProgressHandler {
public:
    using Callback = std::function<void(int percentagem)>;

    // Installs the callback; an empty one removes it. Returns the previous one.
    static Callback Install(Callback callback);
    static void Post(int percentagem);
};
