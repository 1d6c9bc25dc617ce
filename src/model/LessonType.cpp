/*
 * Converts lesson type codes to and from their texts through one table whose row index is the
 * code. Code to text goes through RowOf, which sends a code out of range to row 0; text to code
 * searches from row 1 and falls back to 0.
 */
#include "model/LessonType.h"

namespace {

struct LessonTypeRow {
    const char* sigla;
    const char* sufixo;
    const char* nome;
    const char* externo;
};

// Row i describes code i; row 0 is "no lesson type".
constexpr LessonTypeRow kRows[] = {
    {"NUL", "", "", ""},
    {"Teo", " (T)", "Teórica", "T"},
    {"Pra", " (P)", "Prática", "PL"},
    {"TP", " (T/P)", "Teórica / Prática", "TP"},
    {"Lab", " (L)", "Laboratório", "TL"},
    {"Sem", " (S)", "Seminário", "S"},
    {"Est", " (E)", "Estágio", "E"},
    {"Tut", " (OT)", "Orient. Tutorial", "OT"},
    {"Cam", " (TC)", "Trab. Campo", "TC"},
};
// Must stay the index of the last row: the searches and RowOf stop here, so a row added beyond it
// is not reached.
constexpr int kLastCode = 8;

const LessonTypeRow& RowOf(int code) {
    return (code >= 1 && code <= kLastCode) ? kRows[code] : kRows[0];
}

} // namespace

int LessonType::CodeFromSigla(const QString& sigla) {
    for (int code = 1; code <= kLastCode; ++code) {
        if (sigla == QLatin1String(kRows[code].sigla))
            return code;
    }
    return 0;
}

LessonType LessonType::FromCodigoExterno(const QString& code) {
    const QString upper = code.toUpper();
    for (int c = 1; c <= kLastCode; ++c) {
        // Only the input is upper-cased, so the externo column must be kept in capitals.
        if (upper == QLatin1String(kRows[c].externo))
            return FromSigla(QString::fromUtf8(kRows[c].sigla));
    }
    return LessonType();
}

QString LessonType::GetSigla() const {
    return QString::fromUtf8(RowOf(m_nCode).sigla);
}
QString LessonType::GetSufixo() const {
    return QString::fromUtf8(RowOf(m_nCode).sufixo);
}
QString LessonType::GetSufixoCurto() const {
    // " (OT)" is trimmed to "(OT)", then loses its first and last characters to give "OT".
    QString s = GetSufixo().trimmed();
    if (s.startsWith(QLatin1Char('(')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char(')')))
        s.chop(1);
    return s.trimmed();
}
QString LessonType::GetNome() const {
    return QString::fromUtf8(RowOf(m_nCode).nome);
}
QString LessonType::GetCodigoExterno() const {
    return QString::fromUtf8(RowOf(m_nCode).externo);
}
