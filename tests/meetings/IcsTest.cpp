/*
 * Checks the calendar entry that goes with a meeting, byte by byte and by reading it back with
 * libical. A local meeting time is first turned into UTC, put into an event together with fixed
 * values for the rest, and written by CalendarioIcs::Cria as iCalendar text. The expected UTC
 * times hold for the Europe/Lisbon zone, so the tests need the process to run in it.
 */
#include "ReunioesFixture.h"

#include "meetings/CalendarioIcs.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

namespace {

// Converts by the zone of the process. A failed conversion is reported but does not stop the test,
// which then goes on with whatever utc holds.
QDateTime Utc(const CDateTime& local) {
    QDateTime utc;
    EXPECT_TRUE(DatasReuniao::ParaUtc(local, QTimeZone::systemTimeZone(), utc));
    return utc;
}

// An event in which only the start, the room and the days of the reminder vary. The stamp is
// fixed, so the same arguments give the same bytes on every run.
CalendarioIcs::SEvento Evento(const CDateTime& local, const QString& sala = QStringLiteral("S12"),
                              int dias = 0) {
    CalendarioIcs::SEvento e;
    e.uid = QStringLiteral("reuniao-1-1-3741@escola.pt");
    e.carimbo = QDateTime(QDate(2024, 6, 1), QTime(9, 0), QTimeZone::utc());
    e.inicio = Utc(local);
    // The end of the meeting is worked out from this: a start at 14:30 UTC ends at 15:30 UTC.
    e.duracaoMinutos = 60;
    e.sala = sala;
    e.turma = QStringLiteral("7A");
    e.diasLembrete = dias;
    return e;
}

} // namespace

TEST(CalendarioIcs, MeetingTimesAreWrittenInUtcByTheZonesRulesOfTheirDate) {
    // Stops the test at once in another zone, where all the expected times would be off.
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
    // Lisbon is one hour ahead of UTC in summer and level with it in winter. 1:30 on 31 March is
    // skipped by the clocks, and the winter offset keeps it at 01:30 UTC. 1:30 on 27 October comes
    // at 00:30 and again at 01:30 UTC, and the earlier one is taken.
    for (const Caso& c : casos) {
        const QByteArray ics = CalendarioIcs::Cria(Evento(c.local));
        // The line breaks on both sides pin the whole line: a zone parameter before the value or
        // anything after it would fail.
        EXPECT_TRUE(ics.contains("\r\nDTSTART:" + QByteArray(c.inicio) + "\r\n")) << c.inicio << "\n"
                                                                                  << ics.constData();
    }
    QDateTime nada;
    // A null date is refused through the return value instead of being turned into some UTC time.
    EXPECT_FALSE(DatasReuniao::ParaUtc(CDateTime::Null(), QTimeZone::systemTimeZone(), nada));
}

TEST(CalendarioIcs, TheEntryIsTheTenLinesWithVersionUidStampAndReminder) {
    const QByteArray ics = CalendarioIcs::Cria(Evento(CDateTime(2024, 6, 12, 15, 30)));
    // The whole text is compared, so the order of the properties counts as well. \xC3\xA3 is the
    // UTF-8 form of ã; the letter o after it is no hexadecimal digit, so the escape ends where it
    // should.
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
                              "BEGIN:VALARM\r\n"
                              "ACTION:DISPLAY\r\n"
                              "DESCRIPTION:Reuni\xC3\xA3o da turma 7A\r\n"
                              "TRIGGER:PT0S\r\n"
                              "END:VALARM\r\n"
                              "END:VEVENT\r\n"
                              "END:VCALENDAR\r\n"));
}

TEST(CalendarioIcs, TextsAreEscapedAndLongLinesFoldedWithoutCuttingACharacter) {
    // 90 characters but 153 bytes, as the accented letters take two bytes each. With the 16 bytes
    // of "LOCATION:Sala - " the line has 169 bytes and needs at least two folds, within a run of
    // two-byte letters where a cut by bytes could split one.
    const QString longa = QStringLiteral("Sala de reuniões do pavilhão ç") + QString(60, QChar(0x00E7));
    for (const QString& sala : {QStringLiteral("S,1;2"), longa}) {
        const QByteArray ics = CalendarioIcs::Cria(Evento(CDateTime(2024, 6, 12, 15, 30), sala));
        // No byte order mark stands before BEGIN:VCALENDAR.
        EXPECT_FALSE(ics.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(ics.endsWith("\r\n"));
        QList<QByteArray> linhas = ics.split('\n');
        // The text ends in a line break, so the last piece of the split is empty and is no line.
        linhas.removeLast();
        for (const QByteArray& linha : linhas) {
            ASSERT_TRUE(linha.endsWith('\r')) << linha.constData();
            // The limit is 75 bytes, not characters, without the line break; the 1 taken off is
            // the carriage return still on the piece.
            EXPECT_LE(linha.size() - 1, 75) << linha.constData();
            // Each line is whole UTF-8 on its own.
            EXPECT_EQ(QString::fromUtf8(linha).toUtf8(), linha);
            EXPECT_FALSE(QString::fromUtf8(linha).contains(QChar::ReplacementCharacter));
        }
    }
    // Comma and semicolon separate values in iCalendar text, so each gets a backslash; the doubled
    // ones here are C++ escapes.
    EXPECT_TRUE(CalendarioIcs::Cria(Evento(CDateTime(2024, 6, 12, 15, 30), QStringLiteral("S,1;2")))
                    .contains("LOCATION:Sala - S\\,1\\;2\r\n"));
    // Unfolded, the long room comes back whole.
    QByteArray desdobrado = CalendarioIcs::Cria(Evento(CDateTime(2024, 6, 12, 15, 30), longa));
    // A fold is a line break followed by one space. Taking out exactly those three bytes joins the
    // lines again without losing a space of the text itself.
    desdobrado.replace("\r\n ", "");
    EXPECT_TRUE(desdobrado.contains(("LOCATION:Sala - " + longa).toUtf8()));
}

// SMTP cannot hold a notice back: the days ahead are the reminder of the teacher's calendar.
TEST(CalendarioIcs, TheDaysAheadAreAReminderThatManyDaysBeforeTheStart) {
    // Zero days is written as a duration of zero seconds, at the start itself, and not as a
    // negative number of days.
    struct Caso {
        int dias;
        const char* gatilho;
    } casos[] = {
        {7, "TRIGGER:-P7D\r\n"}, {14, "TRIGGER:-P14D\r\n"}, {1, "TRIGGER:-P1D\r\n"}, {0, "TRIGGER:PT0S\r\n"}};
    for (const Caso& c : casos) {
        const QByteArray ics =
            CalendarioIcs::Cria(Evento(CDateTime(2024, 6, 12, 15, 30), QStringLiteral("S12"), c.dias));
        EXPECT_TRUE(ics.contains(c.gatilho)) << ics.constData();

        // Owns the whole parsed tree. The components and properties fetched below belong to it and
        // are valid only while it lives.
        std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> lido(
            icalparser_parse_string(ics.constData()), &icalcomponent_free);
        ASSERT_NE(lido, nullptr);
        icalcomponent* evento = icalcomponent_get_first_component(lido.get(), ICAL_VEVENT_COMPONENT);
        ASSERT_NE(evento, nullptr);
        // The parser can return a tree even for text with faulty lines, so getting one is not
        // proof enough.
        EXPECT_EQ(icalcomponent_count_errors(lido.get()), 0);
        icalcomponent* alarme = icalcomponent_get_first_component(evento, ICAL_VALARM_COMPONENT);
        ASSERT_NE(alarme, nullptr) << c.dias;
        EXPECT_EQ(icalproperty_get_action(icalcomponent_get_first_property(alarme, ICAL_ACTION_PROPERTY)),
                  ICAL_ACTION_DISPLAY);
        icalproperty* p = icalcomponent_get_first_property(alarme, ICAL_TRIGGER_PROPERTY);
        ASSERT_NE(p, nullptr);
        // Relative to the start (no RELATED=END), that many days before it.
        EXPECT_EQ(icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER), nullptr);
        const icaltriggertype gatilho = icalproperty_get_trigger(p);
        // A trigger holds either a fixed time or a duration. A null time means the duration is the
        // part that counts.
        EXPECT_TRUE(icaltime_is_null_time(gatilho.time));
        // In seconds and negative for before the start: 7 days are -604800, and no days give 0.
        EXPECT_EQ(icaldurationtype_as_int(gatilho.duration), -c.dias * 86400) << c.dias;
    }
}
