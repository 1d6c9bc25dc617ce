#pragma once

#include "platform/DateTime.h"

#include <QString>

#include <vector>

class TurmaHorario;

// The classes that meet at one meeting time, each with the room of its meeting, in ascending
// order of class name. The classes belong to the data store. The date-time starts at 0.0
// (valid): no date yet.
class CReuniaoGrupo {
public:
    struct Entrada {
        TurmaHorario* turma = nullptr;
        QString sala;
    };

    CReuniaoGrupo() = default;
    // A group holding that class only, without a date.
    explicit CReuniaoGrupo(TurmaHorario* turma);

    // Inserts the class before the first class whose name is greater, with the sigla of its
    // meeting room (empty without one); a class already here changes nothing.
    void AddTurma(TurmaHorario* turma);
    // Removes the class and its room; the other classes keep theirs.
    void RemoveTurma(const TurmaHorario* turma);
    // Whether some class of the group conflicts with the class (ConflituaCom of that class).
    bool Conflitua(const TurmaHorario* turma) const;
    bool Contem(const TurmaHorario* turma) const { return Procura(turma) >= 0; }

    // The room of a class, by the class or by its position; nothing for an absent one.
    void SetSala(const TurmaHorario* turma, const QString& sala);
    void SetSala(int posicao, const QString& sala);
    QString GetSala(const TurmaHorario* turma) const;
    QString GetSala(int posicao) const;

    int GetNumTurmas() const { return static_cast<int>(m_Entradas.size()); }
    TurmaHorario* GetTurma(int posicao) const;
    const std::vector<Entrada>& GetEntradas() const { return m_Entradas; }

    const CDateTime& GetData() const { return m_Data; }
    void SetData(const CDateTime& data) { m_Data = data; }

private:
    int Procura(const TurmaHorario* turma) const;

    std::vector<Entrada> m_Entradas;
    CDateTime m_Data;
};
