/*
 * Checks how meeting notices are sent by email, from the school's data to the bytes an SMTP server
 * receives. The fixture sets up teachers, classes and meetings, points the settings at a sink
 * server inside the test, and Envia runs the document through the real transport. The tests then
 * compare two sides: the result's counts and failures, and what the sink recorded. They change the
 * settings before calling Envia, because the transport is built from them on that call.
 */
#include "ReunioesFixture.h"
#include "SinkSmtp.h"

#include "meetings/CofreSenhas.h"
#include "meetings/DefinicoesEmail.h"
#include "meetings/EmailDoc.h"
#include "meetings/MensagemEmail.h"
#include "meetings/TransporteSmtp.h"
#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Envia hands this to the transport and the last test searches files for its bytes, so it must be
// a text that nothing else would write there.
const QString kSenha = QStringLiteral("Segredo-7xQ!");

// The parts of a multipart message: each part's headers and its decoded body.
struct Parte {
    QByteArray cabecalhos;
    QByteArray corpo;
};
// Splits on "--" plus the boundary announced in the headers; the 10 is the length of boundary="
// itself. Both bodies are taken to be base64, and the decoder skips the line breaks inside them.
std::vector<Parte> Partes(const QByteArray& mensagem) {
    const qsizetype i = mensagem.indexOf("boundary=\"");
    const QByteArray fronteira = "--" + mensagem.mid(i + 10, mensagem.indexOf('"', i + 10) - i - 10);
    std::vector<Parte> partes;
    qsizetype de = mensagem.indexOf(fronteira);
    while (de >= 0) {
        // A part runs up to the next delimiter. The closing one starts with the same bytes, so it
        // ends the last part, and the search after it finds nothing and stops the loop.
        const qsizetype ate = mensagem.indexOf(fronteira, de + fronteira.size());
        if (ate < 0)
            break;
        // The 2 skips the line break after the delimiter, so the block starts at the part's first
        // header.
        const QByteArray bloco = mensagem.mid(de + fronteira.size() + 2, ate - de - fronteira.size() - 2);
        const qsizetype fim = bloco.indexOf("\r\n\r\n");
        partes.push_back({bloco.left(fim), QByteArray::fromBase64(bloco.mid(fim + 4))});
        de = ate;
    }
    return partes;
}

// A file's bytes contain the text (in UTF-8 or UTF-16).
bool Contem(const QString& caminho, const QString& texto) {
    QFile f(caminho);
    // A file that can't be opened counts as not containing the text.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // The UTF-16 search needs a length in bytes, two for each code unit: a text of 12 units is
    // looked for as 24 bytes.
    return bytes.contains(texto.toUtf8()) ||
           bytes.contains(QByteArray(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2));
}

} // namespace

// Two teachers of 7A with a meeting ahead, sent to the sink.
class Smtp : public ::testing::Test {
protected:
    // 7A gives two notices (Ana, Rui) and 7B one (Rui), so a full sending is three. The tests'
    // totals rest on this: with Ana refused, two go and one is listed.
    void SetUp() override {
        ana = e.Docente(1, QStringLiteral("Ana Sousa"), QStringLiteral("ana@escola.pt"));
        rui = e.Docente(2, QStringLiteral("Rui Lopes"), QStringLiteral("rui@escola.pt"));
        e.Turma(QStringLiteral("7A"), {ana, rui});
        e.Turma(QStringLiteral("7B"), {rui});
        e.Configuracao(1, QStringLiteral("Reuniões de Avaliação"), 60, {});
        e.Insere("Reunioes", {1, 1, 0, QStringLiteral("7A"), CDateTime(2024, 6, 12, 15, 30).GetOleDate(),
                              QStringLiteral("S12")});
        e.Insere("Reunioes", {1, 1, 1, QStringLiteral("7B"), CDateTime(2024, 6, 13, 9, 0).GetOleDate(),
                              QStringLiteral("S1")});
        definicoes.servidor = QStringLiteral("127.0.0.1");
        definicoes.porta = sink.Porta();
        definicoes.seguranca = CDefinicoesEmail::Nenhuma;
        definicoes.utilizador = QStringLiteral("secretaria");
        definicoes.remetente = QStringLiteral("secretaria@escola.pt");
    }
    CEmailDoc::SResultado Envia() {
        CTransporteSmtp transporte(definicoes, kSenha);
        CEmailDoc doc(&e.tab, QStringLiteral("Caro(a) $NOME$, a reunião da $TURMA$ é às $HORA$."), 2, 1);
        // A fixed clock, earlier than both meetings, keeps them ahead whatever day the tests run.
        doc.SetRelogio([] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0), QTimeZone::utc()); });
        return doc.Send(transporte, definicoes.remetente);
    }

    ScopedMessageRecorder recorder;
    EscolaReunioes e;
    ProfessorHorario *ana, *rui;
    CDefinicoesEmail definicoes;
    // Refuses the addresses in its list. It is built with the fixture, before SetUp runs, so its
    // port can be read there.
    SinkSmtp sink{QStringList{QStringLiteral("ana@escola.pt")}};
};

TEST_F(Smtp, NoticesArriveAsMultipartMessagesAndARefusedRecipientIsListed) {
    const auto r = Envia();
    // Ana is refused at 7A's meeting and again at nothing else; Rui gets both of his.
    ASSERT_EQ(r.falhas.size(), 1u);
    EXPECT_EQ(r.falhas[0].registo, QStringLiteral("Ana Sousa <ana@escola.pt> - Turma 7A"));
    EXPECT_EQ(r.motivos[0], QStringLiteral("O servidor de email recusou o destinatário"));
    // The listed error is the reason followed by the detail in brackets, here the 550 reply;
    // motivos holds the reason alone.
    EXPECT_TRUE(r.falhas[0].erro.startsWith(r.motivos[0] + QStringLiteral(" (")));
    EXPECT_TRUE(r.falhas[0].erro.contains(QStringLiteral("resposta SMTP 550")))
        << r.falhas[0].erro.toStdString();
    EXPECT_EQ(r.enviadas, 2);

    const auto mensagens = sink.Mensagens();
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_EQ(mensagens[0].de, QByteArray("<secretaria@escola.pt>"));
    EXPECT_EQ(mensagens[0].para, (QStringList{"rui@escola.pt"}));
    const QByteArray& m = mensagens[0].dados;
    // The subject has accented letters, so it travels as a base64 encoded word. The leading line
    // break ties the match to the start of a header line.
    EXPECT_TRUE(
        m.contains("\r\nSubject: =?UTF-8?B?" + QStringLiteral("Reuniões de Avaliação").toUtf8().toBase64()));
    EXPECT_TRUE(m.contains("Content-Type: multipart/mixed"));
    const auto partes = Partes(m);
    ASSERT_EQ(partes.size(), 2u);
    EXPECT_TRUE(partes[0].cabecalhos.contains("text/plain; charset=UTF-8"));
    EXPECT_EQ(QString::fromUtf8(partes[0].corpo),
              QStringLiteral("Caro(a) Rui Lopes, a reunião da 7A é às 15:30."));
    EXPECT_TRUE(partes[1].cabecalhos.contains("text/calendar"));
    EXPECT_TRUE(partes[1].cabecalhos.contains("filename=\"Reuniao.ics\""));
    // The meeting is stored as 15:30 local time and the calendar gives UTC, an hour less in June:
    // 14:30. Likewise 9:00 in 7B becomes 08:00.
    EXPECT_TRUE(partes[1].corpo.contains("DTSTART:20240612T143000Z\r\n"));
    // The 2 passed to CEmailDoc in Envia, as an alarm two days before.
    EXPECT_TRUE(partes[1].corpo.contains("TRIGGER:-P2D\r\n"));
    EXPECT_TRUE(Partes(mensagens[1].dados)[1].corpo.contains("DTSTART:20240613T080000Z\r\n"));
}

TEST_F(Smtp, WithoutTheStartTlsItRequiresNothingIsSentAndEveryMessageIsListed) {
    definicoes.seguranca = CDefinicoesEmail::StartTls;
    const auto r = Envia();
    EXPECT_EQ(r.enviadas, 0);
    ASSERT_EQ(r.falhas.size(), 3u);
    EXPECT_EQ(r.motivos[0], QStringLiteral("O servidor de email não oferece ligação segura (TLS)"));
    for (const BugData& f : r.falhas)
        EXPECT_FALSE(f.erro.isEmpty());
    EXPECT_TRUE(sink.Mensagens().empty());
    // Three notices but one connection: once the first fails for lack of TLS, the others are
    // listed without connecting again.
    EXPECT_EQ(sink.Ligacoes(), 1);
    EXPECT_FALSE(sink.Recebido().contains("MAIL FROM"));
}

TEST_F(Smtp, PlainSmtpGoesOnlyToThisMachine) {
    struct Caso {
        const char* servidor;
        CDefinicoesEmail::ESeguranca seguranca;
        bool aceite;
    } casos[] = {{"127.0.0.1", CDefinicoesEmail::Nenhuma, true},
                 {"localhost", CDefinicoesEmail::Nenhuma, true},
                 {"::1", CDefinicoesEmail::Nenhuma, true},
                 {"127.0.0.256", CDefinicoesEmail::Nenhuma, false},
                 {"smtp.escola.pt", CDefinicoesEmail::Nenhuma, false},
                 {"smtp.escola.pt", CDefinicoesEmail::StartTls, true},
                 {"smtp.escola.pt/x@y", CDefinicoesEmail::Tls, false},
                 {"", CDefinicoesEmail::Tls, false}};
    for (const Caso& c : casos) {
        CDefinicoesEmail d = definicoes;
        d.servidor = QString::fromUtf8(c.servidor);
        d.seguranca = c.seguranca;
        QString erro;
        EXPECT_EQ(d.Valida(erro), c.aceite) << c.servidor;
    }
    definicoes.servidor = QStringLiteral("smtp.escola.pt");
    const auto r = Envia();
    ASSERT_EQ(r.falhas.size(), 3u);
    EXPECT_EQ(r.falhas[0].erro,
              QStringLiteral("Sem TLS só é possível enviar para um servidor neste computador."));
    EXPECT_EQ(definicoes.Url(), QStringLiteral("smtp://smtp.escola.pt:%1").arg(definicoes.porta));
}

// A keyring of the test's own.
struct CofreMemoria : CCofreSenhas {
    std::map<QString, QString> senhas;
    std::optional<QString> Le(const QString& s, const QString& u) override {
        const auto i = senhas.find(u + QLatin1Char('@') + s);
        return i != senhas.end() ? std::optional<QString>(i->second) : std::nullopt;
    }
    bool Guarda(const QString& s, const QString& u, const QString& senha) override {
        senhas[u + QLatin1Char('@') + s] = senha;
        return true;
    }
    void Esquece(const QString& s, const QString& u) override { senhas.erase(u + QLatin1Char('@') + s); }
};

TEST_F(Smtp, ThePasswordReachesTheServerOnlyNeverTheLogTheDatabaseOrTheSettings) {
    QTemporaryDir pasta;
    COrvoSettings::SetConfigRoot(pasta.filePath(QStringLiteral("config")));
    CTrcLogger::SetLogDir(pasta.path().toStdString());
    CTrcLogger::SetTraceLevel(1);
    CTrcLogger::SetLogActive(true);
    auto cofre = std::make_shared<CofreMemoria>();
    // The keyring is shared by the whole process, so the previous one is kept to be put back at
    // the end.
    auto anterior = CCofreSenhas::Install(cofre);

    definicoes.Grava();
    ASSERT_TRUE(CCofreSenhas::Current()->Guarda(definicoes.servidor, definicoes.utilizador, kSenha));
    const CDefinicoesEmail lidas = CDefinicoesEmail::Le();
    EXPECT_EQ(lidas.porta, definicoes.porta);
    EXPECT_EQ(lidas.seguranca, CDefinicoesEmail::Nenhuma);
    const auto r = Envia();
    EXPECT_EQ(r.enviadas, 2);
    // Lines still waiting in the logger would escape the search below.
    CTrcLogger::Flush();

    // The server got it, through AUTH.
    const QByteArray plain = QByteArray("\0secretaria\0", 12) + kSenha.toUtf8();
    EXPECT_TRUE(sink.Recebido().contains(plain.toBase64()));
    const QString log = QString::fromStdString(CTrcLogger::GetLogPath());
    ASSERT_TRUE(QFile::exists(log));
    // Shows that the sending was traced, so the password's absence from the log means something.
    EXPECT_TRUE(Contem(log, QStringLiteral("CTransporteSmtp::Envia()")));
    EXPECT_FALSE(Contem(log, kSenha));
    e.bd.db->Close();
    EXPECT_FALSE(Contem(e.bd.path, kSenha));
    QDirIterator ficheiros(pasta.filePath(QStringLiteral("config")), QDir::Files,
                           QDirIterator::Subdirectories);
    int lidos = 0;
    while (ficheiros.hasNext()) {
        ++lidos;
        EXPECT_FALSE(Contem(ficheiros.next(), kSenha));
    }
    // With no settings file found, the loop above would have checked nothing.
    EXPECT_GT(lidos, 0);

    CTrcLogger::SetLogActive(false);
    // The log folder is inside the temporary one, which is deleted when the test ends.
    CTrcLogger::SetLogDir("");
    CCofreSenhas::Install(anterior);
}
