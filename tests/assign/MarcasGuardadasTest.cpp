// A record's stored hours and notes are in memory from the moment its timetable exists, whichever
// way it was made: the window shows them, the hand placement asks about them, the optimiser's
// positions leave them out, and no save deletes or overwrites a row memory never read.
#include "AtribFixture.h"
#include "store/GravaDocentesDaDisciplina.h"
#include "store/MarcasHorario.h"
#include "support/NomeCaso.h"

#include "model/Epoca.h"
#include "model/solucao/Modulo.h"
#include "store/OrvoCursorDiscTurma.h"
#include "store/OrvoCursorDocente.h"
#include "store/OrvoCursorSala.h"

#include <functional>

namespace marcas_guardadas {

const QString Proibida = QStringLiteral("Hora(s) proibida(s) do(s) docente(s).\nQuer continuar ?");

// The assignment school with 11A's EDV (two lessons of one hour) taught by nobody, and the same
// stored marks for teachers 3 (EDV of 10A at load), 4 (nothing in the term but his marks, the note
// and the second secretary of 11A: no timetable at load) and 5 (a service only, and the first
// secretary of 11A): Thursday hours 3 and 4 forbidden, Tuesday hour 5 a second choice, the note "Nota teste"
// with its legend at (3, 4), printed.
class MarcasGuardadasTest : public AtribTest {
public:
    using AtribTest::Carrega;
    using AtribTest::doc;
    using AtribTest::Linha;
    using AtribTest::tab;

    void SetUp() override {
        AtribTest::SetUp();
        Atribuicao("11A", "EDV", 0);
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {4, "DD", "Dora Dias", "C", 22.0});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {5, "EE", "Eva Esteves", "C", 22.0});
        Exec("DELETE FROM ProibicaoDocentes WHERE NumDoc=3");
        Exec("DELETE FROM ObservacoesDocente WHERE NumDoc=3");
        for (int n : {3, 4, 5}) {
            Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, n, 4, 3, 0});
            Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, n, 4, 4, 0});
            Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, n, 2, 5, 2});
            Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario Px Py HorasDadas Impressao",
                  {1, n, "Nota teste", 3, 4, 0.0, 1});
        }
        Exec("UPDATE DirectorTurma SET [2Sec]=4, [1Sec]=5 WHERE Turma='11A'");
        Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 5, 1, 2.5});
    }

    // The teacher's timetable wherever it is: the editor's, else the solution's.
    ProfessorHorario* Docente(int n) const {
        ProfessorHorario* p = doc ? doc->FindProfessorHorario(n) : nullptr;
        return p ? p : tab->GetProfessorHorario(n);
    }
    DiscAtrib* Edv11A() const {
        TurmaHorario* turma = tab->GetTurmaHorario(QStringLiteral("11A"));
        return turma ? turma->FindDiscDescricao(QStringLiteral("EDV (T)")) : nullptr;
    }
    // The class's teachers form gives 11A's EDV to the teachers listed.
    void FormDocentes(std::vector<int> numeros) {
        EXPECT_TRUE(GravaDocentesDaDisciplina(tab.get(), tab->GetTurmaHorario(QStringLiteral("11A")),
                                              QStringLiteral("EDV (T)"), std::move(numeros)));
    }
    void FechaEditor() {
        doc->OnCloseDocument();
        doc.reset();
    }

    // What memory holds of the teacher's stored rows, as his window shows them.
    QString Memoria(int n) const {
        const ProfessorHorario* p = Docente(n);
        if (!p)
            return QStringLiteral("sem horário");
        QStringList m{MarcasHorario(p), QStringLiteral("'%1'").arg(p->GetObservacoes())};
        for (size_t i = 0; i < p->GetServicoChaves().size(); ++i)
            m << QStringLiteral("serviço %1=%2").arg(p->GetServicoChaves()[i]).arg(p->GetServicoHoras()[i]);
        const TurmaHorario* t = tab->GetTurmaHorario(QStringLiteral("11A"));
        if (!t && doc)
            t = doc->FindTurmaHorario(QStringLiteral("11A"));
        if (t && (t->GetSecretario1() == p || t->GetSecretario2() == p))
            m << QStringLiteral("secretário de 11A");
        return m.join(QStringLiteral("; "));
    }

    // Rows of the tables, each "table:row", that the filter selects.
    QStringList LinhasDe(const QStringList& tabelas, const QString& filtro) const {
        QStringList l;
        for (const QString& t : tabelas)
            for (const QString& x : Linhas(school.db.get(), t, filtro))
                l << t + QLatin1Char(':') + x;
        return l;
    }

    // The teacher's stored rows as the file holds them, every column; of his note all but
    // HorasDadas, the hours the term gives him, which the program computes from his assignments.
    QStringList LinhasDocente(int n) const {
        QStringList l = LinhasDe({QStringLiteral("ProibicaoDocentes"), QStringLiteral("AulasApoio"),
                                  QStringLiteral("ServicoDocente")},
                                 QStringLiteral("NumDoc=%1").arg(n));
        l << QStringLiteral("ObservacoesDocente:") +
                 Scalar(QStringLiteral(
                            "SELECT quote(NumEpoca)||'|'||quote(NumDoc)||'|'||quote(Comentario)||'|'||"
                            "quote(Px)||'|'||quote(Py)||'|'||quote(Impressao) FROM ObservacoesDocente "
                            "WHERE NumDoc=?"),
                        {n})
                     .toString();
        return l + LinhasDe({QStringLiteral("DirectorTurma")}, QStringLiteral("1=1"));
    }
};

// One way a teacher's timetable is made: the teacher, the steps (the store is open, the editor
// closed at the end) that give him 11A's EDV, what his window then shows of his stored rows, and
// the row the steps themselves write among them.
struct Caso {
    const char* nome;
    int numero;
    std::function<void(MarcasGuardadasTest&)> passos;
    const char* memoria;
    const char* escrita = nullptr;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

std::vector<Caso> Casos() {
    return {
        {"at load with classes", 3, [](MarcasGuardadasTest& t) { t.FormDocentes({3}); },
         "2.5=2; 4.3=0; 4.4=0; 3,4 1; 'Nota teste'"},
        {"at load with a service only", 5, [](MarcasGuardadasTest& t) { t.FormDocentes({5}); },
         "2.5=2; 4.3=0; 4.4=0; 3,4 1; 'Nota teste'; serviço 1=2.5; secretário de 11A"},
        {"first assignment in the editor", 4,
         [](MarcasGuardadasTest& t) {
             t.Carrega();
             ASSERT_TRUE(
                 t.doc->AtribuirDocenteDiscAtrib(4, QStringLiteral("EDV (T)"), QStringLiteral("11A")));
             t.FechaEditor();
         },
         "2.5=2; 4.3=0; 4.4=0; 3,4 1; 'Nota teste'; secretário de 11A"},
        {"a service given in the teacher form then the class s teachers form", 4,
         [](MarcasGuardadasTest& t) {
             OrvoCursorDocente cursor(t.tab.get());
             ASSERT_TRUE(cursor.GravaServico(t.tab->GetProfessor(4), {1}, {2.5}));
             t.FormDocentes({4});
         },
         "2.5=2; 4.3=0; 4.4=0; 3,4 1; 'Nota teste'; serviço 1=2.5; secretário de 11A",
         "+ ServicoDocente:1|4|1|2.5"},
        {"first assignment in the class s teachers form", 4,
         [](MarcasGuardadasTest& t) { t.FormDocentes({4}); },
         "2.5=2; 4.3=0; 4.4=0; 3,4 1; 'Nota teste'; secretário de 11A"},
    };
}

class MarcasDocenteTabelaTest : public MarcasGuardadasTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(MarcasDocenteTabelaTest, StoredMarksAreInMemoryAskedAboutAvoidedAndKept) {
    const Caso& c = GetParam();
    const int n = c.numero;
    Abre();
    const QStringList antes = LinhasDocente(n);
    c.passos(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(doc, nullptr);
    recorder->errors.clear();

    // His window.
    const QString esperada = QString::fromUtf8(c.memoria);
    EXPECT_EQ(Memoria(n), esperada);
    QStringList escritas;
    if (c.escrita)
        escritas << QString::fromUtf8(c.escrita);

    // The positions every optimiser run places his lessons in.
    DiscAtrib* edv = Edv11A();
    ASSERT_NE(edv, nullptr);
    ASSERT_TRUE(edv->HasProfessor(Docente(n)));
    tab->GetSolucao()->Build();
    int modulos = 0;
    for (const Modulo* m : tab->GetSolucao()->GetModulos()) {
        if (m->GetDiscAtrib() != edv)
            continue;
        ++modulos;
        EXPECT_FALSE(m->GetPontos().empty());
        for (const QPoint& p : m->GetPontos())
            EXPECT_FALSE(p.x() == 4 && (p.y() == 3 || p.y() == 4)) << "position " << p.x() << "." << p.y();
    }
    EXPECT_EQ(modulos, 2);

    // A lesson placed by hand on his forbidden hour asks; "Sim" places it.
    recorder->answer = IDYES;
    EXPECT_EQ(tab->InsereAulas(nullptr, tab->GetTurmaHorario(QStringLiteral("11A")), edv, 4, 3, 1), 1);
    EXPECT_EQ(recorder->questions.filter(Proibida).size(), 1)
        << recorder->questions.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(Docente(n)->IsOcupado(4, 3, 1));

    // "Gravar": the cell under the lesson is written again, with his mark.
    ASSERT_TRUE(tab->GravaSolucaoEpoca(1));
    EXPECT_EQ(Diferencas(antes, LinhasDocente(n)), escritas);

    // "Apagar Docente" in the editor, undone, and the term saved again.
    Carrega();
    ASSERT_TRUE(doc->ApagarDocente(n));
    doc->Anular();
    FechaEditor();
    EXPECT_EQ(Memoria(n), esperada);
    ASSERT_TRUE(tab->GravaSolucaoEpoca(1));
    EXPECT_EQ(Diferencas(antes, LinhasDocente(n)), escritas);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();

    // The file read again gives the same.
    doc.reset();
    tab.reset();
    Abre();
    EXPECT_EQ(Memoria(n), esperada);
}

INSTANTIATE_TEST_SUITE_P(Maneiras, MarcasDocenteTabelaTest, ::testing::ValuesIn(Casos()), NomeCaso());

// A teacher with stored marks and nothing else in the term has no timetable (no picker nor print
// lists him), and the term's save leaves his rows as they are.
TEST_F(MarcasGuardadasTest, ATeacherWithOnlyMarksHasNoTimetableAndHisRowsStay) {
    Abre();
    const QStringList antes = LinhasDocente(4);
    EXPECT_EQ(tab->GetProfessorHorario(4), nullptr);
    tab->GetSolucao()->GetTurmas().front()->SetProibicao(1, 1);
    ASSERT_TRUE(tab->GravaSolucaoEpoca(1));
    EXPECT_EQ(Diferencas(antes, LinhasDocente(4)), QStringList());
}

// One way another record's timetable is made after the load: the rows stored for it before the
// store opens (a forbidden hour on Thursday 3, a second choice on Tuesday 5, a legend at (3, 4),
// printed), the steps that make its timetable (the editor closed at the end), the tables and
// filter of its rows, a lesson placed by hand on one of its marks and the question that asks.
struct CasoRegisto {
    const char* nome;
    std::function<void(MarcasGuardadasTest&)> linhas;
    std::function<TemHorario*(MarcasGuardadasTest&)> cria;
    QStringList tabelas;
    const char* filtro;
    std::function<int(MarcasGuardadasTest&)> coloca;
    const char* pergunta;
};

void PrintTo(const CasoRegisto& c, std::ostream* os) {
    *os << c.nome;
}

// 10C, a class of the school with nothing in the term, given MAT in the editor.
TemHorario* MatematicaDe10C(MarcasGuardadasTest& t, bool turma) {
    t.Carrega();
    CAtribDoc::SValores v;
    v.horas = 2.0;
    v.numAulas = 2;
    v.alunos = 25;
    EXPECT_TRUE(t.doc->InserirDiscAtrib(QStringLiteral("10C"), QStringLiteral("MAT"),
                                        LessonType::FromSigla("Teo"), v));
    t.FechaEditor();
    TurmaHorario* h = t.tab->GetTurmaHorario(QStringLiteral("10C"));
    if (!h || turma)
        return h;
    return h->FindDiscDescricao(QStringLiteral("MAT (T)"));
}
int ColocaMatematicaDe10C(MarcasGuardadasTest& t, int dia, int hora) {
    TurmaHorario* h = t.tab->GetTurmaHorario(QStringLiteral("10C"));
    return t.tab->InsereAulas(nullptr, h, h->FindDiscDescricao(QStringLiteral("MAT (T)")), dia, hora, 1);
}
void Marcas(MarcasGuardadasTest& t, const char* tabela, const char* colunas, const QVariantList& chave) {
    t.Linha(tabela, colunas, chave + QVariantList{4, 3, 0});
    t.Linha(tabela, colunas, chave + QVariantList{2, 5, 2});
}

std::vector<CasoRegisto> CasosRegisto() {
    const QStringList disciplina{QStringLiteral("ProibicaoDisciplinas"),
                                 QStringLiteral("LegendaDisciplinas")};
    return {
        {"a subject first assigned to a class in the editor",
         [](MarcasGuardadasTest& t) {
             t.Linha("Turmas", "Sigla Titulo", {"10C", "10C"});
             Marcas(t, "ProibicaoDisciplinas",
                    "NumEpoca Turma Disciplina TipoAula NumDivisao Dia Hora TipoHora",
                    {1, "10C", "MAT", "Teo", 0});
             t.Linha("LegendaDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao Px Py Impressao",
                     {1, "10C", "MAT", "Teo", 0, 3, 4, 1});
         },
         [](MarcasGuardadasTest& t) { return MatematicaDe10C(t, false); }, disciplina, "Turma='10C'",
         [](MarcasGuardadasTest& t) { return ColocaMatematicaDe10C(t, 4, 3); },
         "Hora(s) proibida(s) da disciplina.\nQuer continuar ?"},
        {"a subject given to a class in the subjects form",
         [](MarcasGuardadasTest& t) {
             t.Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
                     {"FIS", "FIS", 1, 0, "N"});
             Marcas(t, "ProibicaoDisciplinas",
                    "NumEpoca Turma Disciplina TipoAula NumDivisao Dia Hora TipoHora",
                    {1, "11A", "FIS", "Teo", 0});
             t.Linha("LegendaDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao Px Py Impressao",
                     {1, "11A", "FIS", "Teo", 0, 3, 4, 1});
         },
         [](MarcasGuardadasTest& t) -> TemHorario* {
             TurmaHorario* turma = t.tab->GetTurmaHorario(QStringLiteral("11A"));
             OrvoCursorDiscTurma cursor(t.tab.get(), turma);
             EXPECT_TRUE(cursor.ValidaInsere(QStringLiteral("FIS"), 0, LessonType::FromSigla("Teo"), 2, 2.0,
                                             25, QString(), false));
             return turma->FindDiscDescricao(QStringLiteral("FIS (T)"));
         },
         disciplina, "Turma='11A' AND Disciplina='FIS'",
         [](MarcasGuardadasTest& t) {
             TurmaHorario* h = t.tab->GetTurmaHorario(QStringLiteral("11A"));
             return t.tab->InsereAulas(nullptr, h, h->FindDiscDescricao(QStringLiteral("FIS (T)")), 4, 3, 1);
         },
         "Hora(s) proibida(s) da disciplina.\nQuer continuar ?"},
        {"a class added in the editor",
         [](MarcasGuardadasTest& t) {
             t.Linha("Turmas", "Sigla Titulo", {"10C", "10C"});
             Marcas(t, "ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "10C"});
             t.Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {1, "10C", 3, 4, 1});
         },
         [](MarcasGuardadasTest& t) { return MatematicaDe10C(t, true); },
         {QStringLiteral("ProibicaoTurmas"), QStringLiteral("LegendaTurmas")},
         "Turma='10C'",
         [](MarcasGuardadasTest& t) { return ColocaMatematicaDe10C(t, 4, 3); },
         "Hora(s) proibida(s) da turma.\nQuer continuar ?"},
        // Rows a room of that name left: the load reports them, and the room takes them.
        {"a room added in the rooms form",
         [](MarcasGuardadasTest& t) {
             t.Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto",
                     {1, "S3", 4, 3, 0, ""});
             t.Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto",
                     {1, "S3", 2, 5, -2, ""});
             t.Linha("LegendaSalas", "NumEpoca Sala Px Py Impressao", {1, "S3", 3, 4, 1});
         },
         [](MarcasGuardadasTest& t) -> TemHorario* {
             OrvoCursorSala cursor(t.tab.get());
             EXPECT_TRUE(cursor.Insere(QStringLiteral("S3"), QStringLiteral("N"), 30, nullptr, nullptr,
                                       QStringLiteral("R3")));
             SalaHorario* sala = t.tab->GetSalaHorario(QStringLiteral("S3"));
             // The room the user prefers for 11A's EDV.
             t.Edv11A()->SetSalaPreferencial(sala);
             return sala;
         },
         {QStringLiteral("ProibicaoSalas"), QStringLiteral("LegendaSalas")},
         "Sala='S3'",
         [](MarcasGuardadasTest& t) {
             const int feito = t.tab->InsereAulas(nullptr, t.tab->GetTurmaHorario(QStringLiteral("11A")),
                                                  t.Edv11A(), 2, 5, 1);
             EXPECT_NE(t.tab->GetSalaHorario(QStringLiteral("S3"))->GetAulas(2, 5), nullptr);
             return feito;
         },
         nullptr},
    };
}

class MarcasRegistoTabelaTest : public MarcasGuardadasTest,
                                public ::testing::WithParamInterface<CasoRegisto> {};

TEST_P(MarcasRegistoTabelaTest, StoredMarksAreInMemoryAskedAboutAndKept) {
    const CasoRegisto& c = GetParam();
    c.linhas(*this);
    Abre();
    recorder->errors.clear();
    const QString filtro = QString::fromUtf8(c.filtro);
    const QStringList antes = LinhasDe(c.tabelas, filtro);
    TemHorario* horario = c.cria(*this);
    ASSERT_NE(horario, nullptr);
    EXPECT_EQ(MarcasHorario(horario), QStringLiteral("2.5=2; 4.3=0; 3,4 1"));

    recorder->answer = IDYES;
    EXPECT_EQ(c.coloca(*this), 1);
    EXPECT_EQ(recorder->questions, c.pergunta ? QStringList{QString::fromUtf8(c.pergunta)} : QStringList());

    // "Gravar" and, for a subject, its window's save.
    ASSERT_TRUE(tab->GravaSolucaoEpoca(1));
    if (auto* disc = dynamic_cast<DiscAtrib*>(horario)) {
        ASSERT_TRUE(tab->GravaHorarioDisciplina(disc, tab->GetCurrentEpoca()));
    }
    EXPECT_EQ(Diferencas(antes, LinhasDe(c.tabelas, filtro)), QStringList());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Maneiras, MarcasRegistoTabelaTest, ::testing::ValuesIn(CasosRegisto()), NomeCaso());

} // namespace marcas_guardadas
