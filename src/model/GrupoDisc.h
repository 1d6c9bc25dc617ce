#pragma once

#include <QList>
#include <QString>

#include <vector>

class DiscAtrib;
class TurmaHorario;

// A named set of subject assignments taught at the same time; with the
// same-room flag they also share one room. Members point back to the group;
// the group does not own them.
class GrupoDisc {
public:
    GrupoDisc(std::vector<DiscAtrib*> membros, const QString& nome, bool mesmaSala);
    GrupoDisc(const GrupoDisc&) = delete;
    GrupoDisc& operator=(const GrupoDisc&) = delete;
    ~GrupoDisc();

    void Set(std::vector<DiscAtrib*> membros, const QString& nome, bool mesmaSala);
    void AddDiscAtrib(DiscAtrib* disc);
    void RemoveDiscAtrib(DiscAtrib* disc);
    bool CanColocar(const DiscAtrib* candidato) const;
    void GetTurmas(QList<TurmaHorario*>& lista) const;
    bool HasDiscAtrib(const QString& nomeTurma, const QString& nomeDisc) const;
    // Every member in one class; the group must have members.
    bool IsMesmaTurma() const;

    const std::vector<DiscAtrib*>& GetMembros() const { return m_Membros; }
    int GetNumMembros() const { return static_cast<int>(m_Membros.size()); }
    const QString& GetNome() const { return m_Nome; }
    bool IsMesmaSala() const { return m_bMesmaSala; }

private:
    void Liga();
    void Desliga();

    std::vector<DiscAtrib*> m_Membros;
    QString m_Nome;
    bool m_bMesmaSala = false;
};
