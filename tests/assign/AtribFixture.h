/*
 * Builds a small school in a temporary database, opens it in a TabHora, loads a CAtribDoc on top,
 * and turns both the file and the live objects into sorted text that tests can compare. SetUp
 * writes the rows, Abre reads them into the store, and Carrega moves the timetables into the
 * document. Rows a test adds with Exec or Linha must therefore come before Abre if the model is to
 * hold them. Dump, Count and Scalar look at the file, Impressao at the objects in memory, and
 * ImpressaoRelida at what a fresh load makes of the file.
 */
#pragma once

#include "store/LinhasTabela.h"
#include "support/QtPrintTo.h"
#include "support/RecordingMessageHandler.h"
#include "support/SchoolDatabase.h"

#include "assign/AtribDoc.h"
#include "db/DatabaseSchema.h"
#include "model/AulaApoio.h"
#include "model/AulaPrf.h"
#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/EspacoDiscEx.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

#include <QDate>
#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <ostream>

// The school of the assignment tests, written row by row: term 1 ("T1") of 5 days x 6 teaching slots
// at 2 time units per hour; rooms S1 and S2; teachers 1 Ana Silva (0.5 contracted hours), 2 Bruno
// Costa, 3 Carla Dias; subjects MAT, POR, EDV; classes 10A, 10B (no assignment) and 11A.
//   10A: MAT (T) by 1, placed on day 1 hours 1-2 (S1, fixed) and day 3 hours 1-2 (S1); POR (T) by 2,
//        placed on day 2 hours 3-4 (S2); EDV (T) by 3, not placed. POR and EDV (4 weekly hours each)
//        form the group "Grupo d'Artes" (same room). Director 3, first secretary 2, room S1, order 1;
//        course 1, year 10.
//   11A: MAT (T) by 1 on day 2 hours 1-2 (S1); POR (T) by 2. Director 1, order 2.
// The other assignments have 2 weekly hours; each has 2 lessons. Spacing rule 1 joins the two MAT
// (1 day, 2 hours, same subject). Teacher 2 has a support lesson, the classes, teachers 1 and 3,
// EDV and both rooms have marks, the legends and notes have positions and print flags, some set
// and some not. The solution also holds an empty timetable of 10B.
// The values of an assignment as the dialogs give them.
inline CAtribDoc::SValores Valores(double horas, int numAulas, int alunos = 25) {
    // Only these three fields are set; the others keep what SValores gives them. The default of 25
    // students equals what Atribuicao writes, so Valores(2, 2) agrees with the stored row of MAT
    // in 10A on all three.
    CAtribDoc::SValores v;
    v.horas = horas;
    v.numAulas = numAulas;
    v.alunos = alunos;
    return v;
}

// Base is a parameter so that the same school can sit on another gtest fixture; AtribTest is the
// plain case. Base must have SetUp and TearDown that can be called from here.
template <class Base> class EscolaAtrib : public Base {
protected:
    // The base goes first, so whatever it prepares is ready when the rows are written. The store
    // is not opened here, which leaves each test free to change rows before calling Abre.
    void SetUp() override {
        Base::SetUp();
        Escola();
    }

    // The document goes before the store because it was loaded from the store and works on objects
    // that came from its solution. Both resets do nothing when a test never called Abre or
    // Carrega.
    void TearDown() override {
        doc.reset();
        tab.reset();
        // Printing after the resets lets messages raised while the document and the store are
        // destroyed appear too. The this-> is needed because Base is a template parameter, so an
        // inherited name is not looked up without it.
        if (this->HasFailure())
            std::cerr << "Caixas:\n  " << recorder->errors.join(QStringLiteral("\n  ")).toStdString() << '\n';
        Base::TearDown();
    }

    // The SQL is read as UTF-8, so accented text may stand in it directly. Values are bound to the
    // ? marks in order.
    void Exec(const char* sql, const QVariantList& values = QVariantList()) {
        school.db->Execute(QString::fromUtf8(sql), values);
    }
    // Builds one INSERT from a list of column names separated by blanks. With "Sigla Tipo" the
    // statement reads INSERT INTO Salas ([Sigla],[Tipo]) VALUES (?,?). The values must follow the
    // order of the columns and match them in number; nothing here checks it.
    void Linha(const char* table, const char* columns, const QVariantList& values) {
        // Splits at each single blank and keeps empty parts, so a doubled blank would give a
        // column with no name. Lists spread over several literals need the blank at the end of
        // each piece, or two names would run together.
        QStringList cols = QString::fromLatin1(columns).split(QLatin1Char(' '));
        QStringList marks;
        for (QString& c : cols) {
            // The brackets let names such as 1Sec and 2Sec through, which begin with a digit and
            // would not parse as plain SQL names.
            c = QLatin1Char('[') + c + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        school.db->Execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QString::fromLatin1(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
    }
    // horas weekly hours in two lessons of equal length.
    void Atribuicao(const char* turma, const char* disc, int docente, int horas = 2, int px = 1, int py = 1,
                    int impressao = 0) {
        // The assignment row comes first, and the duration, teacher and legend rows repeat its
        // key: term, class, subject, type and division. A change to one key must be made in all
        // four.
        Linha("AtribuicaoDisciplinas",
              "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax HorasDadas AlunosDivisao "
              "SalaPreferencial "
              "NumAulas Opcao NomeTurno",
              {1, turma, disc, "Teo", 0, static_cast<double>(horas), 0, 25, "", 2, 0, ""});
        // The duration is in time units and equals horas only because of the numbers chosen: horas
        // / 2 lessons * 2 units per hour = horas. So 2 weekly hours give two lessons of 2 units,
        // and 4 give two of 4. With another number of lessons or units per hour this needs a real
        // calculation.
        for (int i = 1; i <= 2; ++i)
            Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
                  {1, turma, disc, "Teo", 0, i, horas});
        // Passing 0 as docente leaves the assignment without a teacher row.
        if (docente > 0)
            Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
                  {1, turma, disc, "Teo", 0, docente, 100});
        Linha("LegendaDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao Px Py Impressao",
              {1, turma, disc, "Teo", 0, px, py, impressao});
    }
    // Writes two consecutive slots, one row each, whatever the duration of the assignment: hora 3
    // fills hours 3 and 4. With 6 slots a day, hora can be 5 at most.
    void Aulas(const char* turma, const char* disc, int dia, int hora, const char* sala, int fixa) {
        for (int h = hora; h < hora + 2; ++h)
            Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
                  {1, turma, disc, "Teo", 0, dia, h, sala, fixa});
    }

    // Rows are written after the ones they refer to: room types before rooms, categories before
    // teachers, classes and subjects before assignments, and assignments before groups, rules and
    // marks. Keep this order when adding rows.
    void Escola() {
        // The date is stored as a count of days from the zero day of OLE Automation dates, here
        // 45551.
        const int inicio = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2024, 9, 16)));
        Linha("Epocas",
              "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas Tempos_Hora IndiceTabNomeDias "
              "IndiceTabNomeHoras "
              "IndiceTabNomeHorasExtra Consolidada Visivel IDPai Inicio_Almoco Fim_Almoco Duracao_Almoco",
              {1, "T1", inicio, 5, 6, 2.0, 1, 1, 1, 0, 1, 0, 0, 0, 0});
        for (int d = 1; d <= 5; ++d)
            Linha("Dias", "NumEpoca NumDia NomeDia", {1, d, QStringLiteral("D%1").arg(d)});
        for (int h = 1; h <= 6; ++h)
            Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {1, h, QStringLiteral("H%1").arg(h), 1});
        Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 1, "Apoio"});
        // An UPDATE changes nothing in an empty table, so the row of Definicoes has to be there
        // already when this runs.
        Exec("UPDATE Definicoes SET EpocaInicio=?", {1});
        Linha("TiposSala", "Sigla Descricao", {"N", "Normal"});
        Linha("Salas", "Sigla Tipo Capacidade", {"S1", "N", 30});
        Linha("Salas", "Sigla Tipo Capacidade", {"S2", "N", 30});
        Linha("Categorias", "Sigla Descricao Max_Horas_Dia Numero_Max_Horas", {"C", "Categoria", 8.0, 22.0});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {1, "AS", "Ana Silva", "C", 0.5});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {2, "BC", "Bruno Costa", "C", 22.0});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {3, "CD", "Carla Dias", "C", 22.0});
        for (const char* d : {"MAT", "POR", "EDV"})
            Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
                  {d, d, 1, 0, "N"});
        Linha("Cursos", "Codigo Sigla Designacao", {1, "CT", "Ciências"});
        for (const char* t : {"10A", "10B", "11A"})
            Linha("Turmas", "Sigla Titulo", {t, t});
        Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 1, "10A", 10});

        // The last four arguments are weekly hours, legend x, legend y and print flag: MAT of 10A
        // has 2 hours, position 2,3 and is printed. Calls that stop earlier get 2 hours, position
        // 1,1 and no printing.
        Atribuicao("10A", "MAT", 1, 2, 2, 3, 1);
        Atribuicao("10A", "POR", 2, 4, 1, 1, 0);
        Atribuicao("10A", "EDV", 3, 4);
        Atribuicao("11A", "MAT", 1, 2, 1, 1, 1);
        Atribuicao("11A", "POR", 2);
        Aulas("10A", "MAT", 1, 1, "S1", 1);
        Aulas("10A", "MAT", 3, 1, "S1", 0);
        Aulas("10A", "POR", 2, 3, "S2", 0);
        Aulas("11A", "MAT", 2, 1, "S1", 0);
        for (const char* d : {"POR", "EDV"})
            Linha("AgrupamentoDisciplinas",
                  "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
                  {1, "Grupo d'Artes", "10A", d, "Teo", 0, 1});
        for (const char* t : {"10A", "11A"})
            Linha("EspacamentoDisciplinasEx",
                  "NumEpoca NumEspaco Turma Disciplina TipoAula Turno EspacoDias EspacoHoras SoTurma Almoco "
                  "MesmaDisciplina",
                  {1, 1, t, "MAT", "Teo", 0, 1, 2, 0, 0, 1});
        Linha("DirectorTurma", "NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem", {1, "10A", 3, 2, 0, "S1", 1});
        Linha("DirectorTurma", "NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem", {1, "11A", 1, 0, 0, "", 2});
        Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {1, "10A", 2, 3, 1});
        Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {1, "11A", 1, 1, 0});
        Linha("AulasApoio", "NumEpoca NumDoc Dia Hora HoraExtra", {1, 2, 5, 6, 1});
        // The apostrophe here and in "Grupo d'Artes" goes in as a bound value. SQL put together by
        // pasting such text between quotes would break on it, so these rows exercise that case.
        Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario Px Py HorasDadas Impressao",
              {1, 1, "l'aula", 1, 2, 0.0, 1});
        Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario Px Py HorasDadas Impressao",
              {1, 2, "", 1, 1, 0.0, 1});
        Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario Px Py HorasDadas Impressao",
              {1, 3, "", 1, 1, 0.0, 0});
        Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "10A", 5, 6, 0});
        Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "11A", 4, 1, 2});
        Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 3, 1, 1, 0});
        Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 1, 4, 6, 1});
        Linha("ProibicaoDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao Dia Hora TipoHora",
              {1, "10A", "EDV", "Teo", 0, 5, 5, 0});
        Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S1", 1, 6, 0, ""});
        Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S2", 2, 6, 0, ""});
    }

    // Every service of every teacher timetable of the solution, "teacher:key=hours", sorted.
    static QStringList Servicos(const TabHora* t) {
        // Keys and hours are two parallel lists, matched by index. The sort is by text, so the
        // result does not depend on the order of teachers or services, and a teacher 10 would come
        // before teacher 2.
        QStringList s;
        for (const ProfessorHorario* p : t->GetSolucao()->GetProfessores())
            for (size_t i = 0; i < p->GetServicoChaves().size(); ++i)
                s << QStringLiteral("%1:%2=%3")
                         .arg(p->GetNumero())
                         .arg(p->GetServicoChaves()[i])
                         .arg(p->GetServicoHoras()[i]);
        s.sort();
        return s;
    }

    // Opens the store on the school, with the empty timetable of 10B in its solution; the hours
    // given of the notes as the program computes them.
    TabHora* Abre() {
        // The constructor reads the file, so rows changed afterwards do not reach this store.
        // Calling Abre again replaces the store, and pointers taken from the old one are lost.
        tab = std::make_unique<TabHora>(school.path, QDir::tempPath());
        CSolucaoHorario* sol = tab->GetSolucao();
        // 10B has no assignments in the file, so its timetable is added by hand. The 5 and 6 must
        // equal the days and hours of the term written in Escola.
        sol->AddTurma(new TurmaHorario(sol, tab->GetTurma(QStringLiteral("10B")), 5, 6));
        // Replaces the 0.0 that Escola wrote with the computed figure, rounded to two decimals:
        // 1.666 becomes 166.6, then 167, then 1.67. Only the file changes; the open store has
        // already read its notes.
        for (const ProfessorHorario* p : sol->GetProfessores())
            Exec("UPDATE ObservacoesDocente SET HorasDadas=? WHERE NumEpoca=1 AND NumDoc=?",
                 {std::round(p->GetHorasExtra() * 100.0) / 100.0, p->GetNumero()});
        return tab.get();
    }
    // The store opened and the document loaded on every timetable, in edit mode.
    CAtribDoc* Carrega(CLink* link = nullptr) {
        // A store the test already opened is kept, so timetables or text taken from it before the
        // load can still be compared afterwards.
        if (!tab)
            Abre();
        doc = std::make_unique<CAtribDoc>();
        // The two null lists mean no restriction. A test that wants only some classes calls
        // LoadAtribuicoes itself. Loading takes the class timetables, groups and rules out of the
        // solution until the document is closed.
        doc->LoadAtribuicoes(tab.get(), link, nullptr, nullptr);
        // This is a switch, not a setting: a second call would leave edit mode again.
        doc->AlternaModo();
        // Drops the messages of opening and loading, so a test sees only what its own steps cause.
        // A test about load messages must do the load itself instead of calling Carrega.
        recorder->errors.clear();
        return doc.get();
    }

    // Every row of every table of the file, table by table.
    QStringList Dump() const {
        // Each row is prefixed with its table name, so equal rows of two tables stay apart and a
        // difference tells where it arose.
        QStringList linhas;
        for (const STableDef& t : CDatabaseSchema::PermanentTables())
            for (const QString& l : Linhas(school.db.get(), t.name))
                linhas << t.name + QLatin1Char(':') + l;
        return linhas;
    }
    // The lines only one of the two has: "-" the first's, "+" the second's.
    static QStringList Diferencas(const QStringList& antes, const QStringList& depois) {
        // The :: is essential: without it the name would find this same member first, and the
        // function would call itself without end.
        return ::Diferencas(antes, depois);
    }
    // Takes the text of Impressao, which has one object per line, so the result names the objects
    // that changed.
    static QStringList Diferencas(const QString& antes, const QString& depois) {
        return Diferencas(antes.split(QLatin1Char('\n')), depois.split(QLatin1Char('\n')));
    }

    // The default condition is true for every row, so a call with just a table counts all of it.
    long long Count(const QString& table, const QString& where = QStringLiteral("1=1"),
                    const QVariantList& params = QVariantList()) const {
        return school.Count(table, where, params);
    }
    QVariant Scalar(const QString& sql, const QVariantList& params = QVariantList()) const {
        return school.Scalar(sql, params);
    }

    // The model as text: every class with assignments, every teacher with something a load would
    // read, the groups and rules with members, the rooms' lessons; of the document and the solution
    // together.
    static QString Impressao(const std::vector<TurmaHorario*>& turmas,
                             const std::vector<ProfessorHorario*>& profs,
                             const std::vector<GrupoDisc*>& grupos, const std::vector<EspacoDiscEx*>& espacos,
                             const std::vector<SalaHorario*>& salas) {
        // Lists only slots with a non-zero choice or a prohibition, as day.hour=choice plus P when
        // prohibited. Day 5 hour 6 with choice 0 and a prohibition gives "5.6=0P"; a slot with
        // neither is left out. Days and hours count from 1.
        auto marcas = [](const TemHorario* h) {
            QStringList m;
            for (int d = 1; d <= h->GetNumDias(); ++d)
                for (int g = 1; g <= h->GetNumHoras(); ++g)
                    if (h->GetEscolha(d, g) || h->IsProibida(d, g))
                        m << QStringLiteral("%1.%2=%3%4")
                                 .arg(d)
                                 .arg(g)
                                 .arg(h->GetEscolha(d, g))
                                 .arg(h->IsProibida(d, g) ? QStringLiteral("P") : QString());
            return m.join(QLatin1Char(','));
        };
        // A missing director, room or class becomes "-", so the callers below need no null checks.
        auto nome = [](const TemHorario* h) { return h ? h->GetNome() : QStringLiteral("-"); };
        // The kind of lesson decides what follows the subject. At 1,1 a fixed MAT (T) in S1 reads
        // "1.1:MAT (T)@S1F" in the grid of a class, while a teacher's lesson adds room and class,
        // as in "@S1/10A", and a room's only the class.
        auto aulas = [&](const GrelhaSemanal* g) {
            QStringList a;
            g->ForEachAula([&](int d, int h, const Aula* aula) {
                QString t = QStringLiteral("%1.%2:%3").arg(d).arg(h).arg(nome(aula->GetDiscAtrib()));
                if (const auto* at = dynamic_cast<const AulaTurma*>(aula))
                    t += QLatin1Char('@') + nome(at->GetSala()) +
                         (at->IsFixa() ? QStringLiteral("F") : QString());
                if (const auto* ap = dynamic_cast<const AulaPrf*>(aula))
                    t += QLatin1Char('@') + nome(ap->GetSala()) + QLatin1Char('/') + nome(ap->GetTurma());
                if (const auto* as = dynamic_cast<const AulaSala*>(aula))
                    t += QLatin1Char('/') + nome(as->GetTurma());
                if (const auto* apoio = dynamic_cast<const AulaApoio*>(aula))
                    t += QStringLiteral("apoio%1").arg(apoio->GetCodigo());
                a << t;
            });
            // Sorted as text, so the order in which the grid visits its lessons does not matter.
            a.sort();
            return a.join(QLatin1Char(','));
        };
        QStringList linhas;
        for (const TurmaHorario* t : turmas) {
            // Leaves out 10B, whose timetable Abre adds only in memory. Without this, a fresh load
            // of the file could not match the live model.
            if (t->GetNumDiscs() == 0)
                continue;
            // Each arg call fills the lowest markers still open, and one with several texts fills
            // that many at once. The calls must therefore stay in the order of the numbers in the
            // pattern.
            linhas << QStringLiteral("T %1 dir=%2,%3,%4 sala=%5 ordem=%6 curso=%7/%8 marcas=%9 aulas=%10")
                          .arg(t->GetNome(), nome(t->GetDirector()), nome(t->GetSecretario1()),
                               nome(t->GetSecretario2()), nome(t->GetSalaReuniao()))
                          .arg(t->GetOrdem())
                          .arg(t->GetCodigoCurso())
                          .arg(t->GetAnoCurso())
                          .arg(marcas(t), aulas(t->GetGrelha()));
            for (const DiscAtrib* d : t->GetDiscAtribs()) {
                // Durations, teachers and rules keep the order of the model, unlike the sorted
                // lists elsewhere, so a mere change of order shows up as a difference.
                QStringList duracoes;
                for (unsigned u : d->GetDuracoes())
                    duracoes << QString::number(u);
                QStringList docentes;
                for (const ProfessorHorario* p : d->GetProfessores())
                    docentes << QStringLiteral("%1:%2").arg(p->GetNumero()).arg(p->GetHorasDisc(d));
                QStringList regras;
                for (const EspacoDiscEx* e : d->GetEspacosDiscEx())
                    regras << QString::number(e->GetNumero());
                int px = 0;
                int py = 0;
                d->GetPosicaoLegenda(px, py);
                linhas << QStringLiteral(
                              "D %1/%2 div=%3 h=%4 n=%5 al=%6 op=%7 sala=%8 dur=%9 doc=%10 grupo=%11 "
                              "regras=%12 leg=%13,%14 marcas=%15 aulas=%16")
                              .arg(t->GetNome(), d->GetNome())
                              .arg(d->GetNumDivisao())
                              .arg(d->GetHorasMax())
                              .arg(d->GetNumAulas())
                              .arg(d->GetAlunos())
                              .arg(d->IsOpcao())
                              .arg(nome(d->GetSalaPreferencial()), duracoes.join(QLatin1Char(',')),
                                   docentes.join(QLatin1Char(',')),
                                   d->GetGrupo() ? d->GetGrupo()->GetNome() : QStringLiteral("-"),
                                   regras.join(QLatin1Char(',')))
                              .arg(px)
                              .arg(py)
                              .arg(marcas(d), aulas(d->GetGrelha()));
            }
        }
        for (const ProfessorHorario* p : profs) {
            // A teacher is skipped only when all three are empty, so teacher 2 would stay for the
            // support lesson alone. A note or a mark by itself does not keep a teacher in the
            // text.
            if (p->GetNumDiscs() == 0 && p->GetNumServicos() == 0 &&
                p->GetGrelhaApoio()->GetNumAulasColocadas() == 0)
                continue;
            QStringList discs;
            for (const DiscAtrib* d : p->GetDiscAtribs())
                discs << QStringLiteral("%1@%2:%3")
                             .arg(d->GetNome(), nome(d->GetTurma()))
                             .arg(p->GetHorasDisc(d));
            // Sorted because the same assignments may be attached to a teacher in another order
            // after editing or a new load.
            discs.sort();
            int px = 0;
            int py = 0;
            p->GetPosicaoLegenda(px, py);
            linhas << QStringLiteral("P %1 discs=%2 obs=%3 leg=%4,%5 serv=%6 marcas=%7 aulas=%8 apoio=%9")
                          .arg(p->GetNumero())
                          .arg(discs.join(QLatin1Char(',')), p->GetObservacoes())
                          .arg(px)
                          .arg(py)
                          .arg(p->GetNumServicos())
                          .arg(marcas(p), aulas(p->GetGrelha()), aulas(p->GetGrelhaApoio()));
        }
        for (const GrupoDisc* g : grupos) {
            // A group whose last member was taken out counts as no group. The one of the school
            // reads "G Grupo d'Artes 1 10A/EDV (T),10A/POR (T)".
            if (g->GetNumMembros() == 0)
                continue;
            QStringList membros;
            for (const DiscAtrib* d : g->GetMembros())
                membros << nome(d->GetTurma()) + QLatin1Char('/') + d->GetNome();
            membros.sort();
            linhas << QStringLiteral("G %1 %2 %3")
                          .arg(g->GetNome())
                          .arg(g->IsMesmaSala())
                          .arg(membros.join(QLatin1Char(',')));
        }
        for (const EspacoDiscEx* e : espacos) {
            if (e->GetMembros().empty())
                continue;
            QStringList membros;
            for (const DiscAtrib* d : e->GetMembros())
                membros << nome(d->GetTurma()) + QLatin1Char('/') + d->GetNome();
            // The three flags are written without blanks in the order lunch, same class only, same
            // subject. Rule 1 of the school, with 1 day, 2 hours and only the last flag set,
            // begins "E 1 1 2 001". The members are not sorted here.
            linhas << QStringLiteral("E %1 %2 %3 %4%5%6 %7")
                          .arg(e->GetNumero())
                          .arg(e->GetDias())
                          .arg(e->GetHoras())
                          .arg(e->IsAlmoco())
                          .arg(e->IsSoTurma())
                          .arg(e->IsMesmaDisciplina())
                          .arg(membros.join(QLatin1Char(',')));
        }
        // Rooms are listed even when they have no marks or lessons.
        for (const SalaHorario* s : salas)
            linhas << QStringLiteral("S %1 marcas=%2 aulas=%3")
                          .arg(s->GetNome(), marcas(s), aulas(s->GetGrelha()));
        // Sorting all lines hides which owner an object came from. The text stays the same when a
        // load moves timetables from the solution to the document, which is what allows comparing
        // before and after.
        linhas.sort();
        return linhas.join(QLatin1Char('\n'));
    }
    // The live model: the document's (when loaded) and the solution's.
    static QString Impressao(TabHora* t, const CAtribDoc* d) {
        CSolucaoHorario* sol = t->GetSolucao();
        // These are copies of the lists, so adding the document's pointers below leaves the
        // solution as it was. The objects themselves are shared, not copied.
        std::vector<TurmaHorario*> turmas = sol->GetTurmas();
        std::vector<ProfessorHorario*> profs = sol->GetProfessores();
        std::vector<GrupoDisc*> grupos = sol->GetGrupos();
        std::vector<EspacoDiscEx*> espacos = sol->GetEspacosDiscEx();
        // Without a document the solution holds everything. With one, the two are joined; an
        // object listed in both would be printed twice. Rooms are taken from the solution in
        // either case.
        if (d) {
            turmas.insert(turmas.end(), d->GetTurmas().begin(), d->GetTurmas().end());
            profs.insert(profs.end(), d->GetProfessores().begin(), d->GetProfessores().end());
            grupos.insert(grupos.end(), d->GetGrupos().begin(), d->GetGrupos().end());
            espacos.insert(espacos.end(), d->GetEspacos().begin(), d->GetEspacos().end());
        }
        return Impressao(turmas, profs, grupos, espacos, sol->GetSalas());
    }
    // Needs an open store, since tab is used without a check; doc may still be null.
    QString Impressao() const { return Impressao(tab.get(), doc.get()); }
    // The model a new load of the file builds.
    QString ImpressaoRelida() const {
        // A second, short-lived store on the same file, so the open one and its document are
        // untouched. If its text equals Impressao(), the file holds what the model in memory
        // holds, as far as the text shows it.
        TabHora relida(school.path, QDir::tempPath());
        return Impressao(&relida, nullptr);
    }

    // Members are destroyed in reverse order: the document, the store, the database, and last the
    // recorder, which can thus still take messages from the others. Keep this order when adding
    // members.
    ScopedMessageRecorder recorder;
    SchoolDatabase school;
    std::unique_ptr<TabHora> tab;
    std::unique_ptr<CAtribDoc> doc;
};

using AtribTest = EscolaAtrib<::testing::Test>;
