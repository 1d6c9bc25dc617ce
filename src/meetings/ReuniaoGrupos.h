#pragma once

#include "meetings/ReuniaoDiaData.h"
#include "meetings/ReuniaoGrupo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class ProfessorHorario;
class TEpoca;
class TurmaHorario;

// One hypothesis of a meeting plan: an ordered list of groups, each the classes that meet at one
// meeting time. The meeting times are the hours of the configuration's days, day after day; the
// hypothesis refers to those days (the document holds them) and may have none.
class CReuniaoGrupos {
public:
    // A source of independent uniform 32-bit numbers; an empty answer is a failed draw.
    using Sorteio = std::function<std::optional<std::uint32_t>()>;
    // The operating system's random source.
    static Sorteio SorteioSistema();

    CReuniaoGrupos() = default;
    explicit CReuniaoGrupos(const std::vector<CReuniaoDiaData>* dias) : m_pDias(dias) {}

    // Builds the hypothesis (on an empty one) from the classes: those active in the term with at
    // least one assignment, the classes sharing most teachers first (the floating teachers do
    // not count), each in the first group where it conflicts with no class, a class with a
    // meeting order dating its group with that meeting time; then the other groups get the free
    // meeting times, and the groups are put in order of date, undated groups first.
    void Agrupa(const std::vector<TurmaHorario*>& turmas, const std::vector<ProfessorHorario*>& volantes,
                const TEpoca* epoca, const std::vector<CReuniaoDiaData>* dias);
    // n random moves of the last class of a group into another group (or a new one where it
    // conflicts), leaving classes with a meeting order where they are; then single classes join
    // the first earlier group they can, and undated groups get the free meeting times. Each move
    // draws a, then b (a failed draw ends that move, which still counts); a group's index is
    // (a x number of groups) >> 32. The groups are not put in order of date again.
    void Baralha(int n, const Sorteio& sorteio);
    // Gives the group the first meeting time that no dated group holds, skipping the days whose
    // name is no date; nothing when every one is taken.
    void AtribuiData(CReuniaoGrupo& grupo) const;
    // The date and time of meeting time i + 1; 0.0 (valid) without days, out of range, or on a
    // day whose name is no date.
    CDateTime GetDataReuniao(int i) const;
    // The meeting-time position of a date-time: its day found by day of the year, its hour by
    // time (the day's first hour when none matches); -1 when no day matches.
    int GetIndiceReuniao(const CDateTime& data) const;

    int GetNumGrupos() const { return static_cast<int>(m_Grupos.size()); }
    CReuniaoGrupo* GetGrupo(int i);
    const CReuniaoGrupo* GetGrupo(int i) const;
    const std::vector<CReuniaoGrupo>& GetGrupos() const { return m_Grupos; }
    void AddGrupo(const CReuniaoGrupo& grupo) { m_Grupos.push_back(grupo); }
    // Group i's date-time; 0.0 (valid) out of range.
    CDateTime GetData(int i) const;
    // "Data inexistente" out of range or for a group without a valid date after 0.0, else the
    // date written "%d-%m-%Y %H:%M".
    QString GetDataTexto(int i) const;
    // The most classes in one group (0 without groups) and the classes of all groups.
    int GetMaxTurmas() const;
    int GetNumTurmas() const;

    // A class's room in group i; nothing (or the empty text) out of range.
    void SetSala(int grupo, const TurmaHorario* turma, const QString& sala);
    void SetSala(int grupo, int posicao, const QString& sala);
    QString GetSala(int grupo, const TurmaHorario* turma) const;
    void RemoveSala(int grupo, const TurmaHorario* turma) { SetSala(grupo, turma, QString()); }

    const std::vector<CReuniaoDiaData>* GetDias() const { return m_pDias; }

private:
    std::vector<CReuniaoGrupo> m_Grupos;
    const std::vector<CReuniaoDiaData>* m_pDias = nullptr;
};
