/*
 * Lists the rooms a class lesson can go to and moves the lesson over a run of consecutive hours.
 * The offer weighs three sources: prohibition and lesson rows in the database, the users the link
 * reports for a room, and the free capacity held in memory. The move changes the room hour by hour
 * through the simple command's static MudaSala, for one assignment or for the members of a
 * same-room group. It then hands the timetable an undo record that carries the old room.
 */
#include "assign/MudaSala.h"

#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "session/Link.h"
#include "store/TabHora.h"
#include "store/cmd/CmdAlteraSalaAulaSimples.h"
#include "store/cmd/CmdAlteraSalaGrupoAulas.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <memory>

int CMudaSala::DuracaoBloco(const TurmaHorario* turma, int dia, int hora, int n) {
    int bloco = 0;
    const AulaList* aulas = turma ? turma->GetAulas(dia, hora) : nullptr;
    // A cell without a list is read as an empty one, so the loop is skipped and bloco stays 0.
    for (const Aula* aula : aulas ? *aulas : AulaList()) {
        const auto* aulaTurma = dynamic_cast<const AulaTurma*>(aula);
        if (aulaTurma)
            bloco = std::max(bloco, turma->GetGrelha()->GetDia(dia).GetDuracaoBlocoSala(
                                        aulaTurma->GetDiscAtrib(), aulaTurma->GetSala(), hora));
    }
    // With n = 4 and a longest block of 2 the answer is 2; with no class lesson in the cell bloco
    // is 0 and the outer max lifts the answer to 1.
    return std::max(1, std::min(n, bloco));
}

TSala* CMudaSala::GetTipoSala(const DiscAtrib* disc) {
    const int tipo = disc ? disc->GetTipoAula().GetCode() : 0;
    // A null disc has already given tipo 0, but it is tested first because the next test
    // dereferences it.
    if (!disc || !disc->GetDisciplina() || tipo < 1 || tipo > 8)
        return nullptr;
    return disc->GetDisciplina()->GetTipoSala(tipo);
}

std::vector<SalaHorario*> CMudaSala::SalasOferecidas(TabHora* tab, CLink* link, const TurmaHorario* turma,
                                                     const AulaTurma* aula, int dia, int hora, int n) {
    std::vector<SalaHorario*> salas;
    const DiscAtrib* disc = aula ? aula->GetDiscAtrib() : nullptr;
    CSolucaoHorario* solucao = tab ? tab->GetSolucao() : nullptr;
    if (!disc || !turma || !solucao)
        return salas;
    const TEpoca* epoca = tab->GetEpoca();
    const int numEpoca = epoca ? epoca->GetNumEpoca() : 0;
    // The run's hours as bound values: "Hora IN (?, ?, ...)".
    QStringList marcas;
    QVariantList horas;
    // One mark and one value per hour, added together so that their counts agree: hora = 9 and n =
    // 2 give "?,?" with 9 and 10. The run must have at least one hour, or the IN list would be
    // empty.
    for (int h = hora; h < hora + n; ++h) {
        marcas << QStringLiteral("?");
        horas << h;
    }
    const QString onde = QStringLiteral(" WHERE NumEpoca=? AND Sala=? AND Dia=? AND Hora IN (%1)")
                             .arg(marcas.join(QLatin1Char(',')));
    const QString turmaNome = turma->GetNome();
    const QString siglaDisc = disc->GetSiglaDisciplina();
    const QString tipoAula = disc->GetTipoAula().GetSigla();
    const int divisao = disc->GetNumDivisao();

    for (SalaHorario* sala : solucao->GetSalas()) {
        if (!sala || !sala->GetSala() || !sala->GetSala()->IsActiveInEpoca(epoca))
            continue;
        const QString sigla = sala->GetSala()->GetSigla();
        // The values follow the order of the marks in onde: term, room, day, then the hours. Both
        // queries share the clause and this list.
        const QVariantList valores = QVariantList{numEpoca, sigla, dia} + horas;
        bool proibida = false;
        bool livreBD = true;
        bool semLinhas = true;
        try {
            CADORecordset prob(tab->GetDatabase());
            prob.Open(QStringLiteral("SELECT Hora FROM ProibicaoSalas") + onde, valores);
            proibida = !prob.IsEof();
            if (!proibida) {
                CADORecordset rs(tab->GetDatabase());
                rs.Open(QStringLiteral("SELECT Turma, Disciplina, NumTurno, TipoAula FROM Aulas") + onde,
                        valores);
                while (!rs.IsEof()) {
                    semLinhas = false;
                    QString t, d, ta;
                    int turno = 0;
                    rs.GetFieldValueString(QStringLiteral("Turma"), t);
                    rs.GetFieldValueString(QStringLiteral("Disciplina"), d);
                    rs.GetFieldValueInt(QStringLiteral("NumTurno"), turno);
                    rs.GetFieldValueString(QStringLiteral("TipoAula"), ta);
                    // A row is the lesson's own when class, subject, division and lesson type all
                    // agree; one difference is enough to make it another lesson's.
                    if (t != turmaNome || d != siglaDisc || turno != divisao || ta != tipoAula)
                        livreBD = false;
                    rs.MoveNext();
                }
            }
        } catch (const CADOException&) {
            // An unreadable room is judged by memory alone.
            livreBD = false;
        }
        if (proibida)
            continue;
        // The other users are asked about only when the run has no lesson rows at all. Rows of the
        // lesson itself leave livreBD true but clear semLinhas, so its present room skips this
        // question.
        if (livreBD && semLinhas && link) {
            QList<unsigned> ids;
            if (link->GetRoomUsersList(&ids, sigla, numEpoca) && !ids.isEmpty())
                livreBD = false;
        }
        // A room that failed the database or user test still gets in when memory shows capacity
        // left for the whole run of n hours.
        if (!livreBD && sala->GetCapacidadeLivre(dia, hora, n) == 0)
            continue;
        if (std::find(salas.begin(), salas.end(), sala) == salas.end())
            salas.push_back(sala);
    }
    // aula cannot be null here, since a null one left disc null and returned above. A lesson
    // without a room adds nothing.
    if (SalaHorario* propria = aula->GetSala();
        propria && std::find(salas.begin(), salas.end(), propria) == salas.end())
        salas.push_back(propria);
    return salas;
}

namespace {

// The lesson of disc in its class at each hour of the run moved from antiga to nova; answers
// whether any hour changed and notes each moved hour.
bool MudaRun(TurmaHorario* turma, DiscAtrib* disc, SalaHorario* antiga, SalaHorario* nova, int dia, int hora,
             int n, CCmdAlteraSalaGrupoAulas::Movidas* movidas = nullptr) {
    bool mudou = false;
    for (int h = hora; h < hora + n; ++h) {
        // An hour where the command changed nothing is neither counted nor noted, so the undo
        // record lists just the hours that moved.
        if (!CCmdAlteraSalaAulaSimples::MudaSala(turma, disc, antiga, nova, dia, h))
            continue;
        mudou = true;
        if (movidas)
            movidas->emplace_back(disc, h);
    }
    return mudou;
}

} // namespace

void CMudaSala::Executa(TabHora* tab, TurmaHorario* turma, const AulaTurma* aula, SalaHorario* nova, int dia,
                        int hora, int n) {
    DiscAtrib* disc = aula ? aula->GetDiscAtrib() : nullptr;
    if (!tab || !turma || !disc)
        return;
    // Read before any lesson moves: the group's filter and both undo records need the room as it
    // was.
    SalaHorario* antiga = aula->GetSala();
    GrupoDisc* grupo = tab->GetGrupoDisc(disc);
    bool todoGrupo = false;
    if (grupo && grupo->IsMesmaSala()) {
        const QString pergunta =
            QStringLiteral("A disciplina %1 pertence ao grupo: %2.\nQuer continuar com o grupo ?")
                .arg(disc->GetSiglaDisciplina(), grupo->GetNome());
        todoGrupo = AskQuestionBox(pergunta, QString(), MB_YESNO, MB_ICONQUESTION) == IDYES;
    }
    if (todoGrupo) {
        CCmdAlteraSalaGrupoAulas::Movidas movidas;
        // A copy, so the loops keep a fixed list of members whatever the moves do to the group.
        const std::vector<DiscAtrib*> membros = grupo->GetMembros();
        for (int h = hora; h < hora + n; ++h) {
            for (DiscAtrib* membro : membros) {
                TurmaHorario* turmaMembro = membro->GetTurma();
                const auto* aulaMembro =
                    turmaMembro ? dynamic_cast<const AulaTurma*>(
                                      turmaMembro->GetGrelha()->GetDia(dia).GetAulaDisc(membro, h))
                                : nullptr;
                // A member joins hour by hour, and only where its lesson sits in the same old
                // room. If a member has lessons at hours 9 and 10 but shares the room at 9 alone,
                // its lesson at 10 stays where it is.
                if (!aulaMembro || aulaMembro->GetSala() != antiga)
                    continue;
                tab->ShowHorarioTurma(turmaMembro);
                // A run of one hour, because the outer loop already walks the hours; every call
                // adds to the same movidas.
                MudaRun(turmaMembro, membro, antiga, nova, dia, h, 1, &movidas);
            }
        }
        tab->AddCmdHorario(
            std::make_unique<CCmdAlteraSalaGrupoAulas>(tab, dia, hora, n, grupo, antiga, std::move(movidas)));
    } else {
        // When no hour changed, the record gets a null first assignment, while its last argument
        // still names the one that may leave the group.
        const bool mudou = MudaRun(turma, disc, antiga, nova, dia, hora, n);
        // "Não" to the group: the assignment leaves it, with its undo.
        GrupoDisc* deixado = grupo && grupo->IsMesmaSala() ? grupo : nullptr;
        tab->AddCmdHorario(std::make_unique<CCmdAlteraSalaAulaSimples>(
            tab, dia, hora, n, mudou ? disc : nullptr, turma, antiga, deixado, disc));
    }
    tab->UpdateHorarioViews(nullptr);
}
