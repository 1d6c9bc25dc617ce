/*
 * Opens and closes a class's window and checks its rooms for a save. InitDoc marks the class as
 * being edited and collects one list of classes to lock, from shared teachers, groups and
 * spacings, which goes to the session in a single call at the end. OnCloseDocument clears the mark
 * and frees locks once no window has the class open. VerificaSalas walks the lessons, with
 * PartilhaSala judging conflicts, and takes away rooms that the database shows as forbidden or
 * held by others.
 */
#include "timetable/HorarioTurma.h"

#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "model/Aula.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/EspacoDisc.h"
#include "model/GrupoDisc.h"
#include "model/Palette.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "session/Link.h"
#include "store/TabHora.h"

CHorarioTurma::CHorarioTurma(CDocTemplate* tmpl) : CHorarioDoc(tmpl) {}

CHorarioTurma::~CHorarioTurma() {
    FechaDocumento();
}

TurmaHorario* CHorarioTurma::GetTurmaHorario() const {
    return static_cast<TurmaHorario*>(m_pHorario);
}

void CHorarioTurma::InitDoc(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo,
                            CLink* link) {
    Init(tab, horario, dias, horas, titulo, link);
    CSolucaoHorario* solucao = GetSolucao();
    TurmaHorario* turma = GetTurmaHorario();
    if (!PodeMarcar() || !solucao)
        return;
    const int epoca = GetNumEpoca();
    // A class already open is not reloaded, which keeps its unsaved lessons. The order of the
    // tests matters: LoadAulasTurma runs only when the first one finds the class closed.
    if (!solucao->IsTurmaAberta(turma) && !solucao->LoadAulasTurma(turma, epoca))
        return;
    solucao->AddTurmaAberta(turma);
    const QStringList editada{turma->GetNome()};
    m_pLink->SetClassEdit(&editada, epoca);

    QStringList bloqueadas;
    for (TurmaHorario* outra : solucao->GetTurmas()) {
        if (outra == turma || solucao->IsTurmaAberta(outra) || !turma->HasProfessorComum(outra))
            continue;
        bloqueadas << outra->GetNome();
        solucao->LoadAulasTurma(outra, epoca);
    }
    // Groups, and spacings further down, are checked after the reloads, so the loops that follow
    // read them as they stand with the fresh lessons. A class can enter the list twice, say by a
    // shared teacher and by a group.
    solucao->PurgeGruposDisc();
    m_pTabHora->VerificaGrupos(epoca);
    for (DiscAtrib* disc : turma->GetDiscAtribs()) {
        if (GrupoDisc* grupo = disc->GetGrupo()) {
            QList<TurmaHorario*> turmas;
            grupo->GetTurmas(turmas);
            for (TurmaHorario* t : turmas)
                if (t != turma)
                    bloqueadas << t->GetNome();
        }
    }
    solucao->PurgeEspacosDisc();
    m_pTabHora->VerificaEspacamentos(epoca);
    for (DiscAtrib* disc : turma->GetDiscAtribs()) {
        for (EspacoDisc* espaco : disc->GetEspacosDisc()) {
            DiscAtrib* outra = espaco->GetOutra(disc);
            if (outra && outra->GetTurma())
                bloqueadas << outra->GetTurma()->GetNome();
        }
    }
    m_pLink->SetLockedClasses(&bloqueadas, epoca);
}

void CHorarioTurma::OnCloseDocument() {
    CSolucaoHorario* solucao = GetSolucao();
    if (!PodeLibertar() || !solucao)
        return;
    TurmaHorario* turma = GetTurmaHorario();
    // Released before LibertaTurmas runs, because a class still registered would keep its own lock
    // and those of classes sharing its teachers. With 1 registration left, the locks stay.
    const int restantes = solucao->ReleaseTurmaAberta(turma);
    const QStringList editada{turma->GetNome()};
    m_pLink->ResetClassEdit(&editada, GetNumEpoca());
    if (restantes <= 0 && !solucao->IsTurmaAberta(turma))
        LibertaTurmas();
}

// Two lessons may use one room at the same hour when they have a teacher in common or belong to
// the same group. The stored row names the other lesson, whose assignment is looked up in memory.
// If its class or assignment is not found, the answer is false and the room counts as taken.
bool CHorarioTurma::PartilhaSala(CADORecordset& aulas, const DiscAtrib* propria) const {
    QString nomeTurma, sigla, tipo;
    int turno = 0;
    aulas.GetFieldValueString(QStringLiteral("Turma"), nomeTurma);
    aulas.GetFieldValueString(QStringLiteral("Disciplina"), sigla);
    aulas.GetFieldValueString(QStringLiteral("TipoAula"), tipo);
    aulas.GetFieldValueInt(QStringLiteral("NumTurno"), turno);
    TurmaHorario* outra = m_pTabHora->GetTurmaHorarioEmUso(nomeTurma);
    DiscAtrib* guardada = outra ? outra->FindDiscNum(sigla, LessonType::FromSigla(tipo), turno) : nullptr;
    return (guardada && propria && guardada->HasProfessorComum(propria)) ||
           (propria && propria->GetGrupo() && guardada && guardada->GetGrupo() == propria->GetGrupo());
}

// False with lida true means at least one lesson lost its room; false with lida false means a
// database error stopped the check. Rooms removed before such an error stay removed. Without a
// session, a store or lessons nothing is checked and the answer is true.
bool CHorarioTurma::VerificaSalas(bool* lida) {
    if (lida)
        *lida = true;
    TurmaHorario* turma = GetTurmaHorario();
    if (!m_pLink || !turma || !turma->HasAulas() || !m_pTabHora)
        return true;
    const int epoca = GetNumEpoca();
    bool perdeu = false;
    try {
        GrelhaSemanal* grelha = turma->GetGrelha();
        for (int d = 1; d <= grelha->GetNumDias(); ++d) {
            for (Hora* celula : grelha->GetDia(d).GetCells()) {
                if (!celula || celula->GetCount() == 0)
                    continue;
                for (Aula* aula : celula->GetAulas()) {
                    auto* at = dynamic_cast<AulaTurma*>(aula);
                    SalaHorario* sala = at ? at->GetSala() : nullptr;
                    if (!sala)
                        continue;
                    const QVariantList chave{epoca, d, celula->GetHora(), sala->GetNome()};
                    CADORecordset proib(m_pTabHora->GetDatabase());
                    proib.Open(
                        QStringLiteral("SELECT Sala FROM ProibicaoSalas WHERE NumEpoca=? AND Dia=? AND "
                                       "Hora=? AND Sala=?"),
                        chave);
                    bool mantem = true;
                    if (!proib.IsEof()) {
                        mantem = false;
                    } else {
                        // The class's own stored rows are what this save replaces: only other
                        // classes can hold the room.
                        CADORecordset aulas(m_pTabHora->GetDatabase());
                        aulas.Open(
                            QStringLiteral("SELECT Turma, Disciplina, TipoAula, NumTurno FROM Aulas WHERE "
                                           "NumEpoca=? AND Dia=? AND Hora=? AND Sala=? AND Turma<>?"),
                            chave + QVariantList{turma->GetNome()});
                        // Each stored row must be shareable: if the first has a teacher in common
                        // and the second has no link to this lesson, mantem turns false and the
                        // loop stops.
                        for (; mantem && !aulas.IsEof(); aulas.MoveNext())
                            mantem = PartilhaSala(aulas, aula->GetDiscAtrib());
                    }
                    if (!mantem) {
                        // The room's own timetable lets the lesson go too.
                        if (DiscAtrib* disc = aula->GetDiscAtrib())
                            sala->RemoveAulasDiscHoras(d, celula->GetHora(), 1, disc);
                        // The lesson itself stays in the class's grid, now without a room.
                        at->SetSala(nullptr);
                        perdeu = true;
                    }
                }
            }
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        if (lida)
            *lida = false;
        return false;
    }
    return !perdeu;
}
