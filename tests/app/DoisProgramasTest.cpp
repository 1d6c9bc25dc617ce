// Two ORVOs on one school file in the default set-up (one user per database): the first, another
// process (this test program run with "--detentor"), opens it for writing and holds it; the second,
// this test's program, opens it read only and says so when it opens and in its title. Each of its
// ways of writing is refused as on a file it cannot write, and the file stays byte for byte as it
// was; a batch that saves ends without writing, a read runs. Once the first is killed, the next
// opens the file for writing. With the coordination server both write, as before. (The demo writer
// never writes over a file; its hold of the school it makes is tested with the tools.)
#include "AppFixture.h"
#include "ProcessoAuxiliar.h"

#include "support/BytesDaBase.h"
#include "support/FakeAtribDialogos.h"
#include "support/NomeCaso.h"
#include "support/OutroDetentor.h"
#include "support/ProgramaSemEcra.h"

#include "app/OrvoApplication.h"
#include "assignui/AtribViewEx.h"
#include "assignui/SplitterAtribFrame.h"
#include "controls/TriStateTreeCtrl.h"
#include "forms/OrvoFormView.h"
#include "optimui/OptimizaDoc.h"
#include "optimui/OptimizaView.h"
#include "termsetup/ConfigPage.h"
#include "termsetup/DesigPropSheet.h"

#include <QDialogButtonBox>
#include <QProcess>
#include <QPushButton>

#include <cstdio>
#include <functional>
#include <unistd.h>

#ifndef ORVO_PROGRAMA
#error "ORVO_PROGRAMA names the orvo program"
#endif

namespace {

// A write of the second program is refused, naming who holds the file.
QString RecusaSoLeitura() {
    return QStringLiteral(
               "A base de dados está aberta só para leitura: o utilizador: %1, no computador: %2, tem-na "
               "aberta para escrita noutro programa ORVO.")
        .arg(UtilizadorDaPosse(), ComputadorDaPosse());
}

// The first ORVO: it runs as another process, holds the file from its start and waits; `Larga`
// closes it, `Mata` kills it (SIGKILL).
class CPrimeiroOrvo {
public:
    CPrimeiroOrvo(const QString& configuracao, const QString& ficheiro) {
        m_Programa.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--detentor"), configuracao, ficheiro});
        m_Aberta = LinhaDoPrograma(m_Programa, "aberta");
    }
    ~CPrimeiroOrvo() { Larga(); }
    // "aberta escrita" or "aberta leitura", and the boxes it showed; empty when it never opened.
    const QByteArray& Aberta() const { return m_Aberta; }
    void Larga() {
        if (m_Programa.state() == QProcess::NotRunning)
            return;
        m_Programa.write("fim\n");
        m_Programa.closeWriteChannel();
        EXPECT_TRUE(m_Programa.waitForFinished(60000));
    }
    void Mata() {
        m_Programa.kill();
        EXPECT_TRUE(m_Programa.waitForFinished(60000));
    }
    // It commits the statement (one line) through its own connection; whether it did.
    bool Grava(const QByteArray& sql) {
        m_Programa.write("sql " + sql + '\n');
        return LinhaDoPrograma(m_Programa, "sql") == "sql feito";
    }

private:
    QProcess m_Programa;
    QByteArray m_Aberta;
};

class ProcessoDoisProgramas : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db.reset();
        configuracao = dir.filePath(QStringLiteral("settings"));
    }
    void TearDown() override {
        app.reset();
        primeiro.reset();
        AppTest::TearDown();
    }

public:
    void IniciaPrimeiro() {
        primeiro = std::make_unique<CPrimeiroOrvo>(configuracao, path);
        ASSERT_TRUE(primeiro->Aberta().startsWith("aberta escrita")) << primeiro->Aberta().toStdString();
    }

    QByteArray Ficheiros() const { return BytesDaBase(path); }

    // A program of the build with the settings of the test (the school is the default database of
    // the data folder).
    SSaidaPrograma Corre(const QString& programa, const QStringList& argumentos) const {
        return CorreSemEcra(programa, argumentos,
                            {{QStringLiteral("XDG_CONFIG_HOME"), configuracao + QStringLiteral("/user")},
                             {QStringLiteral("XDG_CONFIG_DIRS"), configuracao + QStringLiteral("/system")}},
                            dir.path());
    }
    QString Lote(const char* gravaComo) const {
        const QString lote = dir.filePath(QStringLiteral("lote.txt"));
        QFile f(lote);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("EPOCA_INICIAL: T1\nEPOCA_SAVE_AS: ") + gravaComo +
                "\nALGORITMO_VEZES: 1\nALGORITMO: HC_3\n"
                "ITER_INICIAIS: 0\nVIZINHANCA_INICIAL: GeraSolucaoAleatoria\nHEURISTICA: TRUE\nITER: 0\n"
                "VIZINHANCA: GeraVizinhoTurma\nNUM_VIZINHOS: 1\nITER_SEM_MELHORIA: 1\nITER_GRASP: 0\n"
                "CALCULAR_CUSTO: FALSE\n");
        return lote;
    }
    // A key as the user presses it in the active child window.
    static void Tecla(CMainFrame* frame, QWidget* janela, Qt::Key k) {
        frame->activateWindow();
        QWidget* alvo = QApplication::focusWidget();
        if (!alvo || !janela->isAncestorOf(alvo))
            alvo = janela;
        QTest::keyClick(alvo, k);
        QCoreApplication::processEvents();
    }

    QString configuracao;
    std::unique_ptr<CPrimeiroOrvo> primeiro;
    FakeAtribDialogos dialogos;
};

// One way the second program writes: in its window (`janela`) or as another program of the build
// (`programa`, which says what it gives).
struct SEscrita {
    const char* nome;
    std::function<void(ProcessoDoisProgramas&, CMainFrame*)> janela;
    std::function<void(ProcessoDoisProgramas&)> programa;
};

void PrintTo(const SEscrita& caso, std::ostream* os) {
    *os << caso.nome;
}

class ProcessoDoisProgramasEscritas : public ProcessoDoisProgramas,
                                      public ::testing::WithParamInterface<SEscrita> {};

// 7A's timetable changed in memory, as a user's edit.
void EditaTurma7A(CMainFrame* frame) {
    COrvoDoc* doc = frame->ShowHorarioTurma(frame->GetTabHora()->GetTurmaHorario(QStringLiteral("7A")), true);
    ASSERT_NE(doc, nullptr);
    QCoreApplication::processEvents();
    TabHora* tab = frame->GetTabHora();
    TurmaHorario* turma = tab->GetTurmaHorario(QStringLiteral("7A"));
    tab->PreencheHoras(turma, turma->FindDiscNum(QStringLiteral("POR"), LessonType(1), 0), nullptr, 2, 3, 1);
    doc->SetModifiedFlag(true);
}

const SEscrita kEscritasDoSegundo[] = {
    {"janela Ctrl S",
     [](ProcessoDoisProgramas&, CMainFrame* frame) {
         EditaTurma7A(frame);
         COrvoChildFrame* janela = frame->ActiveChildFrame();
         ASSERT_NE(janela, nullptr);
         janela->setFocus();
         QTest::keyClick(janela, Qt::Key_S, Qt::ControlModifier);
         QCoreApplication::processEvents();
     },
     nullptr},
    {"Epoca Gravar",
     [](ProcessoDoisProgramas&, CMainFrame* frame) {
         EditaTurma7A(frame);
         frame->OnCommand(ID_EPOCA_GRAVAR);
     },
     nullptr},
    {"Sim de uma execucao",
     [](ProcessoDoisProgramas&, CMainFrame* frame) {
         frame->OnCommand(ID_COLOCACAO_INICIAL);
         const auto& docs = frame->GetTemplate(5)->GetDocuments();
         ASSERT_FALSE(docs.empty());
         auto* doc = qobject_cast<COptimizaDoc*>(docs.back());
         ASSERT_TRUE(AppTest::EsperaFimExecucao(doc));
         auto* moldura = qobject_cast<QMdiSubWindow*>(doc->GetViews().front()->parentWidget());
         ASSERT_NE(moldura, nullptr);
         moldura->close();
         QCoreApplication::processEvents();
     },
     nullptr},
    {"ficha F7",
     [](ProcessoDoisProgramas&, CMainFrame* frame) {
         frame->OnCommand(32801);
         COrvoChildFrame* janela = frame->ActiveChildFrame();
         ASSERT_NE(janela, nullptr);
         auto* forma = janela->findChild<COrvoFormView*>();
         ASSERT_NE(forma, nullptr);
         ProcessoDoisProgramas::Tecla(frame, janela, Qt::Key_F7);
         EXPECT_TRUE(forma->IsReadOnly());
     },
     nullptr},
    {"editor de atribuicoes",
     [](ProcessoDoisProgramas&, CMainFrame* frame) {
         frame->OnCommand(33006);
         auto* editor = qobject_cast<CSplitterAtribFrame*>(frame->GetMdiArea()->currentSubWindow());
         ASSERT_NE(editor, nullptr);
         frame->OnCommand(32789);
         CTriStateTreeCtrl* arvore = editor->GetVista()->GetArvore(0);
         arvore->setCurrentItem(arvore->FindItemByText(arvore->FindItemByText(nullptr, QStringLiteral("7A")),
                                                       QStringLiteral("MAT (T)")));
         arvore->setFocus();
         frame->OnCommand(33010);
         QCoreApplication::processEvents();
     },
     nullptr},
    {"configuracao da epoca",
     [](ProcessoDoisProgramas&, CMainFrame* frame) {
         NoDialogo<CDesigPropSheet>([](CDesigPropSheet* folha) {
             ASSERT_TRUE(folha->MostraPagina(QStringLiteral("Época")));
             qobject_cast<CConfigPage*>(folha->GetPagina(QStringLiteral("Época")))
                 ->GetSubTitulo()
                 ->setText(QStringLiteral("Outro"));
             folha->accept();
             if (folha->isVisible())
                 folha->reject();
         });
         frame->OnCommand(ID_EPOCA_CONFIGURAR);
     },
     nullptr},
    {"lote que grava", nullptr,
     [](ProcessoDoisProgramas& t) {
         const auto saida = t.Corre(QStringLiteral(ORVO_PROGRAMA), {t.Lote("K")});
         EXPECT_EQ(saida.codigo, 1);
         EXPECT_TRUE(
             saida.erros.contains(QStringLiteral("O lote não foi executado: as suas épocas seriam gravadas")))
             << saida.erros.toStdString();
     }},
};

} // namespace

int ProgramaDetentor(int argc, char** argv, const QString& configuracao, const QString& ficheiro) {
    COrvoApplication aplicacao(argc, argv);
    COrvoSettings::SetConfigRoot(configuracao);
    ScopedMessageRecorder caixas;
    COrvo32App orvo;
    orvo.SetMostraAviso(false);
    if (!orvo.InitInstance(ficheiro))
        return 3;
    const bool escrita = orvo.GetMainFrame()->GetTabHora()->GetDatabase()->IsWritable();
    std::printf("aberta %s %s\n", escrita ? "escrita" : "leitura",
                caixas->errors.join(QLatin1Char('|'))
                    .replace(QLatin1Char('\n'), QLatin1Char(' '))
                    .toUtf8()
                    .constData());
    std::fflush(stdout);
    // Each "sql" line is committed through its own connection; any other line closes it.
    char linha[4096];
    while (std::fgets(linha, sizeof linha, stdin)) {
        const QByteArray pedido = QByteArray(linha).trimmed();
        if (!pedido.startsWith("sql "))
            return 0;
        bool feito = true;
        try {
            orvo.GetMainFrame()->GetTabHora()->GetDatabase()->Execute(QString::fromUtf8(pedido.mid(4)));
        } catch (...) {
            feito = false;
        }
        std::printf("sql %s\n", feito ? "feito" : "falhou");
        std::fflush(stdout);
    }
    return 5;
}

// The second program opens the file read only: it says so once, naming who holds the file, and
// its title says so for as long as it is open.
TEST_F(ProcessoDoisProgramas, TheSecondOpensReadOnlyAndSaysWhoHoldsIt) {
    IniciaPrimeiro();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->GetTabHora()->GetDatabase()->IsWritable());
    EXPECT_EQ(
        recorder->errors,
        QStringList{QStringLiteral("A base de dados \"%1\" está aberta para escrita pelo utilizador: %2, no "
                                   "computador: %3.\nFoi aberta só para leitura: nenhuma alteração pode ser "
                                   "gravada nela.")
                        .arg(path, UtilizadorDaPosse(), ComputadorDaPosse())});
    EXPECT_EQ(recorder->icons, QList<int>{MB_ICONINFORMATION});
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral(" - só para leitura")))
        << frame->windowTitle().toStdString();
    frame->show();
    SaveScreen(frame, QStringLiteral("dois_programas_segundo"));
}

// Each way of writing of the second program is refused, and the file stays as the first has it.
TEST_P(ProcessoDoisProgramasEscritas, EveryWriteOfTheSecondIsRefusedAndTheFileStaysAsItWas) {
    const SEscrita& caso = GetParam();
    IniciaPrimeiro();
    const QByteArray antes = Ficheiros();
    if (caso.janela) {
        CMainFrame* frame = Inicia();
        ASSERT_NE(frame, nullptr);
        recorder->errors.clear();
        recorder->answer = IDYES;
        caso.janela(*this, frame);
        EXPECT_FALSE(recorder->errors.filter(RecusaSoLeitura()).isEmpty())
            << recorder->errors.join(QLatin1Char('|')).toStdString();
        app.reset();
    } else {
        caso.programa(*this);
    }
    EXPECT_TRUE(Ficheiros() == antes) << "the file changed";
}

INSTANTIATE_TEST_SUITE_P(ProcessoEscritas, ProcessoDoisProgramasEscritas,
                         ::testing::ValuesIn(kEscritasDoSegundo), NomeCaso());

// What the programs without a window only read runs on the held file: the report of its open term,
// and a batch that saves nothing.
TEST_F(ProcessoDoisProgramas, WhatOnlyReadsRunsOnAHeldFile) {
    IniciaPrimeiro();
    const QByteArray antes = Ficheiros();
    const auto relatorio = Corre(QStringLiteral(ORVO_PROGRAMA), {QStringLiteral("--headless"), path});
    EXPECT_EQ(relatorio.codigo, 0) << relatorio.erros.toStdString();
    EXPECT_TRUE(relatorio.saida.contains(QStringLiteral("Época: T1"))) << relatorio.saida.toStdString();
    EXPECT_TRUE(relatorio.erros.contains(QStringLiteral("Foi aberta só para leitura")))
        << relatorio.erros.toStdString();
    const auto lote = Corre(QStringLiteral(ORVO_PROGRAMA), {Lote("NONE")});
    EXPECT_EQ(lote.codigo, 0) << lote.erros.toStdString();
    EXPECT_TRUE(Ficheiros() == antes) << "the file changed";
}

// The first killed with the file open: nothing of its hold is left, and the next program writes.
TEST_F(ProcessoDoisProgramas, OnceTheFirstIsKilledTheNextWrites) {
    IniciaPrimeiro();
    primeiro->Mata();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetTabHora()->GetDatabase()->IsWritable());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(frame->windowTitle().contains(QStringLiteral("só para leitura")));
    // And another one, while this one has it, reads.
    CPrimeiroOrvo terceiro(configuracao, path);
    EXPECT_TRUE(terceiro.Aberta().startsWith("aberta leitura")) << terceiro.Aberta().toStdString();
}

// With the coordination server several users share the file: both programs write.
TEST_F(ProcessoDoisProgramas, WithTheCoordinationServerBothWrite) {
    EmRede();
    IniciaPrimeiro();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetTabHora()->GetDatabase()->IsWritable());
    EXPECT_TRUE(recorder->errors.filter(QStringLiteral("só para leitura")).isEmpty())
        << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(frame->windowTitle().contains(QStringLiteral("só para leitura")));
    recorder->errors.clear();
    EditaTurma7A(frame);
    frame->OnCommand(ID_EPOCA_GRAVAR);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

// "Época > Abrir" in the second program, the chooser answered as it opens: the open term is chosen
// already, and OK, or Return in the tree, reads it again with what the first saved since.
TEST_F(ProcessoDoisProgramas, TheChoosersOkAsItOpensReadsTheOpenTermAgain) {
    IniciaPrimeiro();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->show();
    TabHora* tab = frame->GetTabHora();
    const struct {
        const char* nome;
        int hora;
        std::function<void(CDlgEpocaEx*)> responde;
    } casos[] = {
        {"OK", 3,
         [](CDlgEpocaEx* dlg) {
             dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
         }},
        {"Enter", 4, [](CDlgEpocaEx* dlg) { QTest::keyClick(dlg->GetArvore(), Qt::Key_Return); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int aulas = tab->GetTurmaHorario(QStringLiteral("7A"))->GetNumAulas();
        ASSERT_TRUE(
            primeiro->Grava("INSERT INTO Aulas (NumEpoca, Turma, Disciplina, TipoAula, NumTurno, Dia, "
                            "Hora, Fixa) VALUES (1, '7A', 'POR', 'Teo', 0, 2, " +
                            QByteArray::number(caso.hora) + ", 0)"));
        recorder->errors.clear();
        NoDialogo<CDlgEpocaEx>(caso.responde);
        frame->OnCommand(ID_EPOCA_ABRIR);
        QCoreApplication::processEvents();
        EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
        EXPECT_EQ(tab->GetTurmaHorario(QStringLiteral("7A"))->GetNumAulas(), aulas + 1);
        EXPECT_FALSE(tab->GetDatabase()->IsWritable());
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    }
}

// The second program sees what the first saves when it opens the term again, the open one included
// (its windows closed first), and still writes nothing; once the first has ended its saves say so,
// and the next open of the term takes the file for writing, as its title and a box say.
TEST_F(ProcessoDoisProgramas, TheSecondReadsWhatTheFirstSavesAndWritesOnceItEnds) {
    IniciaPrimeiro();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->show();
    TabHora* tab = frame->GetTabHora();
    const int aulas = tab->GetTurmaHorario(QStringLiteral("7A"))->GetNumAulas();
    ASSERT_NE(frame->ShowHorarioTurma(tab->GetTurmaHorario(QStringLiteral("7A")), true), nullptr);
    const auto abreT1 = [frame] { AbreEpocaPeloDialogo(frame, QStringLiteral("T1")); };

    ASSERT_TRUE(
        primeiro->Grava("INSERT INTO Aulas (NumEpoca, Turma, Disciplina, TipoAula, NumTurno, Dia, Hora, "
                        "Fixa) VALUES (1, '7A', 'POR', 'Teo', 0, 2, 3, 0)"));
    recorder->errors.clear();
    abreT1();
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(tab->GetTurmaHorario(QStringLiteral("7A"))->GetNumAulas(), aulas + 1);
    EXPECT_FALSE(tab->GetDatabase()->IsWritable());
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral(" - só para leitura")));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    frame->OnCommand(ID_EPOCA_GRAVAR);
    EXPECT_EQ(recorder->errors.filter(RecusaSoLeitura()).size(), 1)
        << recorder->errors.join(QLatin1Char('|')).toStdString();

    primeiro->Larga();
    recorder->errors.clear();
    frame->OnCommand(ID_EPOCA_GRAVAR);
    EXPECT_EQ(
        recorder->errors.filter(QStringLiteral("já a fechou: abra a época de novo (Época > Abrir)")).size(),
        1)
        << recorder->errors.join(QLatin1Char('|')).toStdString();
    recorder->errors.clear();
    abreT1();
    EXPECT_TRUE(tab->GetDatabase()->IsWritable());
    EXPECT_FALSE(frame->windowTitle().contains(QStringLiteral("só para leitura")))
        << frame->windowTitle().toStdString();
    EXPECT_EQ(recorder->errors,
              QStringList{QStringLiteral(
                              "A base de dados \"%1\" já não está aberta noutro programa ORVO: foi lida de "
                              "novo e aberta para escrita.")
                              .arg(path)});
    SaveScreen(frame, QStringLiteral("dois_programas_segundo_escreve"));
    // It holds the file now: a third program reads.
    CPrimeiroOrvo terceiro(configuracao, path);
    EXPECT_TRUE(terceiro.Aberta().startsWith("aberta leitura")) << terceiro.Aberta().toStdString();
    terceiro.Larga();
    const QByteArray antes = Ficheiros();
    recorder->errors.clear();
    EditaTurma7A(frame);
    frame->OnCommand(ID_EPOCA_GRAVAR);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Ficheiros() == antes) << "the save wrote nothing";
}
