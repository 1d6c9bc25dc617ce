/*
 * Checks the notices sent to teachers about their class meetings, from the saved rows to the MIME
 * text. CEmailDoc goes through the rows of Reunioes, fills in the template for each teacher of the
 * class and hands the messages to a transport; here a fake one records them, so nothing leaves the
 * machine. The result carries the number sent, the failures and the warnings. The fixture fixes
 * the clock, because what counts as past is measured against it. The last two tests call
 * CMensagemEmail directly, for splitting addresses and encoding messages.
 */
#include "ReunioesFixture.h"

#include "meetings/EmailDoc.h"
#include "meetings/MensagemEmail.h"
#include "meetings/TransporteEmail.h"

#include <QTimeZone>

namespace {

// Records the messages; refuses the addresses listed, and stops everything from the message
// numbered `interrompeEm` (from 1) on.
struct TransporteFalso : CTransporteEmail {
    std::vector<CMensagemEmail> enviadas;
    QStringList recusados;
    // 0 means the transport never stops.
    int interrompeEm = 0;
    // Counts the calls, including refused and interrupted ones, so it can exceed the number of
    // messages recorded.
    int pedidos = 0;

    // The two failures mean different things to the sender: after Recusada it goes on to the next
    // message, after Interrompida it makes no further calls. The interruption is tested first, so
    // it wins over a refusal of the same message.
    EResultado Envia(const CMensagemEmail& m, SFalha& falha, const std::atomic<bool>*) override {
        ++pedidos;
        if (interrompeEm > 0 && pedidos >= interrompeEm) {
            falha = {QStringLiteral("Login recusado"), QStringLiteral("Login denied")};
            return Interrompida;
        }
        // Looks at the first recipient only. value(0) gives an empty string for an empty list,
        // where an index would be out of range.
        if (recusados.contains(m.destinatarios.value(0))) {
            falha = {QStringLiteral("Destinatário recusado"), QStringLiteral("RCPT failed: 550")};
            return Recusada;
        }
        enviadas.push_back(m);
        return Enviada;
    }
    // One entry per message, not per address: the recipients of a single message are joined with
    // commas.
    QStringList Para() const {
        QStringList para;
        for (const CMensagemEmail& m : enviadas)
            para << m.destinatarios.join(QLatin1Char(','));
        return para;
    }
};

// The form in which Reunioes stores a meeting's date: whole days, with the time as a fraction. 12
// June 2024 at 12:00 is 45455.5.
double DataOle(int ano, int mes, int dia, int hora, int minuto) {
    return CDateTime(ano, mes, dia, hora, minuto).GetOleDate();
}

} // namespace

// Teachers Ana (7A, 7B), Rui (7A) and Eva (7B, no e-mail); a configuration of 60 minutes.
class Notificacoes : public ::testing::Test {
protected:
    // The teachers come first because the classes are built from their pointers. Eva gets no
    // address, which several tests depend on.
    void SetUp() override {
        ana = e.Docente(1, QStringLiteral("Ana Sousa"), QStringLiteral("ana@escola.pt"));
        rui = e.Docente(2, QStringLiteral("Rui Lopes"), QStringLiteral("rui@escola.pt"));
        eva = e.Docente(3, QStringLiteral("Eva Reis"));
        a = e.Turma(QStringLiteral("7A"), {ana, rui});
        b = e.Turma(QStringLiteral("7B"), {ana, eva});
        e.Configuracao(1, QStringLiteral("Reuniões de Avaliação"), 60, {});
    }
    // Builds a new CEmailDoc on each call, so it reads the rows as they are at that moment. The
    // transport is shared, though, and keeps adding up messages over the calls of one test.
    CEmailDoc::SResultado
    Envia(const QString& modelo = QStringLiteral("$NOME$: $TURMA$ $SALA$ $DIA$ $HORA$")) {
        CEmailDoc doc(&e.tab, modelo, 2, 1);
        // Fixes the present at 1 June 2024, 10:00 UTC: meetings on 2 May are past and those on 12
        // June are ahead, whatever day the tests run.
        doc.SetRelogio([] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0), QTimeZone::utc()); });
        return doc.Send(transporte, QStringLiteral("secretaria@escola.pt"));
    }
    // Writes the row directly, without asking whether the class exists, so a test can save a
    // meeting for a class the school does not have.
    void Reuniao(int grupo, const QString& turma, double data, const QString& sala = QStringLiteral("S12")) {
        e.Insere("Reunioes", {1, 1, grupo, turma, data, sala});
    }

    ScopedMessageRecorder recorder;
    EscolaReunioes e;
    ProfessorHorario *ana, *rui, *eva;
    TurmaHorario *a, *b;
    TransporteFalso transporte;
};

TEST_F(Notificacoes, EachTeacherOfEachClassGetsTheNoticeWithTheMeetingAttached) {
    Reuniao(0, QStringLiteral("7A"), DataOle(2024, 6, 12, 15, 30));
    // $NOME$ appears twice to show that every occurrence is replaced, not just the first.
    const auto r =
        Envia(QStringLiteral("Caro(a) $NOME$ ($NOME$), turma $TURMA$, sala $SALA$, $DIA$ às $HORA$."));
    EXPECT_EQ(transporte.Para(), (QStringList{"ana@escola.pt", "rui@escola.pt"}));
    EXPECT_EQ(r.enviadas, 2);
    EXPECT_TRUE(r.falhas.empty());
    EXPECT_TRUE(r.Avisos().isEmpty());
    const CMensagemEmail& m = transporte.enviadas[0];
    EXPECT_EQ(m.corpo,
              QStringLiteral("Caro(a) Ana Sousa (Ana Sousa), turma 7A, sala S12, 12-06-2024 às 15:30."));
    EXPECT_EQ(transporte.enviadas[1].corpo.left(28), QStringLiteral("Caro(a) Rui Lopes (Rui Lopes"));
    EXPECT_EQ(m.assunto, QStringLiteral("Reuniões de Avaliação"));
    EXPECT_EQ(m.remetente, QStringLiteral("secretaria@escola.pt"));
    EXPECT_EQ(m.nomeAnexo, QStringLiteral("Reuniao.ics"));
    EXPECT_EQ(m.tipoAnexo, QStringLiteral("text/calendar"));
    // The times are in UTC: 15:30 on a summer day in Portugal is 14:30Z. The end comes from the
    // configuration's 60 minutes.
    EXPECT_TRUE(m.anexo.contains("DTSTART:20240612T143000Z\r\nDTEND:20240612T153000Z\r\n"));
    EXPECT_TRUE(m.anexo.contains("UID:reuniao-1-1-3741@escola.pt\r\n"));
    // The stamp is the fixture's clock, not the meeting's time.
    EXPECT_TRUE(m.anexo.contains("DTSTAMP:20240601T100000Z\r\n"));
}

TEST_F(Notificacoes, PastMeetingsAndTeachersWithoutAddressAreWarnedAbout) {
    Reuniao(0, QStringLiteral("7A"), DataOle(2024, 5, 2, 15, 30));
    auto r = Envia();
    EXPECT_EQ(transporte.pedidos, 0);
    EXPECT_EQ(r.Avisos(), QStringLiteral("Existem algumas reuniões cuja data já é passada!"));

    // Clears the past meeting so that the next warning can come only from Eva, who has no address.
    // Ana, the other teacher of 7B, is still notified.
    e.bd.db->Execute(QStringLiteral("DELETE FROM Reunioes"));
    Reuniao(1, QStringLiteral("7B"), DataOle(2024, 6, 12, 15, 30));
    r = Envia();
    EXPECT_EQ(transporte.Para(), (QStringList{"ana@escola.pt"}));
    EXPECT_EQ(r.Avisos(), QStringLiteral("Existem alguns docentes sem email atribuido!"));

    // 7B is still in the table, so both situations now occur in one sending and the warnings come
    // out on separate lines.
    Reuniao(0, QStringLiteral("7A"), DataOle(2024, 5, 2, 15, 30));
    r = Envia();
    EXPECT_EQ(r.Avisos(), QStringLiteral("Existem algumas reuniões cuja data já é passada!\n"
                                         "Existem alguns docentes sem email atribuido!"));
}

// While the assignment editor is open it holds the classes out of the solution: their teachers are
// notified all the same.
TEST_F(Notificacoes, TheClassesTheAssignmentEditorHoldsAreNotifiedToo) {
    Reuniao(0, QStringLiteral("7A"), DataOle(2024, 6, 12, 15, 30));
    // A named object, so that it lives until the end of the test and still holds the class while
    // Envia runs.
    TurmasForaDaSolucao editor(e, {a});
    // Confirms the premise: the usual lookup no longer finds 7A, so the sender has to reach its
    // teachers another way.
    ASSERT_EQ(e.tab.GetTurmaHorario(QStringLiteral("7A")), nullptr);
    const auto r = Envia();
    EXPECT_EQ(transporte.Para(), (QStringList{"ana@escola.pt", "rui@escola.pt"}));
    EXPECT_EQ(r.enviadas, 2);
}

TEST_F(Notificacoes, MeetingsWithoutADateAreNamedNotTakenForPast) {
    // Every real date is ahead; 7B and 9C were saved in a group that had no date.
    Reuniao(0, QStringLiteral("7A"), DataOle(2024, 6, 12, 15, 30));
    // As an OLE date 0.0 is 30 December 1899, so a plain comparison with the clock would call this
    // meeting past.
    Reuniao(1, QStringLiteral("7B"), 0.0);
    // The school has no class 9C, yet it must be named: the list comes from the saved rows, not
    // from the classes.
    Reuniao(1, QStringLiteral("9C"), 0.0);
    auto r = Envia();
    EXPECT_EQ(transporte.Para(), (QStringList{"ana@escola.pt", "rui@escola.pt"}));
    EXPECT_EQ(r.semData, (QStringList{"7B", "9C"}));
    EXPECT_FALSE(r.passadas);
    EXPECT_EQ(r.Avisos(), QStringLiteral("Existem turmas cuja reunião não tem data: 7B, 9C."));

    // A past date beside them keeps its own warning.
    Reuniao(2, QStringLiteral("8A"), DataOle(2024, 5, 2, 15, 30));
    r = Envia();
    EXPECT_EQ(r.Avisos(), QStringLiteral("Existem algumas reuniões cuja data já é passada!\n"
                                         "Existem turmas cuja reunião não tem data: 7B, 9C."));
}

TEST_F(Notificacoes, ATeacherOfTwoClassesGetsOneNoticePerMeetingAndMissingClassesNoneAtAll) {
    Reuniao(0, QStringLiteral("7A"), DataOle(2024, 6, 12, 14, 0));
    Reuniao(1, QStringLiteral("7B"), DataOle(2024, 6, 12, 15, 30));
    Reuniao(1, QStringLiteral("9Z"), DataOle(2024, 6, 12, 15, 30));
    const auto r = Envia(QStringLiteral("$TURMA$"));
    // The order is by meeting, then by teacher: Ana and Rui for 7A, then Ana for 7B. Eva has no
    // address, and 9Z is not a class of the school, so it yields neither a message nor a failure.
    EXPECT_EQ(transporte.Para(), (QStringList{"ana@escola.pt", "rui@escola.pt", "ana@escola.pt"}));
    EXPECT_EQ(transporte.enviadas[2].corpo, QStringLiteral("7B"));
    EXPECT_TRUE(r.falhas.empty());
}

TEST_F(Notificacoes, EveryUnsentMessageIsListedAndTheSendingGoesOnPastARefusal) {
    Reuniao(0, QStringLiteral("7A"), DataOle(2024, 6, 12, 14, 0));
    Reuniao(1, QStringLiteral("7B"), DataOle(2024, 6, 12, 15, 30));
    // Two addresses in one field make one message with two recipients. The fake refuses it because
    // the first of them is on its list.
    ana->GetProfessor()->Set(QStringLiteral("1"), QStringLiteral("Ana Sousa"), QString(), &e.categoria, 0.0,
                             nullptr, nullptr, 0.0, nullptr,
                             QStringLiteral("ana@escola.pt; ana.sousa@casa.pt"));
    // Without an @ the address is rejected before the transport is asked.
    rui->GetProfessor()->Set(QStringLiteral("2"), QStringLiteral("Rui Lopes"), QString(), &e.categoria, 0.0,
                             nullptr, nullptr, 0.0, nullptr, QStringLiteral("rui.escola.pt"));
    transporte.recusados = {QStringLiteral("ana@escola.pt")};
    auto r = Envia();
    // Ana's notices for 7A and 7B are the two requests. Rui's never gets that far, but it is
    // listed as the third failure.
    EXPECT_EQ(transporte.pedidos, 2);
    ASSERT_EQ(r.falhas.size(), 3u);
    EXPECT_EQ(r.falhas[0].registo, QStringLiteral("Ana Sousa <ana@escola.pt; ana.sousa@casa.pt> - Turma 7A"));
    EXPECT_EQ(r.falhas[0].erro, QStringLiteral("Destinatário recusado (RCPT failed: 550)"));
    EXPECT_EQ(r.falhas[1].registo, QStringLiteral("Rui Lopes <rui.escola.pt> - Turma 7A"));
    EXPECT_EQ(r.falhas[1].erro, QStringLiteral("Endereço de email inválido: rui.escola.pt"));
    EXPECT_EQ(r.falhas[2].registo, QStringLiteral("Ana Sousa <ana@escola.pt; ana.sousa@casa.pt> - Turma 7B"));

    // A failed login: every message listed, none sent after it.
    transporte = TransporteFalso();
    transporte.interrompeEm = 1;
    r = Envia();
    EXPECT_EQ(transporte.pedidos, 1);
    EXPECT_EQ(r.enviadas, 0);
    ASSERT_EQ(r.falhas.size(), 3u);
    EXPECT_EQ(r.falhas[0].erro, QStringLiteral("Login recusado (Login denied)"));
    // Messages that were never tried carry the short reason only; the detail in brackets stays
    // with the one that met the failure.
    EXPECT_EQ(r.falhas[2].erro, QStringLiteral("O envio parou antes deste aviso (Login recusado)"));
}

TEST(EnderecosEmail, AddressesSplitAtSemicolonsOrCommasAndMustBeWhole) {
    // Spaces around an address and a trailing separator are tolerated, but a field with no address
    // at all is not valid. Line breaks are rejected because the text ends up in a message header,
    // where a break would start a new one.
    struct Caso {
        const char* texto;
        bool valido;
        QStringList enderecos;
    } casos[] = {
        {"ana@escola.pt", true, {"ana@escola.pt"}},
        {" ana@escola.pt ; rui@escola.pt,eva@escola.pt;",
         true,
         {"ana@escola.pt", "rui@escola.pt", "eva@escola.pt"}},
        {"ana@escola.pt\r\nBcc: todos@escola.pt", false, {}},
        {"ana@escola.pt\nx", false, {}},
        {"ana.escola.pt", false, {}},
        {"Ana <ana@escola.pt>", false, {}},
        {" ; ", false, {}},
    };
    for (const Caso& c : casos) {
        QStringList enderecos;
        QString erro;
        EXPECT_EQ(CMensagemEmail::DivideEnderecos(QString::fromUtf8(c.texto), enderecos, erro), c.valido)
            << c.texto;
        // For a rejected text only the explanation is checked; what the list then holds is not
        // promised.
        if (c.valido)
            EXPECT_EQ(enderecos, c.enderecos);
        else
            EXPECT_FALSE(erro.isEmpty());
    }
}

TEST(MensagemMime, TheSubjectIsEncodedAndNoOutsideTextBreaksAHeader) {
    // Plain ASCII passes through unencoded.
    EXPECT_EQ(CMensagemEmail::CodificaCabecalho(QStringLiteral("Reunioes")), QByteArray("Reunioes"));
    const QByteArray assunto = CMensagemEmail::CodificaCabecalho(QStringLiteral("Reuniões\r\nBcc: x@y"));
    EXPECT_TRUE(assunto.startsWith("=?UTF-8?B?"));
    // The break is inside the Base64 text, so it cannot end the Subject line.
    EXPECT_FALSE(assunto.contains("\r\nBcc"));
    // Long subjects become several words of at most 75 characters, never cutting a character.
    const QString longo = QString(100, QChar(0x00E3));
    QString lido;
    for (const QByteArray& palavra : CMensagemEmail::CodificaCabecalho(longo).split('\n')) {
        const QByteArray p = palavra.trimmed();
        EXPECT_LE(p.size(), 75);
        ASSERT_TRUE(p.startsWith("=?UTF-8?B?") && p.endsWith("?="));
        // Skips the 10-character prefix and the 2-character ending. Each word is decoded by
        // itself, so a character split between two words would come out damaged and the comparison
        // below would fail.
        lido += QString::fromUtf8(QByteArray::fromBase64(p.mid(10, p.size() - 12)));
    }
    EXPECT_EQ(lido, longo);

    CMensagemEmail m;
    m.remetente = QStringLiteral("secretaria@escola.pt");
    m.destinatarios = {QStringLiteral("ana@escola.pt"), QStringLiteral("rui@escola.pt")};
    m.assunto = QStringLiteral("Reunião");
    m.corpo = QStringLiteral("Olá");
    m.nomeAnexo = QStringLiteral("Reuniao.ics");
    m.tipoAnexo = QStringLiteral("text/calendar");
    m.anexo = "BEGIN:VCALENDAR\r\n";
    // The time is passed in, which makes the Date header predictable.
    const QByteArray mime = m.Mime(QDateTime(QDate(2024, 6, 1), QTime(10, 0), QTimeZone::utc()));
    EXPECT_TRUE(mime.contains("\r\nTo: <ana@escola.pt>, <rui@escola.pt>\r\n"));
    EXPECT_TRUE(
        mime.contains("\r\nSubject: =?UTF-8?B?" + QStringLiteral("Reunião").toUtf8().toBase64() + "?=\r\n"));
    EXPECT_TRUE(mime.contains("Content-Type: multipart/mixed; boundary="));
    // The empty line ends the headers of the text part, and the body follows in Base64, so the
    // accented letter travels as ASCII.
    EXPECT_TRUE(mime.contains("\r\n\r\n" + QStringLiteral("Olá").toUtf8().toBase64() + "\r\n"));
    EXPECT_TRUE(mime.contains("Content-Disposition: attachment; filename=\"Reuniao.ics\""));
    EXPECT_TRUE(mime.startsWith("Date: 01 Jun 2024 10:00:00 +0000\r\n"));
}
