#pragma once

#include <QString>

#include <libxml/tree.h>

#include <array>
#include <unordered_set>

class TabHora;

// How many records of each kind one import of a platform's files may add: classes, teachers,
// rooms, subjects and courses, each kind counted apart, from the files alone once they are read and
// before anything is written. A NONIO import adds them to the school; the open term's model is built
// again after it, and its time grows faster than its classes and teachers: a file of a few hundred
// KB naming tens of thousands of new classes would hold the window for minutes after it was
// written. A SiGES-DIGITALIS import adds none of the school's records, only the platform's code of
// each (the code-mapping tables): the same bound holds for those codes, one per record of the
// platform's school. Bounding what a file adds keeps the whole import, the build included, in
// proportion to its file.
//
// A record counts as new when its key names no record known nor one counted before, keys compared
// as the database compares them; an element the reader would pass over may be counted too, which
// only brings the bound nearer. NONIO's keys are those of the school's records (a class's sigla, a
// teacher's or a room's code, a subject's sigla, a course's sigla or code); SiGES-DIGITALIS's those
// of its code-mapping rows (a class's sigla, mapped in any term; a teacher's code; a room's code as
// a number; a subject's sigla in the term; a course's sigla and code together), of which the import
// keeps only the classes of the other terms. The largest school the project knows (the large demo
// school) has 100 classes, 208 teachers, 115 rooms, 25 subjects and 4 courses; the real schools of
// the benchmarks at most 23 classes, 35 teachers, 23 rooms and 21 subjects: a school stays some ten
// times inside the bound, and a file at the bound imports, the build included, in a few seconds
// per MB (bench_importacao).
class CRegistosNovos {
public:
    enum ETipo { Turmas, Docentes, Salas, Disciplinas, Cursos };
    static constexpr int NumTipos = 5;
    // The records of each kind a file may add.
    static constexpr int Maximo = 2000;

    // For a NONIO import: the school's records now, read from the store on its thread.
    explicit CRegistosNovos(const TabHora* tab);
    // For a SiGES-DIGITALIS import into the term: the classes mapped in the other terms, read from
    // the store's database on its thread (none while the mapping tables are not there).
    static CRegistosNovos Digitalis(const TabHora* tab, int numEpoca);

    // A smaller bound (for tests).
    void SetMaximo(int maximo) { m_nMaximo = maximo; }
    int GetMaximo() const { return m_nMaximo; }

    // The records that the readers of the NONIO entities file ("Disciplina", "Sala", "Professor",
    // "Curso") and of its lessons file (the classes of the turns of every "Aula") would add; on
    // any thread, one file after another. False, with the reason (the kind, the bound and the line
    // of the element that passes it), when a kind goes past the bound.
    bool ContaEntidades(xmlNodePtr raiz, QString& razao);
    bool ContaAulas(xmlNodePtr raiz, QString& razao);
    // The codes that the SiGES-DIGITALIS file of that kind ("Turmas", "Docentes", "Salas",
    // "Disciplinas" or "Cursos") would add; as above.
    bool ContaCodigos(ETipo tipo, xmlNodePtr raiz, QString& razao);

    // How many records of the kind the files read so far would add.
    int GetNovos(ETipo tipo) const { return static_cast<int>(m_Novos[tipo]); }

private:
    CRegistosNovos() = default;

    // The key counted when it is new; false, with the reason, when that passes the bound.
    bool Conta(ETipo tipo, const QString& chave, xmlNodePtr elemento, QString& razao);

    int m_nMaximo = Maximo;
    // The keys known per kind (the school's records, or the classes mapped in other terms), then
    // the new ones counted.
    std::array<std::unordered_set<QString>, NumTipos> m_Chaves;
    // A course is found by its sigla or by its code: the codes known beside the siglas.
    std::unordered_set<QString> m_CodigosCursos;
    std::array<qint64, NumTipos> m_Novos{};
};
