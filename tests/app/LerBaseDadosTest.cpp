// "&Ler Base Dados ...": the file, the term picker on the other file, the read and the list of
// the records it changed. "C&opiar Base Dados ...": the picker, the new file's name and the copy.
#include "AppFixture.h"

#include "app/MainFrameBaseDados.h"
#include "framework/OrvoChildFrame.h"
#include "model/Epoca.h"
#include "platform/BasesAbertas.h"
#include "platform/FileChooser.h"
#include "reportsui/ListaViewBugs.h"
#include "store/TabHora.h"
#include "termsetup/DlgEpoca.h"

#include <QMdiSubWindow>
#include <QTreeWidget>

#include <functional>

namespace {

// Another school's file: term T9 with class 7A under another title, room S1 with 20 places and
// MAT taught by its teacher 5, code "AS" (teacher 1 here).
class LerBaseDadosTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The other file gives MAT the code M1 too. With the same code on both sides the subject
        // is not among the changed records that the reading test expects.
        Exec("UPDATE Disciplinas SET Codigo='M1' WHERE Sigla='MAT'");
        ASSERT_TRUE(outraPasta.isValid());
        outra = outraPasta.filePath(QStringLiteral("outra.mdb"));
        CDatabaseSchema::CreateDatabaseFile(outra);
        // Local to SetUp, so this connection is gone before a test has the program read the file.
        CADODatabase o;
        o.Open(outra);
        // Inserts one row, with the column names given in one string separated by spaces. For
        // Dias, "NumEpoca NumDia NomeDia" becomes INSERT INTO Dias ([NumEpoca],[NumDia],[NomeDia])
        // VALUES (?,?,?). There must be as many values as names, in the same order.
        const auto linha = [&o](const char* tabela, const char* colunas, const QVariantList& valores) {
            QStringList cols = QString::fromLatin1(colunas).split(QLatin1Char(' '));
            for (QString& c : cols)
                c = QLatin1Char('[') + c + QLatin1Char(']');
            o.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(QString::fromLatin1(tabela), cols.join(QLatin1Char(',')),
                               QStringList(QVector<QString>(cols.size(), QStringLiteral("?")))
                                   .join(QLatin1Char(','))),
                      valores);
        };
        // The start date is stored as the number of days since 30 December 1899, which makes 14
        // September 2026 the number 46279. The 5 days and 6 hours given here must agree with the
        // rows the two loops below write.
        linha("Epocas",
              "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas Tempos_Hora IndiceTabNomeDias "
              "IndiceTabNomeHoras IndiceTabNomeHorasExtra Consolidada Visivel IDPai",
              {1, "T9", static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2026, 9, 14))), 5, 6, 1.0, 1, 1, 1,
               0, 1, 0});
        for (int d = 1; d <= 5; ++d)
            linha("Dias", "NumEpoca NumDia NomeDia", {1, d, QStringLiteral("D%1").arg(d)});
        for (int h = 1; h <= 6; ++h)
            linha("Horas", "NumEpoca Hora Nomehora TipoHora", {1, h, QStringLiteral("H%1").arg(h), 1});
        linha("TiposSala", "Sigla Descricao", {"N", "Normal"});
        linha("Categorias", "Sigla Descricao Max_Horas_Dia Numero_Max_Horas", {"C", "Categoria", 8.0, 22.0});
        // Same key as the class here but another title, so reading it changes an existing record.
        // Room S1 below does the same with its 20 places against 30 here.
        linha("Turmas", "Sigla Titulo", {"7A", "Sétimo A da outra escola"});
        linha("Salas", "Sigla Tipo Capacidade Codigo", {"S1", "N", 20, "s1"});
        linha("Disciplinas", "Sigla Nome Codigo Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
              {"MAT", "MAT", "M1", 1, 0, "N"});
        // The number differs from this school's but the code does not, which lets the test tell a
        // match by code from a match by number.
        linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {5, "AS", "Ana Silva", "C", 22.0});
        linha("AtribuicaoDisciplinas",
              "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
              {1, "7A", "MAT", "Teo", 0, 2, 25, 1, 0});
        // Names the teacher by the other file's number 5; after the read the row must carry number
        // 1 instead.
        linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, "7A", "MAT", "Teo", 0, 5, 100});
        linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, "7A", "MAT", "Teo", 0, 1, 1, "S1", 0});
    }
    void TearDown() override {
        // The chooser is set on the class and would outlive this test, so it is removed before the
        // application is taken down.
        MainFrameBaseDados::SetEscolheFicheiro(nullptr);
        AppTest::TearDown();
    }
    // Replaces the file dialog with a fixed answer. The path is captured by value, so the caller's
    // string may go away; an empty path stands for a dialog left without a choice.
    void Escolhe(const QString& caminho) {
        MainFrameBaseDados::SetEscolheFicheiro([caminho](CMainFrame*) { return caminho; });
    }
    // The list window of the records changed, when open.
    static QMdiSubWindow* JanelaRegistos(CMainFrame* frame) {
        // The window is known only by its title, and null means that no list was opened, which the
        // cancelling test relies on.
        for (QMdiSubWindow* w : frame->GetMdiArea()->subWindowList())
            if (w->windowTitle() == MainFrameBaseDados::TituloRegistosAlterados())
                return w;
        return nullptr;
    }

    // Deletes the folder with its contents when the fixture goes, including the copy one of the
    // tests writes there.
    QTemporaryDir outraPasta;
    QString outra;
};

TEST_F(LerBaseDadosTest, LeUmaEpocaEMostraOsRegistosAlterados) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Activo(frame, MainFrameBaseDados::ID_LER_BASE_DADOS));
    Escolhe(outra);
    bool mostrado = false;
    // Must be set up before the command is sent, because the picker opens and closes inside
    // OnCommand. An ASSERT in here leaves only this function, not the test; mostrado then stays
    // false and the check after the command reports it.
    NoDialogo<CDlgEpoca>([&mostrado](CDlgEpoca* dlg) {
        QTreeWidget* lista = dlg->GetLista();
        ASSERT_EQ(lista->topLevelItemCount(), 1);
        EXPECT_EQ(lista->topLevelItem(0)->text(0), QStringLiteral("T9"));
        lista->topLevelItem(0)->setSelected(true);
        SaveScreen(dlg, QStringLiteral("dlg_epoca_base_externa"));
        mostrado = true;
        dlg->accept();
    });
    frame->OnCommand(MainFrameBaseDados::ID_LER_BASE_DADOS);
    EXPECT_TRUE(mostrado);
    // Exactly one confirmation is asked before the database is changed.
    ASSERT_EQ(recorder->questions.size(), 1);
    EXPECT_TRUE(recorder->questions[0].startsWith(QStringLiteral("Vai alterar a base de dados.")));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QStringLiteral(" | ")).toStdString();

    // The term is here now, MAT taught by this file's teacher of the same code.
    TabHora* tab = frame->GetTabHora();
    // Stays -1 when the term did not arrive, which the assertion after the loop catches before the
    // number is used in a query.
    int numero = -1;
    for (const auto& e : tab->GetEpocas())
        if (e->GetSigla() == QLatin1String("T9"))
            numero = e->GetNumEpoca();
    ASSERT_GT(numero, 0);
    EXPECT_TRUE(tab->TemLinhas(
        QStringLiteral("SELECT 1 FROM AtribuicaoDocentes WHERE NumEpoca=? AND NumDoc=1"), {numero}));

    QMdiSubWindow* janela = JanelaRegistos(frame);
    ASSERT_NE(janela, nullptr);
    // A list opens in the lists' mode.
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
    auto* view = janela->findChild<CListaViewBugs*>();
    ASSERT_NE(view, nullptr);
    QTreeWidget* lista = view->GetLista();
    EXPECT_EQ(lista->headerItem()->text(0), QStringLiteral("Registo"));
    EXPECT_EQ(lista->headerItem()->text(1), QStringLiteral("Conteúdo anterior"));
    // Flattens the list to one string per row, "record / previous content", so that rows and their
    // order are compared in one go. The second part is the value before the read: room S1 shows
    // capacity 30, not the 20 just read.
    QStringList linhas;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        linhas << lista->topLevelItem(i)->text(0) + QStringLiteral(" / ") + lista->topLevelItem(i)->text(1);
    // In record order.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Sala: S1 / Tipo de Sala: N; Capacidade: 30"),
                                   QStringLiteral("Turma: 7A / Título: Sétimo A")}));
    janela->resize(700, 300);
    // Lets the resized window lay itself out before the picture is taken.
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("ler_base_dados"));
}

// Leaves the command at three points, each later than the one before: at the file, at the check of
// the file and at the term picker. None may ask for confirmation or change the terms.
TEST_F(LerBaseDadosTest, CanceladoOuOFicheiroAbertoNaoLeNada) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // No file chosen: nothing asked.
    Escolhe(QString());
    frame->OnCommand(MainFrameBaseDados::ID_LER_BASE_DADOS);
    // The open file: refused before the picker.
    Escolhe(path);
    frame->OnCommand(MainFrameBaseDados::ID_LER_BASE_DADOS);
    // One error after two commands: the refused file gave it, and the run without a file added
    // none.
    EXPECT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(recorder->errors.value(0).trimmed(), CBasesAbertas::Recusa(path));
    // The picker cancelled: no question, no window.
    Escolhe(outra);
    NoDialogo<CDlgEpoca>([](CDlgEpoca* dlg) { dlg->reject(); });
    frame->OnCommand(MainFrameBaseDados::ID_LER_BASE_DADOS);
    EXPECT_TRUE(recorder->questions.isEmpty());
    EXPECT_EQ(JanelaRegistos(frame), nullptr);
    // The two terms the school starts with; T9 has not been added.
    EXPECT_EQ(frame->GetTabHora()->GetEpocas().size(), 2u);
}

// Answers the save-as dialog with one path, or cancels when it is empty.
class EscolhaDeFicheiro : public CFileChooser {
public:
    explicit EscolhaDeFicheiro(QString caminho) : m_sCaminho(std::move(caminho)) {}
    // Hands back the prepared path and returns false for an empty one, as for a cancelled dialog.
    // The filters offered are added to vistos, which therefore also tells whether the dialog was
    // opened at all.
    bool EscolheFicheiroGravar(const QString&, const QStringList& filtros, const QStringList&, const QString&,
                               const QString&, QString& caminho, int& filtro) override {
        vistos << filtros;
        caminho = m_sCaminho;
        filtro = 1;
        return !m_sCaminho.isEmpty();
    }
    QStringList vistos;

private:
    QString m_sCaminho;
};

TEST_F(LerBaseDadosTest, CopiaAsEpocasEscolhidasParaUmFicheiroNovo) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Activo(frame, MainFrameBaseDados::ID_COPIAR_BASE_DADOS));
    const auto escolha = std::make_shared<EscolhaDeFicheiro>(outraPasta.filePath(QStringLiteral("copia")));
    // The chooser is shared by the whole program, so the previous one is kept and put back once
    // the commands are done.
    const auto anterior = CFileChooser::Install(escolha);
    // The argument only separates 0, which cancels the picker, from other values, which select the
    // first row alone and accept. It has to be called before each command, as it prepares the
    // answer for the next picker.
    const auto escolheEpoca = [](int linhas) {
        NoDialogo<CDlgEpoca>([linhas](CDlgEpoca* dlg) {
            if (linhas == 0) {
                dlg->reject();
                return;
            }
            dlg->GetLista()->topLevelItem(0)->setSelected(true);
            dlg->accept();
        });
    };
    // The picker cancelled: no file asked for, none written.
    escolheEpoca(0);
    frame->OnCommand(MainFrameBaseDados::ID_COPIAR_BASE_DADOS);
    // The term picker comes before the save dialog, so cancelling it means that the file name is
    // never asked for.
    EXPECT_TRUE(escolha->vistos.isEmpty());
    // A term chosen: "copia" becomes "copia.mdb", holding that term only.
    escolheEpoca(1);
    frame->OnCommand(MainFrameBaseDados::ID_COPIAR_BASE_DADOS);
    CFileChooser::Install(anterior);
    EXPECT_EQ(escolha->vistos, QStringList{QStringLiteral("Todos os ficheiros (*.*)")});
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QStringLiteral(" | ")).toStdString();
    const QString copia = outraPasta.filePath(QStringLiteral("copia.mdb"));
    ASSERT_TRUE(QFileInfo::exists(copia));
    CADODatabase db;
    db.Open(copia);
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM Epocas"), QVariantList());
    // Starts at 0 so that a failed read cannot pass for the expected 1. The school has two terms,
    // so 1 shows that the unselected one stayed out of the copy.
    int epocas = 0;
    rs.GetFieldValueInt(0, epocas);
    EXPECT_EQ(epocas, 1);
}

} // namespace
