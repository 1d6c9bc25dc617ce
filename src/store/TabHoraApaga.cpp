// Lesson deletion and move: the deleting half of editing the timetables by hand.
#include "store/TabHora.h"

#include "model/AulaApoio.h"
#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/AccaoHorario.h"
#include "store/DocumentoHorario.h"
#include "store/cmd/CmdApagarAulaApoio.h"
#include "store/cmd/CmdApagarAulaGrupo.h"
#include "store/cmd/CmdApagarAulaSimplesTurma.h"
#include "store/cmd/CmdApagarGrupoAulas.h"
#include "store/cmd/CmdApagarHoraEscolhida.h"
#include "store/cmd/CmdApagarHoraProibida.h"
#include "store/cmd/CmdApagarSalaOcupada.h"
#include "store/cmd/CmdInserirHoraEscolhida.h"
#include "store/cmd/CmdInserirHoraProibida.h"

#include <algorithm>
#include <utility>

namespace {

// Takes lessons, prohibitions and preferences out of the class, teacher, room and subject
// timetables, and moves class lessons by deleting and inserting again. A change usually has two
// halves side by side: a command recorded through AddCmdHorario and the change to the model
// itself. Class lessons go from ApagaAulas through ApagaAula, which separates single lessons from
// group lessons, and both ways end in RetiraAulaSelecao. ApagaAulas and MoveAulaTurma work inside
// a CAccaoHorario that must reach Conclui for the work to stand. A consolidated term is refused at
// the start of the deletions made from the timetable windows.
const QString EpocaConsolidada = QStringLiteral("Época Consolidada.");

// Covers both a null timetable and a day its grid does not have, so callers ask this before they
// use GetDia.
bool TemDia(const TemHorario* horario, int dia) {
    return horario && horario->GetGrelha()->FindDia(dia);
}

// Compares addresses only and does not look into the lesson, so it can be asked about a pointer
// taken from a list gathered before other deletions.
bool ContemAula(const AulaList* aulas, const Aula* aula) {
    return aulas && std::find(aulas->begin(), aulas->end(), aula) != aulas->end();
}

// Only class lessons carry a room here. The type is tested before the cast, and any other lesson
// gives null, which the callers must accept.
SalaHorario* SalaDe(const Aula* aula) {
    return aula->GetTipo() == Aula::TIPO_TURMA ? static_cast<const AulaTurma*>(aula)->GetSala() : nullptr;
}

bool IsFixa(const Aula* aula) {
    return aula->GetTipo() == Aula::TIPO_TURMA && static_cast<const AulaTurma*>(aula)->IsFixa();
}

} // namespace

// Without an open term no hour counts as marked, so the deletions that go by this test then touch
// nothing.
bool TabHora::IsHoraMarcada(int hora) const {
    return m_pEpoca && m_pEpoca->IsHoraMarcada(hora);
}

// Without an open term the answer is false: this guard alone does not prove that m_pEpoca exists,
// which is why the loops over days and hours test it again.
bool TabHora::IsEpocaConsolidada() const {
    return m_pEpoca && m_pEpoca->IsConsolidada();
}

// Class cells ------------------------------------------------------------------------------------

bool TabHora::ApagaAulas(CDocumentoHorario* doc, TurmaHorario* turma, int dia, int hora, int n,
                         bool limpaMarcas, bool todasAulas) {
    // Refused before the action is opened, so there is nothing to put back. False tells the caller
    // that the cells stay as they were; true is also returned when the hours asked for held
    // nothing.
    if (IsEpocaConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel Apagar. "), EpocaConsolidada);
        return false;
    }
    if (!TemDia(turma, dia))
        return false;
    // One action: a group refused at a later cell puts back the cells deleted before it.
    CAccaoHorario accao(this, CAccaoHorario::Recusavel{});
    // The groups asked about in this call, with the answer given (true: the whole group).
    std::vector<std::pair<GrupoDisc*, bool>> perguntados;
    Dia& grelhaDia = turma->GetGrelha()->GetDia(dia);
    int h = hora;
    int resto = n;
    // Each round handles a run of m marked hours from h and then steps over the unmarked hour that
    // ended it. With hora 3, n 5 and hour 5 unmarked: the first run is 3 and 4, then h is 6 and
    // resto 2; the second run is 6 and 7, and resto ends at -1. That is why the test is for more
    // than zero and not for a difference from zero.
    while (resto > 0) {
        int m = 0;
        while (m < resto && IsHoraMarcada(h + m))
            ++m;
        // Marks are cleared only in cells without a lesson, and before the lessons of the run are
        // deleted. A cell emptied further down therefore keeps its marks. At most one mark goes
        // per cell, the prohibition first.
        if (limpaMarcas) {
            for (int c = h; c < h + m; ++c) {
                if (turma->IsOcupada(dia, c))
                    continue;
                if (turma->IsProibida(dia, c)) {
                    LimpaProibicao(dia, c, turma);
                    AddCmdHorario(std::make_unique<CCmdApagarHoraProibida>(this, dia, c, 1, turma, doc));
                } else if (const int nivel = turma->GetEscolha(dia, c); nivel != 0) {
                    // The level was read before this call because the command needs the value that
                    // is being cleared.
                    LimpaEscolha(dia, c, turma);
                    AddCmdHorario(
                        std::make_unique<CCmdApagarHoraEscolhida>(this, dia, c, 1, nivel, turma, doc));
                }
            }
        }
        for (int c = h; c < h + m; ++c) {
            // The first lesson is taken each time and the list fetched again, since a deletion may
            // shrink it or leave the cell without one. With todasAulas a cell of two lessons goes
            // 2, 1, 0; without it the loop ends after one. If the list did not get shorter the
            // loop stops too, or it would go round for ever on the same lesson.
            for (;;) {
                const AulaList* aulas = grelhaDia.GetAulas(c);
                if (!aulas || aulas->empty())
                    break;
                const size_t antes = aulas->size();
                // Leaving here skips Conclui, and that is how the action knows that the earlier
                // cells must be put back.
                if (!ApagaAula(turma, aulas->front(), dia, c, perguntados))
                    return false;
                aulas = grelhaDia.GetAulas(c);
                if (!todasAulas || !aulas || aulas->size() >= antes)
                    break;
            }
        }
        h += m + 1;
        resto -= m + 1;
    }
    // Has to come after the last cell and before the views are drawn again; any return above it
    // counts as a refusal.
    accao.Conclui();
    UpdateHorarioViews(nullptr);
    return true;
}

// Deletes one hour of one lesson and records the matching command. The room and the fixed flag are
// read first, since the command needs them after the lesson is gone. False comes back only when
// another user holds a class of the group; answering No to the question is not a refusal.
bool TabHora::ApagaAula(TurmaHorario* turma, Aula* aula, int dia, int hora,
                        std::vector<std::pair<GrupoDisc*, bool>>& perguntados) {
    DiscAtrib* disc = aula->GetDiscAtrib();
    SalaHorario* sala = SalaDe(aula);
    const bool fixa = IsFixa(aula);
    GrupoDisc* grupo = disc ? GetGrupoDisc(disc) : nullptr;
    if (!grupo) {
        AddCmdHorario(
            std::make_unique<CCmdApagarAulaSimplesTurma>(this, dia, hora, 1, disc, turma, sala, fixa));
        RetiraAulaSelecao(aula, dia, hora, turma);
        return true;
    }
    // Answers are kept by group and not by lesson, so three hours of the same group lesson deleted
    // in one call bring up a single question.
    auto pergunta = std::find_if(perguntados.begin(), perguntados.end(),
                                 [grupo](const auto& p) { return p.first == grupo; });
    bool comGrupo = false;
    if (pergunta != perguntados.end()) {
        // Asked already in this call: the same answer holds.
        comGrupo = pergunta->second;
    } else {
        comGrupo = AskQuestion(QStringLiteral("A disciplina ") + disc->GetDescricao() +
                                   QStringLiteral(" pertence ao grupo: ") + grupo->GetNome() +
                                   QStringLiteral(".\nQuer continuar com o grupo ?"),
                               MB_YESNO) == IDYES;
        // Only the whole-group answer reaches into other classes, so only then is their use by
        // other users checked. It is done before the first change for this group, and the answer
        // is stored only once the check has passed.
        if (comGrupo) {
            QList<TurmaHorario*> turmas;
            grupo->GetTurmas(turmas);
            for (const TurmaHorario* outra : turmas) {
                if (outra && IsTurmaEmUsoPorOutros(outra->GetNome())) {
                    ShowNoticeBox(QStringLiteral(
                        "Outro utilizador impede que se possa selecionar o(s) horário(s) pretendido(s)!"));
                    return false;
                }
            }
        }
        perguntados.emplace_back(grupo, comGrupo);
    }
    if (comGrupo) {
        // The command covers one hour because the caller advances cell by cell. It gets only the
        // group; ApagaAulasGrupoDisc finds the classes and lessons from the members.
        AddCmdHorario(std::make_unique<CCmdApagarGrupoAulas>(this, dia, hora, 1, grupo));
        ApagaAulasGrupoDisc(grupo, dia, hora, 1);
    } else {
        // Here the class leaves the group as well as losing the lesson, so the command carries the
        // group beside the subject, room and fixed flag that the simple deletion records.
        AddCmdHorario(
            std::make_unique<CCmdApagarAulaGrupo>(this, dia, hora, 1, disc, turma, sala, fixa, grupo));
        RetiraAulaDoGrupo(grupo, aula, dia, hora, 1);
    }
    return true;
}

// The common end of the deletions: takes one hour of a lesson out of the subject's count, the
// room, the subject and the class. It records no command, which is the caller's part. A block of
// three hours needs three calls, and the placed count drops by one in each.
void TabHora::RetiraAulaSelecao(Aula* aula, int dia, int hora, TurmaHorario* turma) {
    if (!aula || !TemDia(turma, dia))
        return;
    if (DiscAtrib* disc = aula->GetDiscAtrib()) {
        disc->AddColocadas(-1);
        // The lesson is still read here to find its room, so the class grid gives it up last,
        // after the room and the subject have been dealt with.
        if (SalaHorario* sala = SalaDe(aula))
            sala->RemoveAulasDiscHoras(dia, hora, 1, disc);
        disc->RemoveAulas(dia, hora, 1);
    }
    // A lesson without a subject has no count or room entry to correct and only leaves the class
    // grid.
    turma->RemoveAulaSala(aula, dia, hora);
}

// Takes the group's lessons out of the class of every member in the hours given, without asking or
// checking for other users: ApagaAula and PodeApagarAulasProfessores do that beforehand. Members
// whose class is missing or lacks the day are passed over.
void TabHora::ApagaAulasGrupoDisc(GrupoDisc* grupo, int dia, int hora, int n) {
    if (!grupo)
        return;
    const std::vector<DiscAtrib*> membros = grupo->GetMembros();
    for (DiscAtrib* membro : membros) {
        TurmaHorario* turma = membro->GetTurma();
        if (!TemDia(turma, dia))
            continue;
        // The other classes of the group change too, so each document found is marked as modified,
        // not just that of the window where the deletion began.
        if (CDocumentoHorario* doc = ShowHorarioTurma(turma))
            doc->SetModifiedFlag(true);
        for (int h = hora; h < hora + n; ++h) {
            if (!IsHoraMarcada(h))
                continue;
            const AulaList* aulas = turma->GetGrelha()->GetDia(dia).GetAulas(h);
            if (!aulas)
                continue;
            // RetiraAulaSelecao takes lessons out of this very cell, so the loop runs over a copy;
            // walking the live list would leave its iterators invalid.
            const AulaList copia = *aulas;
            for (Aula* aula : copia) {
                DiscAtrib* disc = aula->GetDiscAtrib();
                // The cell may hold lessons of other subjects, which must stay. The class comes
                // from the lesson's own subject when it has one, and from the member otherwise.
                if (disc && disc->IsMesmaDisc(membro))
                    RetiraAulaSelecao(aula, dia, h, disc->GetTurma() ? disc->GetTurma() : turma);
            }
        }
    }
}

// Ends the subject's membership of the group and deletes only its own lessons; the other members
// keep theirs. Nothing happens, not even the leaving, when the lesson is null or has no subject.
void TabHora::RetiraAulaDoGrupo(GrupoDisc* grupo, Aula* aula, int dia, int hora, int n) {
    DiscAtrib* disc = aula ? aula->GetDiscAtrib() : nullptr;
    if (!disc)
        return;
    TurmaHorario* turma = disc->GetTurma();
    SaiDoGrupo(grupo, disc);
    for (int h = hora; h < hora + n; ++h) {
        if (!IsHoraMarcada(h) || !TemDia(turma, dia))
            continue;
        // The first hour uses the lesson the caller picked, as the cell may hold several. For
        // later hours there is only the subject to go by, so the lesson is looked up, and an hour
        // without one is skipped.
        Aula* alvo = h == hora ? aula : turma->GetGrelha()->GetDia(dia).GetAulaDisc(disc, h);
        if (alvo)
            RetiraAulaSelecao(alvo, dia, h, turma);
    }
}

// Empties the class of lessons but leaves its marks. The result of ApagaAulas is not looked at, so
// a cell that is refused does not stop the following ones. The answer is 0 when the term is
// consolidated or missing or there is no class, and 1 otherwise, even if no lesson was found.
int TabHora::ApagaAulasHorarioTurma(CDocumentoHorario* doc, TurmaHorario* turma) {
    if (IsEpocaConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel apagar aulas. "), EpocaConsolidada);
        return 0;
    }
    if (!turma || !m_pEpoca)
        return 0;
    // Days and hours count from 1, and the last one is included.
    for (int d = 1; d <= m_pEpoca->GetNumero_Dias(); ++d) {
        for (int h = 1; h <= m_pEpoca->GetNumero_Horas(); ++h) {
            // A cell of its own each time: a group lesson asks again at every hour.
            if (TemDia(turma, d) && turma->IsOcupada(d, h))
                ApagaAulas(doc, turma, d, h, 1, false, true);
        }
    }
    UpdateHorarioViews(nullptr);
    return 1;
}

// Teachers' lessons ------------------------------------------------------------------------------

bool TabHora::PodeApagarAulasProfessores(int dia, int hora, int n,
                                         const std::vector<ProfessorHorario*>& professores) {
    // A rehearsal of ApagaAulasProfessores: it visits the same hours and classes but only asks
    // whether another user holds one of them. The deletion does not ask this itself, so the
    // question belongs before it. Without a solution there is nothing to delete, hence true.
    if (!m_pSolucao)
        return true;
    std::vector<const TurmaHorario*> vistas;
    // A class already seen gives true without a second question. That holds because the first
    // class in use ends the whole check, so those in the list were free.
    auto livre = [&](const TurmaHorario* turma) {
        if (!turma || std::find(vistas.begin(), vistas.end(), turma) != vistas.end())
            return true;
        vistas.push_back(turma);
        if (!IsTurmaEmUsoPorOutros(turma->GetNome()))
            return true;
        ShowNoticeBox(QStringLiteral("Impossivel apagar, turma %1 em edição por outro utilizador!")
                          .arg(turma->GetNome()));
        return false;
    };
    for (int h = hora; h < hora + n; ++h) {
        for (TurmaHorario* turma : m_pSolucao->GetTurmas()) {
            if (!TemDia(turma, dia))
                continue;
            const auto aulas = turma->GetAulasDeProfessores(dia, h, professores);
            if (!aulas)
                continue;
            for (const Aula* aula : *aulas) {
                GrupoDisc* grupo = GetGrupoDisc(aula->GetDiscAtrib());
                if (!grupo) {
                    if (!livre(turma))
                        return false;
                    continue;
                }
                // The deletion takes the whole group, so every class of the group must be free,
                // including those where these teachers have no lesson.
                QList<TurmaHorario*> turmas;
                grupo->GetTurmas(turmas);
                for (const TurmaHorario* outra : turmas) {
                    if (!livre(outra))
                        return false;
                }
            }
        }
    }
    return true;
}

void TabHora::ApagaAulasProfessores(CDocumentoHorario*, int dia, int hora, int n,
                                    const std::vector<ProfessorHorario*>& professores) {
    if (!m_pSolucao)
        return;
    // Unlike ApagaAula, this asks the user nothing: a lesson that belongs to a group takes the
    // whole group with it. The lessons of an hour are gathered per class before the deletions
    // start, so the list can name lessons that are no longer in the cell.
    for (int h = hora; h < hora + n; ++h) {
        for (TurmaHorario* turma : m_pSolucao->GetTurmas()) {
            if (!TemDia(turma, dia))
                continue;
            const auto aulas = turma->GetAulasDeProfessores(dia, h, professores);
            if (!aulas)
                continue;
            for (Aula* aula : *aulas) {
                // A group deletion before may have taken this lesson already.
                if (!ContemAula(turma->GetGrelha()->GetDia(dia).GetAulas(h), aula))
                    continue;
                DiscAtrib* disc = aula->GetDiscAtrib();
                if (GrupoDisc* grupo = GetGrupoDisc(disc)) {
                    QList<TurmaHorario*> turmas;
                    grupo->GetTurmas(turmas);
                    for (TurmaHorario* outra : turmas)
                        ShowHorarioTurma(outra);
                    AddCmdHorario(std::make_unique<CCmdApagarGrupoAulas>(this, dia, h, 1, grupo));
                    ApagaAulasGrupoDisc(grupo, dia, h, 1);
                } else {
                    // Command first, removal after: the room and the fixed flag must be read while
                    // the lesson is still in place.
                    AddCmdHorario(std::make_unique<CCmdApagarAulaSimplesTurma>(this, dia, h, 1, disc, turma,
                                                                               SalaDe(aula), IsFixa(aula)));
                    RetiraAulaSelecao(aula, dia, h, turma);
                    // The class changed: its window must ask to save it.
                    if (CDocumentoHorario* doc = ShowHorarioTurma(turma))
                        doc->SetModifiedFlag(true);
                }
            }
        }
    }
    UpdateHorarioViews(nullptr);
}

// The form for a single teacher. A null teacher is stopped here so that it does not end up in the
// list.
void TabHora::ApagaAulasProfessor(CDocumentoHorario* doc, ProfessorHorario* professor, int dia, int hora,
                                  int n) {
    if (professor)
        ApagaAulasProfessores(doc, dia, hora, n, {professor});
}

// Teacher, room and subject windows ----------------------------------------------------------------

bool TabHora::ApagaAulasHorarioProfessor(CDocumentoHorario* doc, ProfessorHorario* professor, int dia,
                                         int hora) {
    // Removes one thing per call, in fixed order: a support lesson, then a prohibition, then a
    // preference. A cell that holds more needs another call. True means that something was
    // removed.
    if (IsEpocaConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel Apagar. "), EpocaConsolidada);
        return false;
    }
    if (!TemDia(professor, dia))
        return false;
    // Support lessons live in a grid of their own, which may lack the day even though the main
    // grid has it, so it is tested separately.
    const Dia* apoio = professor->GetGrelhaApoio()->FindDia(dia);
    if (apoio && apoio->HasAulas(hora)) {
        // The type code goes into the command and so is read before the cell is emptied. Lessons
        // of another type are recorded with code 0.
        const Aula* aula = apoio->GetAulas(hora)->front();
        const int tipo =
            aula->GetTipo() == Aula::TIPO_APOIO ? static_cast<const AulaApoio*>(aula)->GetCodigo() : 0;
        AddCmdHorario(std::make_unique<CCmdApagarAulaApoio>(this, dia, hora, 1, tipo, professor, doc));
        RetiraAulaCelula(dia, hora, professor);
        return true;
    }
    // LimpaProibicao reports whether it cleared anything, so the command is recorded after it and
    // not for a cell without a prohibition.
    if (LimpaProibicao(dia, hora, professor)) {
        AddCmdHorario(std::make_unique<CCmdApagarHoraProibida>(this, dia, hora, 1, professor, doc));
        return true;
    }
    if (const int nivel = professor->GetEscolha(dia, hora);
        nivel != 0 && LimpaEscolha(dia, hora, professor)) {
        AddCmdHorario(std::make_unique<CCmdApagarHoraEscolhida>(this, dia, hora, 1, nivel, professor, doc));
        return true;
    }
    return false;
}

bool TabHora::ApagaAulasHorarioSala(CDocumentoHorario* doc, SalaHorario* sala, int dia, int hora) {
    if (IsEpocaConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel Apagar. "), EpocaConsolidada);
        return false;
    }
    if (!TemDia(sala, dia))
        return false;
    // The reservation is looked at before the test for an occupied cell, so a reserved cell is
    // emptied whether or not it also counts as occupied.
    const Dia& celulas = sala->GetGrelha()->GetDia(dia);
    if (celulas.IsReservada(hora)) {
        // The text is saved for the command before the cell is cleared. It stays empty when the
        // first entry is not a room lesson.
        QString texto;
        const AulaList* aulas = celulas.GetAulas(hora);
        if (aulas && !aulas->empty() && aulas->front()->GetTipo() == Aula::TIPO_SALA)
            texto = static_cast<const AulaSala*>(aulas->front())->GetTextoReserva();
        AddCmdHorario(std::make_unique<CCmdApagarSalaOcupada>(this, dia, hora, 1, texto, sala, doc));
        ApagaAulaCelula(dia, hora, sala);
        return true;
    }
    // Class lessons are never deleted from a room window.
    if (sala->IsOcupada(dia, hora))
        return false;
    if (LimpaProibicao(dia, hora, sala)) {
        AddCmdHorario(std::make_unique<CCmdApagarHoraProibida>(this, dia, hora, 1, sala, doc));
        return true;
    }
    if (const int nivel = sala->GetEscolha(dia, hora); nivel != 0 && LimpaEscolha(dia, hora, sala)) {
        AddCmdHorario(std::make_unique<CCmdApagarHoraEscolhida>(this, dia, hora, 1, nivel, sala, doc));
        return true;
    }
    return false;
}

// Removes only marks, one per call, the prohibition before the preference. A cell with a lesson of
// the subject is refused; lessons are deleted from the other windows.
bool TabHora::ApagaAulasHorarioDisciplina(CDocumentoHorario* doc, DiscAtrib* disc, int dia, int hora) {
    if (IsEpocaConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel Apagar. "), EpocaConsolidada);
        return false;
    }
    if (!TemDia(disc, dia) || disc->IsOcupada(dia, hora))
        return false;
    if (disc->IsProibidoBloco(dia, hora, 1)) {
        LimpaProibicao(dia, hora, disc);
        AddCmdHorario(std::make_unique<CCmdApagarHoraProibida>(this, dia, hora, 1, disc, doc));
        return true;
    }
    if (const int nivel = disc->GetEscolha(dia, hora); nivel != 0 && LimpaEscolha(dia, hora, disc)) {
        AddCmdHorario(std::make_unique<CCmdApagarHoraEscolhida>(this, dia, hora, 1, nivel, disc, doc));
        return true;
    }
    return false;
}

// Clears the marks of a whole timetable of any kind and leaves the lessons alone. At most one mark
// goes per cell, here the preference first, and each gets a command of its own. The views are
// drawn again once at the end.
void TabHora::ApagaPreferencias(CDocumentoHorario* doc, TemHorario* horario) {
    if (IsEpocaConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel apagar aulas. "), EpocaConsolidada);
        return;
    }
    if (!horario || !m_pEpoca)
        return;
    // Occupied cells lose their marks too.
    for (int d = 1; d <= m_pEpoca->GetNumero_Dias(); ++d) {
        if (!TemDia(horario, d))
            continue;
        for (int h = 1; h <= m_pEpoca->GetNumero_Horas(); ++h) {
            if (const int nivel = horario->GetEscolha(d, h); nivel != 0) {
                LimpaEscolha(d, h, horario);
                AddCmdHorario(std::make_unique<CCmdApagarHoraEscolhida>(this, d, h, 1, nivel, horario, doc));
            } else if (LimpaProibicao(d, h, horario)) {
                AddCmdHorario(std::make_unique<CCmdApagarHoraProibida>(this, d, h, 1, horario, doc));
            }
        }
    }
    UpdateHorarioViews(nullptr);
}

// Strips the subject of lessons, room entries and teachers in one go. No command is recorded here.
// The count is set to 0 instead of being counted down as RetiraAulaSelecao does, because no lesson
// is left.
void TabHora::ApagaAulasDiscTurma(DiscAtrib* disc) {
    if (!disc)
        return;
    disc->RemoveAulasDasSalas();
    disc->RemoveAllAulas();
    disc->RemoveAllProfessores();
    if (TurmaHorario* turma = disc->GetTurma())
        turma->RemoveAllAulasDisc(disc);
    disc->SetColocadas(0);
}

// Move -------------------------------------------------------------------------------------------

namespace {

// The order of the pairs: a destination that is also a source still to move waits until that
// source has been moved out, so that nothing is moved onto a lesson that is itself moving.
std::vector<size_t> OrdemMovimento(const std::vector<std::pair<int, int>>& origens,
                                   const std::vector<std::pair<int, int>>& destinos) {
    // Only complete pairs count; extra entries in the longer list are ignored. For A to B and B to
    // C, the first pair waits because B is still a source, so the order is 1, 0. For A to B and B
    // to A both wait, the given order decides, and the result is 0, 1.
    const size_t n = std::min(origens.size(), destinos.size());
    std::vector<size_t> ordem;
    std::vector<bool> feito(n, false);
    // Each round settles exactly one pair, so the loop ends after n rounds even when the moves
    // form a cycle.
    while (ordem.size() < n) {
        size_t escolhido = n;
        for (size_t i = 0; i < n && escolhido == n; ++i) {
            if (feito[i])
                continue;
            bool espera = false;
            // A pair does not wait for itself, so a lesson moved onto its own cell is no obstacle,
            // and sources already moved no longer hold anyone back.
            for (size_t j = 0; j < n && !espera; ++j)
                espera = j != i && !feito[j] && origens[j] == destinos[i];
            if (!espera)
                escolhido = i;
        }
        // A cycle (cells swapped) cannot be ordered: the given order takes over.
        if (escolhido == n)
            escolhido = static_cast<size_t>(std::find(feito.begin(), feito.end(), false) - feito.begin());
        feito[escolhido] = true;
        ordem.push_back(escolhido);
    }
    return ordem;
}

} // namespace

bool TabHora::MoveAulaTurma(CDocumentoHorario* doc, const std::vector<std::pair<int, int>>& origens,
                            const std::vector<std::pair<int, int>>& destinos, TurmaHorario* turma) {
    if (!turma)
        return true;
    // One move, one undo step. The user refuses the move, not the lessons: a refusal puts back
    // everything the move had done so far.
    CAccaoHorario accao(this, CAccaoHorario::Recusavel{});
    bool recusado = false;
    for (size_t i : OrdemMovimento(origens, destinos)) {
        const auto [diaOrigem, horaOrigem] = origens[i];
        const auto [dia, hora] = destinos[i];
        if (!TemDia(turma, diaOrigem))
            continue;
        const Hora* celula = turma->GetGrelha()->GetDia(diaOrigem).GetHora(horaOrigem);
        if (!celula)
            continue;
        // The copy is taken before the deletion because the cell's former content decides what is
        // inserted: a lesson, else a prohibition, else a preference.
        const Hora copia(*celula);
        // With these flags a mark in a free cell is lifted as well, and only the first lesson of a
        // cell moves; the others stay behind.
        const bool apagou = ApagaAulas(doc, turma, diaOrigem, horaOrigem, 1, true, false);
        if (copia.GetCount() > 0) {
            // The group is looked up after the deletion, because the user may just have taken the
            // lesson out of it and it then goes in alone. A refused deletion or a lesson without a
            // subject leaves disc null, which counts as a refusal.
            DiscAtrib* disc = apagou ? copia.GetAulas().front()->GetDiscAtrib() : nullptr;
            if (GrupoDisc* grupo = disc ? GetGrupoDisc(disc) : nullptr)
                recusado = InsereAulasEx(doc, grupo, dia, hora, 1) == 0;
            else
                recusado = !disc || InsereAulas(doc, turma, disc, dia, hora, 1) == 0;
            if (recusado)
                break;
        } else if (copia.IsProibida()) {
            // The list names the hours that really changed. If the destination could not be marked
            // or already was, it stays empty and the command is still recorded.
            std::vector<int> alteradas;
            if (MarcaProibicao(dia, hora, turma, false))
                alteradas.push_back(hora);
            AddCmdHorario(std::make_unique<CCmdInserirHoraProibida>(this, dia, hora, 1, turma, doc,
                                                                    std::move(alteradas)));
        } else if (copia.GetEscolha() != 0) {
            std::vector<std::pair<int, int>> alteradas;
            // The old level has to be read before MarcaEscolha replaces it. If the destination had
            // level 2, the command gets the hour paired with 2.
            const int anterior = TemDia(turma, dia) ? turma->GetEscolha(dia, hora) : 0;
            if (MarcaEscolha(dia, hora, copia.GetEscolha(), turma, false))
                alteradas.emplace_back(hora, anterior);
            AddCmdHorario(std::make_unique<CCmdInserirHoraEscolhida>(this, dia, hora, 1, turma, doc,
                                                                     std::move(alteradas)));
        }
    }
    // Returning without Conclui also gives up the pairs that were already moved, and with them the
    // deletions ApagaAulas had completed for this move.
    if (recusado)
        return false;
    accao.Conclui();
    return true;
}
