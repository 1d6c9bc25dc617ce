// The table forms of "&Tabela": each command opens its form once, in a table frame, in the table
// mode; the command stays off until the form closes and clears its flag.
#include "app/MainFrame.h"
#include "forms/CategView.h"
#include "forms/CursoView.h"
#include "forms/DisciplinaExView.h"
#include "forms/DocView.h"
#include "forms/EpocaView.h"
#include "forms/GrupoDocView.h"
#include "forms/SalaView.h"
#include "forms/TipoSalaView.h"
#include "forms/TurmaView.h"
#include "framework/OrvoTabFrame.h"

#include <functional>

namespace {

// One row for each table form. The id is both the command number and the key that AbreTabela
// searches by, titulo is UTF-8 text, and cria makes a new form on each call.
struct STabela {
    int id;
    const char* titulo;
    std::function<COrvoFormView*(CFramePrincipal*)> cria;
};

// The list is built on the first call and lives until the program ends, so the references handed
// out stay valid.
const std::vector<STabela>& Tabelas() {
    static const std::vector<STabela> tabelas = {
        {32799, "Época", [](CFramePrincipal* m) { return new CEpocaView(m); }},
        {32800, "Tipo de Sala", [](CFramePrincipal* m) { return new CTipoSalaView(m); }},
        {32801, "Sala", [](CFramePrincipal* m) { return new CSalaView(m); }},
        {32802, "Categoria", [](CFramePrincipal* m) { return new CCategView(m); }},
        {33026, "Grupo de Docentes", [](CFramePrincipal* m) { return new CGrupoDocView(m); }},
        {32803, "Docente", [](CFramePrincipal* m) { return new CDocView(m); }},
        {32804, "Disciplina", [](CFramePrincipal* m) { return new CDisciplinaExView(m); }},
        {33105, "Curso", [](CFramePrincipal* m) { return new CCursoView(m); }},
        {32805, "Turma", [](CFramePrincipal* m) { return new CTurmaView(m); }},
    };
    return tabelas;
}

} // namespace

void CMainFrame::LigaComandosTabelas() {
    // Each handler copies the id and finds its row again when the command runs, so 32801 leads to
    // "Sala".
    for (const STabela& t : Tabelas())
        m_Registry.SetHandler(t.id, [this, id = t.id] { AbreTabela(id); });
}

// An id without a row falls through the loop and opens nothing.
void CMainFrame::AbreTabela(int id) {
    for (const STabela& t : Tabelas()) {
        if (t.id != id)
            continue;
        // Frame and form are created only once the row has matched, so a failed search allocates
        // neither.
        COrvoFormView::Abre(this, new COrvoTabFrame(this), t.cria(this), ModoTabela,
                            QString::fromUtf8(t.titulo), t.id);
        return;
    }
}
