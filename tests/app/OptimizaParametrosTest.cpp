/*
 * Works the optimisation dialogs through the frame's commands and compares what they show with the
 * parameters in TabHora and with the row in ParametrosOptimizacao. Each test gives NoDialogo a
 * callback before calling OnCommand; the callback plays the user and closes the dialog, and the
 * results are read once OnCommand has returned. Two sheets edit weights and hour limits. The last
 * tests run a series that makes new terms, and measure distances between saved terms, which end in
 * a text on screen and in a file.
 */
#include "AppFixture.h"
#include "support/Dialogos.h"

#include "DemoSchool.h"
#include "controls/FMEdit.h"
#include "controls/SpinAnexo.h"
#include "model/Epoca.h"
#include "model/solucao/ParamOptimizacao.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/OptimizaUtil.h"
#include "optimui/DlgDistancias.h"
#include "optimui/DlgSAParam.h"
#include "optimui/DlgSerieOptimiza.h"
#include "optimui/OpcaoSheet.h"
#include "optimui/PaginaOptimizacao.h"
#include "optimui/ParOptimiSheet.h"
#include "store/TabHora.h"
#include "termsetup/DlgEpoca.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include <functional>

namespace {

// Both sheets convert to the base type taken here. Page 0 holds the classes and page 1 the
// teachers in either of them; the weights have the subjects as a third page.
QWidget* Pagina(CFolhaOptimizacao* sheet, int i) {
    return sheet->GetTabs()->widget(i);
}

// Steps a spin control up (or down) many times; the text its box ends on.
QString Roda(QWidget* pagina, int spin, int passos) {
    // Asking for more steps than the range holds finds its end: on spin 1051 of the classes, 20
    // steps up stop at 9 and 20 down at 1. The text is read from the attached box because that is
    // what gets edited.
    auto* s = Controlo<CSpinAnexo>(pagina, spin);
    for (int i = 0; i < std::abs(passos); ++i)
        s->stepBy(passos > 0 ? 1 : -1);
    return s->GetAnexo()->text();
}

// The limits and weights of two records (not their owners).
bool Iguais(const ParamOptimizacao& a, const ParamOptimizacao& b) {
    // The weights are compared as one value, but the six limits are named one by one. A limit
    // added to ParamOptimizacao has to be added here too, or a difference in it goes unnoticed.
    return a.GetPesos() == b.GetPesos() && a.NumTurmaMaxHorasDia == b.NumTurmaMaxHorasDia &&
           a.NumTurmaMaxHorasSeguidas == b.NumTurmaMaxHorasSeguidas &&
           a.NumTurmaMinHorasSeguidas == b.NumTurmaMinHorasSeguidas &&
           a.NumDocMaxHorasDia == b.NumDocMaxHorasDia &&
           a.NumDocMaxHorasSeguidas == b.NumDocMaxHorasSeguidas &&
           a.NumDocMinHorasSeguidas == b.NumDocMinHorasSeguidas;
}

// Gives each test a newly made small school whose term 1 has known weights. Coluna and Gravado
// read the database directly, so a test can tell a value that was saved from one that only changed
// in memory.
class OptimizaParametrosTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The connection is let go before its file is removed and made again under the same path.
        db.reset();
        QFile::remove(path);
        QString erro;
        ASSERT_TRUE(CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(path, false, &erro))
            << erro.toStdString();
        db = std::make_unique<CADODatabase>();
        db->Open(path);
        // One weight of 0 gives the classes page an item that starts unticked: the first test
        // looks at its empty box, and AplicarDepoisCancelar ticks it.
        Exec("UPDATE ParametrosOptimizacao SET PesoTurmaFuros=0 WHERE NumEpoca=1");
    }
    // Opens the database again if no connection is held, so it can be called after the application
    // has run. The column name is put into the SQL text as it stands, so callers pass the literal
    // name of a column that holds a number.
    int Coluna(const char* coluna) {
        if (!db) {
            db = std::make_unique<CADODatabase>();
            db->Open(path);
        }
        return Scalar(QStringLiteral("SELECT %1 FROM ParametrosOptimizacao WHERE NumEpoca=1")
                          .arg(QLatin1String(coluna))
                          .toUtf8()
                          .constData())
            .toInt();
    }
    ParamOptimizacao Gravado() {
        // Called only to make sure that db is open; the value is dropped. LoadEpoca then fills a
        // new record from the table, independent of the one in TabHora.
        Coluna("NumEpoca");
        ParamOptimizacao p;
        p.LoadEpoca(db.get(), 1);
        return p;
    }
};

TEST_F(OptimizaParametrosTest, PesosMostramEEditamSemGravarAoCancelar) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // Has to be a copy: a reference would follow any change made by the dialog, and the comparison
    // at the end would prove nothing.
    const ParamOptimizacao antes = frame->GetTabHora()->GetParametros();
    NoDialogo<CParOptimiSheet>([](CParOptimiSheet* sheet) {
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Parâmetros de Otimização"));
        EXPECT_EQ(sheet->GetTabs()->count(), 3);
        EXPECT_EQ(sheet->GetTabs()->tabText(1), QStringLiteral("Docentes"));
        QWidget* turmas = Pagina(sheet, 0);
        // Weight 0: clear box, empty and disabled; 10 shows "10".
        EXPECT_FALSE(Controlo<QCheckBox>(turmas, 1010)->isChecked());
        EXPECT_TRUE(Controlo<FMEdit>(turmas, 1004)->text().isEmpty());
        EXPECT_FALSE(Controlo<FMEdit>(turmas, 1004)->isEnabled());
        EXPECT_TRUE(Controlo<QCheckBox>(turmas, 1022)->isChecked());
        EXPECT_EQ(Controlo<FMEdit>(turmas, 1023)->text(), QStringLiteral("10"));
        EXPECT_EQ(
            Controlo<QLabel>(turmas, 1133)->text(),
            QStringLiteral("Quanto maior for o valor introduzido na opção seleccionada maior será a "
                           "otimização da opção correspondente. Se for permitido introduzir o valor de 10, "
                           "isso significa que essa opção passa a obrigatória."));
        SaveScreen(sheet, QStringLiteral("sheet_pesos_turmas"));
        // A hard box takes at most 10, a soft one one digit.
        FMEdit* duro = Controlo<FMEdit>(turmas, 1023);
        duro->clear();
        // 15 is above the limit and becomes 10; it is not cut back to the 1 typed first. In the
        // soft box below, the 4 of "45" stays and the 5 is refused.
        QTest::keyClicks(duro, QStringLiteral("15"));
        EXPECT_EQ(duro->text(), QStringLiteral("10"));
        FMEdit* leve = Controlo<FMEdit>(turmas, 1007);
        leve->clear();
        QTest::keyClicks(leve, QStringLiteral("45"));
        EXPECT_EQ(leve->text(), QStringLiteral("4"));
        // The spins keep the same upper limits as typing, 9 for a soft weight and 10 for a hard
        // one. The lower end is 1, as a weight of 0 is expressed by the clear box.
        EXPECT_EQ(Roda(turmas, 1051, 20), QStringLiteral("9"));
        EXPECT_EQ(Roda(turmas, 1051, -20), QStringLiteral("1"));
        EXPECT_EQ(Roda(turmas, 1057, 20), QStringLiteral("10"));
        sheet->GetTabs()->setCurrentIndex(1);
        SaveScreen(sheet, QStringLiteral("sheet_pesos_docentes"));
        sheet->GetTabs()->setCurrentIndex(2);
        SaveScreen(sheet, QStringLiteral("sheet_pesos_disciplinas"));
        sheet->reject();
    });
    frame->OnCommand(32927);
    // Memory and table are checked separately, because cancelling must leave both as they were.
    // The raw column then confirms the saved number without going through LoadEpoca.
    EXPECT_TRUE(Iguais(frame->GetTabHora()->GetParametros(), antes));
    EXPECT_TRUE(Iguais(Gravado(), antes));
    EXPECT_EQ(Coluna("PesoTurmaHoras_1Esc"), 6);
}

TEST_F(OptimizaParametrosTest, PesosSoDosDocentesComOK) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    NoDialogo<CParOptimiSheet>([](CParOptimiSheet* sheet) {
        QWidget* docentes = Pagina(sheet, 1);
        // Control ids repeat from page to page: 1004 is PesoDocFuros here and PesoTurmaFuros on
        // the classes page. A control must therefore be looked up within its page and not in the
        // whole sheet.
        Controlo<FMEdit>(docentes, 1004)->setText(QStringLiteral("7"));
        // Ticked and left empty: saved as 0.
        Controlo<FMEdit>(docentes, 1029)->clear();
        // The mark is kept for each page, so editing the teachers leaves the classes page
        // unmodified.
        EXPECT_FALSE(sheet->GetPagina(0)->IsModificada());
        EXPECT_TRUE(sheet->GetPagina(1)->IsModificada());
        sheet->accept();
    });
    frame->OnCommand(32927);
    const ParamOptimizacao& p = frame->GetTabHora()->GetParametros();
    EXPECT_EQ(p.GetPeso(ParamOptimizacao::PesoDocFuros), 7);
    EXPECT_EQ(p.GetPeso(ParamOptimizacao::PesoDocMinAulasSeguidas), 0);
    EXPECT_EQ(p.GetPeso(ParamOptimizacao::PesoTurmaHoras_1Esc), 6);
    EXPECT_EQ(Coluna("PesoDocFuros"), 7);
    EXPECT_EQ(Coluna("PesoDocMinAulasSeguidas"), 0);
    // Weights of the other two pages must come through the save unchanged: 6 for the classes and 2
    // for the subjects.
    EXPECT_EQ(Coluna("PesoTurmaHoras_1Esc"), 6);
    EXPECT_EQ(Coluna("PesoDiscEspacoAulas"), 2);
    // The total is stored beside the weights and must be renewed whenever they change.
    // Recalculating it on a copy gives the number to compare with, without touching the record
    // under test.
    ParamOptimizacao recalculado = p;
    recalculado.CalculaPesoTotal();
    EXPECT_EQ(p.GetPesoTotal(), recalculado.GetPesoTotal());
    EXPECT_TRUE(Iguais(Gravado(), p));
}

// Aplicar saves; a later Cancelar keeps what was applied, and the store takes it.
TEST_F(OptimizaParametrosTest, AplicarDepoisCancelar) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    NoDialogo<CParOptimiSheet>([](CParOptimiSheet* sheet) {
        QWidget* turmas = Pagina(sheet, 0);
        // Ticking the clear box enables its edit, which then takes the 8. After Aplicar the page
        // counts as unmodified, since nothing is left to save.
        QTest::mouseClick(Controlo<QCheckBox>(turmas, 1010), Qt::LeftButton);
        EXPECT_TRUE(Controlo<FMEdit>(turmas, 1004)->isEnabled());
        Controlo<FMEdit>(turmas, 1004)->setText(QStringLiteral("8"));
        QTest::mouseClick(sheet->GetAplicar(), Qt::LeftButton);
        EXPECT_FALSE(sheet->GetPagina(0)->IsModificada());
        // This change comes after Aplicar: the box is emptied and disabled on screen, but
        // rejecting the sheet drops it, so PesoTurmaAulasSemSala is still 3 below.
        QTest::mouseClick(Controlo<QCheckBox>(turmas, 1011), Qt::LeftButton);
        EXPECT_TRUE(Controlo<FMEdit>(turmas, 1016)->text().isEmpty());
        EXPECT_FALSE(Controlo<FMEdit>(turmas, 1016)->isEnabled());
        sheet->reject();
    });
    frame->OnCommand(32927);
    const ParamOptimizacao& p = frame->GetTabHora()->GetParametros();
    EXPECT_EQ(p.GetPeso(ParamOptimizacao::PesoTurmaFuros), 8);
    EXPECT_EQ(p.GetPeso(ParamOptimizacao::PesoTurmaAulasSemSala), 3);
    EXPECT_TRUE(Iguais(Gravado(), p));
}

TEST_F(OptimizaParametrosTest, OpcoesLimitesEPassos) {
    // A term of 10 hours a day.
    Exec("UPDATE Epocas SET Numero_Horas=10 WHERE NumEpoca=1");
    // Removes the hours beyond the shorter day, so that the two tables agree. Both statements come
    // before Inicia, so the application loads the term already cut.
    Exec("DELETE FROM Horas WHERE NumEpoca=1 AND Hora>10");
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    NoDialogo<COpcaoSheet>([](COpcaoSheet* sheet) {
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Opções"));
        QWidget* turmas = Pagina(sheet, 0);
        QWidget* docentes = Pagina(sheet, 1);
        for (QWidget* pagina : {turmas, docentes}) {
            // The limits follow the length of the day: with 10 hours, 1047 and 1049 stop at 10 and
            // 1050 one lower, at 9. 1050 may go down to 0.
            EXPECT_EQ(Roda(pagina, 1047, 30), QStringLiteral("10"));
            EXPECT_EQ(Roda(pagina, 1049, 30), QStringLiteral("10"));
            EXPECT_EQ(Roda(pagina, 1050, 30), QStringLiteral("9"));
            EXPECT_EQ(Roda(pagina, 1050, -30), QStringLiteral("0"));
        }
        FMEdit* minTurma = Controlo<FMEdit>(turmas, 1006);
        minTurma->clear();
        QTest::keyClicks(minTurma, QStringLiteral("34"));
        // Box 1006 differs between the pages: the classes take one digit, so "34" leaves 3, while
        // the teachers take both digits and 34 is the value saved.
        EXPECT_EQ(minTurma->text(), QStringLiteral("3"));
        FMEdit* minDocente = Controlo<FMEdit>(docentes, 1006);
        minDocente->clear();
        QTest::keyClicks(minDocente, QStringLiteral("34"));
        EXPECT_EQ(minDocente->text(), QStringLiteral("34"));
        SaveScreen(sheet, QStringLiteral("sheet_opcoes_turmas"));
        sheet->GetTabs()->setCurrentIndex(1);
        SaveScreen(sheet, QStringLiteral("sheet_opcoes_docentes"));
        // Unticking the class minimum switches it off.
        QTest::mouseClick(Controlo<QCheckBox>(turmas, 1032), Qt::LeftButton);
        EXPECT_FALSE(minTurma->isEnabled());
        Controlo<FMEdit>(docentes, 1004)->setText(QStringLiteral("7"));
        sheet->accept();
    });
    frame->OnCommand(32962);
    const ParamOptimizacao& p = frame->GetTabHora()->GetParametros();
    // The unticked minimum is saved as 0 and not as the 3 typed before.
    EXPECT_EQ(p.NumTurmaMinHorasSeguidas, 0);
    EXPECT_EQ(p.NumDocMinHorasSeguidas, 34);
    EXPECT_EQ(p.NumDocMaxHorasDia, 7);
    EXPECT_EQ(Coluna("NumTurmaMinHorasSeguidas"), 0);
    EXPECT_EQ(Coluna("NumDocMaxHorasDia"), 7);
}

// "New SA" with three runs: three new terms, no run window; an interruption during the second
// keeps the first and makes no second.
TEST_F(OptimizaParametrosTest, SerieNewSA) {
    for (bool interrompe : {false, true}) {
        SCOPED_TRACE(interrompe);
        CMainFrame* frame = Inicia();
        ASSERT_NE(frame, nullptr);
        // Counts the ticks of a timer that runs beside the series. More than 0 at the end shows
        // that the event loop was served during the work, which the Interromper button depends on.
        int disparos = 0;
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&] { ++disparos; });
        relogio.start(5);
        QStringList textos;
        bool interrompido = false;
        // Each pass names its terms differently, so those made by one cannot be taken for those of
        // the other.
        const QString nome = interrompe ? QStringLiteral("Y") : QStringLiteral("X");
        NoDialogo<CDlgSAParam>([&, nome](CDlgSAParam* dlg) {
            Controlo<FMEdit>(dlg, 1001)->setText(interrompe ? QStringLiteral("20000")
                                                            : QStringLiteral("300"));
            // 3 is the number of runs, seen again in "execução 1 de 3". The name in the next box
            // is the stem of the new terms, as in X_001.
            Controlo<FMEdit>(dlg, 1011)->setText(QStringLiteral("3"));
            Controlo<FMEdit>(dlg, 1012)->setText(nome);
            Controlo<QListWidget>(dlg, 1043)->item(5)->setSelected(true);
            dlg->accept();
            // Set up from inside the first callback, because the series box appears only after the
            // parameter dialog has been accepted.
            NoDialogo<CDlgSerieOptimiza>([&](CDlgSerieOptimiza* caixa) {
                SaveScreen(caixa, QStringLiteral("optimiza_serie"));
                // The label changes while the runs go on, so a timer looks at it every millisecond
                // and keeps a text only when it differs from the last one. The timer belongs to
                // caixa and ends with it.
                auto* espera = new QTimer(caixa);
                // caixa is captured by value, as the parameter itself is gone when the timer
                // fires. The other captures are locals of the loop body, which outlast OnCommand.
                QObject::connect(espera, &QTimer::timeout, caixa, [&, caixa] {
                    const QString t = caixa->GetTexto()->text();
                    if (textos.isEmpty() || textos.back() != t)
                        textos << t;
                    // Waits for the second run, so that the first has already left its term. The
                    // flag makes sure the button is pressed once, although the text stays the same
                    // for many ticks.
                    if (interrompe && t.contains(QStringLiteral("execução 2 de 3")) && !interrompido) {
                        interrompido = true;
                        QTest::mouseClick(caixa->GetInterromper(), Qt::LeftButton);
                    }
                });
                espera->start(1);
            });
        });
        frame->OnCommand(ID_NEW_SA);
        EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
        EXPECT_FALSE(frame->IsOptimizando());
        EXPECT_GT(disparos, 0);
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_EQ(textos.front(), QStringLiteral("Otimização em série: execução 1 de 3"));
        // Looks through the terms held in memory by TabHora, not through the database.
        const auto existe = [&](const QString& sigla) {
            for (const auto& e : frame->GetTabHora()->GetEpocas())
                if (e->GetSigla() == sigla)
                    return true;
            return false;
        };
        EXPECT_TRUE(existe(nome + QStringLiteral("_001")));
        EXPECT_EQ(existe(nome + QStringLiteral("_002")), !interrompe);
        EXPECT_EQ(existe(nome + QStringLiteral("_003")), !interrompe);
        // The last term made is open (each run continues from the one before), and the title
        // names it as every other way of opening a term does.
        const QString ultima = nome + (interrompe ? QStringLiteral("_001") : QStringLiteral("_003"));
        EXPECT_EQ(frame->GetTabHora()->GetEpoca()->GetSigla(), ultima);
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("ORVO - %1 [%2]").arg(pastaDados, ultima));
        EXPECT_TRUE(frame->GetCmdHorario().empty());
        // Ends this application before the next pass starts its own.
        app.reset();
    }
}

// Saves three more terms, then asks for distances twice: for the open term alone, and for the
// three new terms between themselves. The screen text and the file are checked separately, as they
// differ in layout and in how they treat long names.
TEST_F(OptimizaParametrosTest, DistanciasEntreSolucoes) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    TabHora* tab = frame->GetTabHora();
    const QString actual = tab->GetEpoca()->GetSigla();
    {
        // The extra terms are saved directly through COptimizaUtil, without a run. A negative
        // result means that saving failed. The block ends both helpers before the first dialog
        // opens.
        CSAParam bloco;
        COptimizaUtil util;
        util.Init(tab, &bloco);
        for (const char* sigla : {"A", "B", "SIGLA_MUITO_COMPRIDA"})
            ASSERT_GE(util.GravaNovaEpoca(QString::fromLatin1(sigla)), 0);
    }
    const QString ficheiro = QDir(pastaDados).filePath(QStringLiteral("Distancias.dat"));
    // Reads the file anew at each call, since the command is run twice. Carriage returns and empty
    // lines are dropped, so the number of lines does not depend on the line ending.
    const auto le = [&] {
        QFile f(ficheiro);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLocal8Bit(f.readAll())
            .remove(QLatin1Char('\r'))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    // Each sigla must match exactly one item, so a missing or doubled term fails before anything
    // is chosen. entreSi sets box 1072, which asks for distances among the chosen terms instead of
    // against the open one.
    const auto escolhe = [](CDlgEpoca* dlg, const QStringList& siglas, bool entreSi) {
        for (const QString& s : siglas) {
            const QList<QTreeWidgetItem*> itens = dlg->GetLista()->findItems(s, Qt::MatchExactly);
            ASSERT_EQ(itens.size(), 1) << s.toStdString();
            itens.front()->setSelected(true);
        }
        EXPECT_TRUE(dlg->findChild<QCheckBox*>(QStringLiteral("1072"))->isVisible());
        dlg->findChild<QCheckBox*>(QStringLiteral("1072"))->setChecked(entreSi);
        dlg->accept();
    };

    // The open term against itself: one line of zeros, a file with the heading only.
    QString texto;
    NoDialogo<CDlgEpoca>([&](CDlgEpoca* dlg) {
        escolhe(dlg, {actual}, false);
        NoDialogo<CDlgDistancias>([&](CDlgDistancias* d) {
            texto = d->GetTexto();
            SaveScreen(d, QStringLiteral("dlg_distancias"));
            // Each value starts where its heading starts.
            auto* caixa = d->findChild<QPlainTextEdit*>(QStringLiteral("1095"));
            ASSERT_NE(caixa, nullptr);
            // Collects the x position, in pixels, of each text that follows a tab in one line.
            // Only the last of several tabs counts: in "0\t\t0.00" the position is that of 0.00,
            // so the double tab adds no extra entry.
            auto inicios = [caixa](int bloco) {
                std::vector<int> xs;
                const QTextBlock b = caixa->document()->findBlockByNumber(bloco);
                const QString t = b.text();
                for (int i = 0; i < t.size(); ++i)
                    if (t[i] == QLatin1Char('\t') && i + 1 < t.size() && t[i + 1] != QLatin1Char('\t')) {
                        // The cursor needs a position in the document, so the start of the block
                        // is added to the index within the line. cursorRect then includes the tab
                        // stops, which counting characters could not show.
                        QTextCursor c(b);
                        c.setPosition(b.position() + i + 1);
                        xs.push_back(caixa->cursorRect(c).x());
                    }
                return xs;
            };
            EXPECT_EQ(inicios(0), inicios(1));
            d->accept();
        });
    });
    frame->OnCommand(33033);
    QStringList linhas = texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Must hold before the two lines are indexed below.
    ASSERT_EQ(linhas.size(), 2) << texto.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Época     \tHAMMING\tPOSIÇÃO\t\tEUCLIDEANA\tCUSTO\tHASH VALUE"));
    // The sigla is filled or cut to exactly 15 characters, then come four blanks and the tab. A
    // term compared with itself gives 0 in every column.
    EXPECT_EQ(linhas[1], actual.leftJustified(15, QLatin1Char(' '), true) +
                             QStringLiteral("    \t0\t0\t\t0.00\t0.00\t0"));
    EXPECT_EQ(le(), QStringList{QStringLiteral(
                        "Época_1; Época_2; HAMMING; POSIÇÃO; EUCLIDEANA; CUSTO; HASH VALUE;")});

    // Three terms between themselves: the pairs 1-2, 1-3, 2-3; a long sigla is cut on screen.
    std::vector<QString> ordem;
    NoDialogo<CDlgEpoca>([&](CDlgEpoca* dlg) {
        escolhe(dlg, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("SIGLA_MUITO_COMPRIDA")},
                true);
        // The order in which the dialog returns the terms may differ from the order of selection,
        // so it is asked here, while the dialog still exists; the pairs below are built from it.
        for (int i = 0; i < 3; ++i)
            ordem.push_back(dlg->GetEpocaEscolhida(i));
        NoDialogo<CDlgDistancias>([&](CDlgDistancias* d) {
            texto = d->GetTexto();
            d->accept();
        });
    });
    frame->OnCommand(33033);
    ASSERT_EQ(ordem.size(), 3u);
    // The name has 20 characters and the first 15 are SIGLA_MUITO_COM. Only the screen cuts it;
    // the file lines below are compared with the siglas as the dialog gave them.
    EXPECT_TRUE(texto.contains(QStringLiteral("SIGLA_MUITO_COM    \t")));
    EXPECT_FALSE(texto.contains(QStringLiteral("SIGLA_MUITO_COMPRIDA")));
    linhas = le();
    // One heading and three pairs: three terms give 3 * 2 / 2 = 3 lines, each pair once and no
    // term against itself.
    ASSERT_EQ(linhas.size(), 4);
    const std::pair<int, int> pares[] = {{0, 1}, {0, 2}, {1, 2}};
    // i + 1 skips the heading. Only the two names at the start of a line are compared; the
    // distances after them are left open.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(linhas[i + 1].startsWith(ordem[pares[i].first] + QStringLiteral("; ") +
                                             ordem[pares[i].second] + QStringLiteral("; ")))
            << linhas[i + 1].toStdString();
}

} // namespace
