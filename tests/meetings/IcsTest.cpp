#include "ReunioesFixture.h"

#include "meetings/CalendarioIcs.h"

#include <QTimeZone>

namespace {

QDateTime Utc(const CDateTime& local) {
    QDateTime utc;
    EXPECT_TRUE(DatasReuniao::ParaUtc(local, QTimeZone::systemTimeZone(), utc));
    return utc;
}

CalendarioIcs::SEvento Evento(const CDateTime& local, const QString& sala = QStringLiteral("S12")) {
    CalendarioIcs::SEvento e;
    e.uid = QStringLiteral("reuniao-1-1-3741@escola.pt");
    e.carimbo = QDateTime(QDate(2024, 6, 1), QTime(9, 0), QTimeZone::utc());
    e.inicio = Utc(local);
    e.duracaoMinutos = 60;
    e.sala = sala;
    e.turma = QStringLiteral("7A");
    return e;
}

} // namespace

TEST(CalendarioIcs, MeetingTimesAreWrittenInUtcByTheZonesRulesOfTheirDate) {
    ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Lisbon"));
    struct Caso {
        CDateTime local;
        const char* inicio;
    } casos[] = {
        {CDateTime(2024, 6, 12, 15, 30), "20240612T143000Z"},  // summer time
        {CDateTime(2024, 12, 12, 15, 30), "20241212T153000Z"}, // winter time
        {CDateTime(2024, 3, 31, 1, 30), "20240331T013000Z"},   // in the spring gap: the offset before it
        {CDateTime(2024, 10, 27, 1, 30), "20241027T003000Z"},  // twice in the autumn: the first
    };
    for (const Caso& c : casos) {
        const QByteArray ics = CalendarioIcs::Cria(Evento(c.local));
        EXPECT_TRUE(ics.contains("\r\nDTSTART:" + QByteArray(c.inicio) + "\r\n")) << c.inicio << "\n"
                                                                                  << ics.constData();
    }
    QDateTime nada;
    EXPECT_FALSE(DatasReuniao::ParaUtc(CDateTime::Null(), QTimeZone::systemTimeZone(), nada));
}

TEST(CalendarioIcs, TheEntryIsTheTenLinesWithVersionUidAndStamp) {
    const QByteArray ics = CalendarioIcs::Cria(Evento(CDateTime(2024, 6, 12, 15, 30)));
    EXPECT_EQ(ics, QByteArray("BEGIN:VCALENDAR\r\n"
                              "PRODID:-//Zelt//ORVO//PT\r\n"
                              "VERSION:2.0\r\n"
                              "BEGIN:VEVENT\r\n"
                              "UID:reuniao-1-1-3741@escola.pt\r\n"
                              "DTSTAMP:20240601T090000Z\r\n"
                              "DTSTART:20240612T143000Z\r\n"
                              "DTEND:20240612T153000Z\r\n"
                              "LOCATION:Sala - S12\r\n"
                              "SUMMARY:Reuni\xC3\xA3o da turma 7A\r\n"
                              "PRIORITY:3\r\n"
                              "END:VEVENT\r\n"
                              "END:VCALENDAR\r\n"));
}

TEST(CalendarioIcs, TextsAreEscapedAndLongLinesFoldedWithoutCuttingACharacter) {
    const QString longa = QStringLiteral("Sala de reuniões do pavilhão ç") + QString(60, QChar(0x00E7));
    for (const QString& sala : {QStringLiteral("S,1;2"), longa}) {
        const QByteArray ics = CalendarioIcs::Cria(Evento(CDateTime(2024, 6, 12, 15, 30), sala));
        EXPECT_FALSE(ics.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(ics.endsWith("\r\n"));
        QList<QByteArray> linhas = ics.split('\n');
        linhas.removeLast();
        for (const QByteArray& linha : linhas) {
            ASSERT_TRUE(linha.endsWith('\r')) << linha.constData();
            EXPECT_LE(linha.size() - 1, 75) << linha.constData();
            // Each line is whole UTF-8 on its own.
            EXPECT_EQ(QString::fromUtf8(linha).toUtf8(), linha);
            EXPECT_FALSE(QString::fromUtf8(linha).contains(QChar::ReplacementCharacter));
        }
    }
    EXPECT_TRUE(CalendarioIcs::Cria(Evento(CDateTime(2024, 6, 12, 15, 30), QStringLiteral("S,1;2")))
                    .contains("LOCATION:Sala - S\\,1\\;2\r\n"));
    // Unfolded, the long room comes back whole.
    QByteArray desdobrado = CalendarioIcs::Cria(Evento(CDateTime(2024, 6, 12, 15, 30), longa));
    desdobrado.replace("\r\n ", "");
    EXPECT_TRUE(desdobrado.contains(("LOCATION:Sala - " + longa).toUtf8()));
}
