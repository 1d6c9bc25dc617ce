// One teacher, one timetable: while the assignment document is open a teacher's timetable is
// either the document's or the solution's, and whichever side needs one first (the editor's
// commands, the teacher form's service, the teachers form of a class) takes the one the other side
// holds instead of building a second. Each row closes the editor, saves the term and reads it
// again: memory is what the file holds.
#include "AtribFixture.h"
#include "store/GravaDocentesDaDisciplina.h"
#include "support/NomeCaso.h"

#include "model/Professor.h"
#include "session/SessionFixture.h"
#include "store/OrvoCursorDiscDoc.h"
#include "store/OrvoCursorDocente.h"

#include <functional>
#include <map>

namespace horario_docente_unico {

// The assignment school with teacher 4, who has nothing in the term: no timetable anywhere.
class HorarioDocenteUnicoTest : public EscolaAtrib<SessionTest> {
public:
    using EscolaAtrib::Aulas;
    using EscolaAtrib::doc;
    using EscolaAtrib::tab;

    void SetUp() override {
        EscolaAtrib::SetUp();
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {4, "DD", "Dora Dias", "C", 22.0});
    }
    void TearDown() override {
        if (m_bPergunta)
            OrvoCursorDiscDoc::SetPerguntaHoraIncomp(std::move(m_Pergunta));
        EscolaAtrib::TearDown();
    }

    // Networked: the editor of a user who chose class 10A and teacher 3 only; else the editor of
    // every timetable, without a session.
    void AbreEditor(bool rede) {
        if (!tab)
            Abre();
        if (!rede) {
            Carrega();
            return;
        }
        m_Link = Open();
        ASSERT_GE(m_Link->GetId(), 1);
        std::vector<Turma*> turmas{tab->GetTurma(QStringLiteral("10A"))};
        std::vector<Professor*> professores{tab->GetProfessor(3)};
        doc = std::make_unique<CAtribDoc>();
        doc->LoadAtribuicoes(tab.get(), m_Link.get(), &turmas, &professores);
        ASSERT_TRUE(doc->IsMultiUtilizador());
        ASSERT_EQ(doc->FindProfessorHorario(1), nullptr);
        doc->AlternaModo();
        recorder->errors.clear();
    }

    // The teacher form's service save: one extra-hour service of that load.
    void Servico(int numero, double horas) {
        OrvoCursorDocente cursor(tab.get());
        EXPECT_TRUE(cursor.GravaServico(tab->GetProfessor(numero), {1}, {horas}));
    }
    // The teachers form of 10A, on its EDV: the listed teachers saved (F7).
    void FormDocentes(std::vector<int> numeros) {
        EXPECT_TRUE(GravaDocentesDaDisciplina(tab.get(), doc->FindTurmaHorario(QStringLiteral("10A")),
                                              QStringLiteral("EDV (T)"), std::move(numeros)));
    }
    // The editor gives 10A's EDV to the teacher; false when refused.
    void Atribui(int numero, bool feito = true) {
        EXPECT_EQ(doc->AtribuirDocenteDiscAtrib(numero, QStringLiteral("EDV (T)"), QStringLiteral("10A")),
                  feito);
    }
    // The clash question answered No; how many times it was asked.
    void RecusaIncompativeis() {
        m_bPergunta = true;
        m_Pergunta = OrvoCursorDiscDoc::SetPerguntaHoraIncomp([this](ProfessorHorario*, DiscAtrib*) {
            ++perguntas;
            return IDNO;
        });
    }

    // The teachers of EDV of 10A: in memory (wherever 10A is) and in its rows.
    QString DocentesEdv() const {
        const TurmaHorario* turma = doc ? doc->FindTurmaHorario(QStringLiteral("10A")) : nullptr;
        if (!turma)
            turma = tab->GetTurmaHorario(QStringLiteral("10A"));
        QStringList numeros;
        for (const DiscAtrib* d : turma->GetDiscAtribs())
            if (d->GetNome() == QLatin1String("EDV (T)"))
                for (const ProfessorHorario* p : d->GetProfessores())
                    numeros << QString::number(p->GetNumero());
        numeros.sort();
        return numeros.join(QLatin1Char(','));
    }
    QString LinhasEdv() const {
        return Scalar(
                   QStringLiteral("SELECT group_concat(NumDoc) FROM (SELECT NumDoc FROM AtribuicaoDocentes "
                                  "WHERE Turma='10A' AND Disciplina='EDV' ORDER BY NumDoc)"))
            .toString();
    }

    // How many timetables each teacher has in the solution.
    std::map<int, int> Horarios(const TabHora* t) const {
        std::map<int, int> n;
        for (const ProfessorHorario* p : t->GetSolucao()->GetProfessores())
            ++n[p->GetNumero()];
        return n;
    }
    int perguntas = 0;

private:
    std::unique_ptr<CLink> m_Link;
    // The question installed before RecusaIncompativeis, put back at the end.
    OrvoCursorDiscDoc::PerguntaHoraIncomp m_Pergunta;
    bool m_bPergunta = false;
};

using T = HorarioDocenteUnicoTest;

// One row: networked or not, the steps while the editor is open, what the teachers of 10A's EDV
// are then (memory and rows alike); what is done before the store opens, and how many times the
// clash question is asked.
struct Caso {
    const char* nome;
    bool rede;
    std::function<void(T&)> passos;
    const char* docentesEdv;
    std::function<void(T&)> antes = {};
    int perguntas = 0;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

std::vector<Caso> Casos() {
    return {
        // Teacher 1 teaches MAT in 10A and 11A; the networked editor was not loaded with him.
        {"networked editor gives an assignment to a teacher it was not loaded with", true,
         [](T& t) { t.Atribui(1); }, "1,3"},
        {"networked editor's assignment to him undone", true,
         [](T& t) {
             t.Atribui(1);
             t.doc->Anular();
         },
         "3"},
        {"networked editor inserts him, then undoes the insert", true,
         [](T& t) {
             ASSERT_TRUE(t.doc->InserirDocente(1));
             ASSERT_NE(t.doc->FindProfessorHorario(1), nullptr);
             t.doc->Anular();
             EXPECT_EQ(t.doc->FindProfessorHorario(1), nullptr);
         },
         "3"},
        {"networked editor asks about his clashing lessons", true, [](T& t) { t.Atribui(1, false); }, "3",
         [](T& t) {
             // EDV placed on day 2, hours 1-2, where teacher 1 teaches 11A.
             t.Aulas("10A", "EDV", 2, 1, "S2", 0);
             t.RecusaIncompativeis();
         },
         1},
        {"networked teachers form names the editor's teacher and one it was not loaded with", true,
         [](T& t) {
             t.FormDocentes({3, 1});
         },
         "1,3"},
        // Teacher 4 has no timetable until one side gives him something.
        {"service saved in the teacher form, then an assignment in the editor", false,
         [](T& t) {
             t.Servico(4, 2.0);
             t.Atribui(4);
         },
         "3,4"},
        {"assignment in the editor, then a service saved in the teacher form", false,
         [](T& t) {
             t.Atribui(4);
             t.Servico(4, 2.0);
         },
         "3,4"},
        {"service saved, then the editor's assignment undone", false,
         [](T& t) {
             t.Servico(4, 2.0);
             t.Atribui(4);
             t.doc->Anular();
         },
         "3"},
        {"teachers form keeps the editor's teacher and adds one it holds", false,
         [](T& t) {
             t.FormDocentes({3, 1});
         },
         "1,3"},
        {"teachers form asks about the clashing lessons of the editor's teacher", false,
         [](T& t) {
             t.FormDocentes({3, 1});
         },
         "3",
         [](T& t) {
             t.Aulas("10A", "EDV", 2, 1, "S2", 0);
             t.RecusaIncompativeis();
         },
         1},
        {"service saved, then the teachers form", false,
         [](T& t) {
             t.Servico(4, 2.0);
             t.FormDocentes({3, 4});
         },
         "3,4"},
    };
}

class HorarioDocenteUnicoTabelaTest : public HorarioDocenteUnicoTest,
                                      public ::testing::WithParamInterface<Caso> {};

TEST_P(HorarioDocenteUnicoTabelaTest, EachTeacherHasOneTimetableAndTheSavedTermIsMemory) {
    const Caso& c = GetParam();
    if (c.antes)
        c.antes(*this);
    AbreEditor(c.rede);
    c.passos(*this);
    EXPECT_EQ(perguntas, c.perguntas);
    EXPECT_EQ(DocentesEdv(), QLatin1String(c.docentesEdv));
    EXPECT_EQ(LinhasEdv(), QLatin1String(c.docentesEdv));

    doc->OnCloseDocument();
    doc.reset();
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    for (const auto& [numero, n] : Horarios(tab.get()))
        EXPECT_EQ(n, 1) << "timetables of teacher " << numero;
    EXPECT_EQ(DocentesEdv(), QLatin1String(c.docentesEdv));

    ASSERT_TRUE(tab->GravaSolucaoEpoca(1));
    EXPECT_EQ(Diferencas(Impressao(), ImpressaoRelida()), QStringList());
    TabHora relida(school.path, QDir::tempPath());
    EXPECT_EQ(Horarios(&relida), Horarios(tab.get()));
    EXPECT_EQ(Servicos(&relida), Servicos(tab.get()));
}

INSTANTIATE_TEST_SUITE_P(Passos, HorarioDocenteUnicoTabelaTest, ::testing::ValuesIn(Casos()), NomeCaso());

// Networked, the editor holds a subset: a teacher it takes in from the solution is freed when its
// delete of him is left on the undo list; a window that shows him refuses the delete, and undoing
// the insert gives him back to the solution, never freed.
TEST_F(HorarioDocenteUnicoTest, NetworkedTheEditorAsksTheWindowOfATeacherItTookFromTheSolution) {
    AbreEditor(true);
    ProfessorHorario* ana = tab->GetProfessorHorario(1);
    ASSERT_NE(ana, nullptr);
    CJanelasDetentoras::Registo janela(tab->GetJanelasDetentoras(), CJanelasDetentoras::Horario,
                                       [ana](const TemHorario* h) { return h == ana; });
    ASSERT_TRUE(doc->InserirDocente(1));
    EXPECT_EQ(doc->FindProfessorHorario(1), ana) << "the solution's timetable, not a second one";
    recorder->errors.clear();
    EXPECT_FALSE(doc->ApagarDocente(1));
    EXPECT_EQ(recorder->errors.filter(QStringLiteral("Horário aberto numa janela.")).size(), 1);
    EXPECT_EQ(doc->FindProfessorHorario(1), ana);
    EXPECT_EQ(doc->GetNumComandos(), 1);
    recorder->errors.clear();
    doc->Anular();
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(doc->FindProfessorHorario(1), nullptr);
    EXPECT_EQ(tab->GetProfessorHorario(1), ana);
}

} // namespace horario_docente_unico
