/*
 * Reads a term's hour names as start and end minutes for the exchange with outside platforms. Le
 * walks the hours in order, drops those IsPeriodo refuses and has Minutos read each half of the
 * name; one unreadable name fails the whole term.
 */
#include "interchange/TemposLectivos.h"

#include "model/Epoca.h"

#include <QRegularExpression>

// Writes minutos only on success: "9:05:59" gives 545, while "24:00" matches the pattern but fails
// the range check.
bool TemposLectivos::Minutos(const QString& texto, int& minutos) {
    static const QRegularExpression formato(QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
    const QRegularExpressionMatch m = formato.match(texto);
    if (!m.hasMatch())
        return false;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 23 || min > 59 || s > 59)
        return false;
    minutos = h * 60 + min;
    return true;
}

CDateTime TemposLectivos::HoraDoDia(int minutos) {
    return CDateTime(1899, 12, 30, minutos / 60, minutos % 60, 0);
}

bool TemposLectivos::IsPeriodo(const TEpoca* epoca, int hora) {
    return epoca && (epoca->IsHoraMarcada(hora) || epoca->GetTempos_Nao_Lectivos_Docentes() != 0);
}

bool TemposLectivos::Le(const TEpoca* epoca, std::map<int, STempo>& tempos) {
    tempos.clear();
    if (!epoca)
        return true;
    int sequencia = 0;
    for (int h = 1; h <= epoca->GetNumero_Horas(); ++h) {
        if (!IsPeriodo(epoca, h))
            continue;
        const QString nome = epoca->GetNomeHora(h);
        const qsizetype traco = nome.indexOf(QLatin1Char('-'));
        STempo tempo;
        if (traco < 0 || !Minutos(nome.left(traco).trimmed(), tempo.inicio) ||
            !Minutos(nome.mid(traco + 1).trimmed(), tempo.fim)) {
            tempos.clear();
            return false;
        }
        tempo.hora = h;
        // Refused hours take no number: if only hours 1, 2 and 4 are periods, hour 4 gets
        // sequencia 3.
        tempo.sequencia = ++sequencia;
        tempos[h] = tempo;
    }
    return true;
}
