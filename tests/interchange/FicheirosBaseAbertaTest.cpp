// No way out to a file can be the open database's: every export, import, database command and
// file of the program's own name, given a path that leads to the database or to its "-wal",
// "-shm" or "-journal" (by its name, a symbolic link or a hard link, made or not yet), refuses it
// with the one text before anything opens it. The files are watched without being opened
// (inotify, /proc/locks, sums by another program): nothing opens them, the process keeps every
// lock it held, their contents stay the same, and a change committed afterwards is read by
// another program's connection, whose close leaves the write-ahead log in place, as it would be
// found after a kill.
#include "store/StoreFixture.h"

#include "db/ADORecordset.h"
#include "interchange/Export2Inovar.h"
#include "interchange/ImportXmlFile.h"
#include "interchange/XmlDocumento.h"
#include "model/Epoca.h"
#include "optim/search/DistanciasSolucoes.h"
#include "optim/search/OrvoBatch.h"
#include "optim/search/RecozimentoCurto.h"
#include "platform/BasesAbertas.h"
#include "platform/FicheiroSaida.h"
#include "platform/TextoCsv.h"
#include "platform/TrcLogger.h"
#include "platform/WordDocument.h"
#include "support/NomeCaso.h"
#include "support/OutraLigacao.h"
#include "support/VigiaBaseAberta.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace {

// The store open on the school, and the folder where the links are made.
struct SContexto {
    TabHora* tab;
    QString pasta;
    RecordingMessageHandler* recorder;
    // The boxes shown, without the blanks that join their texts.
    QString Caixas() const {
        QStringList caixas;
        for (const QString& e : recorder->Erros())
            caixas << e.trimmed();
        return caixas.join(QLatin1Char('\n'));
    }
};

// One way out to a file.
struct SSaida {
    // Which of the database's own names the way takes as they are: a way that names its file
    // itself or adds an extension reaches the database's files only through a link.
    enum EDirecto { Todos, SoBase, Nenhum };
    const char* nome;
    // The name a link to the target takes: the way's own name for a file it names itself.
    const char* ligacao;
    EDirecto directo;
    // Sends the file out to the path; what it said (the error it answered, or its boxes).
    std::function<QString(SContexto&, const QString&)> envia;
};

// Another program's connection to the database (this executable, run for that test alone): it
// opens the file for writing without waiting for locks, runs the statement, prints the first
// column of each row and closes the file; its close is the last connection's when it finds
// nobody else's lock, and then removes the write-ahead log.
QStringList OutraLigacao(const QString& ficheiro, const QString& sql) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ORVO_OUTRA_LIGACAO"), ficheiro);
    ambiente.insert(QStringLiteral("ORVO_OUTRA_SQL"), sql);
    ambiente.remove(QStringLiteral("GTEST_FILTER"));
    p.setProcessEnvironment(ambiente);
    p.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
             QStringLiteral("--gtest_filter=OutroPrograma.DISABLED_Ligacao")});
    EXPECT_TRUE(p.waitForFinished(60000));
    QStringList linhas;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("ligacao: ")))
            linhas << l.mid(9);
    return linhas;
}

std::vector<SSaida> Saidas() {
    // One run writes all four statistics files; the row's link takes one of their names.
    const auto recozimento = [](SContexto& c, const QString&) {
        CorreRecozimentoCurto(c.tab, c.pasta);
        return c.Caixas();
    };
    return {
        {"ficheiro de saida", "saida.txt", SSaida::Todos,
         [](SContexto&, const QString& caminho) {
             QString erro;
             CFicheiroSaida::Grava(caminho, QByteArrayLiteral("exportação"), erro);
             return erro;
         }},
        {"documento Word", "saida.docx", SSaida::Todos,
         [](SContexto&, const QString& caminho) {
             CWordDocument doc;
             QString erro;
             if (!doc.AbreModelo(QStringLiteral(ORVO_RECURSOS_DIR "/Horario.dotx"), erro))
                 return QStringLiteral("sem modelo: ") + erro;
             doc.Grava(caminho, erro);
             return erro;
         }},
        {"texto csv", "mapa.csv", SSaida::Nenhum,
         [](SContexto& c, const QString& caminho) {
             TextoCsv::GravaFicheiro(caminho, QByteArrayLiteral("7A;MAT\r\n"));
             return c.Caixas();
         }},
        {"exportacao INOVAR", "inovar.txt", SSaida::Todos,
         [](SContexto& c, const QString& caminho) {
             CExport2Inovar(c.tab).Export(caminho);
             return c.Caixas();
         }},
        {"exportacao GIAE", "HORARIO.TXT", SSaida::Nenhum,
         [](SContexto& c, const QString&) {
             c.tab->ExportaGIAE(c.pasta);
             return c.Caixas();
         }},
        {"exportacao SIGE", "MicroIO_Tempos.FMM", SSaida::Nenhum,
         [](SContexto& c, const QString&) {
             c.tab->ExportaSIGE(c.pasta);
             return c.Caixas();
         }},
        {"documento XML", "plataforma.xml", SSaida::Todos,
         [](SContexto&, const QString& caminho) {
             CXmlDocumento xml;
             QString razao;
             xml.Carrega(caminho, razao);
             return razao;
         }},
        {"importacao XML", "plataforma.xml", SSaida::Todos,
         [](SContexto& c, const QString& caminho) {
             CImportXmlFile(c.tab, c.tab->GetEpoca(), false).LoadXmlFile(caminho);
             return c.Caixas();
         }},
        {"Ler Base Dados", "outra.mdb", SSaida::Todos,
         [](SContexto& c, const QString& caminho) {
             std::vector<BugData> erros;
             c.tab->LeBaseDados(caminho, {1}, erros);
             return c.Caixas();
         }},
        {"Copiar Base Dados", "copia.mdb", SSaida::SoBase,
         [](SContexto& c, const QString& caminho) {
             c.tab->CopiaBaseDados(caminho, {1});
             return c.Caixas();
         }},
        {"modelo Word", "Horario.dotx", SSaida::Nenhum,
         [](SContexto&, const QString& caminho) {
             CWordDocument doc;
             QString erro;
             doc.AbreModelo(caminho, erro);
             return erro;
         }},
        {"Distancias dat", "Distancias.dat", SSaida::Nenhum,
         [](SContexto& c, const QString&) {
             CDistanciasSolucoes distancias(c.tab, {1}, false);
             distancias.SetPasta(c.pasta);
             distancias.Calcula();
             return c.Caixas();
         }},
        {"estatisticas da execucao", "T1_000.dat", SSaida::Nenhum, recozimento},
        {"estatisticas dos criterios", "FValues_T1_000.dat", SSaida::Nenhum, recozimento},
        {"Var dat", "Var.dat", SSaida::Nenhum, recozimento},
        {"HashValueInit dat", "HashValueInit.dat", SSaida::Nenhum, recozimento},
        {"ficheiro de lote", "lote.txt", SSaida::Todos,
         [](SContexto&, const QString& caminho) {
             QString erro;
             COrvoBatch::ClassificaFicheiro(caminho, &erro);
             return erro;
         }},
        {"ficheiro de lote lido de novo", "lote.txt", SSaida::Todos,
         [](SContexto& c, const QString& caminho) {
             COrvoBatch lote(c.tab);
             lote.LeFicheiro(caminho);
             return lote.GetErro();
         }},
    };
}

// One way out, on a database in WAL mode or on a shared one (the rollback journal) while it
// writes; every target of that kind in turn.
struct SCaso {
    SSaida saida;
    bool partilhada;
    std::string nome;
};

void PrintTo(const SCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

std::vector<SCaso> Casos() {
    std::vector<SCaso> casos;
    for (const SSaida& saida : Saidas())
        for (bool partilhada : {false, true})
            casos.push_back({saida, partilhada, std::string(saida.nome) + (partilhada ? " partilhada" : "")});
    return casos;
}

bool Aplica(const SSaida& saida, const SAlvoBase& alvo) {
    if (alvo.forma != SAlvoBase::Directo)
        return true;
    return saida.directo == SSaida::Todos || (saida.directo == SSaida::SoBase && *alvo.sufixo == '\0');
}

class FicheirosBaseAberta : public StoreFixture, public ::testing::WithParamInterface<SCaso> {};
class RegistoBaseAberta : public StoreFixture {};

} // namespace

TEST_P(FicheirosBaseAberta, IsRefusedBeforeAnythingOpensItAndTheDatabaseKeepsItsLocks) {
    const SCaso& caso = GetParam();
    const QString base = school.path;
    // Hours named as the platforms' exports read them.
    for (int h = 1; h <= 6; ++h)
        Exec("UPDATE Horas SET Nomehora=? WHERE NumEpoca=1 AND Hora=?",
             {QStringLiteral("%1:00 - %1:50").arg(7 + h, 2, 10, QLatin1Char('0')), h});
    if (caso.partilhada)
        Exec("PRAGMA journal_mode=DELETE");
    std::unique_ptr<TabHora> tab = Abre();
    CADODatabase* ligacao = tab->GetDatabase();
    ASSERT_EQ(ligacao->GetFileJournalMode(),
              caso.partilhada ? QStringLiteral("delete") : QStringLiteral("wal"));
    if (caso.partilhada) {
        // The journal exists while the store writes.
        ligacao->BeginTrans();
        ligacao->Execute(QStringLiteral("UPDATE Turmas SET Titulo=? WHERE Sigla='7A'"),
                         {QStringLiteral("a meio")});
        ASSERT_TRUE(QFileInfo::exists(base + QStringLiteral("-journal")));
    }
    for (const SAlvoBase& alvo : caso.partilhada ? AlvosDiario() : AlvosWal()) {
        if (!Aplica(caso.saida, alvo))
            continue;
        SCOPED_TRACE(alvo.nome);
        QTemporaryDir pasta;
        const QString caminho = CaminhoAlvo(alvo, base, pasta.path(), QLatin1String(caso.saida.ligacao));
        ASSERT_FALSE(caminho.isEmpty());
        const QStringList trincos = TrincosBaseAberta(base);
        ASSERT_FALSE(trincos.isEmpty()) << "SQLite holds its locks";
        const QStringList resumo = ResumoBaseAberta(base);
        recorder->errors.clear();
        SContexto contexto{tab.get(), pasta.path(), recorder.handler.get()};
        CVigiaBaseAberta vigia(base);

        const QString dito = caso.saida.envia(contexto, caminho);

        EXPECT_EQ(dito, CBasesAbertas::Recusa(caminho));
        EXPECT_EQ(vigia.Eventos(), QStringList()) << "nothing opened, wrote or replaced the database's files";
        EXPECT_EQ(TrincosBaseAberta(base), trincos);
        EXPECT_EQ(ResumoBaseAberta(base), resumo);
        if (!caso.partilhada) {
            EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("-journal")));
        }
    }

    const QString titulo = QStringLiteral("Sétimo A depois de %1").arg(QString::fromStdString(caso.nome));
    if (caso.partilhada) {
        EXPECT_EQ(OutraLigacao(base, QStringLiteral("BEGIN IMMEDIATE")),
                  QStringList{QStringLiteral("erro %1").arg(SQLITE_BUSY)})
            << "no second writer gets in";
        ligacao->Execute(QStringLiteral("UPDATE Turmas SET Titulo=? WHERE Sigla='7A'"), {titulo});
        ligacao->CommitTrans();
    } else {
        EXPECT_EQ(OutraLigacao(base, QStringLiteral("SELECT count(*) FROM Turmas")),
                  QStringList{QStringLiteral("1")});
        EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("-wal"))) << "the log is left in place";
        ligacao->Execute(QStringLiteral("UPDATE Turmas SET Titulo=? WHERE Sigla='7A'"), {titulo});
    }
    EXPECT_EQ(OutraLigacao(base, QStringLiteral("SELECT Titulo FROM Turmas WHERE Sigla='7A'")),
              QStringList{titulo});
}

INSTANTIATE_TEST_SUITE_P(ProcessoSaidas, FicheirosBaseAberta, ::testing::ValuesIn(Casos()), NomeCaso());

// The trace log takes the program's own name in its folder: one that leads to the database's
// files is never opened, and the program goes on without its log.
TEST_F(RegistoBaseAberta, TheTraceLogIsNeverOpenedOnTheDatabasesFiles) {
    std::unique_ptr<TabHora> tab = Abre();
    const std::string anterior = CTrcLogger::GetLogPath();
    QTemporaryDir pasta;
    for (const SAlvoBase& alvo : AlvosWal()) {
        if (alvo.forma == SAlvoBase::Directo)
            continue;
        SCOPED_TRACE(alvo.nome);
        CaminhoAlvo(alvo, school.path, pasta.path(), QStringLiteral("Trace_ORVO.log"));
        const QStringList trincos = TrincosBaseAberta(school.path);
        CVigiaBaseAberta vigia(school.path);
        CTrcLogger::SetLogDir(pasta.path().toStdString());
        CTrcLogger::Log(3, "uma linha que não chega ao registo");
        EXPECT_EQ(vigia.Eventos(), QStringList());
        EXPECT_EQ(TrincosBaseAberta(school.path), trincos);
        CTrcLogger::SetLogDir(std::filesystem::path(anterior).parent_path().string());
    }
}

// The same names beside a database that nobody has open are ordinary files.
TEST(FicheirosBaseFechada, AreWrittenAndReadAsAnyOther) {
    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("Orvo.mdb"));
    for (const QString& caminho : {base, base + QStringLiteral("-wal")}) {
        QString erro;
        EXPECT_EQ(CFicheiroSaida::Grava(caminho, QByteArrayLiteral("<a/>"), erro), CFicheiroSaida::Gravado)
            << erro.toStdString();
        CXmlDocumento xml;
        EXPECT_TRUE(xml.Carrega(caminho, erro)) << erro.toStdString();
    }
}

// Run by OutraLigacao as another program, never in the suite itself.
TEST(OutroPrograma, DISABLED_Ligacao) {
    LigacaoDeOutroPrograma(qgetenv("ORVO_OUTRA_LIGACAO").constData(), qgetenv("ORVO_OUTRA_SQL").constData(),
                           "ligacao: ");
}
