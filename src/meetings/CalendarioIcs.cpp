/*
 * Turns the data of one meeting into iCalendar text with libical. Cria builds a tree of calendar,
 * event and reminder, writes it out as a string and copies that into a QByteArray. Adding a
 * component to its parent hands over ownership, so freeing the calendar at the end frees the whole
 * tree.
 */
#include "meetings/CalendarioIcs.h"

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace CalendarioIcs {

namespace {

// Goes through seconds since the epoch, so an instant given in local time comes out as the same
// moment in UTC.
icaltimetype EmUtc(const QDateTime& instante) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(instante.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

// A display reminder the days before the event's start (a trigger relative to the start).
icalcomponent* Lembrete(int dias, const QByteArray& texto) {
    // Nothing owns the component until the caller adds it to an event.
    icalcomponent* alarme = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarme, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarme, icalproperty_new_description(texto.constData()));
    // Written in days ("-P7D"), as the page gives them; the library's own conversion of seconds
    // would write whole weeks ("-P1W").
    icaltriggertype gatilho = icaltriggertype_from_int(0);
    // A zero duration fires at the start itself; it stays so when dias is 0 or negative.
    gatilho.duration = icaldurationtype_null_duration();
    if (dias > 0) {
        // The sign is kept apart from the count, so the days stay positive: 7 days before is
        // is_neg 1 with days 7.
        gatilho.duration.is_neg = 1;
        gatilho.duration.days = static_cast<unsigned int>(dias);
    }
    icalcomponent_add_property(alarme, icalproperty_new_trigger(gatilho));
    return alarme;
}

} // namespace

QByteArray Cria(const SEvento& evento) {
    std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> calendario(
        icalcomponent_new(ICAL_VCALENDAR_COMPONENT), &icalcomponent_free);
    icalcomponent_add_property(calendario.get(), icalproperty_new_prodid("-//Zelt//ORVO//PT"));
    icalcomponent_add_property(calendario.get(), icalproperty_new_version("2.0"));

    icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    // The temporary UTF-8 bytes live until the end of the statement, and libical copies the text.
    icalcomponent_add_property(ev, icalproperty_new_uid(evento.uid.toUtf8().constData()));
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(EmUtc(evento.carimbo)));
    icalcomponent_add_property(ev, icalproperty_new_dtstart(EmUtc(evento.inicio)));
    // The end is worked out from the start: 30 minutes add 1800 seconds. The cast comes before the
    // product so that it is made in 64 bits.
    icalcomponent_add_property(ev, icalproperty_new_dtend(EmUtc(evento.inicio.addSecs(
                                       static_cast<qint64>(evento.duracaoMinutos) * 60))));
    const QByteArray sala = QStringLiteral("Sala - %1").arg(evento.sala).toUtf8();
    icalcomponent_add_property(ev, icalproperty_new_location(sala.constData()));
    // Also used as the text of the reminder below.
    const QByteArray resumo = QStringLiteral("Reunião da turma %1").arg(evento.turma).toUtf8();
    icalcomponent_add_property(ev, icalproperty_new_summary(resumo.constData()));
    icalcomponent_add_property(ev, icalproperty_new_priority(3));
    icalcomponent_add_component(ev, Lembrete(evento.diasLembrete, resumo));
    icalcomponent_add_component(calendario.get(), ev);

    // The "_r" form returns a buffer that the caller owns and must free, not one from the
    // library's own ring of temporary buffers.
    std::unique_ptr<char, decltype(&std::free)> texto(icalcomponent_as_ical_string_r(calendario.get()),
                                                      &std::free);
    // An empty array tells the caller that no text could be made.
    return texto ? QByteArray(texto.get()) : QByteArray();
}

} // namespace CalendarioIcs
