#pragma once

#include <QString>

// The kind of lesson of a subject assignment (theory, practice, ...). Part of an
// assignment's identity; stored by its abbreviation in the column TipoAula and
// exchanged with the outside platforms by its external code. Codes outside 1..8
// behave as 0 (no lesson type) in every conversion.
class LessonType {
public:
    LessonType() = default;
    explicit LessonType(int code) : m_nCode(code) {}

    static LessonType FromSigla(const QString& sigla) { return LessonType(CodeFromSigla(sigla)); }
    // Case-sensitive: "lab" is not "Lab".
    static int CodeFromSigla(const QString& sigla);
    // Case-insensitive: "pl" gives the practical type.
    static LessonType FromCodigoExterno(const QString& code);

    LessonType& Assign(const LessonType& other) {
        m_nCode = other.m_nCode;
        return *this;
    }

    bool operator==(const LessonType& other) const { return m_nCode == other.m_nCode; }
    bool operator!=(const LessonType& other) const { return m_nCode != other.m_nCode; }
    bool operator<(const LessonType& other) const { return m_nCode < other.m_nCode; }

    int GetCode() const { return m_nCode; }
    QString GetSigla() const;
    QString GetSufixo() const;
    // The suffix without its brackets: " (T/P)" gives "T/P"; empty for no lesson type.
    QString GetSufixoCurto() const;
    QString GetNome() const;
    QString GetCodigoExterno() const;

private:
    int m_nCode = 0;
};
