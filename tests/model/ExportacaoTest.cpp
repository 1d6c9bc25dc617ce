/*
 * Checks how a timetable is exported to a file: the path is asked for on the calling thread, then
 * a worker writes the document. StartExport returns the worker, or null when the dialog is
 * cancelled, and StopExport waits until the file is done. ChooserFalso stands in for the save
 * dialog, and a helper thread often holds the lock of a timetable so that its worker is kept
 * waiting at a known point. The tests use this to show that exports of one timetable follow each
 * other, that those of two overlap, and that a timetable is not destroyed under its worker.
 */
#include "SaidasFixture.h"

#include "model/DiscTurmas.h"
#include "model/ExportDoc.h"
#include "platform/FileChooser.h"
#include "support/Espera.h"

#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Answers the save dialog with a set path and filter, and records how it was asked.
class ChooserFalso : public CFileChooser {
public:
    // The thread is kept with each request so that a test can prove where the dialog was opened.
    struct Pedido {
        QString titulo;
        QStringList filtros;
        QStringList padroes;
        QString extensao;
        QString nome;
        std::thread::id thread;
    };

    // The request is recorded before aoPedir runs, so the callback sees it in the count. The
    // callback runs with m held: it may read pedidos directly but must not lock m again.
    bool EscolheFicheiroGravar(const QString& titulo, const QStringList& filtros, const QStringList& padroes,
                               const QString& extensao, const QString& nome, QString& caminho,
                               int& filtro) override {
        std::lock_guard lock(m);
        pedidos.push_back({titulo, filtros, padroes, extensao, nome, std::this_thread::get_id()});
        if (aoPedir)
            aoPedir();
        // No prepared answer means the user cancelled; caminho and filtro are then left as they
        // were.
        if (respostas.empty())
            return false;
        caminho = respostas.front().first;
        filtro = respostas.front().second;
        // Answers are used up in order, one for each request.
        respostas.erase(respostas.begin());
        return true;
    }

    std::mutex m;
    std::vector<Pedido> pedidos;
    std::vector<std::pair<QString, int>> respostas;
    std::function<void()> aoPedir;
};

// Records on which thread each message arrived, and how.
class MensagensPorThread : public CMessageHandler {
public:
    // Shown and notified errors go into separate lists, since a worker may do the one and not the
    // other.
    void ShowError(const QString& text) override {
        std::lock_guard lock(m);
        mostradas.push_back({text, std::this_thread::get_id()});
    }
    void NotifyError(const QString& text) override {
        std::lock_guard lock(m);
        avisadas.push_back({text, std::this_thread::get_id()});
    }
    int Ask(const QString&, int) override { return IDCANCEL; }

    std::mutex m;
    std::vector<std::pair<QString, std::thread::id>> mostradas;
    std::vector<std::pair<QString, std::thread::id>> avisadas;
};

class Exportacao : public SaidasTeste {
protected:
    // Install returns the chooser that was in place, which the destructor puts back so that later
    // tests do not meet the false one.
    Exportacao() : escola(2, 3) {
        PreparaEpoca(escola.epoca, 2, 3);
        chooser = std::make_shared<ChooserFalso>();
        anterior = CFileChooser::Install(chooser);
    }
    ~Exportacao() override { CFileChooser::Install(anterior); }

    Escola escola;
    std::shared_ptr<ChooserFalso> chooser;
    std::shared_ptr<CFileChooser> anterior;
};

// Filter 1 stands for docx, 2 for txt and 3 for html or htm. An extension that fits the filter is
// kept whatever its case. Any other stays and the right one is added after it, so x.html under
// filter 1 becomes x.html.docx. A dot in a folder name, as in a.b/x, is not taken for an
// extension.
TEST(ExportacaoCaminho, ExtensionRulesPerFilter) {
    const struct {
        const char* caminho;
        int filtro;
        const char* esperado;
    } casos[] = {
        {"/t/x.TXT", 2, "/t/x.TXT"},   {"/t/x", 2, "/t/x.txt"},         {"/t/x", 3, "/t/x.html"},
        {"/t/x.htm", 3, "/t/x.htm"},   {"/t/x.HTML", 3, "/t/x.HTML"},   {"/t/x.html", 1, "/t/x.html.docx"},
        {"/t/x.DocX", 1, "/t/x.DocX"}, {"/t/a.b/x", 2, "/t/a.b/x.txt"}, {"/t/x.txt", 3, "/t/x.txt.html"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TemHorario::CaminhoExportacao(QString::fromUtf8(c.caminho), c.filtro),
                  QString::fromUtf8(c.esperado))
            << c.caminho << " " << c.filtro;
}

TEST_F(Exportacao, AsksOnTheCallingThreadThenWritesOnAWorker) {
    TurmaHorario* turma = AddTurma(escola, QStringLiteral("10/A"), QStringLiteral("10.º A"));
    const QString caminho = Caminho(QStringLiteral("dez"));
    chooser->respostas = {{caminho, 2}};
    CExportDoc* worker = turma->StartExport();
    ASSERT_NE(worker, nullptr);
    // The wait must come before the checks, as the file is complete only when the worker has
    // ended.
    turma->StopExport();
    ASSERT_EQ(chooser->pedidos.size(), 1u);
    const ChooserFalso::Pedido& p = chooser->pedidos[0];
    EXPECT_EQ(p.titulo, QStringLiteral("Exportar Para"));
    EXPECT_EQ(p.filtros,
              (QStringList{QStringLiteral("Documento Word (*.docx)"), QStringLiteral("Texto (*.txt)"),
                           QStringLiteral("Página HTML (*.html; *.htm)")}));
    EXPECT_EQ(p.padroes, (QStringList{QStringLiteral("*.docx"), QStringLiteral("*.txt"),
                                      QStringLiteral("*.html;*.htm")}));
    EXPECT_EQ(p.extensao, QStringLiteral("docx"));
    EXPECT_EQ(p.nome, QStringLiteral("10_A")) << "a proposed name is a valid file name";
    EXPECT_EQ(p.thread, std::this_thread::get_id());
    // The chosen path had no extension, so filter 2 added the .txt.
    EXPECT_TRUE(QFileInfo::exists(caminho + QStringLiteral(".txt")));
}

// No answers are prepared, so the dialog reports a cancel and no worker is made. StopExport must
// also cope with having nothing to wait for.
TEST_F(Exportacao, CancelStartsNothing) {
    TurmaHorario* turma = AddTurma(escola, QStringLiteral("10A"), QStringLiteral("10.º A"));
    EXPECT_EQ(turma->StartExport(), nullptr);
    EXPECT_EQ(chooser->pedidos.size(), 1u);
    turma->StopExport();
}

// The dialog is still opened once, with an empty name for the user to fill in.
TEST_F(Exportacao, JointSubjectProposesNoName) {
    DiscTurmas conjunta(escola.solucao.get(), escola.GetDisciplina(QStringLiteral("MAT")), LessonType(1), 0,
                        20, 0.0, 0, false, nullptr, QString());
    EXPECT_EQ(conjunta.StartExport(), nullptr);
    ASSERT_EQ(chooser->pedidos.size(), 1u);
    EXPECT_EQ(chooser->pedidos[0].nome, QString());
}

TEST_F(Exportacao, SecondExportOfOneTimetableAsksOnlyAfterTheFirstEnds) {
    TurmaHorario* turma = AddTurma(escola, QStringLiteral("10A"), QStringLiteral("10.º A"));
    const QString primeiro = Caminho(QStringLiteral("1.txt"));
    chooser->respostas = {{primeiro, 2}, {Caminho(QStringLiteral("2.txt")), 2}};
    std::atomic<bool> liberado{false};
    std::atomic<bool> primeiroEscritoAoPedir{false};
    // Runs inside the chooser at each request, but acts on the second alone. By then the lock must
    // have been let go and the first file must exist.
    chooser->aoPedir = [&] {
        if (chooser->pedidos.size() == 2)
            primeiroEscritoAoPedir = liberado.load() && QFileInfo::exists(primeiro);
    };
    // A change of the grid holds the timetable for a while, so the first export waits.
    std::atomic<bool> trancado{false};
    std::thread edicao([&] {
        // liberado is set while the lock is still held, so the first export cannot finish before
        // it is true.
        std::lock_guard lock(turma->GetLock());
        trancado = true;
        std::this_thread::sleep_for(200ms);
        liberado = true;
    });
    // Without this wait the first export could get the lock before the helper thread and finish at
    // once, and the test would prove nothing.
    EXPECT_TRUE(EsperaSemEventos([&] { return trancado.load(); }));
    ASSERT_NE(turma->StartExport(), nullptr);
    // This call has to block until the first worker is done before it opens the dialog.
    ASSERT_NE(turma->StartExport(), nullptr);
    turma->StopExport();
    edicao.join();
    EXPECT_EQ(chooser->pedidos.size(), 2u);
    EXPECT_TRUE(primeiroEscritoAoPedir);
    EXPECT_TRUE(QFileInfo::exists(Caminho(QStringLiteral("2.txt"))));
}

TEST_F(Exportacao, TwoTimetablesExportAtOnce) {
    TurmaHorario* a = AddTurma(escola, QStringLiteral("10A"), QStringLiteral("10.º A"));
    TurmaHorario* b = AddTurma(escola, QStringLiteral("10B"), QStringLiteral("10.º B"));
    chooser->respostas = {{Caminho(QStringLiteral("a.txt")), 2}, {Caminho(QStringLiteral("b.html")), 3}};
    std::atomic<bool> trancado{false};
    std::atomic<bool> soltar{false};
    std::thread edicao([&] {
        // Takes both locks together without risk of deadlock and keeps them until soltar is set,
        // so neither worker can finish early.
        std::scoped_lock lock(a->GetLock(), b->GetLock());
        trancado = true;
        while (!soltar)
            std::this_thread::sleep_for(1ms);
    });
    EXPECT_TRUE(EsperaSemEventos([&] { return trancado.load(); }));
    CExportDoc* wa = a->StartExport();
    CExportDoc* wb = b->StartExport();
    ASSERT_NE(wa, nullptr);
    ASSERT_NE(wb, nullptr);
    // Both are running while neither can get on, which would be impossible if the second export
    // had waited for the first.
    EXPECT_TRUE(wa->IsRunning());
    EXPECT_TRUE(wb->IsRunning());
    // The locks must be released before StopExport, which would otherwise wait for workers that
    // can never finish.
    soltar = true;
    edicao.join();
    a->StopExport();
    b->StopExport();
    EXPECT_TRUE(QFileInfo::exists(Caminho(QStringLiteral("a.txt"))));
    EXPECT_TRUE(QFileInfo::exists(Caminho(QStringLiteral("b.html"))));
}

// The target folder falta does not exist, so the writer of each of the three formats fails. Each
// failure must reach the handler as a notice from the worker's own thread, with the path in its
// text, and never as a box.
TEST_F(Exportacao, TheWorkerNeverShowsABox) {
    auto registo = std::make_shared<MensagensPorThread>();
    auto anteriorHandler = CMessageHandler::Install(registo);
    TurmaHorario* turma = AddTurma(escola, QStringLiteral("10A"), QStringLiteral("10.º A"));
    for (int filtro : {1, 2, 3})
        chooser->respostas.push_back({Caminho(QStringLiteral("falta/x")), filtro});
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(turma->StartExport(), nullptr);
        // Ending each export before the next keeps the three failures apart, and after the last
        // one the lists can be read without the lock.
        turma->StopExport();
    }
    // The old handler goes back before the checks, so an assertion that leaves the test early does
    // not leave this one installed.
    CMessageHandler::Install(anteriorHandler);
    EXPECT_TRUE(registo->mostradas.empty());
    ASSERT_EQ(registo->avisadas.size(), 3u);
    for (const auto& [texto, thread] : registo->avisadas) {
        EXPECT_NE(thread, std::this_thread::get_id());
        EXPECT_TRUE(texto.contains(Caminho(QStringLiteral("falta/x")))) << texto.toStdString();
    }
}

// The helper holds the room's lock for a while, so the export is still pending when the room is
// destroyed.
TEST_F(Exportacao, DestroyingATimetableWaitsForItsExport) {
    auto* sala = escola.AddSala(QStringLiteral("S9"));
    chooser->respostas = {{Caminho(QStringLiteral("s9.txt")), 2}};
    std::atomic<bool> trancado{false};
    std::thread edicao([&] {
        std::lock_guard lock(sala->GetLock());
        trancado = true;
        std::this_thread::sleep_for(100ms);
    });
    EXPECT_TRUE(EsperaSemEventos([&] { return trancado.load(); }));
    ASSERT_NE(sala->StartExport(), nullptr);
    // The room goes with its solution while its export still waits for the grid.
    escola.solucao.reset();
    // Checked before the join, because the file has to be there as soon as the solution is gone.
    EXPECT_TRUE(QFileInfo::exists(Caminho(QStringLiteral("s9.txt"))));
    edicao.join();
}

} // namespace
