#pragma once

#include <functional>

// The wait cursor of a long operation of the headless core, for the life of the object. The
// desktop installs the hook that shows and restores the cursor (called with true, then false, on
// the UI thread); without one nothing is shown. Objects nest: the hook is called for the outermost.
class CCursorEspera {
public:
    using Hook = std::function<void(bool activo)>;

    CCursorEspera();
    ~CCursorEspera();
    CCursorEspera(const CCursorEspera&) = delete;
    CCursorEspera& operator=(const CCursorEspera&) = delete;

    // Installs the hook; an empty one removes it. Returns the previous one.
    static Hook Install(Hook hook);
};
