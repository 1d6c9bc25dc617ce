#pragma once

class CAtribDoc;

// The owner of the assignment document (the main window): it keeps a flag while the document is
// loaded and forgets it when the document closes.
class CAtribDono {
public:
    virtual ~CAtribDono() = default;

    // LoadAtribuicoes has filled the document.
    virtual void OnAtribuicoesCarregadas(CAtribDoc* doc) = 0;
    // OnCloseDocument has handed everything back to the solution; the document may be deleted.
    virtual void OnAtribuicoesFechadas(CAtribDoc* doc) = 0;
};
