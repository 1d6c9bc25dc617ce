/*
 * Brings a room's window up to date with the database and marks the room as being edited. InitDoc
 * finds the classes to reload in two places, the room's lessons in memory and the stored ones, and
 * then loads the room's own lessons. Closing clears the mark. A database error caught during the
 * query ends the opening before the mark is set, though the document stays bound and earlier
 * reloads stand.
 */
#include "timetable/HorarioSala.h"

#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "session/Link.h"
#include "store/TabHora.h"

CHorarioSala::CHorarioSala(CDocTemplate* tmpl) : CHorarioDoc(tmpl) {}

CHorarioSala::~CHorarioSala() {
    FechaDocumento();
}

SalaHorario* CHorarioSala::GetSalaHorario() const {
    return static_cast<SalaHorario*>(m_pHorario);
}

void CHorarioSala::InitDoc(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo,
                           CLink* link) {
    Init(tab, horario, dias, horas, titulo, link);
    CSolucaoHorario* solucao = GetSolucao();
    SalaHorario* sala = GetSalaHorario();
    if (!PodeMarcar() || !solucao)
        return;
    const int epoca = GetNumEpoca();
    // Names already dealt with, whether reloaded or skipped as open, so a class found both in
    // memory and by the query is handled once.
    QStringList notadas;
    // A class open in a window keeps its unsaved lessons: it is not reloaded.
    auto recarrega = [&](TurmaHorario* turma) {
        notadas << turma->GetNome();
        if (!solucao->IsTurmaAberta(turma))
            solucao->LoadAulasTurma(turma, epoca);
    };
    std::vector<TurmaHorario*> turmas;
    sala->GetAulas(turmas);
    for (TurmaHorario* turma : turmas)
        if (!notadas.contains(turma->GetNome()))
            recarrega(turma);
    try {
        CADORecordset rs(tab->GetDatabase());
        // Finds classes that memory does not yet place in this room, such as one saved here by
        // another session.
        rs.Open(QStringLiteral("SELECT DISTINCT Turma FROM Aulas WHERE NumEpoca=? AND Sala=?"),
                QVariantList{epoca, sala->GetNome()});
        while (!rs.IsEof()) {
            QString nome;
            rs.GetFieldValueString(QStringLiteral("Turma"), nome);
            if (!notadas.contains(nome))
                if (TurmaHorario* turma = tab->GetTurmaHorarioEmUso(nome))
                    recarrega(turma);
            rs.MoveNext();
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return;
    }
    // The session is tested again after the reloads, and the mark waits until the room's lessons
    // have loaded.
    if (PodeMarcar() && solucao->LoadAulasSala(sala->GetNome(), epoca)) {
        sala->ClearGravar();
        m_pLink->SetRoomEdit(sala->GetNome(), epoca);
    }
}

void CHorarioSala::OnCloseDocument() {
    if (PodeLibertar())
        m_pLink->ResetRoomEdit(GetSalaHorario()->GetNome(), GetNumEpoca());
}
