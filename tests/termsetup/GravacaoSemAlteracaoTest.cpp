// A record saved as it is, through its cursor or by reading the same school's terms from another
// file, while a batch or a calendar export is held half-way: every text that the export reads keeps
// its buffer (the same data pointer before and after), nothing is refused, and the exported file
// is the one an export left alone writes. Once the export has ended, the same save keeps them too.
#include "ExportacaoRetidaFixture.h"

#include "model/Categ.h"
#include "model/Curso.h"
#include "model/Disciplina.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "store/OrvoCursorCateg.h"
#include "store/OrvoCursorCursos.h"
#include "store/OrvoCursorDisc.h"
#include "store/OrvoCursorDocente.h"
#include "store/OrvoCursorEpoca.h"
#include "store/OrvoCursorGrupoDoc.h"
#include "store/OrvoCursorSala.h"
#include "store/OrvoCursorTipoSala.h"
#include "store/OrvoCursorTurma.h"

#include <functional>
#include <tuple>

namespace {

// The text as the user typed it: equal to the record's, in a buffer of its own.
QString Digitado(const QString& s) {
    // The constructor from a pointer and a length copies the characters. A plain QString copy
    // would share the record's buffer, so a save that stored the argument would leave the data
    // pointer unchanged and the test could not notice it.
    return QString(s.constData(), s.size());
}

// A null type, as of a room without one or an unfilled slot of a subject, gives an empty text, so
// the callers need no check of their own.
QString Sigla(const TSala* t) {
    return t ? t->GetSigla() : QString();
}

// One way of saving records unchanged; false when a save answered a refusal.
struct Gravacao {
    // First half of the test's name: "Turmas" becomes "Turmas_Lote" or "Turmas_Calendario". It has
    // to be unique in the table and made of letters, digits or underscores, as GoogleTest asks.
    const char* nome;
    // Runs twice in each test, with the export held and again after it has ended, so it must work
    // a second time on what the first run left.
    std::function<bool(ExportacaoRetidaFixture&)> grava;
};

// The bool of the tuple picks the export: false for the batch one of the term, true for the
// calendar one of both weeks.
class GravacaoSemAlteracaoTest : public ExportacaoRetidaFixture,
                                 public ::testing::WithParamInterface<std::tuple<Gravacao, bool>> {
protected:
    // Where every text of the records, of the open term and of its weeks lives (a getter that
    // answers a copy shares the buffer it holds).
    QStringList Buffers() const {
        // One entry per text, in the order of the lists, so two calls compare entry by entry and a
        // difference shows the kind of record, the text and its address.
        QStringList b;
        const auto junta = [&b](const QString& onde, const QString& texto) {
            // The address is written in hexadecimal beside the text, as in "turma 7A 55d0c0a8". An
            // equal text moved to another buffer therefore still makes the entry differ.
            b << QStringLiteral("%1 %2 %3")
                     .arg(onde, texto)
                     .arg(reinterpret_cast<quintptr>(texto.constData()), 0, 16);
        };
        for (const auto& t : tab->GetTurmas()) {
            junta(QStringLiteral("turma"), t->GetSigla());
            junta(QStringLiteral("turma"), t->GetTitulo());
        }
        for (const auto& p : tab->GetProfessores())
            for (const QString* texto : {&p->GetCodigo(), &p->GetNome(), &p->GetNomeAbreviado(),
                                         &p->GetGrauAcademico(), &p->GetEmail()})
                junta(QStringLiteral("docente %1").arg(p->GetNumero()), *texto);
        for (const auto& s : tab->GetSalas()) {
            junta(QStringLiteral("sala"), s->GetSigla());
            junta(QStringLiteral("sala"), s->GetCodigo());
        }
        // These are QString copies, which share the buffer of whatever the getter answers. Reading
        // them through a const reference with constData() never detaches, so the address is still
        // the shared one.
        for (const auto& d : tab->GetDisciplinas())
            for (const QString& texto : {d->GetSigla(), d->GetNome(), d->GetCodigo()})
                junta(QStringLiteral("disciplina"), texto);
        for (const auto& c : tab->GetCursos())
            for (const QString* texto : {&c->GetSigla(), &c->GetDesignacao(), &c->GetCodigoXml()})
                junta(QStringLiteral("curso"), *texto);
        for (const auto& c : tab->GetCategorias()) {
            junta(QStringLiteral("categoria"), c->GetSigla());
            junta(QStringLiteral("categoria"), c->GetDescricao());
        }
        for (const auto& g : tab->GetGruposDocentes()) {
            junta(QStringLiteral("grupo"), g->GetCodigo());
            junta(QStringLiteral("grupo"), g->GetDescricao());
        }
        for (const auto& t : tab->GetTiposSala()) {
            junta(QStringLiteral("tipo"), t->GetSigla());
            junta(QStringLiteral("tipo"), t->GetDescricao());
        }
        // The open term goes first and its weeks after it. Their entries carry the term's number,
        // which tells equal texts such as the weeks' common title apart.
        std::vector<const TEpoca*> epocas{tab->GetEpoca()};
        epocas.insert(epocas.end(), tab->GetEpoca()->GetSemanas().begin(),
                      tab->GetEpoca()->GetSemanas().end());
        for (const TEpoca* e : epocas) {
            const QString onde = QStringLiteral("epoca %1").arg(e->GetNumEpoca());
            for (const QString& texto : {e->GetSigla(), e->GetTitulo(), e->GetSubTitulo()})
                junta(onde, texto);
            // Each name is a string with a buffer of its own, so the names are noted one by one;
            // the address of the list itself is not compared.
            for (const QStringList* nomes : {&e->GetNomesDias(), &e->GetNomesHoras()})
                for (const QString& nome : *nomes)
                    junta(onde, nome);
        }
        return b;
    }
};

// Altera takes only the new values, so Procura must first place the cursor on the record. The
// earlier result stands last in the && chain: a refusal is remembered, yet the classes after it
// are still saved.
bool TodasAsTurmas(ExportacaoRetidaFixture& t) {
    OrvoCursorTurma cursor(t.tab.get());
    bool feito = true;
    for (const auto& turma : t.tab->GetTurmas()) {
        // GetCursoTurma answers through these two. For 8B the fixture's plan gives course 1 and
        // year 8, and handing the same pair back leaves the class's course as it was.
        int codigo = 0, ano = 0;
        t.tab->GetCursoTurma(turma->GetSigla(), codigo, ano);
        feito = cursor.Procura(QString(), turma->GetSigla()) &&
                cursor.Altera(Digitado(turma->GetSigla()), Digitado(turma->GetTitulo()), turma->GetEpocaFim(),
                              codigo, ano, t.tab->GetEpoca()->GetNumEpoca()) &&
                feito;
    }
    return feito;
}

// Same pattern as for the classes, with the teacher found by number. A teacher without a group
// passes an empty code, since only teacher 1 is put in "G1" by the fixture.
bool TodosOsDocentes(ExportacaoRetidaFixture& t) {
    OrvoCursorDocente cursor(t.tab.get());
    bool feito = true;
    for (const auto& p : t.tab->GetProfessores())
        feito =
            cursor.Procura(QString::number(p->GetNumero()), QString(), QString(), QString()) &&
            cursor.Altera(Digitado(p->GetCodigo()), Digitado(p->GetNome()), Digitado(p->GetGrauAcademico()),
                          Digitado(p->GetCategoria()->GetSigla()), p->GetHorasContratadas(),
                          p->GetEpocaInicio(), p->GetEpocaFim(), p->GetCreditos(),
                          p->GetGrupo() ? Digitado(p->GetGrupo()->GetCodigo()) : QString(),
                          Digitado(p->GetEmail())) &&
            feito;
    return feito;
}

bool TodasAsSalas(ExportacaoRetidaFixture& t) {
    OrvoCursorSala cursor(t.tab.get());
    bool feito = true;
    // The type is passed by its sigla through the null-tolerant helper, so a room without a type
    // is saved with an empty one.
    for (const auto& s : t.tab->GetSalas())
        feito = cursor.Procura(QString(), s->GetSigla(), QString()) &&
                cursor.Altera(Digitado(s->GetSigla()), Digitado(Sigla(s->GetTipo())), s->GetCapacidade(),
                              s->GetEpocaInicio(), s->GetEpocaFim(), Digitado(s->GetCodigo())) &&
                feito;
    return feito;
}

bool TodasAsDisciplinas(ExportacaoRetidaFixture& t) {
    OrvoCursorDisc cursor(t.tab.get());
    bool feito = true;
    for (const auto& d : t.tab->GetDisciplinas()) {
        TabHora::TiposSalaDisciplina tipos;
        // GetTipoSala counts from 1 and the array from 0: i = 0 puts type 1 in tipos[0] and i = 7
        // puts type 8 in tipos[7].
        for (int i = 0; i < 8; ++i)
            tipos[static_cast<size_t>(i)] = Digitado(Sigla(d->GetTipoSala(i + 1)));
        feito =
            cursor.Procura(QString(), d->GetSigla(), QString()) &&
            cursor.Altera(Digitado(d->GetSigla()), Digitado(d->GetNome()), d->GetTeorica(), d->GetPratica(),
                          tipos, d->GetEpocaInicio(), d->GetEpocaFim(), Digitado(d->GetCodigo())) &&
            feito;
    }
    return feito;
}

// The first four rows save every record of their list; those for courses, categories, groups and
// room types save only the first, so each of these lists must hold at least one.
const Gravacao kGravacoes[] = {
    {"Turmas", TodasAsTurmas},
    {"Docentes", TodosOsDocentes},
    {"Salas", TodasAsSalas},
    {"Disciplinas", TodasAsDisciplinas},
    {"Cursos",
     [](ExportacaoRetidaFixture& t) {
         OrvoCursorCursos cursor(t.tab.get());
         const CCurso* c = t.tab->GetCursos().front().get();
         return cursor.Procura(QString(), c->GetSigla()) &&
                cursor.Altera(Digitado(c->GetSigla()), Digitado(c->GetDesignacao()),
                              Digitado(c->GetCodigoXml()));
     }},
    {"Categorias",
     [](ExportacaoRetidaFixture& t) {
         OrvoCursorCateg cursor(t.tab.get());
         const Categ* c = t.tab->GetCategorias().front().get();
         return cursor.Procura(QString(), c->GetSigla()) &&
                cursor.Altera(Digitado(c->GetSigla()), c->GetNumeroMaxHoras(), c->GetMaxHorasDia(),
                              Digitado(c->GetDescricao()));
     }},
    {"GruposDocentes",
     [](ExportacaoRetidaFixture& t) {
         OrvoCursorGrupoDoc cursor(t.tab.get());
         const CGrupoDoc* g = t.tab->GetGruposDocentes().front().get();
         return cursor.Procura(QString(), g->GetCodigo()) &&
                cursor.Altera(Digitado(g->GetCodigo()), Digitado(g->GetDescricao()));
     }},
    {"TiposSala",
     [](ExportacaoRetidaFixture& t) {
         OrvoCursorTipoSala cursor(t.tab.get());
         const TSala* s = t.tab->GetTiposSala().front().get();
         return cursor.Procura(QString(), s->GetSigla()) &&
                cursor.Altera(Digitado(s->GetSigla()), Digitado(s->GetDescricao()));
     }},
    // The open term's sigla and start date, as the terms form saves them.
    {"Epoca",
     [](ExportacaoRetidaFixture& t) {
         OrvoCursorEpoca cursor(t.tab.get());
         cursor.MoveFirst();
         const TEpoca* e = cursor.GetActual();
         const CDateTime& inicio = e->GetData_Inicio();
         // The cursor stands on whichever term comes first. Comparing it with the open term before
         // Altera makes the row fail rather than save some other term.
         return e == t.tab->GetEpoca() && cursor.Altera(Digitado(e->GetSigla()), inicio.GetYear(),
                                                        inicio.GetMonth(), inicio.GetDay(), CDateTime());
     }},
    // A copy of this very school whose term T2 holds 8B's POR and 7A's MAT, taught by teachers 2 and
    // 1 in rooms S1 and S2: the read brings the same records over (types, categories, groups,
    // courses, classes, rooms, subjects, teachers) and rewrites T2 only.
    {"LerBaseDadosMesmaEscola",
     [](ExportacaoRetidaFixture& t) {
         const QString outra = t.pasta.filePath(QStringLiteral("copia.mdb"));
         // SQLite's VACUUM INTO refuses a target file that already has content, and this row runs
         // twice in the same folder, so the copy of the first run has to go.
         QFile::remove(outra);
         t.school.db->Execute(QStringLiteral("VACUUM INTO ?"), {outra});
         {
             // The block ends the life of this connection before LeBaseDados is given the file.
             CADODatabase db;
             db.Open(outra);
             // On the second run the school's own T2 already holds the two lessons read by the
             // first, and so does the new copy. Without this the inserts below would add them
             // again.
             for (const char* tabela :
                  {"AtribuicaoDisciplinas", "DuracaoAulas", "AtribuicaoDocentes", "Aulas"})
                 db.Execute(QStringLiteral("DELETE FROM %1 WHERE NumEpoca=4").arg(QLatin1String(tabela)));
             for (const auto& [turma, disc, docente, sala] :
                  {std::tuple{"8B", "POR", 2, "S1"}, std::tuple{"7A", "MAT", 1, "S2"}}) {
                 db.Execute(QStringLiteral("INSERT INTO AtribuicaoDisciplinas (NumEpoca, Turma, Disciplina, "
                                           "TipoAula, NumDivisao, HorasMax, AlunosDivisao, NumAulas, Opcao) "
                                           "VALUES (4, ?, ?, 'Teo', 0, 1, 25, 1, 0)"),
                            {turma, disc});
                 // One duration row, lesson 1 of length 1, agrees with the NumAulas 1 and HorasMax
                 // 1 of the assignment above.
                 db.Execute(
                     QStringLiteral("INSERT INTO DuracaoAulas (NumEpoca, Turma, Disciplina, TipoAula, "
                                    "NumDivisao, NumAula, DuracaoAula) VALUES (4, ?, ?, 'Teo', 0, 1, 1)"),
                     {turma, disc});
                 db.Execute(
                     QStringLiteral("INSERT INTO AtribuicaoDocentes (NumEpoca, Turma, Disciplina, "
                                    "TipoAula, Turno, NumDoc, Percentagem) VALUES (4, ?, ?, 'Teo', 0, ?, "
                                    "100)"),
                     {turma, disc, docente});
                 // Both lessons sit on day 1, hour 1. They do not clash because class, teacher and
                 // room all differ: 8B with 2 in S1, 7A with 1 in S2.
                 db.Execute(
                     QStringLiteral("INSERT INTO Aulas (NumEpoca, Turma, Disciplina, TipoAula, NumTurno, "
                                    "Dia, Hora, Sala, Fixa) VALUES (4, ?, ?, 'Teo', 0, 1, 1, ?, 0)"),
                     {turma, disc, sala});
             }
         }
         // Set before the read, so that a confirmation it may ask for is answered with Yes.
         t.recorder->answer = IDYES;
         std::vector<BugData> erros;
         const bool lido = t.tab->LeBaseDados(outra, {4}, erros);
         // The streamed part is evaluated only when the check fails, so front() is not called on
         // an empty list.
         EXPECT_TRUE(erros.empty()) << erros.front().registo.toStdString() << ": "
                                    << erros.front().erro.toStdString();
         // Two on both runs: the second read replaces the lessons of T2 instead of adding two
         // more.
         EXPECT_EQ(t.Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca=4")), 2);
         return lido;
     }},
};

TEST_P(GravacaoSemAlteracaoTest, KeepsEveryTextAnExportReadsWhereItIs) {
    const auto& [gravacao, calendario] = GetParam();
    // Must come before any Inicia and be called once: for a calendar it fills the list of weeks
    // that Inicia hands to the export, and a second call would append them again.
    const QList<TemHorario*> horarios = Horarios(calendario);
    // Two classes for the term, or two classes in each of two weeks.
    ASSERT_EQ(horarios.size(), calendario ? 4 : 2);
    const QByteArray esperado = Referencia(horarios, calendario);
    // Le answers an empty array for a file it cannot open, so without this check two missing files
    // would compare as equal.
    ASSERT_FALSE(esperado.isEmpty());
    // Taken after Horarios, which loads the weeks' day and hour names again, so that a buffer
    // replaced there is not put down to the save.
    const QStringList buffers = Buffers();
    const QString caminho = pasta.filePath(QStringLiteral("exportado.txt"));
    recorder->errors.clear();
    {
        TrincoExportacao trinco;
        ASSERT_TRUE(Inicia(horarios, calendario, caminho));
        // Waits until the export has reached the latch. Otherwise the save could be over before
        // the export began and nothing would have been tested.
        trinco.EsperaChegada();
        // EXPECT and not ASSERT: a failure here must not leave the function before the latch is
        // released and the export has finished.
        EXPECT_TRUE(gravacao.grava(*this));
        EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Buffers(), buffers);
        // The release has to come before WaitFim, which would otherwise wait for a thread still
        // held at the latch. The file is read only after that wait, when it is complete.
        trinco.Solta();
        tab->GetExportThread()->WaitFim();
    }
    EXPECT_EQ(Le(caminho), esperado);

    // With no export running the save writes (the same values) and still keeps every buffer.
    EXPECT_TRUE(gravacao.grava(*this));
    EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('\n')).toStdString();
    // Compared with the list taken before the first save, so a change made by either save shows.
    EXPECT_EQ(Buffers(), buffers);
}

// Ten ways of saving, each with both exports, make twenty tests.
INSTANTIATE_TEST_SUITE_P(Registos, GravacaoSemAlteracaoTest,
                         ::testing::Combine(::testing::ValuesIn(kGravacoes), ::testing::Bool()),
                         NomeCasoRetido());

} // namespace
