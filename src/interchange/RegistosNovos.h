#pragma once

#include <QString>

#include <libxml/tree.h>

#include <array>
#include <unordered_set>

class TabHora;

// How many records of each kind one NONIO import may add to the school: classes, teachers, rooms,
// subjects and courses, each kind counted apart, from the files alone once they are read and
// before anything is written. The open term's model is built again after the import, and its
// time grows faster than its classes and teachers: a file of a few hundred KB naming tens of
// thousands of new classes would hold the window for minutes after it was written. Bounding what
// a file adds keeps the whole import, the build included, in proportion to its file.
//
// A record counts as new when its key (a class's sigla, a teacher's or a room's code, a subject's
// sigla, a course's sigla or code) names no record of the school nor one counted before, keys
// compared as the database compares them; an element the reader would pass over may be counted
// too, which only brings the bound nearer. The largest school the project knows (the large demo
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

    // The school's records now, read from the store on its thread.
    explicit CRegistosNovos(const TabHora* tab);

    // A smaller bound (for tests).
    void SetMaximo(int maximo) { m_nMaximo = maximo; }
    int GetMaximo() const { return m_nMaximo; }

    // The records that the readers of the NONIO entities file ("Disciplina", "Sala", "Professor",
    // "Curso") and of its lessons file (the classes of the turns of every "Aula") would add; on
    // any thread, one file after another. False, with the reason (the kind, the bound and the line
    // of the element that passes it), when a kind goes past the bound.
    bool ContaEntidades(xmlNodePtr raiz, QString& razao);
    bool ContaAulas(xmlNodePtr raiz, QString& razao);

    // How many records of the kind the files read so far would add.
    int GetNovos(ETipo tipo) const { return static_cast<int>(m_Novos[tipo]); }

private:
    // The key counted when it is new; false, with the reason, when that passes the bound.
    bool Conta(ETipo tipo, const QString& chave, xmlNodePtr elemento, QString& razao);

    int m_nMaximo = Maximo;
    // The keys known per kind: the school's, then the new ones counted.
    std::array<std::unordered_set<QString>, NumTipos> m_Chaves;
    // A course is found by its sigla or by its code: the codes known beside the siglas.
    std::unordered_set<QString> m_CodigosCursos;
    std::array<qint64, NumTipos> m_Novos{};
};
