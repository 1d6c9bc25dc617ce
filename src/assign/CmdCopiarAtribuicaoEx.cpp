/*
 * Builds in its constructor the full list of parts that turns one class into a copy of another; Do
 * and Undo just run that list and make the target current. The order of the list matters: the old
 * target is deleted, the class inserted, then each assignment is inserted ahead of the parts that
 * add to it, and groups within the class come last. Parts name the target by class and label,
 * because its new assignments do not exist while the list is built.
 */
#include "assign/CmdCopiarAtribuicaoEx.h"

#include "assign/CmdAdicionarDiscEspacamentoEx.h"
#include "assign/CmdAdicionarDiscGrupoEx.h"
#include "assign/CmdAdicionarGrupoEx.h"
#include "assign/CmdApagarTurmaEx.h"
#include "assign/CmdAtribuirDocenteDiscAtribEx.h"
#include "assign/CmdCopiarAulasEx.h"
#include "assign/CmdCopiarPrefsEx.h"
#include "assign/CmdInserirDiscAtribEx.h"
#include "assign/CmdInserirTurmaEx.h"
#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"

#include <algorithm>

CCmdCopiarAtribuicaoEx::CCmdCopiarAtribuicaoEx(CAtribDoc* doc, const QString& origem, const QString& alvo,
                                               const CAtribDoc::OpcoesCopia& opcoes)
    : COrvoCommandEx(doc), m_sAlvo(alvo), m_sOrigem(origem) {
    const TurmaHorario* fonte = doc->FindTurmaHorario(origem);
    if (!fonte)
        return;
    // The delete part records the target's timetable and assignments now, before any part has run.
    // A target not in the document needs none.
    if (doc->FindTurmaHorario(alvo))
        AddParte(std::make_unique<CCmdApagarTurmaEx>(doc, alvo));
    AddParte(std::make_unique<CCmdInserirTurmaEx>(doc, alvo));
    if (opcoes[CAtribDoc::COPIA_PREF_TURMA])
        AddParte(std::make_unique<CCmdCopiarPrefsEx>(doc, alvo, fonte));
    std::vector<GrupoDisc*> gruposDaTurma;
    for (const DiscAtrib* disc : fonte->GetDiscAtribs()) {
        const QString descricao = disc->GetNome();
        // The copy keeps the source's label, which is why the parts below can find it by
        // descricao.
        AddParte(std::make_unique<CCmdInserirDiscAtribEx>(doc, disc, alvo));
        if (opcoes[CAtribDoc::COPIA_DOCENTES]) {
            for (const ProfessorHorario* professor : disc->GetProfessores())
                AddParte(std::make_unique<CCmdAtribuirDocenteDiscAtribEx>(doc, professor->GetNumero(),
                                                                          descricao, alvo));
        }
        if (opcoes[CAtribDoc::COPIA_GRUPOS] && disc->GetGrupo()) {
            GrupoDisc* grupo = disc->GetGrupo();
            // A group that reaches beyond the class is joined directly. One inside the class waits
            // until the loop ends, when all its members have their insertion ahead in the list.
            // With members A and B it is met twice, but the name test keeps it once.
            if (!grupo->IsMesmaTurma())
                AddParte(std::make_unique<CCmdAdicionarDiscGrupoEx>(doc, alvo, descricao, grupo));
            else if (std::none_of(gruposDaTurma.begin(), gruposDaTurma.end(),
                                  [grupo](const GrupoDisc* g) { return g->GetNome() == grupo->GetNome(); }))
                gruposDaTurma.push_back(grupo);
        }
        if (opcoes[CAtribDoc::COPIA_ESPACAMENTOS] && !disc->GetEspacosDiscEx().empty())
            AddParte(std::make_unique<CCmdAdicionarDiscEspacamentoEx>(doc, alvo, descricao,
                                                                      disc->GetEspacosDiscEx()));
        if (opcoes[CAtribDoc::COPIA_AULAS])
            AddParte(std::make_unique<CCmdCopiarAulasEx>(doc, alvo, descricao, disc));
        if (opcoes[CAtribDoc::COPIA_PREF_DISCIPLINAS])
            AddParte(std::make_unique<CCmdCopiarPrefsEx>(doc, descricao, alvo, disc));
    }
    // A group inside the source class becomes a group of the target class with the same subjects.
    for (const GrupoDisc* grupo : gruposDaTurma) {
        QStringList descricoes;
        for (const DiscAtrib* membro : grupo->GetMembros())
            descricoes << membro->GetNome();
        AddParte(std::make_unique<CCmdAdicionarGrupoEx>(doc, alvo, descricoes, grupo->IsMesmaSala()));
    }
}

void CCmdCopiarAtribuicaoEx::Do() {
    COrvoCommandEx::Do();
    // When the source was not found the list is empty, and only the current class changes.
    DoPartes();
    m_pDoc->SetTurmaActual(m_sAlvo);
}

void CCmdCopiarAtribuicaoEx::Undo() {
    COrvoCommandEx::Undo();
    // Not conditioned on m_bDone, which Do does not set; the parts are left to judge what they
    // have to undo.
    UndoPartes();
    m_pDoc->SetTurmaActual(m_sAlvo);
    m_bUndone = true;
}
