#include "LoteFixture.h"
#include "support/TrincoExportacao.h"

#include "interchange/ExportThreadDoc.h"
#include "platform/FileChooser.h"
#include "store/OrvoCursorSala.h"
#include "support/DocxLeitor.h"

#include <QFileInfo>

#include <sys/resource.h>

#include <csignal>
#include <thread>

namespace {

using Trinco = TrincoExportacao;
using ChooserLote = ChooserExportacao;

class Lote : public LoteFixture {
protected:
    void SetUp() override {
        LoteFixture::SetUp();
        Turma(QStringLiteral("8B"), 2);
        Turma(QStringLiteral("9C"), 3, 2);
        AbreEscola();
    }
    QList<TemHorario*> TresTurmas() const { return Turmas({"7A", "8B", "9C"}); }
};

TEST_F(Lote, TextOfThreeClassesIsTheirSingleTextsEachFollowedByABlankLineAndIgnoresLaterEdits) {
    const QList<TemHorario*> turmas = TresTurmas();
    QString esperado;
    for (TemHorario* t : turmas)
        esperado += t->GetTextoFicheiro() + QStringLiteral("\n\n");
    TemHorario* oitavo = turmas[1];
    const QString antes = oitavo->GetTextoFicheiro();

    Trinco trinco;
    const QString caminho = Caminho(QStringLiteral("turmas.txt"));
    auto observador = std::make_shared<ObservadorLote>();
    ASSERT_TRUE(
        CExportacaoHorarios::StartExportThread(tab.get(), turmas, caminho, 0, 2, false, {}, observador));
    trinco.EsperaChegada();
    // A lesson of 8B moves on the live timetable while the worker writes 7A.
    ASSERT_TRUE(tab->MoveAulaTurma(nullptr, {{1, 2}}, {{4, 5}}, static_cast<TurmaHorario*>(oitavo)));
    ASSERT_NE(oitavo->GetTextoFicheiro(), antes);
    trinco.Solta();
    tab->GetExportThread()->WaitFim();

    const QByteArray escrito = Le(caminho);
    EXPECT_EQ(escrito, CFicheiroSaida::TextoCrLf(esperado));
    EXPECT_EQ(escrito.count("\n"), escrito.count("\r\n")) << "every line ends in CR LF";
    Guarda(caminho, QStringLiteral("turmas.txt"));

    // The notices carry their values: they stay good once a second export has deleted the job
    // and its copies.
    Exporta(turmas.mid(0, 1), Caminho(QStringLiteral("segundo.txt")), 0, 2);
    EXPECT_EQ(observador->Itens(), (std::vector<ObservadorLote::Item>{{"7A", 0}, {"8B", 0}, {"9C", 0}}));
    EXPECT_EQ(observador->Fins(), 1);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Lote, JobCopiesTheSolutionsAndFindsTheListInThem) {
    auto observador = std::make_shared<ObservadorLote>();
    CExportThreadDoc job(tab.get(), TresTurmas(), Caminho(QStringLiteral("x.txt")), 0, 2, false, {},
                         observador);
    ASSERT_EQ(job.GetSolucoes().size(), 1u);
    ASSERT_EQ(job.GetHorarios().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(job.GetHorarios()[i]->GetOwner(), job.GetSolucoes()[0].get());
        EXPECT_EQ(job.GetHorarios()[i]->GetNome(), TresTurmas()[static_cast<int>(i)]->GetNome());
    }
    // Never started: it goes at once.
}

// A name that the chosen filter completes, and the format that it picks; the dialog as asked.
TEST_F(Lote, TheDialogCompletesTheNameByItsFilter) {
    auto chooser = std::make_shared<ChooserLote>();
    auto anterior = CFileChooser::Install(chooser);
    struct Caso {
        const char* nome;
        int filtro;
        const char* escrito;
    } casos[] = {{"horario", 2, "horario.txt"},
                 {"horario.TXT", 2, "horario.TXT"},
                 {"horario.docx", 2, "horario.docx.txt"},
                 {"site.htm", 3, "site.htm"},
                 {"site", 3, "site.html"},
                 {"doc", 1, "doc.docx"}};
    for (const Caso& c : casos) {
        chooser->resposta = Caminho(QString::fromUtf8(c.nome));
        chooser->filtroResposta = c.filtro;
        EXPECT_TRUE(CExportacaoHorarios::ExportHorarios(tab.get(), TresTurmas(), QStringLiteral("Turmas"), 0,
                                                        false, {}, std::make_shared<ObservadorLote>()));
        tab->StopExportThread();
        EXPECT_TRUE(QFileInfo::exists(Caminho(QString::fromUtf8(c.escrito)))) << c.nome;
    }
    EXPECT_EQ(
        chooser->pedido,
        (QStringList{"Exportar Para", "Documento Word (*.docx)|Texto (*.txt)|Páginas HTML (*.html;*.htm)",
                     "*.docx|*.txt|*.html;*.htm", "docx", "Turmas"}));
    chooser->resposta.clear();
    EXPECT_FALSE(CExportacaoHorarios::ExportHorarios(tab.get(), TresTurmas(), QStringLiteral("Turmas"), 0,
                                                     false, {}, std::make_shared<ObservadorLote>()));
    EXPECT_EQ(tab->GetExportThread(), nullptr) << "a cancel starts nothing";
    CFileChooser::Install(anterior);
}

// Limits the size of the files this process writes, for one scope: a write beyond fails half-way,
// as on a full disk.
class LimiteFicheiro {
public:
    explicit LimiteFicheiro(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_Anterior);
        m_Sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_Anterior;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteFicheiro() {
        setrlimit(RLIMIT_FSIZE, &m_Anterior);
        std::signal(SIGXFSZ, m_Sinal);
    }

private:
    rlimit m_Anterior{};
    void (*m_Sinal)(int) = nullptr;
};

TEST_F(Lote, AFileThatCannotBeWrittenIsToldOnceAndNothingIsNotified) {
    struct Caso {
        QString caminho;
        int formato;
        const char* mensagem;
        bool limite;
    };
    const QString semPasta = Caminho(QStringLiteral("falta/turmas"));
    const Caso casos[] = {
        {semPasta + QStringLiteral(".txt"), 2, "Erro na abertura do ficheiro ", false},
        {semPasta + QStringLiteral(".docx"), 1, "Erro na gravação do ficheiro ", false},
        {semPasta + QStringLiteral(".html"), 3, "Erro na abertura do ficheiro ", false},
        {Caminho(QStringLiteral("grande.txt")), 2, "Erro na escrita do ficheiro ", true},
        {Caminho(QStringLiteral("grande.docx")), 1, "Erro na gravação do ficheiro ", true},
        // A device is not a file to replace: refused before anything is written.
        {QStringLiteral("/dev/full"), 2, "Erro na abertura do ficheiro ", false},
    };
    for (const Caso& c : casos) {
        recorder->errors.clear();
        std::shared_ptr<ObservadorLote> observador;
        {
            std::optional<LimiteFicheiro> limite;
            if (c.limite)
                limite.emplace(64);
            observador = Exporta(TresTurmas(), c.caminho, 0, c.formato);
        }
        ASSERT_EQ(recorder->errors.size(), 1) << c.caminho.toStdString();
        EXPECT_TRUE(recorder->errors[0].startsWith(QString::fromUtf8(c.mensagem) + c.caminho))
            << recorder->errors[0].toStdString();
        if (!c.caminho.startsWith(QStringLiteral("/dev/"))) {
            EXPECT_FALSE(QFileInfo::exists(c.caminho)) << c.caminho.toStdString();
        }
        EXPECT_TRUE(observador->Itens().empty());
        EXPECT_EQ(observador->Fins(), 1);
    }
}

TEST_F(Lote, TimetablesThatMatchNoCopyGiveAnEmptyExport) {
    // Timetables of a solution of another term: no copy of the job is of their term.
    TEpoca outra;
    outra.SetSigla(QStringLiteral("Outra"));
    CSolucaoHorario alheia(tab.get(), &outra);
    alheia.AddTurma(new TurmaHorario(&alheia, tab->GetTurma(QStringLiteral("7A")), 5, 6));
    const QList<TemHorario*> lista{alheia.GetTurmas()[0]};

    auto observador = Exporta(lista, Caminho(QStringLiteral("vazio.txt")), 0, 2);
    EXPECT_EQ(Le(Caminho(QStringLiteral("vazio.txt"))), QByteArray());
    EXPECT_TRUE(observador->Itens().empty());

    // A Word document of the template alone: an empty paragraph and the section.
    Exporta(lista, Caminho(QStringLiteral("vazio.docx")), 0, 1);
    DocxLeitor docx(Caminho(QStringLiteral("vazio.docx")));
    ASSERT_TRUE(docx.aberto);
    EXPECT_EQ(docx.Conta("word/document.xml", "/w:document/w:body/*"), 2);

    Exporta(lista, Caminho(QStringLiteral("vazio.html")), 0, 3);
    const QByteArray menu = Le(Caminho(QStringLiteral("menu_vazio.html")));
    EXPECT_TRUE(menu.contains("<ul>\r\n</ul>\r\n</nav>")) << menu.toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("turma_*")}, QDir::Files), QStringList());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Lote, ANewExportWaitsForTheRunningOne) {
    Trinco trinco;
    const QString primeiro = Caminho(QStringLiteral("primeiro.txt"));
    const QString segundo = Caminho(QStringLiteral("segundo.txt"));
    auto observador = std::make_shared<ObservadorLote>();
    ASSERT_TRUE(CExportacaoHorarios::StartExportThread(tab.get(), TresTurmas(), primeiro, 0, 2, false, {},
                                                       observador));
    trinco.EsperaChegada();
    // The second export is asked for while the first is half-way; it starts only once the first
    // has ended, so its copies are taken after the first's notices.
    int finsAoComecar = -1;
    std::thread outro([&] {
        CExportacaoHorarios::StartExportThread(tab.get(), TresTurmas(), segundo, 0, 2, false, {},
                                               std::make_shared<ObservadorLote>());
        finsAoComecar = observador->Fins();
    });
    EXPECT_FALSE(QFileInfo::exists(primeiro));
    trinco.Solta();
    outro.join();
    EXPECT_EQ(finsAoComecar, 1);
    EXPECT_EQ(observador->Itens().size(), 3u);
    tab->StopExportThread();
    EXPECT_EQ(tab->GetExportThread(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(primeiro));
    EXPECT_TRUE(QFileInfo::exists(segundo));
}

// A stop asked while a job writes (closing the main window) waits for its end; the next job then
// runs on its own copies. Run under ThreadSanitizer, this is the check of the worker's sharing.
TEST_F(Lote, AStopDuringAJobWaitsForItAndTheNextJobRuns) {
    const QString primeiro = Caminho(QStringLiteral("parado.txt"));
    auto observador = std::make_shared<ObservadorLote>();
    {
        Trinco trinco;
        ASSERT_TRUE(CExportacaoHorarios::StartExportThread(tab.get(), TresTurmas(), primeiro, 0, 2, false, {},
                                                           observador));
        trinco.EsperaChegada();
        std::thread solta([&] { trinco.Solta(); });
        CExportacaoHorarios::StopExportThread(tab.get());
        solta.join();
    }
    EXPECT_EQ(tab->GetExportThread(), nullptr);
    EXPECT_EQ(observador->Fins(), 1);
    EXPECT_EQ(observador->Itens().size(), 3u);
    const QByteArray escrito = Le(primeiro);
    EXPECT_FALSE(escrito.isEmpty());

    const auto segundo = Exporta(TresTurmas(), Caminho(QStringLiteral("depois.txt")), 0, 2);
    EXPECT_EQ(segundo->Itens().size(), 3u);
    // The latch's clock is gone: only the footers' times may differ.
    EXPECT_EQ(Le(Caminho(QStringLiteral("depois.txt"))).count("Turma : "), escrito.count("Turma : "));
}

// The job's copies of the timetables point at the live records: a room deleted in its form while
// the job runs would be read freed. The delete is refused until the job has ended.
TEST_F(Lote, ARoomIsNotDeletedWhileAnExportReadsIt) {
    const QList<TemHorario*> salas{Solucao()->FindSalaHorario(QStringLiteral("S1")),
                                   Solucao()->FindSalaHorario(QStringLiteral("S2"))};
    const QString caminho = Caminho(QStringLiteral("salas.txt"));
    OrvoCursorSala cursor(tab.get());
    ASSERT_TRUE(cursor.Procura(QString(), QStringLiteral("S2"), QString()));
    {
        Trinco trinco;
        ASSERT_TRUE(CExportacaoHorarios::StartExportThread(tab.get(), salas, caminho, 3, 2, false, {},
                                                           std::make_shared<ObservadorLote>()));
        trinco.EsperaChegada();
        cursor.Apaga();
        EXPECT_NE(tab->GetSala(QStringLiteral("S2")), nullptr);
        ASSERT_EQ(recorder->errors.size(), 1);
        EXPECT_TRUE(recorder->errors.front().contains(QStringLiteral("Exportação de horários em curso.")));
        trinco.Solta();
        tab->GetExportThread()->WaitFim();
    }
    EXPECT_EQ(Le(caminho).count("Sala : "), 2);
    cursor.Apaga();
    EXPECT_EQ(tab->GetSala(QStringLiteral("S2")), nullptr);
    EXPECT_EQ(recorder->errors.size(), 1);
}

TEST_F(Lote, TheStoreWaitsForItsExportWhenItGoes) {
    Trinco trinco;
    const QString caminho = Caminho(QStringLiteral("fim.txt"));
    ASSERT_TRUE(CExportacaoHorarios::StartExportThread(tab.get(), TresTurmas(), caminho, 0, 2, false, {},
                                                       std::make_shared<ObservadorLote>()));
    trinco.EsperaChegada();
    std::thread fecho([&] { tab.reset(); });
    trinco.Solta();
    fecho.join();
    EXPECT_TRUE(QFileInfo::exists(caminho));
}

} // namespace
