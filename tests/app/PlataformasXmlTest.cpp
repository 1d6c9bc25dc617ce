// The platform commands of "&Ferramentas" beside SIGE and GIAE: the INOVAR file, the lesson XML
// of SiGES-DIGITALIS and NONIO, and the two imports with their wizards.

#include "AppFixture.h"

#include "app/MainFrameExportaPlataformas.h"
#include "app/MainFrameImportaPlataformas.h"
#include "controls/MultiTree.h"
#include "interchange/ImportXmlTables.h"
#include "interchange/RegistosNovos.h"
#include "interchangeui/DlgProgressoImportacao.h"
#include "interchangeui/ImportEpocaPage.h"
#include "interchangeui/ImportWizard.h"
#include "model/solucao/SolucaoHorario.h"
#include "pickers/DlgDocenteMultTree.h"
#include "platform/FileChooser.h"
#include "reportsui/ListaViewBugs.h"
#include "store/TabHora.h"
#include "support/Dialogos.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeWidget>

namespace {

namespace Exp = MainFrameExportaPlataformas;
namespace Imp = MainFrameImportaPlataformas;

// Answers the save-as dialog with one path (empty: Cancel) and notes the filters shown.
class EscolhaDeFicheiroXml : public CFileChooser {
public:
    // Returning false stands for Cancel and depends on the path alone; the outputs are filled in
    // either case. The filters are kept so that a test can compare what the command offered.
    bool EscolheFicheiroGravar(const QString&, const QStringList& f, const QStringList&, const QString&,
                               const QString&, QString& escolhido, int& filtro) override {
        filtros = f;
        escolhido = caminho;
        filtro = 1;
        return !caminho.isEmpty();
    }
    // Set by Exporta before each command, so one installed object can answer several dialogs in
    // turn.
    QString caminho;
    QStringList filtros;
};

// The subject code M1 and the teacher code JS are the keys that kAulas refers to, so the two texts
// have to change together.
const QByteArray kEntidades =
    "<ENTIDADES><Disciplina><Codigo>M1</Codigo><Sigla>FQ</Sigla><Nome>Física</Nome></Disciplina>"
    "<Professor><Codigo>JS</Codigo><Nome>João Silva</Nome><Categoria>Categoria</Categoria>"
    "<AreaCientifica>510</AreaCientifica></Professor></ENTIDADES>";
// One lesson of subject M1 by teacher JS for class 10A. The tests look for 10A after an import to
// prove that the file reached the database and the model.
const QByteArray kAulas =
    "<FILEAULAS><AulasDisciplina><CodigoDisciplina>M1</CodigoDisciplina><Aula><Tipologias><Nome>T</Nome>"
    "<NumSlots>2</NumSlots></Tipologias><GrupoProfessores><CodigoProfessor>JS</CodigoProfessor>"
    "</GrupoProfessores><NumTurnos>1</NumTurnos><Turno><NumAlunos>25</NumAlunos><NomeTurma>10A</NomeTurma>"
    "</Turno></Aula></AulasDisciplina></FILEAULAS>";

// The fixture's school with the names the platforms expect (days "Segunda" to "Sexta", hours
// "08:15 - 09:05" ...), MAT placed on day 1 hour 1 in room S1, and teacher 3 without lessons.
class PlataformasApp : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The names contain non-ASCII letters in UTF-8, hence fromUtf8 below. The table counts
        // days from 1 and the array from 0, which is why the index is d - 1.
        const char* dias[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta"};
        for (int d = 1; d <= 5; ++d)
            Exec("UPDATE Dias SET NomeDia=? WHERE NumEpoca=1 AND NumDia=?",
                 {QString::fromUtf8(dias[d - 1]), d});
        // The hour is padded to two digits and both places take the same value: h = 1 gives "08:15
        // - 08:55" and h = 6 gives "13:15 - 13:55". The INOVAR test expects the first pair in its
        // output.
        for (int h = 1; h <= 6; ++h)
            Exec("UPDATE Horas SET Nomehora=? WHERE NumEpoca=1 AND Hora=?",
                 {QStringLiteral("%1:15 - %1:55").arg(7 + h, 2, 10, QLatin1Char('0')), h});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {3, "CD", "Carla Dias", "C", 22.0});
        // The only row of term 1 in this table. The import tests rely on that: they count 1 while
        // the term is untouched and 0 once it was emptied.
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, "7A", "MAT", "Teo", 0, 1, 1, "S1", 0});
        // The fixture keeps its own pointer to the installed chooser, so a test can change the
        // answer and read the filters. The chooser it replaces is kept for TearDown.
        escolha = std::make_shared<EscolhaDeFicheiroXml>();
        anterior = CFileChooser::Install(escolha);
    }
    // The chooser and the wizard hook are not owned by the fixture and would outlive it, so both
    // are put back before the base class takes the application down.
    void TearDown() override {
        CFileChooser::Install(anterior);
        Imp::SetCorreAssistente(nullptr);
        AppTest::TearDown();
    }
    // The platform's codes of term 1: class 7A and subject MAT are known, teacher BC is not.
    void Codigos(CMainFrame* frame) {
        TabHora* tab = frame->GetTabHora();
        // Creates the tables of platform codes; the inserts below need them to exist.
        ASSERT_TRUE(CImportXmlTables(tab).Create());
        CADODatabase* base = tab->GetDatabase();
        base->Execute(QStringLiteral("INSERT INTO CodigoTurmasXml VALUES (1, '7A')"), {});
        base->Execute(
            QStringLiteral("INSERT INTO CodigoDisciplinasXml VALUES (1, 'M1', 'MAT', 'Matemática')"), {});
        base->Execute(QStringLiteral("INSERT INTO CodigoPlanoCursosXml VALUES (1, 'P7', 'C1', 'M1', 7, '')"),
                      {});
    }
    // Runs the command on that answer of the save-as dialog.
    void Exporta(CMainFrame* frame, int id, const QString& nome) {
        // An empty name becomes an empty path, which the chooser answers as Cancel. Other names
        // are placed in the temporary folder.
        escolha->caminho = nome.isEmpty() ? QString() : destino.filePath(nome);
        frame->GetRegistry()->Action(id)->trigger();
    }
    QStringList Ficheiros() const {
        // Hidden files are listed as well, so a leftover with a leading dot would also make a
        // comparison fail. Sorting by name gives the lists a fixed order.
        return QDir(destino.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The wizard is filled and finished: the term of that sigla and the files of the slots.
    void Assistente(const QString& sigla, const std::map<int, QString>& ficheiros) {
        // Takes the place of running the wizard on the screen. The sigla and the files are
        // captured by value because the hook is called after this helper has returned, and it
        // stays set for later imports in the same test.
        Imp::SetCorreAssistente([sigla, ficheiros](CImportWizard* w) {
            QComboBox* epocas = w->GetPaginaEpoca()->GetEpocas();
            epocas->setCurrentIndex(epocas->findText(sigla));
            // Only the slots in the map are filled, so an import that reads a single file can
            // leave the others alone.
            for (const auto& [slot, nome] : ficheiros)
                w->SetFileName(slot, nome);
            // Reports the wizard as finished, so the import goes on.
            return true;
        });
    }
    // Writes the bytes unchanged, as the file is not opened in text mode. It is closed when the
    // function returns, so the import finds the content complete.
    QString Ficheiro(const QString& nome, const QByteArray& conteudo) {
        QFile f(destino.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    }
    // Returns the first window with exactly that title, or null, which the tests also use to prove
    // that no error list was opened.
    static QMdiSubWindow* Janela(CMainFrame* frame, const QString& titulo) {
        for (QMdiSubWindow* w : frame->GetMdiArea()->subWindowList())
            if (w->windowTitle() == titulo)
                return w;
        return nullptr;
    }
    // Joins the first two columns of each row as "a / b". A null window, or one without such a
    // list, gives an empty result, so a caller may pass on what Janela returned.
    static QStringList Linhas(QMdiSubWindow* janela) {
        QStringList linhas;
        auto* view = janela ? janela->findChild<CListaViewBugs*>() : nullptr;
        if (!view)
            return linhas;
        for (int i = 0; i < view->GetLista()->topLevelItemCount(); ++i)
            linhas << view->GetLista()->topLevelItem(i)->text(0) + QStringLiteral(" / ") +
                          view->GetLista()->topLevelItem(i)->text(1);
        return linhas;
    }

    // The rows of a table for a term (all rows with -1), of one class when given.
    static int Conta(TabHora* tab, const char* tabela, int epoca, const char* turma = nullptr) {
        // The condition 1=1 lets each filter be added with AND. A table name cannot be a bound
        // value, so it is put into the text, while term and class are bound. Term 1 alone gives
        // "... WHERE 1=1 AND NumEpoca=?" with the value 1.
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1=1").arg(QString::fromLatin1(tabela));
        QVariantList valores;
        if (epoca >= 0) {
            sql += QStringLiteral(" AND NumEpoca=?");
            valores << epoca;
        }
        // The term's value is added before the class's, in the order of the question marks they
        // fill.
        if (turma) {
            sql += QStringLiteral(" AND Turma=?");
            valores << QString::fromLatin1(turma);
        }
        CADORecordset rs(tab->GetDatabase());
        rs.Open(sql, valores);
        QVariant n;
        // COUNT returns one row even for an empty table, so the first field can be read at once.
        rs.GetFieldValueByIndex(0, n);
        return n.toInt();
    }

    // Holds both the exported files and the ones written for an import; Qt removes the folder with
    // the fixture.
    QTemporaryDir destino;
    std::shared_ptr<EscolhaDeFicheiroXml> escolha;
    std::shared_ptr<CFileChooser> anterior;
};

} // namespace

TEST_F(PlataformasApp, TheXmlExportsCompleteTheNameAndListWhatThePlatformLacks) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    Codigos(frame);
    // The name has no extension, so the command has to add ".xml" itself.
    Exporta(frame, Exp::ID_NONIO_EPOCA, QStringLiteral("x"));
    EXPECT_EQ(escolha->filtros, (QStringList{QStringLiteral("Ficheiro XML (*.xml)"),
                                             QStringLiteral("Todos os ficheiros (*.*)")}));
    EXPECT_EQ(Ficheiros(), QStringList{QStringLiteral("x.xml")});
    // The declaration is compared from the first byte of the file, so nothing may come before it.
    QFile xml(destino.filePath(QStringLiteral("x.xml")));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().startsWith(R"(<?xml version="1.0" encoding="ISO-8859-15" standalone="yes"?>)"));
    // Teacher AS is unknown to the platform: the file is written, the row listed.
    const QString titulo = QStringLiteral("Erros da exportação para a plataforma NONIO");
    QMdiSubWindow* lista = Janela(frame, titulo);
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(Linhas(lista).contains(
        QStringLiteral("Docente: AS / Docente 'Ana Silva' inexistente na plataforma NONIO")))
        << Linhas(lista).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
    lista->resize(700, 240);
    SaveScreen(lista, QStringLiteral("app_exportacao_nonio_erros"));
    // The list of the first export is closed and its events handled before the next exports run.
    lista->close();
    QApplication::processEvents();

    // An extension "XML" in capitals is kept; "txt" is not an XML one.
    Exporta(frame, Exp::ID_NONIO_EPOCA, QStringLiteral("y.XML"));
    // An extension that is not an XML one is kept and ".xml" added behind it, so "z.txt" becomes
    // "z.txt.xml".
    Exporta(frame, Exp::ID_DIGITALIS_TODAS, QStringLiteral("z.txt"));
    EXPECT_EQ(Ficheiros(), (QStringList{"x.xml", "y.XML", "z.txt.xml"}));
    // Cancel writes nothing.
    Exporta(frame, Exp::ID_NONIO_CALENDARIO, QString());
    EXPECT_EQ(Ficheiros().size(), 3);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    // Qt returns null only when no override cursor is left, so each wait cursor set by an export,
    // the cancelled one included, must have been taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PlataformasApp, TheXmlExportsStopAtAMissingImportAndInovarWritesItsText) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // No import was ever run: both messages, no file, no list.
    Exporta(frame, Exp::ID_DIGITALIS_TODAS, QStringLiteral("a.xml"));
    EXPECT_TRUE(Ficheiros().isEmpty());
    // Fatal, because the second message is read by index right after.
    ASSERT_EQ(recorder->errors.size(), 2) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(recorder->errors[1].startsWith(
        QStringLiteral("Não é possivel exportar os horários para o sistema SiGES-DIGITALIS")));
    // An export that stops for lack of an import opens no error list, unlike one that finds single
    // unknown rows.
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 0);

    // INOVAR works in the same database without any imported codes. It also adds its own
    // extension, ".txt".
    Exporta(frame, Exp::ID_EXPORTAR_INOVAR, QStringLiteral("inovar"));
    EXPECT_EQ(escolha->filtros, QStringList{QStringLiteral("Todos os ficheiros (*.*)")});
    ASSERT_EQ(Ficheiros(), QStringList{QStringLiteral("inovar.txt")});
    QFile texto(destino.filePath(QStringLiteral("inovar.txt")));
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    // The class "7A" is split into "7" and "A", and the hour name "08:15 - 08:55" from SetUp into
    // its two times. The line ends in CR LF, which the read keeps because the file is not opened
    // as text.
    EXPECT_EQ(texto.readAll(), QByteArray("AS;7;A;MAT;S1;2;1;;08:15;08:55\r\n"));
}

TEST_F(PlataformasApp, TheTeachersExportOffersOnlyTeachersWithATimetable) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    Codigos(frame);
    // Filled by the callback while the dialog is open and compared after the command has returned.
    QStringList oferecidos;
    NoDialogo<CDlgDocenteMultTree>([&](CDlgDocenteMultTree* dlg) {
        QStandardItem* raiz = dlg->GetTree()->GetModelo()->invisibleRootItem();
        for (int i = 0; i < raiz->rowCount(); ++i)
            oferecidos << raiz->child(i)->text();
        // Looks for the teacher among the rows the tree shows and selects the whole row, as a
        // click in the list would.
        for (const QModelIndex& i : dlg->GetTree()->Visiveis())
            if (i.data().toString() == QStringLiteral("Ana Silva"))
                dlg->GetTree()->selectionModel()->select(i, QItemSelectionModel::Select |
                                                                QItemSelectionModel::Rows);
        dlg->OnOK();
    });
    Exporta(frame, Exp::ID_DIGITALIS_DOCENTES, QStringLiteral("docentes"));
    // Carla Dias is in the database but has no lessons, so the dialog must leave her out.
    EXPECT_EQ(oferecidos, (QStringList{"Ana Silva", "Bruno Costa"})) << "Carla Dias has no timetable";
    ASSERT_EQ(Ficheiros(), QStringList{QStringLiteral("docentes.xml")});
    QFile xml(destino.filePath(QStringLiteral("docentes.xml")));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray texto = xml.readAll();
    EXPECT_TRUE(texto.contains("ListagemAulas"));
    // The subject of the chosen teacher is in the file and that of the other teacher is not, which
    // shows that the selection limits the export.
    EXPECT_TRUE(texto.contains("<SiglaDisciplina>MAT</SiglaDisciplina>"));
    EXPECT_FALSE(texto.contains("<SiglaDisciplina>POR</SiglaDisciplina>")) << "POR is Bruno Costa's";
}

TEST_F(PlataformasApp, ANonioImportIntoAnotherTermLeavesTheOpenOneAlone) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    TabHora* tab = frame->GetTabHora();
    // Kept to compare the object itself after the import: the same pointer means that the open
    // term was not loaded again.
    CSolucaoHorario* solucao = tab->GetSolucao();
    frame->OpenHorarioTurma(tab->GetTurmaHorario(QStringLiteral("7A")));
    ASSERT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);
    Assistente(QStringLiteral("T2"), {{0, Ficheiro(QStringLiteral("atributos.xml"), "<FILEATRIBUTOS/>")},
                                      {1, Ficheiro(QStringLiteral("entidades.xml"), kEntidades)},
                                      {2, Ficheiro(QStringLiteral("aulas.xml"), kAulas)}});
    frame->GetRegistry()->Action(Imp::ID_IMPORTAR_NONIO)->trigger();
    // Exactly one message is expected, and the assertion guards the read of its caption.
    ASSERT_EQ(recorder->captions.size(), 1);
    EXPECT_EQ(recorder->captions.front(), QStringLiteral("Importação de NONIO"));
    EXPECT_EQ(tab->GetSolucao(), solucao);
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 1) << "the open term's window stays";
    // The rows imported into T2 are looked for under term number 3, while the lessons of term 1,
    // the open one, must still be there.
    EXPECT_GT(Conta(tab, "AtribuicaoDisciplinas", 3), 0);
    EXPECT_GT(Conta(tab, "Aulas", 1), 0);
}

// Imports over the term that is open, first refused and then allowed. After the refusal windows
// and lessons are untouched; after the consent the old windows are gone and the model holds the
// imported classes.
TEST_F(PlataformasApp, ANonioImportIntoTheOpenTermClosesItsWindowsFirst) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    TabHora* tab = frame->GetTabHora();
    frame->OpenHorarioTurma(tab->GetTurmaHorario(QStringLiteral("7A")));
    ASSERT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);
    // No to the question: nothing closed, nothing changed.
    Assistente(QStringLiteral("T1"), {{0, Ficheiro(QStringLiteral("atributos.xml"), "<FILEATRIBUTOS/>")},
                                      {1, Ficheiro(QStringLiteral("entidades.xml"), kEntidades)},
                                      {2, Ficheiro(QStringLiteral("aulas.xml"), kAulas)}});
    recorder->answer = IDNO;
    frame->GetRegistry()->Action(Imp::ID_IMPORTAR_NONIO)->trigger();
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(Conta(tab, "Aulas", 1), 1);

    // The wizard hook and its files are still in place, so the same import runs again with only
    // the answer changed.
    recorder->answer = IDYES;
    frame->GetRegistry()->Action(Imp::ID_IMPORTAR_NONIO)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Conta(tab, "Aulas", 1), 0) << "the term was emptied";
    EXPECT_EQ(Conta(tab, "AtribuicaoDisciplinas", 1, "10A"), 1);
    ASSERT_NE(tab->GetSolucao(), nullptr);
    EXPECT_NE(tab->GetTurmaHorario(QStringLiteral("10A")), nullptr)
        << "the open term's model holds the import";
    // The old class is gone from the model and the new one is there, so the model was built again
    // from the database and not just added to.
    EXPECT_EQ(tab->GetTurmaHorario(QStringLiteral("7A")), nullptr);
    // A window that is still open may only be a list of errors; a timetable window left here would
    // show a term that no longer exists. Having no window at all also passes.
    for (QMdiSubWindow* w : frame->GetMdiArea()->subWindowList())
        EXPECT_EQ(w->findChild<CListaViewBugs*>() != nullptr, true) << w->windowTitle().toStdString();
    // The recorded timetable commands refer to lessons the import has replaced, so none may be
    // left to undo.
    EXPECT_TRUE(frame->GetCmdHorario().empty());
}

TEST_F(PlataformasApp, ADigitalisImportListsTheTeachersTheDatabaseLacks) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // One teacher is known to the database and the other is not, so a single row is listed below.
    Assistente(
        QStringLiteral("T2"),
        {{3, Ficheiro(QStringLiteral("docentes.xml"),
                      "<Docentes><Professor><Codigo>AS</Codigo><Nome>Ana Silva</Nome></Professor>"
                      "<Professor><Codigo>ZZ</Codigo><Nome>Zé Zacarias</Nome></Professor></Docentes>")}});
    // Brings the enabled states up to date before the next line reads one.
    frame->updateActions();
    ASSERT_TRUE(Activo(frame, Imp::ID_IMPORTAR_DIGITALIS));
    frame->GetRegistry()->Action(Imp::ID_IMPORTAR_DIGITALIS)->trigger();
    ASSERT_EQ(recorder->captions.size(), 1);
    EXPECT_EQ(recorder->captions.front(), QStringLiteral("Importação de SiGES-DIGITALIS"));
    QMdiSubWindow* lista = Janela(frame, QStringLiteral("Erros de importação da plataforma SiGES-DIGITALIS"));
    ASSERT_NE(lista, nullptr);
    const QStringList linhas = Linhas(lista);
    ASSERT_EQ(linhas.size(), 1) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.front().contains(QStringLiteral("inexistente na base de dados")));
    // Both codes are stored, also that of the teacher listed as missing. The -1 leaves out the
    // filter by term.
    EXPECT_EQ(Conta(frame->GetTabHora(), "CodigoDocentesXml", -1), 2);
    lista->resize(700, 200);
    SaveScreen(lista, QStringLiteral("app_importacao_digitalis_erros"));
}

// The window of an import: shown while the files are read and while they are written, with the
// step and the records so far; its "Cancelar", at either time, leaves the file byte for byte and
// the open term as they were, and says nothing.
TEST_F(PlataformasApp, AnImportShowsItsWindowAndCancelLeavesEverythingAsItWas) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    TabHora* tab = frame->GetTabHora();
    // As many new rooms as one import may add: a long write.
    QByteArray entidades = "<ENTIDADES>";
    // Counts from 1 up to and including the limit, so the import is as large as it may be without
    // going over it. Name, code and sigla differ from room to room.
    for (int i = 1; i <= CRegistosNovos::Maximo; ++i)
        entidades += "<Sala><Nome>Sala " + QByteArray::number(i) + "</Nome><Codigo>" +
                     QByteArray::number(1000 + i) + "</Codigo><Sigla>B" + QByteArray::number(i) +
                     "</Sigla></Sala>";
    entidades += "</ENTIDADES>";
    Assistente(QStringLiteral("T1"), {{0, Ficheiro(QStringLiteral("atributos.xml"), "<FILEATRIBUTOS/>")},
                                      {1, Ficheiro(QStringLiteral("entidades.xml"), entidades)},
                                      {2, Ficheiro(QStringLiteral("aulas.xml"), kAulas)}});
    // The checkpoint moves the content of SQLite's write-ahead log into the database file and
    // empties the log. Without it a change could sit in the log alone and the comparison of the
    // file would miss it.
    auto bytes = [&] {
        tab->GetDatabase()->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Each case waits for its own moment. With -1 the first sight of the window is enough, while
    // 100 makes the click wait until that many records have been counted.
    struct Caso {
        const char* descricao;
        int registos; // records written before the click; -1: while reading
        const char* etapa;
    };
    for (const Caso& c : {Caso{"while the files are read", -1, "A ler o"},
                          Caso{"while they are written", 100, "A importar o ficheiro"}}) {
        SCOPED_TRACE(c.descricao);
        recorder->errors.clear();
        // Read anew for each case, so the second one is compared with the state it started from.
        const QByteArray antes = bytes();
        const size_t salas = tab->GetSalas().size();
        QString etapa;
        // Stays at -1 if the click never happens. The check after the import asks for at least 0,
        // so a window that never appeared fails the test.
        int vistos = -1;
        QTimer relogio;
        // With an interval of zero the timer fires each time the event loop turns. That reaches
        // into the import, whose window keeps events moving while trigger() has not yet returned.
        relogio.setInterval(0);
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            auto* janela = qobject_cast<CDlgProgressoImportacao*>(QApplication::activeModalWidget());
            if (!janela || janela->GetRegistos() < c.registos)
                return;
            // Stopped before anything else, because the screenshot and the click may process
            // events themselves and would otherwise enter this function again.
            relogio.stop();
            etapa = janela->GetEtapa()->text();
            vistos = janela->GetRegistos();
            EXPECT_EQ(janela->windowTitle(), QStringLiteral("Importação de NONIO"));
            SaveScreen(janela, QStringLiteral("app_importacao_progresso_%1").arg(c.registos < 0 ? 1 : 2));
            QTest::mouseClick(janela->GetCancelar(), Qt::LeftButton);
        });
        relogio.start();
        frame->GetRegistry()->Action(Imp::ID_IMPORTAR_NONIO)->trigger();
        // Stops the timer in case the import ended before the condition was met, so it cannot act
        // on a later window.
        relogio.stop();
        EXPECT_TRUE(etapa.startsWith(QString::fromUtf8(c.etapa))) << etapa.toStdString();
        EXPECT_GE(vistos, std::max(c.registos, 0));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window goes with the import";
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
        // The file has to match byte for byte, and the room count and class 7A below show that the
        // model in memory was left alone too.
        EXPECT_EQ(bytes(), antes);
        EXPECT_EQ(tab->GetSalas().size(), salas);
        ASSERT_NE(tab->GetSolucao(), nullptr);
        EXPECT_NE(tab->GetTurmaHorario(QStringLiteral("7A")), nullptr);
        EXPECT_EQ(Janela(frame, QStringLiteral("Erros de importação da plataforma NONIO")), nullptr);
    }
}
