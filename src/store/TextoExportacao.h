#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class Aula;
class AulaPrf;

// The content of one export file for the outside Windows platforms: lines in Windows-1252,
// each ended by CR LF, no byte-order mark. A character Windows-1252 cannot hold is written as
// "?"; the lines where that happened are kept, as they were meant, for the export's warning.
//
// A line of fields keeps its fields whatever they hold: within a field, the file's separator, a
// line break and a NUL are written as blanks, and those lines are kept for the warning too.
class CTextoExportacao {
public:
    // A file whose lines are written whole (Linha), or of fields separated by `separador`.
    explicit CTextoExportacao(const QString& nome, QChar separador = QChar())
        : m_sNome(nome), m_Separador(separador) {}

    // One line, given without its line end.
    void Linha(const QString& linha);
    // One line of fields, joined by the file's separator.
    void Campos(const QStringList& campos);

    const QString& GetNome() const { return m_sNome; }
    const QByteArray& GetBytes() const { return m_Bytes; }
    const QStringList& GetLinhasSubstituidas() const { return m_Substituidas; }
    const QStringList& GetLinhasSeparadores() const { return m_Separadores; }

    // The field as written: the separator, line breaks (CR, LF, VT, FF, NEL, LS, PS) and NUL
    // become blanks; whether any did in `mudou`.
    QString Campo(const QString& campo, bool& mudou) const;

    // The warning after an export whose files hold a "?" in place of some character, or a blank
    // in place of a separator, a line break or a NUL: under a heading for each of the two, one
    // line per such record, preceded by its file's name; empty when there is none.
    static QString AvisoSubstituicoes(const std::vector<CTextoExportacao>& textos);
    // Shows that warning, when there is one, in a box with the warning icon.
    static void MostraAvisoSubstituicoes(const std::vector<CTextoExportacao>& textos);

    // The school year and the class of a class sigla, character by character (never byte by
    // byte). The year is the leading run of digits and white space: its number when that lies in
    // 5 to 12 (a blank before the 7 of " 7A" is dropped), else the run as it stands ("04", "13",
    // empty). The class is the rest, where a character beyond Latin-1 that is neither a letter nor
    // a digit becomes a blank, trimmed of blanks and of the ordinal marks º and ª.
    static void DivideSiglaTurma(const QString& sigla, QString& ano, QString& turma);
    // The fields of a teacher's class lesson in the platforms' text files: the class's school year
    // and letter (DivideSiglaTurma), the subject's sigla, the room's sigla (empty without one).
    struct SCamposAula {
        QString ano;
        QString turma;
        QString disciplina;
        QString sala;
    };
    static SCamposAula CamposAula(const AulaPrf* aula);
    // The name of a support lesson's activity, without the blanks, tab and line break around it.
    static QString NomeApoio(const Aula* aula);
    // The text without the given characters at either end.
    static QString Apara(const QString& texto, const QString& caracteres);

private:
    QString m_sNome;
    QChar m_Separador;
    QByteArray m_Bytes;
    QStringList m_Substituidas;
    QStringList m_Separadores;
};
