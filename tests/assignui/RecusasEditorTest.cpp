// The commands of the assignment editor and their undo while another program holds the database:
// a refused one leaves the database, memory, the trees and the selection as they were (no item
// left on what the command freed), a refused undo stays listed to be tried again, and the
// database holds each whole command or none of it, as the editor shows; closing asks nothing.
#include "AtribEditorFixture.h"
#include "support/BaseTrancada.h"
#include "support/NomeCaso.h"

#include "model/DiscTurmas.h"

#include <set>

namespace {

// The other program's lock: held past the error box, or ended just after it, while the user
// reads it (a write tried after the box would then go through).
enum class ETrava { AlemDaCaixa, AteACaixa };

// Hands every box and question on to the handler below; the first error box ends the lock.
class SoltaNaCaixa : public CMessageHandler {
public:
    SoltaNaCaixa(std::shared_ptr<CMessageHandler> seguinte, BaseTrancada& trava)
        : m_Seguinte(std::move(seguinte)), m_Trava(trava) {}
    void ShowError(const QString& texto) override {
        m_Seguinte->ShowError(texto);
        m_Trava.Solta();
    }
    void ShowBox(const QString& texto, const QString& titulo, int icone) override {
        m_Seguinte->ShowBox(texto, titulo, icone);
        m_Trava.Solta();
    }
    int Ask(const QString& texto, int botoes) override { return m_Seguinte->Ask(texto, botoes); }
    int AskBox(const QString& texto, const QString& titulo, int botoes, int icone) override {
        return m_Seguinte->AskBox(texto, titulo, botoes, icone);
    }

private:
    std::shared_ptr<CMessageHandler> m_Seguinte;
    BaseTrancada& m_Trava;
};

// A command of the editor on the selected item.
struct ComandoEditor {
    const char* nome;
    int tab;
    QStringList caminho;
    int comando;
    // The answers of the command's dialog, set just before it runs.
    std::function<void(FakeAtribDialogos&, CAtribDoc&)> respostas;
};

class RecusasEditorTest : public AtribEditorTest, public ::testing::WithParamInterface<ComandoEditor> {
protected:
    // Everything a refusal must leave as it was: the rows, the model, the three trees, and the
    // selection (the current tab's item and the document's current records).
    struct Estado {
        QStringList linhas;
        QString modelo;
        QStringList arvores;
        QString seleccao;
    };
    Estado Agora() const {
        Estado e{Dump(), Impressao(tab.get(), Doc()), {}, Seleccao()};
        for (int t = 0; t < 3; ++t)
            e.arvores << Caminhos(Arvore(t)).join(QLatin1Char('|'));
        return e;
    }
    void Igual(const Estado& antes, const char* quando) const {
        SCOPED_TRACE(quando);
        const Estado agora = Agora();
        EXPECT_EQ(Diferencas(antes.linhas, agora.linhas), QStringList()) << "the rows";
        EXPECT_EQ(Diferencas(antes.modelo, agora.modelo), QStringList()) << "memory";
        EXPECT_EQ(agora.arvores, antes.arvores) << "the trees";
        EXPECT_EQ(agora.seleccao, antes.seleccao) << "the selection";
        EXPECT_EQ(Soltos(), QStringList()) << "items on freed objects";
    }

    // What the document holds now; an item or a current record on anything else points at freed
    // memory.
    std::set<const void*> Vivos() const {
        std::set<const void*> vivos;
        for (const TurmaHorario* t : Doc()->GetTurmas()) {
            vivos.insert(t);
            for (const DiscAtrib* d : t->GetDiscAtribs())
                vivos.insert(d);
        }
        for (const ProfessorHorario* p : Doc()->GetProfessores())
            vivos.insert(p);
        for (const DiscTurmas* dt : Doc()->GetListaDiscTurmas())
            vivos.insert(dt);
        return vivos;
    }
    QStringList Soltos() const {
        const std::set<const void*> vivos = Vivos();
        QStringList soltos;
        for (int t = 0; t < 3; ++t)
            for (QTreeWidgetItemIterator i(Arvore(t)); *i; ++i)
                if (const TemHorario* o = CAtribViewEx::Objecto(*i); o && !vivos.count(o))
                    soltos << QStringLiteral("%1:%2").arg(t).arg((*i)->text(0));
        for (const void* actual : {static_cast<const void*>(Doc()->GetTurmaActual()),
                                   static_cast<const void*>(Doc()->GetDiscAtribActual()),
                                   static_cast<const void*>(Doc()->GetDiscTurmasActual()),
                                   static_cast<const void*>(Doc()->GetProfessorActual())})
            if (actual && !vivos.count(actual))
                soltos << QStringLiteral("actual");
        return soltos;
    }
    // The selection by names, read only once no current record is left on freed memory.
    QString Seleccao() const {
        if (!Soltos().isEmpty())
            return QStringLiteral("solta");
        const int t = Vista()->GetTab();
        QStringList caminho;
        for (const QTreeWidgetItem* it = Arvore(t)->currentItem(); it; it = it->parent())
            caminho.prepend(it->text(0));
        const auto nome = [](const TemHorario* h) { return h ? h->GetNome() : QStringLiteral("-"); };
        return QStringList{QString::number(t),
                           caminho.join(QLatin1Char('/')),
                           QString::number(Doc()->GetTipoSeleccionado()),
                           nome(Doc()->GetTurmaActual()),
                           nome(Doc()->GetDiscAtribActual()),
                           nome(Doc()->GetDiscTurmasActual()),
                           nome(Doc()->GetProfessorActual())}
            .join(QLatin1Char('|'));
    }

    // Runs the command while another program holds the database, in the way of the lock.
    void SobTrava(ETrava modo, int comando) {
        recorder->errors.clear();
        BaseTrancada trava(school.path, tab->GetDatabase());
        std::shared_ptr<CMessageHandler> anterior;
        if (modo == ETrava::AteACaixa)
            anterior = CMessageHandler::Install(std::make_shared<SoltaNaCaixa>(recorder.handler, trava));
        editor->OnCommand(comando);
        if (modo == ETrava::AteACaixa)
            CMessageHandler::Install(anterior);
        ASSERT_EQ(recorder->errors.size(), 1)
            << "one box: " << recorder->errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(recorder->errors.front().trimmed(), CADODatabase::TextoErro(SQLITE_BUSY, QString()));
    }
};

TEST_P(RecusasEditorTest, TheDatabaseHoldsTheWholeCommandOrNoneOfItAsTheEditorShows) {
    const ComandoEditor& c = GetParam();
    for (const ETrava modo : {ETrava::AlemDaCaixa, ETrava::AteACaixa}) {
        SCOPED_TRACE(modo == ETrava::AlemDaCaixa ? "lock held past the box"
                                                 : "lock ended just after the box");
        AbreEditor();
        editor->OnCommand(32789);
        Seleciona(c.tab, c.caminho);
        const Estado antes = Agora();

        c.respostas(dialogos, *Doc());
        SobTrava(modo, c.comando);
        Igual(antes, "the command refused");
        EXPECT_FALSE(Activo(33018)) << "nothing to undo";

        c.respostas(dialogos, *Doc());
        editor->OnCommand(c.comando);
        ASSERT_TRUE(Activo(33018)) << "done without the lock";
        const Estado feito = Agora();
        ASSERT_NE(Diferencas(antes.linhas, feito.linhas), QStringList()) << "the command writes";
        EXPECT_EQ(Soltos(), QStringList());
        // A command over several classes lists one undo for each.
        const int comandos = Doc()->GetNumComandos();

        SobTrava(modo, 33018);
        Igual(feito, "its undo refused");
        EXPECT_EQ(Doc()->GetNumComandos(), comandos) << "the undo stays listed";

        recorder->errors.clear();
        for (int i = 0; i < comandos; ++i)
            editor->OnCommand(33018);
        EXPECT_TRUE(recorder->errors.isEmpty());
        EXPECT_EQ(Doc()->GetNumComandos(), 0);
        EXPECT_EQ(Diferencas(antes.linhas, Dump()), QStringList()) << "the undo written whole";
        EXPECT_EQ(Diferencas(antes.modelo, Impressao(tab.get(), Doc())), QStringList());
        EXPECT_EQ(Soltos(), QStringList());

        // Nothing the editor showed is missing from the database: closing asks nothing, and the
        // term reads as memory holds it.
        recorder->questions.clear();
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(recorder->questions.isEmpty());
        EXPECT_EQ(Diferencas(Impressao(tab.get(), nullptr), ImpressaoRelida()), QStringList());
        principal.reset();
    }
}

const auto Nenhuma = [](FakeAtribDialogos&, CAtribDoc&) {};

const ComandoEditor Comandos[] = {
    {"ApagarTurma", 0, {"10A"}, 33010, Nenhuma},
    {"ApagarDisciplinaDaTurma", 0, {"10A", "MAT (T)"}, 33010, Nenhuma},
    {"RetirarDocenteDaTurma", 0, {"10A", "MAT (T)", "Ana Silva"}, 33010, Nenhuma},
    {"ApagarDisciplinaPartilhada", 1, {"MAT (T)"}, 33010, Nenhuma},
    {"ApagarTurmaDaDisciplina", 1, {"POR (T)", "11A"}, 33010, Nenhuma},
    {"RetirarDocenteNasDisciplinas", 1, {"MAT (T)", "11A", "Ana Silva"}, 33010, Nenhuma},
    {"ApagarDocente", 2, {"Ana Silva"}, 33010, Nenhuma},
    {"RetirarDocenteDaDisciplina", 2, {"Bruno Costa", "POR (T)"}, 33010, Nenhuma},
    {"RetirarDocenteDeUmaTurma", 2, {"Ana Silva", "MAT (T)", "10A"}, 33010, Nenhuma},
    {"AlterarAtribuicao",
     0,
     {"10A", "MAT (T)"},
     33016,
     [](FakeAtribDialogos& d, CAtribDoc&) { d.alterar = Valores(3, 3, 28); }},
    {"AlterarDisciplinaPartilhada",
     1,
     {"MAT (T)"},
     33016,
     [](FakeAtribDialogos& d, CAtribDoc&) { d.alterar = Valores(1, 1, 20); }},
    {"CopiarAtribuicao",
     0,
     {"10A"},
     33150,
     [](FakeAtribDialogos& d, CAtribDoc&) {
         d.copia = CAtribDialogos::SCopiaAtrib{{QStringLiteral("11A")}, {true, true, true, true, true, true}};
     }},
    // One operation over two classes: one wait and one box, both copied or neither.
    {"CopiarAtribuicaoParaDuasTurmas",
     0,
     {"10A"},
     33150,
     [](FakeAtribDialogos& d, CAtribDoc&) {
         d.copia = CAtribDialogos::SCopiaAtrib{{QStringLiteral("11A"), QStringLiteral("10B")},
                                               {true, true, true, true, true, true}};
     }},
    {"InserirTurma",
     0,
     {"10A"},
     33009,
     [](FakeAtribDialogos& d, CAtribDoc&) { d.turmas = QStringList{QStringLiteral("10B")}; }},
    {"InserirDisciplina",
     0,
     {"11A"},
     33007,
     [](FakeAtribDialogos& d, CAtribDoc&) {
         d.discTurma = CAtribDialogos::SDiscTurma{QStringLiteral("EDV"), LessonType::FromSigla("Teo"),
                                                  Valores(2, 2, 25)};
     }},
    {"InserirTurmaNaDisciplina",
     1,
     {"EDV (T)"},
     33009,
     [](FakeAtribDialogos& d, CAtribDoc&) { d.turmas = QStringList{QStringLiteral("11A")}; }},
    // A class new to the document and its assignment, then another class's.
    {"InserirDuasTurmasNaDisciplina",
     1,
     {"EDV (T)"},
     33009,
     [](FakeAtribDialogos& d, CAtribDoc&) {
         d.turmas = QStringList{QStringLiteral("10B"), QStringLiteral("11A")};
     }},
    {"AtribuirDoisDocentes",
     0,
     {"10A", "EDV (T)"},
     33008,
     [](FakeAtribDialogos& d, CAtribDoc&) {
         d.docentes = std::vector<unsigned>{1, 2};
     }},
    {"AtribuirDocente",
     0,
     {"10A", "EDV (T)"},
     33008,
     [](FakeAtribDialogos& d, CAtribDoc&) { d.docentes = std::vector<unsigned>{1}; }},
    {"AtribuirDisciplinaAoDocente",
     2,
     {"Ana Silva"},
     33007,
     [](FakeAtribDialogos& d, CAtribDoc& doc) {
         d.discs =
             std::vector<DiscAtrib*>{doc.FindDiscAtrib(QStringLiteral("EDV (T)"), QStringLiteral("10A"))};
     }},
};

INSTANTIATE_TEST_SUITE_P(Comandos, RecusasEditorTest, ::testing::ValuesIn(Comandos), NomeCaso());

} // namespace
