#pragma once

#include <QString>

#include <vector>

class DiscAtrib;
class LessonType;

// A spacing rule over any number of assignments (one NumEspaco of
// EspacamentoDisciplinasEx). A day spacing of 0 or more keeps the counted
// members' lessons out of a window around a block; below 0 the members'
// lessons should lie near the block.
class EspacoDiscEx {
public:
    EspacoDiscEx(const std::vector<DiscAtrib*>& membros, int dias, int horas, int numero, bool almoco,
                 bool soTurma, bool mesmaDisciplina);
    EspacoDiscEx(const EspacoDiscEx&) = delete;
    EspacoDiscEx& operator=(const EspacoDiscEx&) = delete;
    ~EspacoDiscEx();

    void Set(const std::vector<DiscAtrib*>& membros, int dias, int horas, bool soTurma, bool almoco,
             bool mesmaDisciplina);
    void AddDiscAtrib(DiscAtrib* disc);
    void RemoveDiscAtrib(DiscAtrib* disc);

    // Cells of counted members' lessons inside the block's window.
    int GetViolacoesHoras(DiscAtrib* disc, int dia, int hora, int n) const;
    // How far the counted members' nearest lessons lie beyond the allowed hours.
    int GetViolacoesDias(DiscAtrib* disc, int dia, int hora, int n) const;

    int GetNumero() const { return m_Numero; }
    int GetDias() const { return m_Dias; }
    int GetHoras() const { return m_Horas; }
    bool IsAlmoco() const { return m_bAlmoco; }
    bool IsSoTurma() const { return m_bSoTurma; }
    bool IsMesmaDisciplina() const { return m_bMesmaDisciplina; }
    const std::vector<DiscAtrib*>& GetMembros() const { return m_Membros; }

    // The hours [inicio, fim] holding a block and h teaching hours on each
    // side of it, break hours skipped.
    static void JanelaHoras(DiscAtrib* disc, int hora, int n, int h, int& inicio, int& fim);
    // The report of a stored row whose assignment (subject, lesson type, division) the class does
    // not have, as the load of the term and the assignment document both give it.
    static QString TextoDisciplinaInexistente(const QString& sigla, const LessonType& tipo, int turno);

private:
    bool Conta(const DiscAtrib* membro, const DiscAtrib* disc, bool paraHoras) const;

    int m_Numero = 0;
    std::vector<DiscAtrib*> m_Membros;
    int m_Dias = 0;
    int m_Horas = 0;
    bool m_bAlmoco = false;
    bool m_bSoTurma = false;
    bool m_bMesmaDisciplina = false;
};
