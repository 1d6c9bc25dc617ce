#include "SaidasFixture.h"

#include "model/Epoca.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace {

// Class 10A over 2 days of 3 hours: Matemática in S1 on Monday 1-2, Português without a room
// on Monday 3, and the two shifts of Físico-Química together on Tuesday 2 (L1 and L2).
class TextoExport : public SaidasTeste {
protected:
    TextoExport() : escola(2, 3) { PreparaEpoca(escola.epoca, 2, 3); }

    TurmaHorario* Turma10A() {
        TurmaHorario* turma = AddTurma(escola, QStringLiteral("10A"), QStringLiteral("10.º Ano - Ciências"));
        SalaHorario* s1 = escola.AddSala(QStringLiteral("S1"));
        SalaHorario* l1 = escola.AddSala(QStringLiteral("L1"));
        SalaHorario* l2 = escola.AddSala(QStringLiteral("L2"));
        DiscAtrib* mat = escola.AddDisc(turma, QStringLiteral("MAT"));
        DiscAtrib* port = escola.AddDisc(turma, QStringLiteral("PORT"));
        DiscAtrib* fq1 =
            escola.AddDisc(turma, QStringLiteral("FQ"), 4, 1, 0, 0.0, {}, {}, 100, QStringLiteral("T1"));
        DiscAtrib* fq2 =
            escola.AddDisc(turma, QStringLiteral("FQ"), 4, 2, 0, 0.0, {}, {}, 100, QStringLiteral("T2"));
        escola.Coloca(mat, 1, 1, 2, s1);
        escola.Coloca(port, 1, 3, 1);
        escola.Coloca(fq1, 2, 2, 1, l1);
        escola.Coloca(fq2, 2, 2, 1, l2);
        return turma;
    }

    Escola escola;
};

// A timetable whose cells hold given texts, for the line rules of the grid.
class HorarioTextos : public TemHorario {
public:
    HorarioTextos(CSolucaoHorario* owner, int dias, int horas) : TemHorario(dias, horas, TIPO_TURMA, owner) {}
    QString GetNome() const override { return QStringLiteral("textos"); }
    bool IsSame(const TemHorario* other) const override { return other == this; }
    bool IsLess(const TemHorario* other) const override { return this < other; }
    bool GetTextoHora(int dia, int hora, QString& text, bool) const override {
        text = textos.value(QStringLiteral("%1,%2").arg(dia).arg(hora));
        return !text.isEmpty();
    }
    QMap<QString, QString> textos;
};

QString goldenTexto(const char* nome) {
    QFile f(QStringLiteral(ORVO_GOLDEN_DIR "/") + QLatin1String(nome));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(TextoExport, ClassMatchesGoldenFileByteForByte) {
    TurmaHorario* turma = Turma10A();
    turma->SetAlterado(false);
    const QString caminho = Caminho(QStringLiteral("10A.txt"));
    turma->ExportTexto(caminho);
    const QByteArray escrito = Le(caminho);
    EXPECT_EQ(QString::fromUtf8(escrito), goldenTexto("turma_10A.txt"));
    EXPECT_TRUE(escrito.contains("\r\n\t\tSegunda\t\tTerça-feira\t\r\n"));
    EXPECT_TRUE(escrito.contains("Turma : 10A\t\t\t\t\t\t\tAno Letivo: 2024/25\r\n"));
    EXPECT_TRUE(escrito.endsWith("Horário elaborado em 5/3/2024, às 14:30. "));
    EXPECT_FALSE(escrito.contains("\n\n")) << "every line feed is a CRLF";
    EXPECT_TRUE(mensagens->errors.isEmpty());
    EXPECT_FALSE(turma->IsAlterado()) << "an export leaves the changed flag alone";
}

TEST_F(TextoExport, CellLinesFollowTheirRules) {
    HorarioTextos h(escola.solucao.get(), 2, 2);
    // Two lines, a last line of one character, and a cell of one character alone.
    h.textos[QStringLiteral("1,1")] = QStringLiteral("Ciências\tS1\nX");
    h.textos[QStringLiteral("2,1")] = QStringLiteral("Y");
    h.textos[QStringLiteral("2,2")] = QStringLiteral("A\tB\nC\tD\n");
    QString corpo;
    h.WordCorpoTexto(corpo);
    EXPECT_EQ(corpo, QStringLiteral("\t\tSegunda\t\tTerça-feira\t\n"
                                    "08:30\t\tCiências\tS1\t\t\t\n"
                                    "09:20\t\t\t\tA\tB\t\t\n"
                                    "\t\t\t\tC\tD\t\t\n"
                                    "\n\n"));
}

TEST_F(TextoExport, UnwritablePathGivesTheOpenMessageAndNoFile) {
    TurmaHorario* turma = Turma10A();
    const QString caminho = Caminho(QStringLiteral("nao/existe/10A.txt"));
    turma->ExportTexto(caminho);
    ASSERT_EQ(mensagens->errors.size(), 1);
    EXPECT_TRUE(mensagens->errors[0].startsWith(
        QStringLiteral("Erro na abertura do ficheiro %1, erro: ").arg(caminho)));
    EXPECT_FALSE(QFileInfo::exists(caminho));
}

// The three exports of one timetable, each with the start of its error messages.
struct ExportacaoTexto {
    const char* nome;
    void (TemHorario::*exporta)(const QString&);
};
const ExportacaoTexto kExportacoes[] = {
    {"texto", &TemHorario::ExportTexto},
    {"html", &TemHorario::ExportHtml},
    {"word", &TemHorario::ExportWord},
};

// A device, a pipe or a folder is no file to export into: refused before anything is written,
// and left as it was (a pipe without a reader would block the export for ever).
TEST_F(TextoExport, ATargetThatIsNoRegularFileIsRefusedAndLeftAlone) {
    TurmaHorario* turma = Turma10A();
    const QString fifo = Caminho(QStringLiteral("fifo.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A reader on the pipe, so that an export that opened it would write instead of blocking.
    const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    QDir().mkpath(Caminho(QStringLiteral("pasta.txt")));
    for (const ExportacaoTexto& e : kExportacoes) {
        for (const QString& alvo :
             {QStringLiteral("/dev/full"), fifo, Caminho(QStringLiteral("pasta.txt"))}) {
            SCOPED_TRACE(std::string(e.nome) + " " + alvo.toStdString());
            mensagens->errors.clear();
            (turma->*e.exporta)(alvo);
            ASSERT_EQ(mensagens->errors.size(), 1);
            EXPECT_TRUE(mensagens->errors[0].contains(alvo)) << mensagens->errors[0].toStdString();
        }
    }
    char byte = 0;
    EXPECT_LE(::read(leitor, &byte, 1), 0) << "nothing was written into the pipe";
    ::close(leitor);
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(
        QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("config"), QStringLiteral("fifo.txt"), QStringLiteral("pasta.txt")}));
}

// An export that fails part way (a full disk) leaves the earlier file of that name as it was,
// and nothing else behind; one that works replaces it whole.
TEST_F(TextoExport, AFailedExportLeavesTheEarlierFileAsItWas) {
    TurmaHorario* turma = Turma10A();
    for (const ExportacaoTexto& e : kExportacoes) {
        SCOPED_TRACE(e.nome);
        const QString caminho = Caminho(QStringLiteral("horario.%1").arg(QLatin1String(e.nome)));
        {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        mensagens->errors.clear();
        // The file size limit makes the write stop after 100 bytes, as a full disk would.
        struct rlimit antes {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
        const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limite = antes;
        limite.rlim_cur = 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        (turma->*e.exporta)(caminho);
        ::setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, sinal);
        ASSERT_EQ(mensagens->errors.size(), 1);
        EXPECT_TRUE(mensagens->errors[0].contains(caminho)) << mensagens->errors[0].toStdString();
        EXPECT_EQ(Le(caminho), "anterior");

        mensagens->errors.clear();
        (turma->*e.exporta)(caminho);
        EXPECT_TRUE(mensagens->errors.isEmpty());
        EXPECT_GT(Le(caminho).size(), 100);
        ASSERT_TRUE(QFile::remove(caminho));
    }
    EXPECT_EQ(
        QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("config")});
}

TEST_F(TextoExport, ReadsTheGridUnderTheTimetablesLock) {
    TurmaHorario* turma = Turma10A();
    const QString caminho = Caminho(QStringLiteral("trancado.txt"));
    std::atomic<bool> escrito{false};
    std::thread exportacao;
    {
        std::lock_guard lock(turma->GetLock());
        exportacao = std::thread([&] {
            turma->ExportTexto(caminho);
            escrito = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(escrito) << "the export waits while the grid is being changed";
    }
    exportacao.join();
    EXPECT_TRUE(escrito);
    EXPECT_TRUE(QFileInfo::exists(caminho));
}

} // namespace
