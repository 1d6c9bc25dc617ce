// Lesson insertion with the term's rules: the placing half of editing the timetables by hand.
#include "store/TabHora.h"

#include "db/ADOException.h"
#include "model/AulaPrf.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/AccaoHorario.h"
#include "store/cmd/CmdInserirAulaTurma.h"
#include "store/cmd/CmdInserirGrupoAulas.h"

#include <algorithm>

namespace {

using P = ParamOptimizacao;

// The term's rules as manual insertion reads them: a rule takes part with its weight at the
// obligatory level, an hour limit only from 1 up, compared in time units.
class Regras {
public:
    // Only a reference to the parameters is kept, so a Regras must not outlive them. The
    // insertions build it on the stack from m_Parametros, which lasts as long as the TabHora.
    Regras(const ParamOptimizacao& p, double temposHora) : m_p(p), m_temposHora(temposHora) {}

    // A weight below PesoObrigatorio leaves the rule out of manual insertion completely: no
    // question is asked for it.
    bool Activa(int peso) const { return m_p.GetPeso(peso) >= ParamOptimizacao::PesoObrigatorio; }
    // A limit of 0 or less means that no limit is set, so the rule stays silent even at the
    // obligatory weight.
    bool ActivaLimite(int peso, int limite) const { return Activa(peso) && limite >= 1; }
    // Converts a limit in hours to time units and drops the fraction. With 2 units per hour a
    // limit of 5 gives 10; with 1.5 units per hour a limit of 3 gives 4.5, cut to 4.
    int Unidades(int limite) const { return static_cast<int>(limite * m_temposHora); }
    const ParamOptimizacao& Parametros() const { return m_p; }

private:
    const ParamOptimizacao& m_p;
    double m_temposHora;
};

// A Yes/No question; No is the refusal.
bool Continua(const QString& texto) {
    // Whatever comes back other than IDYES counts as a refusal. Callers put this call last in
    // their conditions, so that the question appears only when the rule is active and broken.
    return AskQuestion(texto, MB_YESNO) == IDYES;
}

// An assignment may have no class; its name then goes into the question as empty text instead of
// dereferencing null.
QString Nome(const TurmaHorario* turma) {
    return turma ? turma->GetNome() : QString();
}

// One text per lesson, in the order of the list, to be shown in the overlap question.
QStringList Textos(const AulaList& aulas) {
    QStringList textos;
    for (const Aula* aula : aulas) {
        QString texto;
        aula->GetTexto(texto);
        textos << texto;
    }
    return textos;
}

// The room of the first listed teacher lesson (none when it has none).
SalaHorario* SalaDaPrimeira(const AulaList& aulas) {
    // The type test has to come before the cast: static_cast checks nothing at run time, and only
    // a teacher lesson is an AulaPrf. Lessons after the first are not looked at.
    if (aulas.empty() || aulas.front()->GetTipo() != Aula::TIPO_PROFESSOR)
        return nullptr;
    return static_cast<const AulaPrf*>(aulas.front())->GetSala();
}

const QString OpcaoDesconhecida = QStringLiteral("Opção Desconhecida");

} // namespace

// Works out how many hours from hora the run really covers, given n requested. Hours that are not
// marked are passed over without using up units of the assignment; 0 means that there is nothing
// to place.
int TabHora::CalculaSpan(const DiscAtrib* disc, int hora, int n) const {
    int saltadas = 0;
    for (int i = 0; i < n; ++i)
        saltadas += IsHoraMarcada(hora + i) ? 0 : 1;
    // Teaching hours are capped by the units still to be placed. With n = 5, one unmarked hour and
    // 2 units left, min(4, 2) gives 2, and the first span is 1 + 2 = 3.
    const int lectivas = std::min(n - saltadas, disc->GetTemposPorColocar());
    if (lectivas <= 0)
        return 0;
    const int span = saltadas + lectivas;
    // With the teaching hours cut down, a skipped hour after them would let the run take more
    // teaching hours than there are units to place: the run then ends at the last one needed.
    int contadas = 0;
    // Take hours 4 to 8 with 7 unmarked and 2 units left: span starts as 3, the second teaching
    // hour is 5, and hour 6 is marked too, so the run is cut to 2. With 6 unmarked instead,
    // nothing marked follows hour 5 within the span and 3 is returned; the trailing unmarked hour
    // gets no lesson in PreencheHoras.
    for (int i = 0; i < span; ++i) {
        if (IsHoraMarcada(hora + i) && ++contadas == lectivas) {
            for (int j = i + 1; j < span; ++j) {
                if (IsHoraMarcada(hora + j))
                    return i + 1;
            }
            break;
        }
    }
    return span;
}

// Entry from the class window ----------------------------------------------------------------------

int TabHora::GetGrupoDisciplina(CDocumentoHorario* doc, TurmaHorario* turma, const QString& descricao,
                                int dia, int hora, int n) {
    // A null class leaves disc null as well, so both cases end in the same message and turma is
    // not used after it.
    DiscAtrib* disc = turma ? turma->FindDiscDescricao(descricao) : nullptr;
    if (!disc) {
        ShowErrorBox(QStringLiteral("Disciplina não foi encontrada: "), descricao);
        return 0;
    }
    if (!turma->GetGrelha()->FindDia(dia))
        return 0;
    // All n requested hours are tested, before CalculaSpan shortens the run. One hour that already
    // holds this assignment is enough to refuse, without a message.
    for (int i = 0; i < n; ++i) {
        if (disc->IsOcupada(dia, hora + i))
            return 0;
    }
    // Answering No to the group does not cancel the insertion: control falls through and only the
    // chosen assignment is placed.
    if (GrupoDisc* grupo = GetGrupoDisc(disc)) {
        if (Continua(QStringLiteral("A disciplina pertence ao grupo: ") + grupo->GetNome() +
                     QStringLiteral(". Quer continuar com o grupo ?")))
            return InsereAulasEx(doc, grupo, dia, hora, n);
    }
    return InsereAulas(doc, turma, disc, dia, hora, n);
}

// One assignment ---------------------------------------------------------------------------------

int TabHora::InsereAulas(CDocumentoHorario* doc, TurmaHorario* turma, DiscAtrib* disc, int dia, int hora,
                         int n) {
    // Returns 1 when the lessons were placed and 0 when a precondition fails or the user refuses.
    // The day is tested first because the questions below work on that day of the class's grid.
    if (!turma || !disc || !m_pEpoca || !turma->GetGrelha()->FindDia(dia))
        return 0;
    // From here on span replaces n, so the rules are tested on exactly the hours that
    // PreencheHoras will walk.
    const int span = CalculaSpan(disc, hora, n);
    if (span <= 0)
        return 0;
    if (IsEpocaConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel inserir aulas. "), QStringLiteral("Época Consolidada."));
        return 0;
    }
    // One action: a question refused after the overlapped lessons were deleted puts them back.
    CAccaoHorario accao(this, CAccaoHorario::Recusavel{});
    const Regras r(m_Parametros, m_pEpoca->GetTempos_Hora());
    const ParamOptimizacao& p = r.Parametros();

    // The class.
    if (r.Activa(P::PesoTurmaTemposProib) && turma->HasProibicao(dia, hora, span) &&
        !turma->IsOcupado(dia, hora, span) &&
        !Continua(QStringLiteral("Hora(s) proibida(s) da turma.\nQuer continuar ?")))
        return 0;
    // The count already includes the run about to be placed and is compared with a strict >, so
    // reaching the limit exactly raises no question. At 2 units per hour and a limit of 6 hours,
    // 12 units pass and 13 ask.
    if (r.ActivaLimite(P::PesoTurmaMaxAulasDia, p.NumTurmaMaxHorasDia) &&
        turma->GetHorasOcupadasDiaCom(dia, hora, span) > r.Unidades(p.NumTurmaMaxHorasDia) &&
        !Continua(QStringLiteral("Vai ultrapassar o nº máximo de horas por dia na turma.\nQuer continuar ?")))
        return 0;
    if (r.Activa(P::PesoTurmaAulasSobrepostas) && turma->IsOcupado(dia, hora, span)) {
        // Three outcomes: Yes deletes the lessons at once, No keeps them and lets the new ones
        // overlap, and anything else abandons the insertion.
        const int resposta = AskQuestion(QStringLiteral("Apagar aula(s) já inserida(s) ?"), MB_YESNOCANCEL);
        if (resposta != IDYES && resposta != IDNO)
            return 0;
        // What could not be deleted would be overlapped: the insertion stops there.
        if (resposta == IDYES && !ApagaAulas(doc, turma, dia, hora, span, false, true))
            return 0;
    }
    // Tested after the overlap question, so that lessons deleted there no longer lengthen the
    // consecutive run.
    if (r.ActivaLimite(P::PesoTurmaMaxAulasSeguidas, p.NumTurmaMaxHorasSeguidas) &&
        turma->CountHorasSeguidas(dia, hora, span) > r.Unidades(p.NumTurmaMaxHorasSeguidas) &&
        !Continua(QStringLiteral(
            "Vai ultrapassar o nº máximo de horas seguidas por dia na turma.\nQuer continuar ?")))
        return 0;
    if (r.Activa(P::PesoTurmaAlmoco) && turma->FaltaAlmocoCom(dia, hora, span) &&
        !Continua(QStringLiteral("Vai ultrapassar o nº mínimo de horas definidas para o período de almoço na "
                                 "turma.\nQuer continuar ?")))
        return 0;

    // The assignment.
    if (r.Activa(P::PesoTurmaDiscOpcao) && disc->IsOpcao() && !turma->CheckBlocoContiguo(dia, hora, span) &&
        !Continua(
            QStringLiteral("A disciplina seleccionada é uma disciplina de opção.\nA(s) hora(s) em que esta "
                           "disciplina vai ser colocada não estão correctas.\nQuer continuar ?")))
        return 0;
    // A forbidden hour is asked about only while the assignment does not already occupy the run;
    // the same pairing is used for classes and teachers.
    if (r.Activa(P::PesoDiscTemposProib) && disc->HasProibicao(dia, hora, span) &&
        !disc->IsOcupado(dia, hora, span) &&
        !Continua(QStringLiteral("Hora(s) proibida(s) da disciplina.\nQuer continuar ?")))
        return 0;
    if (r.Activa(P::PesoDiscAulasMesmaDisc) && disc->HasAulasDia(dia) &&
        !Continua(QStringLiteral("Já existe aulas da mesma disciplina neste dia.\nQuer continuar ?")))
        return 0;
    // Spacing is checked in hours and in days; one violation of either kind is enough, and a
    // single question covers both.
    if (r.Activa(P::PesoDiscEspacoAulas) &&
        (disc->GetViolacoesEspacoDiscExHoras(dia, hora, span) >= 1 ||
         disc->GetViolacoesEspacoDiscExDias(dia, hora, span) >= 1) &&
        !Continua(
            QStringLiteral("Está a violar o critério de espaçamento entre disciplinas.\nQuer continuar ?")))
        return 0;

    // The teachers, walked once.
    std::vector<ProfessorHorario*> professores;
    // Each flag gathers the result of one rule over all the teachers, so that the user gets at
    // most one question per rule however many teachers break it. The questions come after the
    // loop.
    bool proibida = false, limiteDia = false, limiteSeguidas = false, almoco = false, minimo = false;
    bool ocupado = false, todasUma = true;
    AulaList lista;
    for (ProfessorHorario* professor : disc->GetProfessores()) {
        // A teacher whose grid lacks the day is left out of the checks and also out of
        // professores, so the deletion below does not touch that teacher.
        if (!professor || !professor->GetGrelha()->FindDia(dia))
            continue;
        professores.push_back(professor);
        proibida = proibida || (r.Activa(P::PesoDocTemposProib) && professor->HasProibicao(dia, hora, span) &&
                                !professor->IsOcupado(dia, hora, span));
        limiteDia = limiteDia ||
                    (r.ActivaLimite(P::PesoDocMaxAulasDia, p.NumDocMaxHorasDia) &&
                     professor->GetHorasOcupadasDiaCom(dia, hora, span) > r.Unidades(p.NumDocMaxHorasDia));
        // Once a flag is true, the || skips the count for the remaining teachers.
        limiteSeguidas =
            limiteSeguidas ||
            (r.ActivaLimite(P::PesoDocMaxAulasSeguidas, p.NumDocMaxHorasSeguidas) &&
             professor->CountHorasSeguidas(dia, hora, span) > r.Unidades(p.NumDocMaxHorasSeguidas));
        almoco = almoco || (r.Activa(P::PesoDocAlmoco) && professor->FaltaAlmocoCom(dia, hora, span));
        // This is a lower bound, so the comparison is reversed: with a minimum of 2 hours at 2
        // units per hour, a run of 3 units sets the flag and a run of 4 does not.
        minimo =
            minimo || (r.ActivaLimite(P::PesoDocMinAulasSeguidas, p.NumDocMinHorasSeguidas) &&
                       professor->CountHorasSeguidas(dia, hora, span) < r.Unidades(p.NumDocMinHorasSeguidas));
        if (r.Activa(P::PesoDocAulasSobrepostas)) {
            // Fresh flags for each teacher: the results are merged below with || for ocupado and
            // && for todasUma, so one teacher's answer must not carry over into the next.
            bool temAulas = false, umaAula = true;
            professor->CheckBloco(dia, hora, span, &lista, temAulas, umaAula);
            ocupado = ocupado || temAulas;
            todasUma = todasUma && umaAula;
        }
    }
    if (proibida && !Continua(QStringLiteral("Hora(s) proibida(s) do(s) docente(s).\nQuer continuar ?")))
        return 0;
    if (limiteDia && !Continua(QStringLiteral(
                         "Vai ultrapassar o nº máximo de horas por dia no(s) docente(s).\nQuer continuar ?")))
        return 0;
    if (limiteSeguidas &&
        !Continua(QStringLiteral(
            "Vai ultrapassar o nº máximo de horas seguidas por dia no(s) docente(s).\nQuer continuar ?")))
        return 0;
    // Null means that no room has been settled yet; ProcuraSalaLivre then looks for one.
    SalaHorario* sala = nullptr;
    if (ocupado) {
        // One teacher with umaAula false is enough to make todasUma false, which switches the
        // dialog from OverlapSobrepor to OverlapApagar.
        switch (AskOverlapChoice(todasUma ? OverlapSobrepor : OverlapApagar, Textos(lista))) {
        case 0:
            return 0;
        case 2:
            // Keeps the existing lesson and takes over its room. If that lesson has no room, sala
            // stays null and the usual search follows.
            sala = SalaDaPrimeira(lista);
            break;
        case 3:
            // Every class the deletion reaches is asked about before anything goes.
            if (!PodeApagarAulasProfessores(dia, hora, span, professores))
                return 0;
            // Works on professores, which holds every listed teacher whose grid has the day, not
            // just those found busy.
            ApagaAulasProfessores(doc, dia, hora, span, professores);
            break;
        default:
            ShowErrorBox(OpcaoDesconhecida);
            break;
        }
    }
    if (almoco && !Continua(QStringLiteral("Vai ultrapassar o nº mínimo de horas definidas para o período de "
                                           "almoço no(s) docente(s).\nQuer continuar ?")))
        return 0;
    if (minimo && !Continua(QStringLiteral("O nº mínimo de horas seguidas por dia no(s) docente(s) não vai "
                                           "ser atingido.\nQuer continuar ?")))
        return 0;
    // Last step, because it also places the lessons. Refusing to go on without a room returns 0
    // here, and the unfinished action then restores what was deleted above.
    if (!ProcuraSalaLivre(doc, turma, disc, dia, hora, span, sala))
        return 0;
    // Must stay after the placing: every earlier return leaves the action unconcluded, and that is
    // what makes it a refusal.
    accao.Conclui();
    return 1;
}

// Settles the room, registers the command and fills the cells. A room passed in is used as it is,
// with no capacity test or question, which lets an overlapping lesson share the room of the
// existing one.
int TabHora::ProcuraSalaLivre(CDocumentoHorario*, TurmaHorario* turma, DiscAtrib* disc, int dia, int hora,
                              int n, SalaHorario* sala) {
    if (!turma || !disc)
        return 0;
    if (!sala) {
        // The assignment's preferred room wins if it has any free capacity over the whole run;
        // otherwise the solution is searched.
        SalaHorario* preferida = disc->GetSalaPreferencial();
        if (preferida && preferida->GetCapacidadeLivre(dia, hora, n) != 0)
            sala = preferida;
        else
            sala = GetSalaLivre(disc, dia, hora, n);
        // The threshold here is a weight of 1, not the obligatory level used by Regras. With a
        // weight below 1 the lessons are placed without a room and nothing is asked.
        if (!sala && m_Parametros.GetPeso(P::PesoTurmaAulasSemSala) >= 1 &&
            !Continua(QStringLiteral("Não há sala livre.\nQuer continuar ?")))
            return 0;
    }
    // The command is built before PreencheHoras runs, while the cells still hold their state from
    // before the insertion.
    AddCmdHorario(std::make_unique<CCmdInserirAulaTurma>(this, dia, hora, n, disc, turma));
    PreencheHoras(turma, disc, sala, dia, hora, n);
    return 1;
}

// Splits the run into blocks of consecutive marked hours and inserts one lesson per block. Hours
// that are not marked separate the blocks and receive nothing.
void TabHora::PreencheHoras(TurmaHorario* turma, DiscAtrib* disc, SalaHorario* sala, int dia, int hora,
                            int n) {
    if (!turma || !disc || !turma->GetGrelha()->FindDia(dia))
        return;
    int h = hora;
    int resto = n;
    // Example: hora 4, n 5, hour 6 unmarked. The first pass places 4 and 5 (m = 2) and moves to h
    // = 7 with resto = 2; the second places 7 and 8 and leaves resto at -1, which ends the loop.
    // That is why the test is > 0 and not != 0.
    while (resto > 0) {
        int m = 0;
        while (m < resto && IsHoraMarcada(h + m))
            ++m;
        if (m > 0) {
            // Lessons put next to a fixed one are fixed too.
            const bool fixa = turma->GetGrelha()->IsAulaFixa(dia, h);
            // The same block goes into the class, the assignment and the room with identical day,
            // hour and length, so the three must be changed together. Without a room the first two
            // receive null and the third step is skipped.
            turma->InsertAulaDebug(disc, dia, h, m, sala, fixa);
            disc->InsertAulas(turma, dia, h, m, sala);
            if (sala)
                sala->InsertAulas(turma, disc, dia, h, m);
        }
        // The extra 1 steps over the unmarked hour that ended the block. When m is 0 it still
        // advances by one hour, so the loop cannot stall.
        h += m + 1;
        resto -= m + 1;
    }
}

// Rooms ------------------------------------------------------------------------------------------

SalaHorario* TabHora::GetSalaLivre(DiscAtrib* disc, int dia, int hora, int n) const {
    // Without a solution the answer is null, just as when no room is free, so ProcuraSalaLivre
    // handles both in the same way.
    return m_pSolucao ? m_pSolucao->FindSalaLivre(disc, dia, hora, n) : nullptr;
}

SalaHorario* TabHora::GetSalaLivreEx(DiscAtrib* disc, int dia, int hora, int n,
                                     const std::vector<SalaHorario*>& ocupadas) const {
    return m_pSolucao ? m_pSolucao->FindSalaLivreEx(disc, dia, hora, n, ocupadas) : nullptr;
}

SalaHorario* TabHora::GetMelhorSala(TSala* tipo, int dia, int hora, int n, int alunos) const {
    if (!m_pSolucao)
        return nullptr;
    // A database error is shown here and becomes null, so callers see it as no room found.
    try {
        return m_pSolucao->FindMelhorSala(tipo, dia, hora, n, alunos);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return nullptr;
    }
}

// A subject group --------------------------------------------------------------------------------

namespace {

// Appends item unless the list already holds an equal one, keeping the first occurrence and the
// order. Equality comes from the caller's predicate, not from the pointers, so two objects
// standing for the same class or teacher count once. Null items are dropped.
template <class T, class Igual> void JuntaDistinto(std::vector<T*>& lista, T* item, Igual&& igual) {
    if (!item)
        return;
    for (const T* outro : lista) {
        if (igual(outro, item))
            return;
    }
    lista.push_back(item);
}

} // namespace

// Places a whole group in one action. Unlike InsereAulas, it only records the deletions while it
// asks about the rules, then carries them out together and inserts last. Returns 1 when placed, 0
// otherwise.
int TabHora::InsereAulasEx(CDocumentoHorario* doc, GrupoDisc* grupo, int dia, int hora, int n) {
    if (!grupo || grupo->GetMembros().empty() || !m_pEpoca)
        return 0;
    // A copy of the member list, so the loops below do not depend on the group's own vector while
    // lessons are deleted.
    const std::vector<DiscAtrib*> membros = grupo->GetMembros();
    // The first member decides the length of the run, and that length applies to every member of
    // the group.
    const int span = CalculaSpan(membros.front(), hora, n);
    if (span <= 0)
        return 0;
    if (IsEpocaConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel inserir aulas. "), QStringLiteral("Época Consolidada."));
        return 0;
    }
    // Members can share a class or a teacher; collecting distinct ones avoids asking the same
    // question twice about one timetable.
    std::vector<TurmaHorario*> turmas;
    std::vector<ProfessorHorario*> professores;
    for (DiscAtrib* membro : membros) {
        JuntaDistinto(turmas, membro->GetTurma(),
                      [](const TurmaHorario* a, const TurmaHorario* b) { return a->IsMesmaTurma(b); });
        for (ProfessorHorario* professor : membro->GetProfessores())
            JuntaDistinto(professores, professor, [](const ProfessorHorario* a, const ProfessorHorario* b) {
                return a->IsMesmoProfessor(b);
            });
    }
    // Every grid of the group must have the day.
    for (const TurmaHorario* turma : turmas) {
        if (!turma->GetGrelha()->FindDia(dia))
            return 0;
    }
    // A teacher without the day is dropped from the checks, whereas a class without it has already
    // refused the whole group above.
    std::erase_if(professores, [dia](const ProfessorHorario* p) { return !p->GetGrelha()->FindDia(dia); });

    // Checked before any question, since a single class being edited by another user stops the
    // whole group.
    for (const TurmaHorario* turma : turmas) {
        if (IsTurmaEmUsoPorOutros(turma->GetNome())) {
            ShowNoticeBox(
                QStringLiteral("Não é possivel editar horário da Turma: %1 porque está a ser editado por "
                               "outro utilizador!")
                    .arg(turma->GetNome()));
            return 0;
        }
    }

    // One action: a deletion refused part-way, or a room question refused after the deletions,
    // puts back what was deleted.
    CAccaoHorario accao(this, CAccaoHorario::Recusavel{});
    const Regras r(m_Parametros, m_pEpoca->GetTempos_Hora());
    const ParamOptimizacao& p = r.Parametros();
    // Asks about each timetable of the list that breaks an active rule; false when the user stops.
    auto porCada = [&](const auto& lista, bool activa, auto&& quebra, const char* texto) {
        // An inactive rule returns true without calling quebra, so the predicate costs nothing
        // then.
        if (!activa)
            return true;
        // One question per timetable, naming it, unlike the merged teacher questions of
        // InsereAulas. The first refusal ends the walk.
        for (const auto* horario : lista) {
            if (quebra(horario) && !Continua(QString::fromUtf8(texto).arg(horario->GetNome())))
                return false;
        }
        return true;
    };
    auto porTurma = [&](bool activa, auto&& quebra, const char* texto) {
        return porCada(turmas, activa, quebra, texto);
    };
    if (!porTurma(
            r.Activa(P::PesoTurmaTemposProib),
            [&](const TurmaHorario* t) {
                return t->HasProibicao(dia, hora, span) && !t->IsOcupado(dia, hora, span);
            },
            "Hora(s) proibida(s) da turma: %1.\nQuer continuar ?"))
        return 0;
    if (!porTurma(
            r.ActivaLimite(P::PesoTurmaMaxAulasDia, p.NumTurmaMaxHorasDia),
            [&](const TurmaHorario* t) {
                return t->GetHorasOcupadasDiaCom(dia, hora, span) > r.Unidades(p.NumTurmaMaxHorasDia);
            },
            "Vai ultrapassar o nº máximo de horas por dia na turma: %1.\nQuer continuar ?"))
        return 0;
    // Only the choice is stored. The deletion waits until the remaining rule questions are
    // answered, so a refusal among them has nothing to put back.
    std::vector<TurmaHorario*> apagarTurmas;
    if (r.Activa(P::PesoTurmaAulasSobrepostas)) {
        for (TurmaHorario* turma : turmas) {
            if (!turma->IsOcupado(dia, hora, span))
                continue;
            // Yes marks the class for deletion, No accepts the overlap in that class, and any
            // other answer abandons the whole group.
            const int resposta = AskQuestion(
                QStringLiteral("Aula(s) já inserida(s) na turma: %1.\nQuer apagar ?").arg(turma->GetNome()),
                MB_YESNOCANCEL);
            if (resposta == IDYES)
                apagarTurmas.push_back(turma);
            else if (resposta != IDNO)
                return 0;
        }
    }
    if (!porTurma(
            r.ActivaLimite(P::PesoTurmaMaxAulasSeguidas, p.NumTurmaMaxHorasSeguidas),
            [&](const TurmaHorario* t) {
                return t->CountHorasSeguidas(dia, hora, span) > r.Unidades(p.NumTurmaMaxHorasSeguidas);
            },
            "Vai ultrapassar o nº máximo de horas seguidas por dia na turma: %1.\nQuer continuar ?"))
        return 0;
    if (!porTurma(
            r.Activa(P::PesoTurmaAlmoco),
            [&](const TurmaHorario* t) { return t->FaltaAlmocoCom(dia, hora, span); },
            "Vai ultrapassar o nº mínimo de horas definidas para o período de almoço na turma: %1.\nQuer "
            "continuar ?"))
        return 0;

    // Counterpart of porCada for assignments: the text takes two names, the member's and its
    // class's. nomeMostrado selects GetNome instead of GetDescricao for the first.
    auto porMembro = [&](bool activa, auto&& quebra, const char* texto, bool nomeMostrado) {
        if (!activa)
            return true;
        for (DiscAtrib* membro : membros) {
            // Members without the day are skipped before quebra runs, so the predicates may assume
            // that the day exists.
            if (!membro->GetGrelha()->FindDia(dia) || !quebra(membro))
                continue;
            const QString nome = nomeMostrado ? membro->GetNome() : membro->GetDescricao();
            // Both names go into one arg call, which replaces %1 and %2 in a single pass; a name
            // that itself contains a % marker is therefore not substituted again.
            if (!Continua(QString::fromUtf8(texto).arg(nome, Nome(membro->GetTurma()))))
                return false;
        }
        return true;
    };
    if (!porMembro(
            r.Activa(P::PesoDiscTemposProib),
            [&](DiscAtrib* m) { return m->HasProibicao(dia, hora, span) && !m->IsOcupado(dia, hora, span); },
            "Hora(s) proibida(s) da disciplina %1 da turma %2.\nQuer continuar ?", false))
        return 0;
    if (!porMembro(
            r.Activa(P::PesoDiscAulasMesmaDisc), [&](DiscAtrib* m) { return m->HasAulasDia(dia); },
            "Já existe aulas neste dia da disciplina %1 da turma %2.\nQuer continuar ?", false))
        return 0;
    if (!porMembro(
            r.Activa(P::PesoDiscEspacoAulas),
            [&](DiscAtrib* m) {
                return m->GetViolacoesEspacoDiscHoras(dia, hora, span) >= 1 ||
                       m->GetViolacoesEspacoDiscDias(dia, hora, span) >= 1;
            },
            "Está a violar o critério de espaçamento definido para a disciplina %1 da turma %2.\nQuer "
            "continuar ?",
            false))
        return 0;
    if (!porMembro(
            r.Activa(P::PesoTurmaDiscOpcao),
            [&](DiscAtrib* m) {
                // GetTurma is tested before CheckBlocoContiguo because a member may have no class;
                // such a member does not break this rule.
                return m->IsOpcao() && m->GetTurma() && !m->GetTurma()->CheckBlocoContiguo(dia, hora, span);
            },
            "A disciplina %1 da turma %2 é uma disciplina de opção.\nA(s) hora(s) em que esta disciplina vai "
            "ser colocada não estão correctas.\nQuer continuar ?",
            true))
        return 0;

    auto porProfessor = [&](bool activa, auto&& quebra, const char* texto) {
        return porCada(professores, activa, quebra, texto);
    };
    if (!porProfessor(
            r.Activa(P::PesoDocTemposProib),
            [&](const ProfessorHorario* t) {
                return t->HasProibicao(dia, hora, span) && !t->IsOcupado(dia, hora, span);
            },
            "Hora(s) proibida(s) do docente %1.\nQuer continuar ?"))
        return 0;
    if (!porProfessor(
            r.ActivaLimite(P::PesoDocMaxAulasDia, p.NumDocMaxHorasDia),
            [&](const ProfessorHorario* t) {
                return t->GetHorasOcupadasDiaCom(dia, hora, span) > r.Unidades(p.NumDocMaxHorasDia);
            },
            "Vai ultrapassar o nº máximo de horas por dia no docente %1.\nQuer continuar ?"))
        return 0;
    if (!porProfessor(
            r.ActivaLimite(P::PesoDocMaxAulasSeguidas, p.NumDocMaxHorasSeguidas),
            [&](const ProfessorHorario* t) {
                return t->CountHorasSeguidas(dia, hora, span) > r.Unidades(p.NumDocMaxHorasSeguidas);
            },
            "Vai ultrapassar o nº máximo de horas seguidas por dia no docente %1.\nQuer continuar ?"))
        return 0;
    // One room for the whole group. If the user picks choice 2 for several teachers, the room
    // taken for the last of them remains.
    SalaHorario* sala = nullptr;
    std::vector<ProfessorHorario*> apagarProfessores;
    if (r.Activa(P::PesoDocAulasSobrepostas)) {
        for (ProfessorHorario* professor : professores) {
            // A new list for each teacher, so that the dialog and SalaDaPrimeira see only that
            // teacher's lessons.
            AulaList lista;
            bool temAulas = false, umaAula = true;
            professor->CheckBloco(dia, hora, span, &lista, temAulas, umaAula);
            if (!temAulas)
                continue;
            switch (AskOverlapChoice(umaAula ? OverlapSobrepor : OverlapApagar, Textos(lista))) {
            case 0:
                return 0;
            case 2:
                sala = SalaDaPrimeira(lista);
                break;
            case 3:
                // Only teachers answered with choice 3 are recorded, so the others keep their
                // lessons.
                apagarProfessores.push_back(professor);
                break;
            default:
                ShowErrorBox(OpcaoDesconhecida);
                break;
            }
        }
    }
    if (!porProfessor(
            r.Activa(P::PesoDocAlmoco),
            [&](const ProfessorHorario* t) { return t->FaltaAlmocoCom(dia, hora, span); },
            "Vai ultrapassar o nº mínimo de horas definidas para o período de almoço do docente: "
            "%1.\nQuer continuar ?"))
        return 0;

    // Only now is anything deleted, once every class it reaches has been asked about.
    if (!apagarProfessores.empty() && !PodeApagarAulasProfessores(dia, hora, span, apagarProfessores))
        return 0;
    for (TurmaHorario* turma : apagarTurmas) {
        // Deletes one hour at a time: with hora 3 and span 2 the calls are for hours 3 and 4. A
        // failure at any hour returns before Conclui, which also restores the hours already
        // deleted.
        for (int h = hora; h < hora + span; ++h) {
            if (!ApagaAulas(doc, turma, dia, h, 1, false, true))
                return 0;
        }
    }
    for (ProfessorHorario* professor : apagarProfessores)
        ApagaAulasProfessor(doc, professor, dia, hora, span);
    if (!InsereAulasGrupo(doc, grupo, dia, hora, span, sala))
        return 0;
    accao.Conclui();
    return 1;
}

int TabHora::InsereAulasGrupo(CDocumentoHorario* doc, GrupoDisc* grupo, int dia, int hora, int n,
                              SalaHorario* sala) {
    // The room questions are put while the command is being constructed, so IsCancelado has to be
    // read before the command is registered.
    auto registo = std::make_unique<CCmdInserirGrupoAulas>(this, dia, hora, n, grupo, sala, doc);
    // "Não" to a room question placed nothing: a refusal like any other.
    if (registo->IsCancelado())
        return 0;
    // registo is empty after the move; nothing below may use it.
    AddCmdHorario(std::move(registo));
    UpdateHorarioViews(nullptr);
    return 1;
}
