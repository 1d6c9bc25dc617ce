// Records that an open window holds: the assignment editor (its timetables, the records its own
// deletes keep for their undo), the subjects and class-director forms on its document, and a
// meeting plan. The record forms delete and rename through their cursors while one is open; then
// the window takes its next step, closes, and the rows and the term read again agree with memory.
#include "assign/AtribFixture.h"
#include "store/LinhasReferencias.h"
#include "store/MemoriaReferencias.h"
#include "support/FakeFramePrincipal.h"
#include "support/NomeCaso.h"

#include "forms/DirectorTurmaView.h"
#include "forms/DiscTurma.h"
#include "forms/DocView.h"
#include "framework/OrvoTabFrame.h"
#include "meetingsui/ReuniaoDoc.h"
#include "model/Disciplina.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "store/OrvoCursorCateg.h"
#include "store/OrvoCursorCursos.h"
#include "store/OrvoCursorDisc.h"
#include "store/OrvoCursorDocente.h"
#include "store/OrvoCursorGrupoDoc.h"
#include "store/OrvoCursorSala.h"
#include "store/OrvoCursorTipoSala.h"
#include "store/OrvoCursorTurma.h"

#include <QComboBox>
#include <QTreeWidget>

#include <functional>

// A namespace of its own: the test sources of the folder build as one.
namespace registos_detidos {

using R = ReferenciasRegistos;

enum { F7 = 32789, F11 = 32845, CTRL_F10 = 32847 };

// The windows that hold records.
enum class Detentor {
    Editor,           // the assignment document open, in edit mode
    EditorComApagar,  // the same, with the editor's own delete of the record in its undo list
    DisciplinasTurma, // the subjects form of 10A, on its EDV (preferred room S3)
    DirectorTurma,    // the class-director form, on 10A (meeting room S3)
    PlanoReunioes,    // the saved meeting plan: 10A meets in S3, 11A in S1
};

const char* const kAtribuicao = "Atribuição aberta.";
const char* const kPlano = "Plano de reuniões aberto.";

// The assignment school with records that nothing stops the forms from deleting: room S3 (10A's
// meeting room, the preferred room of its EDV), teacher 4 with only a service (10A's second
// secretary), subject GEO,
// course PR, room type L, category C2 and teacher group G1, none used; and a saved meeting plan.
class RegistosDetidosTest : public AtribTest {
public:
    using AtribTest::Abre;
    using AtribTest::Count;
    using AtribTest::doc;
    using AtribTest::Exec;
    using AtribTest::tab;

    void SetUp() override {
        AtribTest::SetUp();
        Linha("Salas", "Sigla Tipo Capacidade Codigo", {"S3", "N", 30, "103"});
        Exec("UPDATE Salas SET Codigo=Sigla");
        Exec("UPDATE DirectorTurma SET Sala='S3', [2Sec]=4 WHERE Turma='10A'");
        Exec("UPDATE AtribuicaoDisciplinas SET SalaPreferencial='S3' WHERE Turma='10A' AND Disciplina='EDV'");
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {4, "DD", "Dora Dias", "C", 22.0});
        Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 4, 1, 2.0});
        Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
              {"GEO", "Geografia", 1, 0, "N"});
        Linha("Cursos", "Codigo Sigla Designacao", {2, "PR", "Profissional"});
        Linha("TiposSala", "Sigla Descricao", {"L", "Laboratório"});
        Linha("Categorias", "Sigla Descricao Max_Horas_Dia Numero_Max_Horas", {"C2", "Outra", 8.0, 22.0});
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "G1", "Ciências"});
        const double data = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2024, 12, 16)));
        Linha("Reunioes", "NumEpoca IDReuniao IDGrupo Turma Data Sala", {1, 1, 0, "10A", data, "S3"});
        Linha("Reunioes", "NumEpoca IDReuniao IDGrupo Turma Data Sala", {1, 1, 1, "11A", data + 0.5, "S1"});
        Abre();
        main.tabHora = tab.get();
        ASSERT_EQ(NomesEmFalta(school.get()), QStringList());
    }
    void TearDown() override {
        Fecha();
        AtribTest::TearDown();
    }

    void Abre(Detentor detentor) {
        m_Detentor = detentor;
        if (detentor == Detentor::PlanoReunioes) {
            CReuniaoDiaData configuracao;
            configuracao.m_NumEpoca = 1;
            configuracao.m_IDDia = 1;
            configuracao.m_Nome = QStringLiteral("1º Período");
            m_Plano = std::make_unique<CReuniaoDoc>();
            m_Plano->AbreReuniao(tab.get(), configuracao);
            m_Plano->GetPlano().SetHipoteseActual(0);
            return;
        }
        Carrega();
        if (detentor == Detentor::DisciplinasTurma) {
            TurmaHorario* turma = COrvoAtribFormView::TurmaDoDocumento(doc.get(), QStringLiteral("10A"));
            m_pForm = new CDiscTurma(&main, doc.get(), turma);
            COrvoAtribFormView::AbreAtrib(&main, m_pForm, nullptr,
                                          QStringLiteral("Atribuição de Disciplinas"), 32807, turma);
            auto* disciplinas = static_cast<CDiscTurma*>(m_pForm);
            for (int i = 0; i < 3 && disciplinas->GetDisciplina()->currentText() != QLatin1String("EDV"); ++i)
                m_pForm->OnCommand(F11);
            ASSERT_EQ(disciplinas->GetDisciplina()->currentText(), QStringLiteral("EDV"));
        } else if (detentor == Detentor::DirectorTurma) {
            m_pForm = new CDirectorTurmaView(&main, doc.get());
            COrvoAtribFormView::AbreAtrib(&main, m_pForm, nullptr, QStringLiteral("Directores de Turma"),
                                          33005);
            ASSERT_EQ(static_cast<CDirectorTurmaView*>(m_pForm)->GetSala()->currentText(),
                      QStringLiteral("S3"));
        }
    }

    // What the window does next: shows its records again, undoes, or saves with a changed room.
    void Passo() {
        switch (m_Detentor) {
        case Detentor::Editor:
            // A click on 10A, then on its EDV; the teachers' tree drawn again.
            doc->SetTurmaActual(QStringLiteral("10A"));
            doc->SetDiscAtribActual(QStringLiteral("EDV (T)"), QStringLiteral("10A"));
            for (const ProfessorHorario* p : doc->GetProfessores())
                (void)p->GetNome();
            break;
        case Detentor::EditorComApagar:
            doc->Anular();
            break;
        case Detentor::DisciplinasTurma:
        case Detentor::DirectorTurma:
            m_pForm->OnCommand(CTRL_F10);
            for (int i = 0; i < 3; ++i)
                m_pForm->OnCommand(F11);
            break;
        case Detentor::PlanoReunioes:
            // "Yes" to the question on closing a changed plan.
            m_Plano->SetSala(1, 0, QStringLiteral("S2"));
            EXPECT_TRUE(m_Plano->OnSaveDocument());
            break;
        }
    }

    // The windows close, the document with them.
    void Fecha() {
        for (QMdiSubWindow* w : main.mdi->subWindowList())
            delete w;
        m_pForm = nullptr;
        m_Plano.reset();
        if (doc)
            doc->OnCloseDocument();
        doc.reset();
    }

    // How many boxes shown hold the text.
    int Recusas(const char* texto) const {
        return static_cast<int>(recorder->errors.filter(QString::fromUtf8(texto)).size());
    }

    FakeFramePrincipal main;

private:
    Detentor m_Detentor = Detentor::Editor;
    COrvoAtribFormView* m_pForm = nullptr;
    std::unique_ptr<CReuniaoDoc> m_Plano;
};

using T = RegistosDetidosTest;

// One row: the window, what the editor did before (its own delete), the change made through a
// record cursor, and either the refusal's sentence or, for a rename carried out, its kind and
// texts.
struct Caso {
    const char* nome;
    Detentor detentor;
    std::function<void(T&)> antes;
    std::function<void(T&)> muda;
    const char* recusa = nullptr;
    R::Tipo tipo = R::Sala;
    const char* antigo = nullptr;
    const char* novo = nullptr;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

template <class Cursor, class... Textos> void Apaga(T& t, Textos... textos) {
    Cursor c(t.tab.get());
    ASSERT_TRUE(c.Procura(QString(), QLatin1String(textos)...));
    c.Apaga();
}

void RenomeiaSala(T& t, const char* sigla, const char* nova) {
    OrvoCursorSala c(t.tab.get());
    ASSERT_TRUE(c.Procura(QString(), QLatin1String(sigla), QString()));
    const Sala* s = c.GetActual();
    c.Altera(QLatin1String(nova), QStringLiteral("N"), s->GetCapacidade(), nullptr, s->GetEpocaFim(),
             s->GetCodigo());
}

void ApagaDocente(T& t, int numero) {
    OrvoCursorDocente c(t.tab.get());
    ASSERT_TRUE(c.Procura(QString::number(numero), QString(), QString(), QString()));
    ASSERT_EQ(c.GetActual()->GetNumero(), numero);
    c.Apaga();
}

std::vector<Caso> Casos() {
    const auto nada = std::function<void(T&)>();
    const auto salaS3 = [](T& t) { Apaga<OrvoCursorSala>(t, "S3", ""); };
    return {
        // Every kind of record under the editor: deletes refused, renames carried out.
        {"room deleted under the editor", Detentor::Editor, nada, salaS3, kAtribuicao},
        {"teacher with only a service deleted under the editor", Detentor::Editor, nada,
         [](T& t) { ApagaDocente(t, 4); }, kAtribuicao},
        {"class without assignments deleted under the editor", Detentor::Editor, nada,
         [](T& t) { Apaga<OrvoCursorTurma>(t, "10B"); }, kAtribuicao},
        {"subject deleted under the editor", Detentor::Editor, nada,
         [](T& t) { Apaga<OrvoCursorDisc>(t, "GEO", ""); }, kAtribuicao},
        {"course deleted under the editor", Detentor::Editor, nada,
         [](T& t) { Apaga<OrvoCursorCursos>(t, "PR"); }, kAtribuicao},
        {"room type deleted under the editor", Detentor::Editor, nada,
         [](T& t) { Apaga<OrvoCursorTipoSala>(t, "L"); }, kAtribuicao},
        {"category deleted under the editor", Detentor::Editor, nada,
         [](T& t) { Apaga<OrvoCursorCateg>(t, "C2"); }, kAtribuicao},
        {"teacher group deleted under the editor", Detentor::Editor, nada,
         [](T& t) { Apaga<OrvoCursorGrupoDoc>(t, "G1"); }, kAtribuicao},
        {"room renamed under the editor", Detentor::Editor, nada, [](T& t) { RenomeiaSala(t, "S3", "S3X"); },
         nullptr, R::Sala, "S3", "S3X"},
        {"class renamed under the editor", Detentor::Editor, nada,
         [](T& t) {
             OrvoCursorTurma c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("10B")));
             EXPECT_TRUE(c.Altera(QStringLiteral("10C"), QStringLiteral("10B"), nullptr, 0, 0, 1));
         },
         nullptr, R::Turma, "10B", "10C"},
        {"teacher renamed under the editor", Detentor::Editor, nada,
         [](T& t) {
             OrvoCursorDocente c(t.tab.get());
             ASSERT_TRUE(c.Procura(QStringLiteral("3"), QString(), QString(), QString()));
             EXPECT_TRUE(c.Altera(QStringLiteral("CX"), QStringLiteral("Carla Xavier"), QString(),
                                  QStringLiteral("C"), 22.0, nullptr, nullptr, 0.0, QString(), QString()));
         }},
        {"teacher's service saved under the editor", Detentor::Editor, nada,
         [](T& t) {
             OrvoCursorDocente c(t.tab.get());
             ASSERT_TRUE(c.Procura(QStringLiteral("4"), QString(), QString(), QString()));
             EXPECT_TRUE(c.GravaServico(c.GetActual(), {1}, {3.0}));
         }},
        // The editor's own delete, then the form's, then Ctrl+Z in the editor.
        {"teacher deleted after the editor deleted him", Detentor::EditorComApagar,
         [](T& t) { ASSERT_TRUE(t.doc->ApagarDocente(3)); }, [](T& t) { ApagaDocente(t, 3); }, kAtribuicao},
        {"class deleted after the editor deleted it", Detentor::EditorComApagar,
         [](T& t) { ASSERT_TRUE(t.doc->ApagarTurma(QStringLiteral("11A"))); },
         [](T& t) { Apaga<OrvoCursorTurma>(t, "11A"); }, kAtribuicao},
        {"subject deleted after the editor deleted its only assignment", Detentor::EditorComApagar,
         [](T& t) { ASSERT_TRUE(t.doc->ApagarDiscAtrib(QStringLiteral("EDV (T)"), QStringLiteral("10A"))); },
         [](T& t) { Apaga<OrvoCursorDisc>(t, "EDV", ""); }, kAtribuicao},
        // The forms on the document.
        {"preferred room deleted under the subjects form", Detentor::DisciplinasTurma, nada, salaS3,
         kAtribuicao},
        {"preferred room renamed under the subjects form", Detentor::DisciplinasTurma, nada,
         [](T& t) { RenomeiaSala(t, "S3", "S3X"); }, nullptr, R::Sala, "S3", "S3X"},
        {"meeting room deleted under the class-director form", Detentor::DirectorTurma, nada, salaS3,
         kAtribuicao},
        {"secretary deleted under the class-director form", Detentor::DirectorTurma, nada,
         [](T& t) { ApagaDocente(t, 4); }, kAtribuicao},
        // A meeting plan names its rooms until it is saved.
        {"room renamed under a meeting plan", Detentor::PlanoReunioes, nada,
         [](T& t) { RenomeiaSala(t, "S3", "S3X"); }, kPlano},
        {"room deleted under a meeting plan", Detentor::PlanoReunioes, nada, salaS3, kPlano},
        {"teacher deleted under a meeting plan", Detentor::PlanoReunioes, nada,
         [](T& t) { ApagaDocente(t, 4); }},
    };
}

class RegistosDetidosTabelaTest : public RegistosDetidosTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(RegistosDetidosTabelaTest, NothingIsFreedOrLeftStaleUnderAnOpenWindow) {
    const Caso& c = GetParam();
    Abre(c.detentor);
    if (c.antes)
        c.antes(*this);
    recorder->errors.clear();
    const QStringList registos = MemoriaReferencias(tab.get());
    const auto antes =
        c.antigo ? Nomeados(school, c.tipo, QLatin1String(c.antigo)) : std::map<QString, long long>();

    c.muda(*this);
    if (c.recusa) {
        EXPECT_EQ(Recusas(c.recusa), 1) << recorder->errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(recorder->errors.size(), 1);
        EXPECT_EQ(MemoriaReferencias(tab.get()), registos) << "nothing of the records changes";
        recorder->errors.clear();
    } else {
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    }
    Passo();
    Fecha();
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(NomesEmFalta(school.get()), QStringList());
    if (c.antigo) {
        for (const auto& [coluna, n] : Nomeados(school, c.tipo, QLatin1String(c.antigo)))
            EXPECT_EQ(n, 0) << coluna.toStdString() << " still names " << c.antigo;
        EXPECT_EQ(Nomeados(school, c.tipo, QLatin1String(c.novo)), antes);
    }
    if (c.detentor == Detentor::PlanoReunioes) {
        EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(Turma || '|' || Sala, '; ') FROM (SELECT * FROM "
                                        "Reunioes ORDER BY Turma)"))
                      .toString(),
                  QStringLiteral("10A|S3; 11A|S2"));
    }
    // The term read again is what memory holds: the model, the records, each teacher's one
    // timetable with its service.
    EXPECT_EQ(Diferencas(Impressao(), ImpressaoRelida()), QStringList());
    TabHora relida(school.path, QDir::tempPath());
    EXPECT_EQ(MemoriaReferencias(&relida), MemoriaReferencias(tab.get()));
    EXPECT_EQ(Servicos(&relida), Servicos(tab.get()));
}

INSTANTIATE_TEST_SUITE_P(Janelas, RegistosDetidosTabelaTest, ::testing::ValuesIn(Casos()), NomeCaso());

// The teacher form reads the service of a teacher whose timetable the editor holds, and a save of
// his record (which writes the services shown) keeps it.
TEST_F(RegistosDetidosTest, TheTeacherFormShowsAndKeepsTheServiceOfATeacherTheEditorHolds) {
    Abre(Detentor::Editor);
    auto* form = new CDocView(&main);
    COrvoFormView::Abre(&main, new COrvoTabFrame(&main), form, CFramePrincipal::ModoTabela,
                        QStringLiteral("Docente"), 32803);
    for (int i = 0; i < 4 && form->GetNome()->text() != QLatin1String("Dora Dias"); ++i)
        form->OnCommand(F11);
    ASSERT_EQ(form->GetNome()->text(), QStringLiteral("Dora Dias"));
    ASSERT_EQ(form->GetServicos()->topLevelItemCount(), 1);
    EXPECT_EQ(form->GetServicos()->topLevelItem(0)->text(0), QStringLiteral("Apoio"));

    form->OnCommand(F7);
    form->GetEmail()->setText(QStringLiteral("dora@escola.pt"));
    form->OnCommand(F7);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Email FROM Docentes WHERE Numero=4")).toString(),
              QStringLiteral("dora@escola.pt"));
    Fecha();
    EXPECT_EQ(Servicos(tab.get()), QStringList{QStringLiteral("4:1=2")});
    TabHora relida(school.path, QDir::tempPath());
    EXPECT_EQ(Servicos(&relida), Servicos(tab.get()));
}

} // namespace registos_detidos
