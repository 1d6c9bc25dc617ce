// Every command of the editor that takes a timetable out of memory (a class, a teacher, an
// assignment: freed at once, or kept by the undo list to be freed when it goes) asks the open
// windows first. Each row opens a window holding one timetable, runs the command: refused with
// the window's reason after words that name what the user asked for (a delete, a copy, an undo),
// nothing changed (memory, undo list, file); with the window closed the same command goes through,
// and the term read again is what memory holds.
#include "AtribFixture.h"
#include "support/NomeCaso.h"

#include "store/JanelasDetentoras.h"

#include <functional>

namespace libertados {

class LibertadosTest : public AtribTest {
public:
    using AtribTest::doc;
    using AtribTest::tab;

    void SetUp() override {
        AtribTest::SetUp();
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {4, "DD", "Dora Dias", "C", 22.0});
    }
    TurmaHorario* T(const char* s) const { return doc->FindTurmaHorario(QString::fromLatin1(s)); }
    DiscAtrib* D(const char* turma, const char* disc) const {
        return doc->FindDiscAtrib(QString::fromLatin1(disc) + QStringLiteral(" (T)"),
                                  QString::fromLatin1(turma));
    }
    int Recusas() const {
        return static_cast<int>(
            recorder->errors.filter(QStringLiteral("Horário aberto numa janela.")).size());
    }
};

using L = LibertadosTest;

// One row: what the editor did before (kept on its undo list), the timetable a window holds, the
// command, and the first words of the window's refusal (none: carried out), which name what the
// user asked for.
struct Caso {
    const char* nome;
    std::function<void(L&)> antes;
    std::function<const TemHorario*(L&)> detido;
    std::function<bool(L&)> comando;
    const char* recusa;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

std::vector<Caso> Casos() {
    const std::function<void(L&)> nada;
    const auto apaga11A = [](L& t) { return t.doc->ApagarTurma(QStringLiteral("11A")); };
    const auto anula = [](L& t) {
        const int antes = t.doc->GetNumComandos();
        t.doc->Anular();
        return t.doc->GetNumComandos() < antes;
    };
    return {
        {"class delete, the class held", nada, [](L& t) { return t.T("11A"); }, apaga11A,
         "Impossivel Apagar. "},
        {"class delete, one of its assignments held", nada, [](L& t) { return t.D("11A", "MAT"); }, apaga11A,
         "Impossivel Apagar. "},
        {"class delete, a teacher who leaves with it held", nada,
         [](L& t) { return t.doc->FindProfessorHorario(3); },
         [](L& t) { return t.doc->ApagarTurma(QStringLiteral("10A")); }, "Impossivel Apagar. "},
        {"class delete, another class held", nada, [](L& t) { return t.T("10A"); }, apaga11A, nullptr},
        {"teacher delete, the teacher held", nada, [](L& t) { return t.doc->FindProfessorHorario(3); },
         [](L& t) { return t.doc->ApagarDocente(3); }, "Impossivel Apagar. "},
        {"assignment delete, the assignment held", nada, [](L& t) { return t.D("10A", "EDV"); },
         [](L& t) { return t.doc->ApagarDiscAtrib(QStringLiteral("EDV (T)"), QStringLiteral("10A")); },
         "Impossivel Apagar. "},
        {"shared subject delete, one class's assignment held", nada, [](L& t) { return t.D("11A", "MAT"); },
         [](L& t) {
             t.doc->ApagarDiscTurmas(QStringLiteral("MAT (T)"));
             return t.D("11A", "MAT") == nullptr;
         },
         "Impossivel Apagar. "},
        {"copy onto a class, the target held", nada, [](L& t) { return t.T("11A"); },
         [](L& t) {
             const int antes = t.doc->GetNumComandos();
             t.doc->CopiarAtribuicao(QStringLiteral("10A"), QStringLiteral("11A"), CAtribDoc::OpcoesCopia{});
             return t.doc->GetNumComandos() > antes;
         },
         "Impossivel Copiar. "},
        {"undo of an inserted assignment, the assignment held",
         [](L& t) {
             CAtribDoc::SValores v;
             v.horas = 2.0;
             v.numAulas = 1;
             v.alunos = 20;
             ASSERT_TRUE(
                 t.doc->InserirDiscAtrib(QStringLiteral("10B"), QStringLiteral("MAT"), LessonType(1), v));
         },
         [](L& t) { return t.D("10B", "MAT"); }, anula, "Impossivel Anular. "},
        {"undo of an inserted teacher, the teacher held", [](L& t) { ASSERT_TRUE(t.doc->InserirDocente(4)); },
         [](L& t) { return t.doc->FindProfessorHorario(4); }, anula, "Impossivel Anular. "},
        {"undo of a copy, a copied assignment held",
         [](L& t) {
             t.doc->CopiarAtribuicao(QStringLiteral("11A"), QStringLiteral("10B"), CAtribDoc::OpcoesCopia{});
             ASSERT_NE(t.D("10B", "POR"), nullptr);
         },
         [](L& t) { return t.D("10B", "POR"); }, anula, "Impossivel Anular. "},
    };
}

class LibertadosTabelaTest : public LibertadosTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(LibertadosTabelaTest, TheEditorAsksTheOpenWindowsBeforeItFreesATimetable) {
    const Caso& c = GetParam();
    Carrega();
    if (c.antes)
        c.antes(*this);
    recorder->errors.clear();
    const TemHorario* detido = c.detido(*this);
    ASSERT_NE(detido, nullptr);
    auto janela = std::make_unique<CJanelasDetentoras::Registo>(
        tab->GetJanelasDetentoras(), CJanelasDetentoras::Horario,
        [detido](const TemHorario* h) { return h == detido; });
    const QString memoria = Impressao();
    const QStringList linhas = Dump();
    const int comandos = doc->GetNumComandos();

    const bool feito = c.comando(*this);
    if (c.recusa) {
        EXPECT_FALSE(feito);
        EXPECT_EQ(Recusas(), 1) << recorder->errors.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(recorder->errors.size(), 1);
        EXPECT_TRUE(recorder->errors.front().startsWith(QString::fromUtf8(c.recusa)))
            << recorder->errors.front().toStdString();
        EXPECT_EQ(Diferencas(memoria, Impressao()), QStringList()) << "memory stays as it was";
        EXPECT_EQ(Diferencas(linhas, Dump()), QStringList()) << "the file stays as it was";
        EXPECT_EQ(doc->GetNumComandos(), comandos);
        // Once the window is closed the command goes through.
        janela.reset();
        recorder->errors.clear();
        EXPECT_TRUE(c.comando(*this));
    } else {
        EXPECT_TRUE(feito);
    }
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    janela.reset();
    doc->OnCloseDocument();
    doc.reset();
    EXPECT_EQ(Diferencas(ImpressaoRelida(), Impressao()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Comandos, LibertadosTabelaTest, ::testing::ValuesIn(Casos()), NomeCaso());

} // namespace libertados
