// Filling a solution from the term's tables, refreshing its lessons from the
// database and passing the term's settings to its timetables.

#include "model/solucao/SolucaoHorario.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/tables/AulaSet.h"
#include "db/tables/DocAtribsSet.h"
#include "db/tables/HFaltaSet.h"
#include "db/tables/ProibSalaSet.h"
#include "db/tables/ProibTurmaSet.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/RelatorioCarga.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ArmazemModelo.h"
#include "model/solucao/LinhasProfessor.h"
#include "platform/MessageHandler.h"

#include <optional>

namespace {

// "Aula fora da grelha" guard: a stored row whose cell the term's grid does not have.
bool ForaDaGrelha(const TemHorario* horario, int dia, int hora) {
    // Cells count from 1 and both upper limits are included: a grid of 5 days and 10 hours takes
    // day 5, hour 10, but refuses day 6 or hour 0.
    return dia < 1 || hora < 1 || dia > horario->GetNumDias() || hora > horario->GetNumHoras();
}

void MostraForaDaGrelha(const QString& turma, int dia, int hora) {
    ShowErrorBox(
        QStringLiteral("Aula fora da grelha horária: %1, dia %2, hora %3.").arg(turma).arg(dia).arg(hora),
        QString(), QString());
}

// Marks a timetable's forbidden hours of one term: a row of type 0 forbids
// its hour, any other row goes to outra; rows outside the grid are passed
// over. A database error is shown.
template <class Set, class Outra>
void LeProibicoes(CADODatabase* db, const QString& filtro, const QVariantList& valores, TemHorario* horario,
                  Outra outra) {
    try {
        Set rs(db);
        rs.SetFilter(filtro, valores);
        rs.Open();
        for (; !rs.IsEof(); rs.MoveNext()) {
            if (ForaDaGrelha(horario, rs.m_Dia, rs.m_Hora))
                continue;
            if (rs.m_TipoHora == 0)
                horario->SetProibicao(rs.m_Dia, rs.m_Hora);
            else
                outra(rs);
        }
    } catch (const CADOException& e) {
        // The marks set before the error stay on the timetable; the caller gets no sign of the
        // failure beyond the message.
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
}

// The label of an assignment row in reports: sigla, lesson-type suffix and division.
QString Rotulo(const QString& sigla, LessonType tipo, int divisao) {
    QString rotulo = sigla + tipo.GetSufixo();
    // Division 0 means an undivided class and adds nothing; division 2 adds " - 2" after the
    // suffix.
    if (divisao > 0)
        rotulo += QStringLiteral(" - %1").arg(divisao);
    return rotulo;
}

} // namespace

// Turns the term's assignment rows into DiscAtrib objects, making a class the first time one of
// its rows needs it. A row that cannot be used goes to erros and is skipped while the rest carry
// on. The result is false without a valid term or database, on a database error, or when Regista
// answers true for a problem; one for which it answers false leaves the result as it was.
bool CSolucaoHorario::CheckAtribuicoesDisciplinas(CRelatorioCarga& erros) {
    const TEpoca* epoca = GetEpoca();
    CADODatabase* db = m_pArmazem ? m_pArmazem->GetDatabase() : nullptr;
    if (!epoca || epoca->GetNumEpoca() < 1 || !db)
        return false;
    bool semNovos = true;
    try {
        CHFaltaSet rs(db);
        rs.SetFilter(QStringLiteral("NumEpoca=?"), {epoca->GetNumEpoca()});
        // Each new assignment takes the class's current GetNumDiscs() as its number, so this sort
        // also decides how the assignments of a class are numbered.
        rs.SetSort(QStringLiteral("Turma, Disciplina, TipoAula, NumDivisao"));
        rs.Open();
        for (; !rs.IsEof(); rs.MoveNext()) {
            const QString nomeTurma = rs.m_Turma;
            TurmaHorario* turma = FindTurmaHorario(nomeTurma);
            if (!turma) {
                Turma* registo = m_pArmazem->GetTurma(nomeTurma);
                if (!registo) {
                    if (erros.Regista(nomeTurma,
                                      QStringLiteral("Turma: %1 inexistente. Tem disciplinas atribuidas.")
                                          .arg(nomeTurma)))
                        semNovos = false;
                    continue;
                }
                // The row loop looks classes up by name, so the new one has to be added to the
                // solution before the next row, or a second timetable would be made for the same
                // class.
                turma = new TurmaHorario(this, registo, epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
                int codigo = 0;
                int ano = 0;
                // The code starts at 0, so a class for which no course is filled in gets a null
                // course instead of a lookup with a meaningless code.
                m_pArmazem->GetCursoTurma(nomeTurma, codigo, ano);
                turma->SetCurso(codigo, codigo >= 1 ? m_pArmazem->GetCurso(codigo) : nullptr, ano);
                AddTurma(turma);
            }
            const QString sigla = rs.m_Disciplina;
            const QString siglaTipo = rs.m_TipoAula;
            const LessonType tipo = LessonType::FromSigla(siglaTipo);
            const int divisao = rs.m_NumDivisao;
            const QString rotulo = Rotulo(sigla, tipo, divisao);
            Disciplina* disciplina = m_pArmazem->GetDisciplina(sigla);
            if (!disciplina) {
                // The key joins the label and the class name, so the same missing subject in two
                // classes counts as two problems.
                if (erros.Regista(rotulo + turma->GetNome(),
                                  QStringLiteral("Disciplina: %1 atribuida à turma %2 mas inexistente.")
                                      .arg(rotulo, turma->GetNome())))
                    semNovos = false;
                continue;
            }
            // A lesson type needs a room type of the subject for it.
            if (tipo.GetCode() >= 1 && !disciplina->GetTipoSala(tipo.GetCode())) {
                if (erros.Regista(rotulo + turma->GetNome(),
                                  QStringLiteral(
                                      "Disciplina: %1 atribuida à turma %2 mas com tipo de aula inexistente.")
                                      .arg(rotulo, turma->GetNome())))
                    semNovos = false;
                continue;
            }
            // The preferred room is looked up among the solution's rooms, so these must be loaded
            // before this runs. An empty name gives no preference.
            const QString siglaSala = rs.m_SalaPreferencial;
            auto* disc = new DiscAtrib(
                this, disciplina, siglaSala.isEmpty() ? nullptr : FindSalaHorario(siglaSala), tipo, divisao,
                rs.m_NumAulas, rs.m_HorasMax, rs.m_AlunosDivisao, turma->GetNumDiscs(),
                epoca->GetNumero_Dias(), epoca->GetNumero_Horas(), turma, rs.m_Opcao > 0, rs.m_NomeTurno, 0);
            turma->AddDiscAtrib(disc);
            disc->SetTurma(turma);
        }
    } catch (const CADOException& e) {
        // What was built from the rows before the error stays in the solution; only the return
        // value tells the caller that the set is incomplete.
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    return semNovos;
}

// Links teachers to assignments that already exist; it makes teachers but neither classes nor
// assignments. It therefore has to run after CheckAtribuicoesDisciplinas, or every row would be
// reported as having no class or subject. Its return value follows the same rule, with Reporta in
// the place of Regista.
bool CSolucaoHorario::CheckAtribuicoesDocentes(CRelatorioCarga& erros) {
    const TEpoca* epoca = GetEpoca();
    CADODatabase* db = m_pArmazem ? m_pArmazem->GetDatabase() : nullptr;
    if (!epoca || epoca->GetNumEpoca() < 1 || !db)
        return false;
    bool semNovos = true;
    // The term's rows of every teacher, read when the first teacher is made.
    std::optional<CLinhasProfessor> linhas;
    try {
        CDocAtribsSet rs(db);
        rs.SetFilter(QStringLiteral("NumEpoca=?"), {epoca->GetNumEpoca()});
        rs.Open();
        for (; !rs.IsEof(); rs.MoveNext()) {
            const QString nomeTurma = rs.m_Turma;
            TurmaHorario* turma = FindTurmaHorario(nomeTurma);
            if (!turma) {
                if (erros.Reporta(nomeTurma, QStringLiteral("Turma: "), nomeTurma,
                                  QStringLiteral(" inexistente. Tem professores atribuidos.")))
                    semNovos = false;
                continue;
            }
            const LessonType tipo = LessonType::FromSigla(rs.m_TipoAula);
            const QString rotulo = Rotulo(rs.m_Disciplina, tipo, rs.m_Turno);
            // Subject, lesson type and division together pick the assignment, so a teacher of one
            // division is not attached to another division of the same subject.
            DiscAtrib* disc = turma->FindDiscNum(rs.m_Disciplina, tipo, rs.m_Turno);
            if (!disc) {
                if (erros.Reporta(
                        rotulo + turma->GetNome(),
                        QStringLiteral("Disciplina %1 da turma %2 atribuida a docente(s), mas inexistente.")
                            .arg(rotulo, turma->GetNome())))
                    semNovos = false;
                continue;
            }
            const int numero = rs.m_NumDoc;
            ProfessorHorario* professor = FindProfessorHorario(numero);
            if (!professor) {
                // A teacher number without a record is reported and the row skipped, so the
                // assignment stays without that teacher.
                Professor* registo = m_pArmazem->GetProfessor(numero);
                if (!registo) {
                    if (erros.Reporta(QString::number(numero),
                                      QStringLiteral("Docente atribuido à disciplina: "), rotulo,
                                      QStringLiteral(" não existe.")))
                        semNovos = false;
                    continue;
                }
                // With his marks, notes, covered times and services: the week's outputs show them.
                if (!linhas) {
                    linhas.emplace();
                    linhas->Le(db, epoca->GetNumEpoca());
                }
                professor = linhas->Cria(this, registo);
                AddProfessor(professor);
            }
            // The link is kept on both sides: the assignment knows its teachers, and the teacher
            // knows the assignment together with his share of it. Changing one side alone would
            // make the two disagree.
            disc->AddProfessor(professor);
            professor->AddDiscAtrib(disc, rs.m_Percentagem);
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    return semNovos;
}

// A lesson is held by its room, its assignment and its class, so all three are cleared together
// and the count of placed lessons goes back to 0. The loaders call this before inserting, because
// otherwise the stored lessons would be added on top of the old ones.
void CSolucaoHorario::RetiraAulasDisc(TurmaHorario* turma, DiscAtrib* disc) {
    disc->RemoveAulasDasSalas();
    disc->RemoveAllAulasETell();
    if (turma)
        turma->RemoveAllAulasDisc(disc);
    disc->SetColocadas(0);
}

// Replaces the whole room list, in the order given, leaving out null entries and rooms not active
// in the term. The old list is cleared first, so without a term the solution ends up with no
// rooms.
void CSolucaoHorario::LoadSalas(const std::vector<Sala*>& salas) {
    ClearSalas();
    const TEpoca* epoca = GetEpoca();
    if (!epoca)
        return;
    for (Sala* sala : salas) {
        if (sala && sala->IsActiveInEpoca(epoca))
            m_Salas.push_back(new SalaHorario(this, sala, epoca->GetNumero_Dias(), epoca->GetNumero_Horas()));
    }
}

// The callback runs before each entry, null ones included, so it is called exactly m_Turmas.size()
// times and can drive a progress count.
void CSolucaoHorario::UpdateTurmas(const std::function<void()>& passo) {
    for (TurmaHorario* turma : m_Turmas) {
        if (passo)
            passo();
        if (turma)
            turma->CheckDuracoes();
    }
}

// Empties every timetable and drops those whose record is gone or not active in the term; without
// a term only a missing record counts. No lessons are loaded here, so the caller has to read them
// again.
void CSolucaoHorario::RefreshTurmas() {
    // Modules point into the lessons about to go; they are rebuilt afterwards.
    DeleteModulos();
    m_bBuilt = false;
    const TEpoca* epoca = GetEpoca();
    // Going backwards keeps the erase harmless to the loop: removing entry 3 of 5 moves only entry
    // 4, which has already been handled.
    for (int i = static_cast<int>(m_Turmas.size()) - 1; i >= 0; --i) {
        TurmaHorario* turma = m_Turmas[static_cast<size_t>(i)];
        if (!turma)
            continue;
        // Classes come before rooms because the assignments take their lessons out of the rooms,
        // which must still exist at this point.
        for (DiscAtrib* disc : turma->GetDiscAtribs())
            RetiraAulasDisc(turma, disc);
        turma->RemoveAllAulas();
        if (!turma->GetTurma() || (epoca && !turma->GetTurma()->IsActiveInEpoca(epoca))) {
            m_Turmas.erase(m_Turmas.begin() + i);
            delete turma;
        }
    }
    // Same backward pass for teachers: the timetable is emptied first, then erased from the list
    // and deleted, since the solution owns it.
    for (int i = static_cast<int>(m_Professores.size()) - 1; i >= 0; --i) {
        ProfessorHorario* professor = m_Professores[static_cast<size_t>(i)];
        if (!professor)
            continue;
        professor->RemoveAllAulas();
        if (!professor->GetProfessor() || (epoca && !professor->GetProfessor()->IsActiveInEpoca(epoca))) {
            m_Professores.erase(m_Professores.begin() + i);
            delete professor;
        }
    }
    // Rooms go last, once no class assignment holds lessons that point to them.
    for (int i = static_cast<int>(m_Salas.size()) - 1; i >= 0; --i) {
        SalaHorario* sala = m_Salas[static_cast<size_t>(i)];
        if (!sala)
            continue;
        sala->RemoveAllAulas();
        if (!sala->GetSala() || (epoca && !sala->GetSala()->IsActiveInEpoca(epoca))) {
            m_Salas.erase(m_Salas.begin() + i);
            delete sala;
        }
    }
}

// Replaces the lessons of one class with the stored ones and then its forbidden hours and choices.
// A row that does not fit is shown, skipped and turns the result false, but the remaining rows are
// still loaded, so false does not mean that the class is empty.
bool CSolucaoHorario::LoadAulasTurma(TurmaHorario* turma, int numEpoca) {
    if (!turma)
        return false;
    // Cleared before reading, so that a lesson deleted from the table also disappears here.
    for (DiscAtrib* disc : turma->GetDiscAtribs())
        RetiraAulasDisc(turma, disc);

    bool resultado = true;
    CADODatabase* db = m_pArmazem ? m_pArmazem->GetDatabase() : nullptr;
    if (db) {
        try {
            CAulaSet aulas(db);
            aulas.SetFilter(QStringLiteral("NumEpoca=? AND Turma=?"), {numEpoca, turma->GetNome()});
            aulas.Open();
            for (; !aulas.IsEof(); aulas.MoveNext()) {
                const QString nomeTurma = aulas.m_Turma;
                // The filter ignores case; the class must match exactly.
                if (nomeTurma != turma->GetNome()) {
                    ShowErrorBox(QStringLiteral("Turma: "), nomeTurma,
                                 QStringLiteral(" inexistente. Tem aulas atribuidas."));
                    resultado = false;
                    continue;
                }
                const QString sigla = aulas.m_Disciplina;
                const LessonType tipo = LessonType::FromSigla(aulas.m_TipoAula);
                const int turno = aulas.m_NumTurno;
                const int dia = aulas.m_Dia;
                const int hora = aulas.m_Hora;
                // The assignment must already be in the class: a lesson row never creates one, it
                // is reported and left out.
                DiscAtrib* disc = turma->FindDiscNum(sigla, tipo, turno);
                if (!disc) {
                    QString rotulo = sigla;
                    if (tipo.GetCode() != 0)
                        rotulo += tipo.GetSufixo();
                    if (turno > 0)
                        rotulo += QStringLiteral(" - %1").arg(turno);
                    ShowErrorBox(QStringLiteral("Disciplina: "), rotulo,
                                 QStringLiteral(" não está atribuida à turma: ") + turma->GetNome() +
                                     QStringLiteral(". Tem aulas atribuidas."));
                    resultado = false;
                    continue;
                }
                // Checked before any insert, so that a cell the class's grid lacks reaches neither
                // the room, the assignment nor the class.
                if (ForaDaGrelha(turma, dia, hora)) {
                    MostraForaDaGrelha(turma->GetNome(), dia, hora);
                    resultado = false;
                    continue;
                }
                // A missing room costs only the room: the lesson still goes into the assignment
                // and the class with a null room, and the result stays true.
                SalaHorario* sala = nullptr;
                const QString siglaSala = aulas.m_Sala;
                if (!siglaSala.isEmpty()) {
                    sala = FindSalaHorario(siglaSala);
                    if (sala)
                        sala->InsertAula(turma, disc, dia, hora);
                    else
                        ShowErrorBox(QStringLiteral("Sala: "), siglaSala,
                                     QStringLiteral(" inexistente atribuida a uma aula da turma: ") +
                                         turma->GetNome() + QStringLiteral(". Aula inserida sem sala."));
                }
                // No module build follows to mark the assignment's own lessons: they take the mark
                // here, or the next write of them (an undo, a copy) would drop it.
                disc->InsertAula(turma, dia, hora, sala, aulas.m_Fixa != 0);
                turma->InsertAula(disc, dia, hora, sala, aulas.m_Fixa != 0);
            }
        } catch (const CADOException& e) {
            // Leaves at once: the rows read so far remain in the class, and its preferences and
            // change flags are not touched.
            ShowErrorBox(e.GetErrorMessage(), QString(), QString());
            return false;
        }
    }

    // LoadProibicoesTurma only adds marks, so the old ones must go first, or a mark deleted from
    // the table would survive the reload.
    turma->ClearPreferencias();
    LoadProibicoesTurma(turma, numEpoca);
    // Done after the inserts and marks, so that anything they flagged is cleared too: the class
    // now shows what is stored and has nothing to save.
    turma->GetGrelha()->ClearAlterado();
    turma->ClearGravar();
    for (DiscAtrib* disc : turma->GetDiscAtribs()) {
        disc->GetGrelha()->ClearAlterado();
        disc->ClearGravar();
    }
    // The modules were built from the lessons just replaced; with the flag down, LimpaViolacoes
    // calls Build() before it uses them.
    m_bBuilt = false;
    return resultado;
}

// Reloads a teacher through his classes, so each class is read whole, including lessons given by
// other teachers. The first class for which LoadAulasTurma answers false, even for a single row
// that does not fit, ends the work, and his own marks are then not reloaded.
bool CSolucaoHorario::LoadAulasProfessor(ProfessorHorario* professor, int numEpoca) {
    if (!professor)
        return false;
    QList<TurmaHorario*> turmas;
    professor->GetTurmas(turmas);
    for (TurmaHorario* turma : turmas) {
        if (!LoadAulasTurma(turma, numEpoca))
            return false;
    }
    // Old marks go first, because the reload applies only those found in the table.
    professor->ClearPreferencias();
    LoadProibicoesProfessor(professor, numEpoca);
    return true;
}

// Reads the stored lessons of one room into the classes that use it. Unlike LoadAulasTurma it
// shows no message for a row it leaves out, and it does not catch a CADOException from reading the
// lessons: that goes to the caller. It returns false only when the room or the database is
// missing.
bool CSolucaoHorario::LoadAulasSala(const QString& siglaSala, int numEpoca) {
    SalaHorario* sala = FindSalaHorario(siglaSala);
    CADODatabase* db = m_pArmazem ? m_pArmazem->GetDatabase() : nullptr;
    if (!sala || !db)
        return false;
    CAulaSet aulas(db);
    aulas.SetFilter(QStringLiteral("NumEpoca=? AND Sala=?"), {numEpoca, siglaSala});
    aulas.SetSort(QStringLiteral("Turma, Disciplina, TipoAula"));
    aulas.Open();
    const DiscAtrib* anterior = nullptr;
    for (; !aulas.IsEof(); aulas.MoveNext()) {
        TurmaHorario* turma = FindTurmaHorario(aulas.m_Turma);
        // A class with a window open keeps what its window shows.
        if (!turma || IsTurmaAberta(turma))
            continue;
        DiscAtrib* disc =
            turma->FindDiscNum(aulas.m_Disciplina, LessonType::FromSigla(aulas.m_TipoAula), aulas.m_NumTurno);
        const int dia = aulas.m_Dia;
        const int hora = aulas.m_Hora;
        // A lesson whose assignment is gone, or outside the grid, is left out.
        if (!disc || ForaDaGrelha(turma, dia, hora))
            continue;
        if (disc != anterior)
            RetiraAulasDisc(turma, disc);
        anterior = disc;
        sala->InsertAula(turma, disc, dia, hora);
        disc->InsertAula(turma, dia, hora, sala, false);
        turma->InsertAula(disc, dia, hora, sala, aulas.m_Fixa != 0);
    }
    // The room's own marks are replaced in the same way as a class's: cleared first, then read for
    // the term.
    sala->ClearPreferencias();
    LoadProibicoesSala(sala, numEpoca);
    // The lessons changed, so modules built from the earlier ones may no longer be used.
    m_bBuilt = false;
    return true;
}

// Type 0 becomes a forbidden hour inside LeProibicoes; any other type arrives in the lambda and is
// kept as a choice with its value. Marks already on the class stay, so a full reload has to clear
// them beforehand, as LoadAulasTurma does.
void CSolucaoHorario::LoadProibicoesTurma(TurmaHorario* turma, int numEpoca) {
    CADODatabase* db = m_pArmazem ? m_pArmazem->GetDatabase() : nullptr;
    if (!turma || !db)
        return;
    LeProibicoes<CProibTurmaSet>(
        db, QStringLiteral("NumEpoca=? AND Turma=?"), {numEpoca, turma->GetNome()}, turma,
        [turma](const CProibTurmaSet& rs) { turma->SetEscolha(rs.m_Dia, rs.m_Hora, rs.m_TipoHora); });
}

// Teachers do not go through LeProibicoes: their rows are read by CLinhasProfessor and applied
// only if that read succeeds, so a failed read puts no partial set of marks on the teacher.
void CSolucaoHorario::LoadProibicoesProfessor(ProfessorHorario* professor, int numEpoca) {
    CADODatabase* db = m_pArmazem ? m_pArmazem->GetDatabase() : nullptr;
    if (!professor || !professor->GetProfessor() || !db)
        return;
    CLinhasProfessor linhas;
    if (linhas.LeMarcas(db, numEpoca, professor->GetNumero()))
        linhas.Aplica(professor, GetEpoca());
}

// Type 0 still forbids the hour through LeProibicoes, so RepoeMarca receives only the other types,
// together with the text of the occupation.
void CSolucaoHorario::LoadProibicoesSala(SalaHorario* sala, int numEpoca) {
    CADODatabase* db = m_pArmazem ? m_pArmazem->GetDatabase() : nullptr;
    if (!sala || !db)
        return;
    LeProibicoes<CProibSalaSet>(
        db, QStringLiteral("NumEpoca=? AND Sala=?"), {numEpoca, sala->GetNome()}, sala,
        // As the load reads them: a negative type is a preference level, not a reservation.
        [sala](const CProibSalaSet& rs) {
            sala->RepoeMarca(rs.m_Dia, rs.m_Hora, rs.m_TipoHora, Texto(rs.m_OcupacaoTexto));
        });
}

// Copies the stored print flag of classes, teachers and rooms into their changed flag. A row whose
// owner is not in the solution is passed over, and a timetable without a row keeps the flag it
// had.
void CSolucaoHorario::LoadFlagsImpressao() {
    CADODatabase* db = m_pArmazem ? m_pArmazem->GetDatabase() : nullptr;
    const TEpoca* epoca = GetEpoca();
    if (!db || !epoca)
        return;
    // Reads (key, Impressao) of one legend table and hands each row to aplica.
    auto le = [db, epoca](const QString& tabela, const QString& chave, auto&& aplica) {
        CADORecordset rs(db);
        // Table and column names cannot be bound as query parameters, so they are put into the
        // text; they come only from the literals below, while the term number is bound.
        rs.Open(QStringLiteral("SELECT %1, Impressao FROM %2 WHERE NumEpoca=?").arg(chave, tabela),
                QVariantList{epoca->GetNumEpoca()});
        for (; !rs.IsEof(); rs.MoveNext()) {
            // Declared inside the loop, so that a field giving no value cannot take over the one
            // of the previous row.
            QVariant valor;
            bool impressao = false;
            rs.GetFieldValue(chave, valor);
            rs.GetFieldValueBool(QStringLiteral("Impressao"), impressao);
            aplica(valor, impressao);
        }
        rs.Close();
    };
    // One try covers the three reads: an error in the first table also skips the other two, while
    // flags already set stay.
    try {
        le(QStringLiteral("LegendaTurmas"), QStringLiteral("Turma"),
           [this](const QVariant& v, bool impressao) {
               if (TurmaHorario* turma = FindTurmaHorario(v.toString()))
                   turma->SetAlterado(impressao);
           });
        le(QStringLiteral("ObservacoesDocente"), QStringLiteral("NumDoc"),
           [this](const QVariant& v, bool impressao) {
               if (ProfessorHorario* professor = FindProfessorHorario(v.toInt()))
                   professor->SetAlterado(impressao);
           });
        le(QStringLiteral("LegendaSalas"), QStringLiteral("Sala"), [this](const QVariant& v, bool impressao) {
            if (SalaHorario* sala = FindSalaHorario(v.toString()))
                sala->SetAlterado(impressao);
        });
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
}

// Marks everything as saved without writing anything. Each timetable has two signs of change, the
// one on its grid and the one for saving, and both must be cleared, also in the assignments, which
// have grids of their own.
void CSolucaoHorario::LimpaAlteracoes() {
    for (TurmaHorario* turma : m_Turmas) {
        if (!turma)
            continue;
        turma->GetGrelha()->ClearAlterado();
        turma->ClearGravar();
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            if (!disc)
                continue;
            disc->GetGrelha()->ClearAlterado();
            disc->ClearGravar();
        }
    }
    for (ProfessorHorario* professor : m_Professores) {
        if (!professor)
            continue;
        professor->GetGrelha()->ClearAlterado();
        // Not every teacher has a support grid, so the pointer is checked before use.
        if (professor->GetGrelhaApoio())
            professor->GetGrelhaApoio()->ClearAlterado();
        professor->ClearGravar();
    }
    for (SalaHorario* sala : m_Salas) {
        if (!sala)
            continue;
        sala->GetGrelha()->ClearAlterado();
        sala->ClearGravar();
    }
}

// Hands the term's lunch settings to classes and teachers; rooms get none. Without a term the
// earlier settings stay.
void CSolucaoHorario::AplicaDefinicoesEpoca() {
    const TEpoca* epoca = GetEpoca();
    if (!epoca)
        return;
    for (TurmaHorario* turma : m_Turmas) {
        if (turma)
            turma->SetAlmoco(epoca->GetInicio_Almoco(), epoca->GetFim_Almoco(), epoca->GetDuracao_Almoco());
    }
    for (ProfessorHorario* professor : m_Professores) {
        if (professor)
            professor->SetAlmoco(epoca->GetInicio_Almoco(), epoca->GetFim_Almoco(),
                                 epoca->GetDuracao_Almoco());
    }
}

// Makes the hours the term does not mark into intervals on every timetable. It sets and also
// clears, so it can be repeated after the term's hours change: if only hour 5 is unmarked, hour 5
// becomes an interval and an earlier interval at hour 6 is removed.
void CSolucaoHorario::MarcaHorasInactivas() {
    const TEpoca* epoca = GetEpoca();
    if (!epoca)
        return;
    auto marca = [epoca](TemHorario* horario) {
        if (!horario)
            return;
        for (int h = 1; h <= epoca->GetNumero_Horas(); ++h) {
            if (epoca->IsHoraMarcada(h))
                horario->ClearIntervalo(h);
            else
                horario->SetIntervalo(h);
        }
    };
    for (TurmaHorario* turma : m_Turmas)
        marca(turma);
    for (ProfessorHorario* professor : m_Professores)
        marca(professor);
    for (SalaHorario* sala : m_Salas)
        marca(sala);
}

// Gives a single timetable the settings that the methods above give to all. It only sets intervals
// and never clears one, so it suits a timetable that has none yet; with almoco false the lunch is
// left alone.
void CSolucaoHorario::PreparaHorario(TemHorario* horario, const TEpoca* epoca, bool almoco) {
    if (!horario || !epoca)
        return;
    if (almoco)
        horario->SetAlmoco(epoca->GetInicio_Almoco(), epoca->GetFim_Almoco(), epoca->GetDuracao_Almoco());
    for (int h = 1; h <= epoca->GetNumero_Horas(); ++h) {
        if (!epoca->IsHoraMarcada(h))
            horario->SetIntervalo(h);
    }
}

// Assignments have grids of their own and must be resized along with their class, or the same cell
// could exist in one and not in the other. ForaDaGrelha asks the timetable for its size, so later
// loads follow the new limits.
void CSolucaoHorario::SetDimensao(int dias, int horas) {
    for (TurmaHorario* turma : m_Turmas) {
        if (!turma)
            continue;
        turma->SetDimensao(dias, horas);
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            if (disc)
                disc->SetDimensao(dias, horas);
        }
    }
    for (ProfessorHorario* professor : m_Professores) {
        if (professor)
            professor->SetDimensao(dias, horas);
    }
    for (SalaHorario* sala : m_Salas) {
        if (sala)
            sala->SetDimensao(dias, horas);
    }
}

// Undoes the lunch part of AplicaDefinicoesEpoca for the same two kinds of timetable.
void CSolucaoHorario::ClearAlmocos() {
    for (TurmaHorario* turma : m_Turmas) {
        if (turma)
            turma->ClearAlmoco();
    }
    for (ProfessorHorario* professor : m_Professores) {
        if (professor)
            professor->ClearAlmoco();
    }
}

// Writes classes, then teachers, then rooms, and returns true only if no write failed. Timetables
// that are null, have no record or are inactive in the term are not failures: they are skipped and
// raise m_bNecessitaReconstrucao, so true does not mean that every timetable was written.
bool CSolucaoHorario::GravaHorarios(ArmazemModelo* armazem, const TEpoca* epoca) {
    // A written solution has no modules, whatever the writes give (a saver's error may end the
    // write here).
    DeleteModulos();
    // Lowered together with the modules even when the arguments are null and nothing gets written,
    // so the flag never claims modules that were just deleted.
    m_bBuilt = false;
    if (!armazem || !epoca)
        return false;
    // The first timetable that is not written ends the write: the store rolls back what the
    // others wrote, so going on would only repeat the failure (and its wait) for every one.
    for (TurmaHorario* turma : m_Turmas) {
        if (turma && turma->GetTurma() && turma->GetTurma()->IsActiveInEpoca(epoca)) {
            if (!armazem->GravaHorarioTurma(turma, epoca))
                return false;
        } else {
            // The solution holds a class that does not belong to the term being written, so it is
            // flagged for rebuilding instead of stopping the write.
            m_bNecessitaReconstrucao = true;
        }
    }
    for (ProfessorHorario* professor : m_Professores) {
        if (professor && professor->GetProfessor() && professor->GetProfessor()->IsActiveInEpoca(epoca)) {
            if (!armazem->GravaHorarioProfessor(professor, epoca))
                return false;
        } else {
            m_bNecessitaReconstrucao = true;
        }
    }
    for (SalaHorario* sala : m_Salas) {
        if (sala && sala->GetSala() && sala->GetSala()->IsActiveInEpoca(epoca)) {
            if (!armazem->GravaHorarioSala(sala, epoca))
                return false;
        } else {
            m_bNecessitaReconstrucao = true;
        }
    }
    return true;
}
