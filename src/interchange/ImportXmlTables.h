#pragma once

#include <QStringList>

class TabHora;
class TEpoca;

// The seven code-mapping tables between the outside platforms' codes (SiGES-DIGITALIS, NONIO)
// and the school's records: teachers, rooms and courses for every term; classes, subjects,
// course plans and the platform's day grid per term. The imports make the missing ones, with
// the widths of their master columns, and empty them before they write; the exports read them.
class CImportXmlTables {
public:
    explicit CImportXmlTables(TabHora* tab);

    // Whether all seven tables can be read; a missing one is logged.
    bool IsCreated();
    // Creates each table that is missing; false (logged) at the first database error, the tables
    // made before it staying.
    bool Create();
    // The database's words for the error that ended the last Create; empty when none did.
    const QString& GetErro() const { return m_sErro; }
    // Empties the three tables of every term and the term's rows of the other four; false at the
    // first database error (box shown, logged), the tables after it untouched.
    bool DeleteRecordsXmlTables(const TEpoca* epoca);

    // The names, in the order of the probe and of the emptying.
    const QStringList& GetNomes() const { return m_Nomes; }

private:
    TabHora* m_pTab;
    QStringList m_Nomes;
    QString m_sErro;
};
