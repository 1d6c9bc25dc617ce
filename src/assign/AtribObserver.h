#pragma once

// A view of the assignment document. The document tells each of its views when it switches
// between read and edit mode, and when its contents changed; the views repaint from the document.
// Called on the UI thread, from inside the document's operations.
class CAtribObserver {
public:
    virtual ~CAtribObserver() = default;

    // The mode changed: leitura is true in read mode, false in edit mode.
    virtual void OnModoAlterado(bool leitura) = 0;
    // The document changed; remetente is the view that made the change (none: told to every view).
    virtual void OnActualiza(CAtribObserver* remetente) = 0;
    // The three-tree assignment view; Esc refreshes every view but the first of these.
    virtual bool IsVistaAtribuicoes() const { return false; }
};
